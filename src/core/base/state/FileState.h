// SPDX-License-Identifier: GPL-3.0-or-later
// What the file commands remember: the last file chosen and the recent files.
#pragma once

#include <string>
#include <vector>

namespace quilm {

struct FileState {
  std::string fileName;  // path of the last data file chosen in a file dialog
  // The data files last opened or saved, most recent first.
  std::vector<std::string> recentFiles;
  // The folder the last spreadsheet export went to, where the next one starts.
  std::string exportFolder;
  bool desktopNotSavedShown = false;  // the failure to store them was reported this run
};

}  // namespace quilm
