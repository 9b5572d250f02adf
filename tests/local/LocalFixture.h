// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the language and preference tests: a project folder of its own with every
// window loaded on the in-memory run-time, and the table of windows with their texts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/link/serial/FakeSerial.h"
#include "core/local/Local.h"
#include "model/clock/PcClock.h"
#include "model/config/SetupChecks.h"
#include "model/device/Catalogue.h"
#include "model/local/Ini.h"

namespace quilm::testing {

namespace fs = std::filesystem;

// QUILM_SOURCE_DIR must be defined when this header is compiled.
inline const fs::path kResources = fs::path(QUILM_SOURCE_DIR) / "resources";

// Builds a folder named after the suite and test, removing anything left from an earlier run.
// Parameterized names hold '/', which is replaced by '_' so the name stays a single path
// component.
inline std::string freshDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("quilm_local_") + info->test_suite_name() + "_" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const fs::path dir = fs::path(::testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

// The lead byte gives the length from its top bits: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx
// 4. Each following byte must be 10xxxxxx. For example, "°" is C2 B0: 0xC2 >> 5 is 6, so the
// length is 2, and 0xB0 & 0xC0 is 0x80.
inline bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
    // A stray continuation byte, or a sequence cut off at the end of the string, fails.
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

class Local : public ::testing::Test {
 protected:
  // Members are built in declaration order. So dir holds the fresh path, and ui, serial and clock
  // exist, before app takes them.
  Local() : dir(freshDir()), app(ui, serial, clock, dir) {
    // Every panel is loaded, and its handle is stored in the app's window table before any test
    // runs.
    for (const PanelId panel :
         {PanelId::Statistic, PanelId::Monitor, PanelId::Table, PanelId::Monitors,
          PanelId::SetLogger, PanelId::TempCali, PanelId::RhCali, PanelId::Setting})
      handleOf(app.win, panel) = ui.loadPanel(panel);
    ui.setTableSize(Ctl::TableGrid, 1000, 6);  // as start-up sizes it
    app.local.iniPath = iniPath();             // as localized leaves it
  }
  ~Local() override { fs::remove_all(dir); }

  // Parent folders are created so a name may include subfolders. Binary mode writes the bytes
  // unchanged.
  void write(const std::string& name, const std::string& text) {
    fs::create_directories((fs::path(dir) / name).parent_path());
    std::ofstream(fs::path(dir) / name, std::ios::binary) << text;
  }
  // Points the program at a language file of the project directory.
  void useLanguage(const std::string& name, const std::string& text) {
    write(name, text);
    app.local.languageName = name;
    app.local.languagePath = (fs::path(dir) / name).string();
  }
  // The text of each popup the in-memory UI recorded, in the order they appeared.
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& p : ui.popups())
      texts.push_back(p.text);
    return texts;
  }
  std::string iniPath() const { return (fs::path(dir) / "local.ini").string(); }
  // The shipped files, copied into the project directory as the build does.
  void installShipped() {
    // Copies recursively and overwrites files of the same name already in the folder.
    fs::copy(kResources, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  std::string dir;
  MemoryUi ui;
  FakeSerial serial;
  FixedClock clock;
  App app;
};

// ---------------------------------------------------------------------------------------
// local.ini

struct WindowCase {
  const char* name;
  // The loading function under test. The error fields hold the exact popup texts the test expects
  // from it.
  void (*load)(App&);
  const char* fileError;
  const char* sectionsError;
  std::vector<std::string> sections;  // the sections the window reads
  std::string itemsError;             // one box per empty section
};

// Lets gtest print a case by its name in parameterized test output.
inline void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << c.name;
}

// Several windows expect the same texts; tempCali, rhCali and table share all three. The group
// window reads the MainWindow section as well as its own.
const WindowCase kWindows[] = {
    {"main",
     localMainWindow,
     "ERROR 610: Error reading ini file !",
     "ERROR 612: Error reading ini sections !",
     {"MainWindow", "Commands", "Message", "Others"},
     "ERROR 611: Error reading [General] items !"},
    {"commSet",
     localCommSetWindow,
     "ERROR 616: Error reading ini file !",
     "ERROR 618: Error reading ini sections !",
     {"CommSetWindow"},
     "ERROR 617: Error reading [General] items !"},
    {"loggerSet",
     localLoggerSetWindow,
     "ERROR 628: Error reading ini file !",
     "ERROR 630: Error reading ini sections !",
     {"LoggerSetWindow"},
     "ERROR 629: Error reading [General] items !"},
    {"tempCali",
     localTempCaliWindow,
     "ERROR 619: Error reading ini file !",
     "ERROR 621: Error reading ini sections !",
     {"TempCaliWindow"},
     "ERROR 620: Error reading [TempCaliWindow] items !"},
    {"rhCali",
     localRhCaliWindow,
     "ERROR 619: Error reading ini file !",
     "ERROR 621: Error reading ini sections !",
     {"RhCaliWindow"},
     "ERROR 620: Error reading [RhCaliWindow] items !"},
    {"table",
     localTableWindow,
     "ERROR 619: Error reading ini file !",
     "ERROR 621: Error reading ini sections !",
     {"TableWindow"},
     "ERROR 620: Error reading [TableWindows] items !"},
    {"statistic",
     localStatisticWindow,
     "ERROR 622: Error reading ini file !",
     "ERROR 624: Error reading ini sections !",
     {"StatisticWindow"},
     "ERROR 623: Error reading [General] items !"},
    {"group",
     localGroupFilesWindow,
     "ERROR 625: Error reading ini file !",
     "ERROR 627: Error reading ini sections !",
     {"GroupFilesWindow", "MainWindow"},
     "ERROR 626: Error reading [General] items !"},
};

// A small language file: the main window's texts and a few messages.
inline const char* const kSmallMain =
    "[MainWindow]\nMainTitle = Quilm test\nMenu1 = Open\nMenu3 = Port\nMenu4 = Setup\n"
    "TXTDate = Day\nTXTTime = Clock\nTXTYAxisR = Humidity %RH\nSWXAxisL = Index\n"
    "SWXAxisR = Time\nCursor1 = C1\nScaleMenu3 = All\nTXTOnGraph1 = Air\n"
    "[Commands]\nCMDExit = Quit\nCMDOk = OK\n"
    "[Message]\nMSG1 = \"Hello\"\nWARN9 = Careful\n"
    "[Others]\nVersion = Release\n";

}  // namespace quilm::testing
