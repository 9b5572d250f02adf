#include "views/Table.h"

#include "app/App.h"

namespace quilm {

// The table page and its marking arrive with the data-table window.
void updateTable(App&) {}

}  // namespace quilm
