// Start-up and shut-down.
#pragma once

#include <string>

namespace quilm {

struct App;
struct UiEvent;

// Loads the windows, initialises, runs the event loop and shuts down. Returns the process
// exit code: 0 after a normal end, -1 when a window cannot be loaded.
int runQuilm(App& app);
// What runQuilm() does before the main window shows: loads the windows, initialises and
// recalls the saved settings. 0, or -1 when a window cannot be loaded.
int startQuilm(App& app);
void lpInit(App& app);
// Quilm.ini: the saved port settings, [Ports] and the link timer's period.

int pMonitorCallBack(App& app, const UiEvent& event);
int cExitCallBack(App& app, const UiEvent& event);
int mVersionCallback(App& app, const UiEvent& event);
int cCmdCallback(App& app, const UiEvent& event);

}  // namespace quilm
