#include "app/ui/qt/QtUi.h"

#include "app/ui/MemoryUi.h"

namespace quilm {

// Placeholder until the Qt windows land.
std::unique_ptr<Ui> makeQtUi() { return std::make_unique<MemoryUi>(); }

}  // namespace quilm
