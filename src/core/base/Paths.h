// SPDX-License-Identifier: GPL-3.0-or-later
// Where Quilm finds the files it ships and where it keeps the settings it writes.
//
// Two layouts:
//  - beside the program: the program's own folder holds local.ini (the build copies the
//    shipped files there). Everything is read from and written to that folder.
//  - installed: the program is <prefix>/bin/quilm and the shipped files are in
//    <prefix>/share/quilm, which the user cannot write. Written settings go to the user's
//    configuration folder; a local.ini the user keeps there wins over the shipped one.
// Deciding the layout is plain C++; the caller supplies the user's configuration folder
// (Qt's standard location) and a test for file existence, so every case can be tested.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quilm {

// Where the help document is shipped, relative to the program's directory.
inline constexpr std::string_view kHelpDocument = "help/quilm-help.html";

struct QuilmPaths {
  std::string dataDir;      // language files, the help document, the shipped local.ini
  std::string settingsDir;  // Quilm.ini and QuilmSetting.ini are written here
  std::string localIni;     // the local.ini read at start
  // The archive and its spool folder: beside the program, or the user's data folder
  // when installed (set by the caller, who knows that folder).
  std::string archiveDir;
  bool installed = false;

  std::string quilmIni() const;    // port settings, with the optional [Ports] section
  std::string settingIni() const;  // the last logger setting per model
  std::string helpDocument() const;
  std::string archiveFile() const;  // archive.sqlite
  // Downloads the archive could not take, as data files, kept at the next start.
  std::string spoolDir() const;
  // The language file named in local.ini, which gives it relative to the data folder.
  std::string languageFile(std::string_view nameInLocalIni) const;
};

// Quilm.ini inside a settings folder; for code handed only the folder.
std::string quilmIniIn(std::string_view settingsDir);

// Every file in `dir`: the layout of the build folder and of the tests.
QuilmPaths pathsBesideProgram(std::string_view dir);

// The layout for a program in `programDir`. `userConfigDir` is the user's configuration
// folder for Quilm (may be empty when unknown); `isFile` tells whether a path is a file.
QuilmPaths findPaths(std::string_view programDir, std::string_view userConfigDir,
                     const std::function<bool(const std::string&)>& isFile);

// The file-system test findPaths() is given by the program.
bool isRegularFile(const std::string& path);

// Creates the installed layout's settings folder, so that a later save has a place to go.
// Returns "" or why the folder cannot be made.
std::string makeSettingsDir(const QuilmPaths& paths);

// Creates `dir` and its parents when missing. Returns "" or why it cannot be made.
std::string makeFolder(const std::string& dir);

// One line per location, for `quilm --paths`.
std::string describePaths(const QuilmPaths& paths);

}  // namespace quilm
