#include "config/LoggerSetup.h"

#include "app/App.h"

namespace quilm {

void SetLoggerEnable(App&) {}
void SetLoggerDisable(App&) {}
void updatePanelLogSetting(App&) {}

}  // namespace quilm
