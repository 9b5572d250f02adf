// The logger-setup window: recording setting, alarm limits and the write buttons.
#pragma once

#include "config/LoggerParams.h"

namespace quilm {

struct App;
struct UiEvent;

void SetLoggerEnable(App& app);
void SetLoggerDisable(App& app);
void updatePanelLogSetting(App& app);

}  // namespace quilm
