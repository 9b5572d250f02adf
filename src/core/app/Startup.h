// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shut-down.
#pragma once

namespace quilm {

struct App;

// Loads the windows, initialises, runs the event loop and shuts down. Returns the process
// exit code: 0 after a normal end, -1 when a window cannot be loaded.
int runQuilm(App& app);
// What runQuilm() does before the main window shows: loads the windows, initialises and
// recalls the saved settings. 0, or -1 when a window cannot be loaded.
int startQuilm(App& app);
void lpInit(App& app);

}  // namespace quilm
