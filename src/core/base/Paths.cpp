// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Paths.h"

#include <filesystem>
#include <system_error>

namespace quilm {

namespace {

// Builds the QuilmPaths for a layout and joins its folders with fixed file names. findPaths first
// tests for local.ini beside the program. Failing that, it takes the installed layout: data in
// <prefix>/share/quilm, settings in the user's configuration folder, and local.ini from there when
// it exists. The path methods only join strings, so they work before any folder exists;
// makeSettingsDir and makeFolder create the folders and return errors as text.
constexpr std::string_view kLocalIni = "local.ini";
constexpr std::string_view kQuilmIni = "Quilm.ini";
constexpr std::string_view kSettingIni = "QuilmSetting.ini";
constexpr std::string_view kArchiveFile = "archive.sqlite";
constexpr std::string_view kSpoolFolder = "archive-spool";

std::string join(std::string_view directory, std::string_view name) {
  return (std::filesystem::path(directory) / name).string();
}

// <prefix>/share/quilm for a program in <prefix>/bin.
std::string installedDataDir(std::string_view programDir) {
  // Normalising removes ".." and "." steps; "/opt/q/bin/" keeps its trailing slash and has no file
  // name, so it is cut to "/opt/q/bin", giving "/opt/q/share/quilm".
  std::filesystem::path bin = std::filesystem::path(programDir).lexically_normal();
  // "/usr/bin/" names the same folder as "/usr/bin": its parent must be /usr either way.
  if (!bin.has_filename()) bin = bin.parent_path();
  return (bin.parent_path() / "share" / "quilm").string();
}

}  // namespace

std::string QuilmPaths::quilmIni() const {
  return join(settingsDir, kQuilmIni);
}

std::string QuilmPaths::settingIni() const {
  return join(settingsDir, kSettingIni);
}

std::string QuilmPaths::helpDocument() const {
  return join(dataDir, kHelpDocument);
}

std::string QuilmPaths::archiveFile() const {
  return join(archiveDir, kArchiveFile);
}

std::string QuilmPaths::spoolDir() const {
  return join(archiveDir, kSpoolFolder);
}

std::string QuilmPaths::languageFile(std::string_view nameInLocalIni) const {
  // An empty name from local.ini gives an empty path rather than the data folder itself.
  return nameInLocalIni.empty() ? std::string{} : join(dataDir, nameInLocalIni);
}

std::string quilmIniIn(std::string_view settingsDir) {
  return join(settingsDir, kQuilmIni);
}

QuilmPaths pathsBesideProgram(std::string_view dir) {
  QuilmPaths paths;
  paths.dataDir = dir;
  paths.settingsDir = dir;
  paths.localIni = join(dir, kLocalIni);
  paths.archiveDir = dir;
  return paths;
}

QuilmPaths findPaths(std::string_view programDir, std::string_view userConfigDir,
                     const std::function<bool(const std::string&)>& isFile) {
  // A local.ini beside the program selects that layout before the user folder is looked at.
  if (isFile(join(programDir, kLocalIni))) return pathsBesideProgram(programDir);

  QuilmPaths paths;
  paths.installed = true;
  paths.dataDir = installedDataDir(programDir);
  // Without a known configuration folder the settings stay with the shipped files; a
  // write there fails and is reported like any other write error.
  paths.settingsDir = userConfigDir.empty() ? paths.dataDir : std::string(userConfigDir);
  paths.archiveDir = paths.settingsDir;  // until the caller names the user's data folder
  const std::string userLocalIni = join(paths.settingsDir, kLocalIni);
  // The user's own local.ini wins; otherwise the shipped one in the data folder is named, whether
  // or not it exists.
  paths.localIni = isFile(userLocalIni) ? userLocalIni : join(paths.dataDir, kLocalIni);
  return paths;
}

bool isRegularFile(const std::string& path) {
  std::error_code ec;
  // The error_code overload reports failures, such as a missing or unreadable path, as false
  // instead of throwing.
  return std::filesystem::is_regular_file(path, ec);
}

std::string makeSettingsDir(const QuilmPaths& paths) {
  // Only the installed layout needs a folder made; the other layout returns "" at once.
  if (!paths.installed) return {};
  std::error_code ec;
  std::filesystem::create_directories(paths.settingsDir, ec);
  return ec ? "cannot create the settings folder " + paths.settingsDir + ": " + ec.message()
            : std::string{};
}

std::string makeFolder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return ec ? "cannot create the folder " + dir + ": " + ec.message() : std::string{};
}

std::string describePaths(const QuilmPaths& paths) {
  std::string text;
  text += "layout: ";
  text += paths.installed ? "installed" : "beside the program";
  text += "\ndata: " + paths.dataDir;
  text += "\nlocal.ini: " + paths.localIni;
  text += "\nhelp: " + paths.helpDocument();
  text += "\nsettings: " + paths.settingsDir;
  text += "\narchive: " + paths.archiveFile();
  text += '\n';
  return text;
}

}  // namespace quilm
