// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop should find as the user left it: the data files last opened or saved,
// offered again from the open command, and where each window was and how big. Both are kept
// in Quilm.ini beside the port settings.
#pragma once

#include <string>

namespace quilm {

struct App;

// Reads both from Quilm.ini, gives every window its place and the open command its
// drop-down. A missing file or section leaves the defaults.
void recallDesktopSettings(App& app);
// Writes both into Quilm.ini, keeping its other sections; the file is replaced whole or not
// at all. The first failure of a run is reported in a box; the later ones would only repeat
// it.
void storeDesktopSettings(App& app);
// Puts `path` in front of the recent files, refreshes the drop-down and stores the list.
void rememberRecentFile(App& app, const std::string& path);
// Refreshes the open command's drop-down from the list.
void showRecentFiles(App& app);

}  // namespace quilm
