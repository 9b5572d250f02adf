#include "files/Profiles.h"

#include "app/App.h"

namespace quilm {

// Profiles arrive with the logger-setup window.
void SaveLogSetting2File(App&) {}
void RecallLogSetting(App&) {}

}  // namespace quilm
