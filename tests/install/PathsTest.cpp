// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/base/Paths.h"

namespace quilm {
namespace {

// One row of the layout table: the program folder and user configuration folder passed to
// findPaths, the files its existence check reports as present, and the four results expected back,
// with what streamed into each failure message to name the row.
struct LayoutCase {
  const char* what;
  const char* programDir;
  const char* userConfigDir;
  std::vector<std::string> files;  // the files that exist
  const char* dataDir;
  const char* settingsDir;
  const char* localIni;
  bool installed;
};

class PathsLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PathsLayout, ReadsShippedFilesAndWritesSettingsWhereTheLayoutSays) {
  const LayoutCase& c = GetParam();
  // The list becomes a set so the callback answers by exact string match without touching the
  // disk; a file counts only if it is spelled exactly as findPaths builds the path, e.g.
  // "/usr/share/quilm/local.ini".
  const std::set<std::string> existing(c.files.begin(), c.files.end());
  const QuilmPaths paths = findPaths(c.programDir, c.userConfigDir, [&](const std::string& path) {
    return existing.count(path) > 0;
  });
  EXPECT_EQ(paths.dataDir, c.dataDir) << c.what;
  EXPECT_EQ(paths.settingsDir, c.settingsDir) << c.what;
  EXPECT_EQ(paths.localIni, c.localIni) << c.what;
  EXPECT_EQ(paths.installed, c.installed) << c.what;
}

// The rows expect the installed data folder to be the program folder's parent plus share/quilm
// ("/usr/bin" gives "/usr/share/quilm"), with trailing slashes, ".." and "." resolved first
// ("/usr/lib/../bin" gives the same). A local.ini beside the program selects the build layout. An
// empty configuration folder makes settings fall back to the data folder.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PathsLayout,
    ::testing::Values(
        LayoutCase{"build folder: everything beside the program, the user's files ignored",
                   "/src/build/src",
                   "/home/u/.config/Quilm",
                   {"/src/build/src/local.ini", "/home/u/.config/Quilm/local.ini"},
                   "/src/build/src",
                   "/src/build/src",
                   "/src/build/src/local.ini",
                   false},
        LayoutCase{"installed, the user has no local.ini: the shipped one",
                   "/usr/bin",
                   "/home/u/.config/Quilm",
                   {"/usr/share/quilm/local.ini"},
                   "/usr/share/quilm",
                   "/home/u/.config/Quilm",
                   "/usr/share/quilm/local.ini",
                   true},
        LayoutCase{"installed, the user's own local.ini wins",
                   "/usr/bin",
                   "/home/u/.config/Quilm",
                   {"/usr/share/quilm/local.ini", "/home/u/.config/Quilm/local.ini"},
                   "/usr/share/quilm",
                   "/home/u/.config/Quilm",
                   "/home/u/.config/Quilm/local.ini",
                   true},
        LayoutCase{"installed under another prefix",
                   "/opt/q/bin",
                   "/h/.config/Quilm",
                   {},
                   "/opt/q/share/quilm",
                   "/h/.config/Quilm",
                   "/opt/q/share/quilm/local.ini",
                   true},
        LayoutCase{"program folder given with a trailing slash",
                   "/usr/local/bin/",
                   "/h/c",
                   {},
                   "/usr/local/share/quilm",
                   "/h/c",
                   "/usr/local/share/quilm/local.ini",
                   true},
        LayoutCase{"program folder given with dot segments",
                   "/usr/lib/../bin",
                   "/h/c",
                   {},
                   "/usr/share/quilm",
                   "/h/c",
                   "/usr/share/quilm/local.ini",
                   true},
        LayoutCase{"program folder ending in a dot",
                   "/usr/bin/.",
                   "/h/c",
                   {},
                   "/usr/share/quilm",
                   "/h/c",
                   "/usr/share/quilm/local.ini",
                   true},
        LayoutCase{"no known configuration folder: settings stay with the shipped files",
                   "/usr/bin",
                   "",
                   {},
                   "/usr/share/quilm",
                   "/usr/share/quilm",
                   "/usr/share/quilm/local.ini",
                   true}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
      // Rows are named by index because the what texts hold spaces and punctuation that gtest does
      // not accept in test names.
      return "Case" + std::to_string(info.index);
    });

// Each path is computed while the Values list is built, before any test runs; the test body only
// compares it with expected.
struct FileCase {
  const char* what;
  std::string path;
  const char* expected;
};

class PathsFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(PathsFiles, NamesEachFileInItsFolder) {
  EXPECT_EQ(GetParam().path, GetParam().expected) << GetParam().what;
}

// settingsDir ends in a slash while dataDir does not, and the expected file paths have a single
// separator either way, so the file helpers must join both forms without doubling the slash.
QuilmPaths installedPaths() {
  QuilmPaths paths;
  paths.dataDir = "/usr/share/quilm";
  paths.settingsDir = "/home/u/.config/Quilm/";
  paths.installed = true;
  return paths;
}

// languageFile resolves a relative name against dataDir and gives an empty path for an empty name;
// quilmIniIn on settingsDir must equal quilmIni(), so the serial run-time and the app read one
// file.
INSTANTIATE_TEST_SUITE_P(
    Files, PathsFiles,
    ::testing::Values(
        FileCase{"port settings are written to the settings folder", installedPaths().quilmIni(),
                 "/home/u/.config/Quilm/Quilm.ini"},
        FileCase{"logger settings are written to the settings folder",
                 installedPaths().settingIni(), "/home/u/.config/Quilm/QuilmSetting.ini"},
        FileCase{"help is shipped", installedPaths().helpDocument(),
                 "/usr/share/quilm/help/quilm-help.html"},
        FileCase{"language file relative to the shipped files",
                 installedPaths().languageFile("lang/Deutsch.ini"),
                 "/usr/share/quilm/lang/Deutsch.ini"},
        FileCase{"no language named: no language file", installedPaths().languageFile(""), ""},
        FileCase{"the serial run-time reads the same Quilm.ini",
                 quilmIniIn(installedPaths().settingsDir), "/home/u/.config/Quilm/Quilm.ini"},
        FileCase{"beside the program: Quilm.ini in the program's folder",
                 pathsBesideProgram("/src/build/src").quilmIni(), "/src/build/src/Quilm.ini"}),
    [](const ::testing::TestParamInfo<FileCase>& info) {
      return "Case" + std::to_string(info.index);
    });

// On a real disk: what counts as the build folder, and making the settings folder.
class PathsOnDisk : public ::testing::Test {
 protected:
  // Leftovers from an earlier run are removed, then only prefix/bin is made, so home/.config/Quilm
  // is absent and each test decides whether it gets created or blocked.
  PathsOnDisk() {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "prefix" / "bin");
  }
  ~PathsOnDisk() override { std::filesystem::remove_all(root); }

  // isRegularFile is the existence check here, so on a real disk only regular files count and a
  // directory with a matching name does not.
  QuilmPaths find() const {
    return findPaths((root / "prefix" / "bin").string(),
                     (root / "home" / ".config" / "Quilm").string(), isRegularFile);
  }

  // One folder per test: CTest runs the tests of this fixture at the same time.
  const std::filesystem::path root =
      std::filesystem::path(::testing::TempDir()) /
      ("quilm_paths_" +
       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

// A directory named local.ini beside the program still gives the installed layout; once it is
// replaced by a regular file of that name, the layout switches to the build folder.
TEST_F(PathsOnDisk, AFolderNamedLocalIniDoesNotMakeABuildFolder) {
  std::filesystem::create_directories(root / "prefix" / "bin" / "local.ini");
  EXPECT_TRUE(find().installed);
  std::filesystem::remove(root / "prefix" / "bin" / "local.ini");
  std::ofstream(root / "prefix" / "bin" / "local.ini") << "[General]\n";
  EXPECT_FALSE(find().installed);
}

// makeSettingsDir returns an empty string on success, including when the folder already exists.
// For the beside-program layout it creates nothing, even though root/nowhere is missing.
TEST_F(PathsOnDisk, MakesTheSettingsFolderOnlyWhenInstalled) {
  const QuilmPaths installed = find();
  EXPECT_EQ(makeSettingsDir(installed), "");
  EXPECT_TRUE(std::filesystem::is_directory(installed.settingsDir));
  EXPECT_EQ(makeSettingsDir(installed), "") << "an existing folder is no error";

  const QuilmPaths beside = pathsBesideProgram((root / "nowhere").string());
  EXPECT_EQ(makeSettingsDir(beside), "");
  EXPECT_FALSE(std::filesystem::exists(root / "nowhere")) << "the build folder is left as it is";
}

// A regular file at home/.config blocks creating .config/Quilm beneath it, and the returned
// message must name the settings folder that could not be made.
TEST_F(PathsOnDisk, SaysWhyTheSettingsFolderCannotBeMade) {
  std::filesystem::create_directories(root / "home");
  std::ofstream(root / "home" / ".config") << "a file where the folder belongs";
  const QuilmPaths installed = find();
  const std::string why = makeSettingsDir(installed);
  EXPECT_NE(why.find(installed.settingsDir), std::string::npos) << why;
}

}  // namespace
}  // namespace quilm
