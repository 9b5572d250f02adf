#include "group/Group.h"

#include "app/App.h"

namespace quilm {

// The group window arrives with its own work.
void getDefaultMSetting(App&) {}

}  // namespace quilm
