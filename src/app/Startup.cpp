/*
 * Defines runQuilm, lpInit and four callbacks. Each returns 0 or leaves the App it is given
 * untouched.
 */
#include "app/Startup.h"

#include "app/App.h"

namespace quilm {

int runQuilm(App&) { return 0; }
void lpInit(App&) {}
int pMonitorCallBack(App&, const UiEvent&) { return 0; }
int cExitCallBack(App&, const UiEvent&) { return 0; }
int mVersionCallback(App&, const UiEvent&) { return 0; }
int cCmdCallback(App&, const UiEvent&) { return 0; }

}  // namespace quilm
