#include "local/Local.h"

#include "app/App.h"

namespace quilm {

void localInit(App&) {}
void localized(App&) {}
void localMainWindow(App&) {}
void localCommSetWindow(App&) {}
void localLoggerSetWindow(App&) {}
void localTempCaliWindow(App&) {}
void localRhCaliWindow(App&) {}
void localTableWindow(App&) {}
void localStatisticWindow(App&) {}
void localGroupFilesWindow(App&) {}
int cHelpCallBack(App&, const UiEvent&) { return 0; }

}  // namespace quilm
