// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "local/LocalFixture.h"
#include "model/clock/PcClock.h"
#include "model/config/SetupChecks.h"
#include "model/device/Catalogue.h"
#include "model/local/Ini.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;
using testing::kSmallMain;
using testing::kWindows;
using testing::Local;
using testing::validUtf8;
using testing::WindowCase;

// One row of the local.ini table: the text written as local.ini, then the values that localInit
// followed by localized must leave in app.local, and the texts of the message boxes expected, in
// order.
struct PrefsCase {
  const char* what;
  const char* ini;  // nullptr: no local.ini at all
  // The rows show 2 for a year-first format in either letter case, 1 for day first, and 0 for
  // month first or any format the reader does not recognise, such as "YMD".
  int dateOrder;
  // Only "english", in any letter case, gives 1; Metric and every other word, Fahrenheit included,
  // give 0.
  int defaultUnit;
  // high and low come from [TableProcess]; when their item is absent they stay at the 0.0 that
  // localInit resets them to.
  double high;
  double low;
  const char* language;
  // Texts of every popup raised, in order; an empty vector means the file loaded without a box.
  std::vector<std::string> boxes;
};

class Prefs : public Local, public ::testing::WithParamInterface<PrefsCase> {};

TEST_P(Prefs, ReadsLocalIni) {
  const PrefsCase& c = GetParam();
  // With a null ini no file is written, so the run sees a missing local.ini and shows ERROR 601.
  if (c.ini != nullptr) write("local.ini", c.ini);
  app.local.dateOrder = 9;  // localInit's reset must show
  app.local.defaultUnit = 9;
  // localInit must run before localized: in the rows where nothing is read (no file, no sections),
  // the expected zeros can only come from localInit's reset, since localized leaves the fields as
  // they were.
  localInit(app);
  localized(app);
  EXPECT_EQ(app.local.dateOrder, c.dateOrder);
  EXPECT_EQ(app.local.defaultUnit, c.defaultUnit);
  // Exact comparison of doubles works here because each limit is read from a short decimal or an
  // infinity, and -Inf equals -Inf.
  EXPECT_EQ(app.local.defaultHigh, c.high);
  EXPECT_EQ(app.local.defaultLow, c.low);
  EXPECT_EQ(app.local.languageName, c.language);
  EXPECT_EQ(boxTexts(), c.boxes);
  // Every box about local.ini is titled with its path, so this loop checks zero, one or two boxes
  // alike.
  for (const auto& p : ui.popups())
    EXPECT_EQ(p.title, iniPath());
}

// Holds every item both sections read; "Y-M-D" gives date order 2 and "Metric" gives unit 0, as
// the "complete" row expects.
const char* const kGood =
    "[General]\nFile Retrieve Path = /data/in\nFile Save Path = /data/out\n"
    "Date Format = Y-M-D\nDefault Unit = Metric\nLanguage File = lang/English.ini\n"
    "[TableProcess]\ndefaultHigh = 30\ndefaultLow = 10\n";

// The rows show that a number is read from the start of its value and the rest ignored ("25.5 C"
// gives 25.5), that each empty or absent section costs one ERROR 602 box even when it is
// [TableProcess], and that the 30-byte language name is kept to its first 19 bytes, "a" through
// "s".
INSTANTIATE_TEST_SUITE_P(
    LocalIni, Prefs,
    ::testing::Values(
        PrefsCase{"complete", kGood, 2, 0, 30.0, 10.0, "lang/English.ini", {}},
        PrefsCase{"date order in small letters",
                  "[General]\nDate Format = y-m-d\n[TableProcess]\ndefaultHigh=1\n",
                  2,
                  0,
                  1.0,
                  0.0,
                  "",
                  {}},
        PrefsCase{"day first",
                  "[General]\nDate Format = d-M-y\n[TableProcess]\nx=1\n",
                  1,
                  0,
                  0.0,
                  0.0,
                  "",
                  {}},
        PrefsCase{"month first is the fallback",
                  "[General]\nDate Format = M-D-Y\n[TableProcess]\nx=1\n",
                  0,
                  0,
                  0.0,
                  0.0,
                  "",
                  {}},
        PrefsCase{"unknown order",
                  "[General]\nDate Format = YMD\n[TableProcess]\nx=1\n",
                  0,
                  0,
                  0.0,
                  0.0,
                  "",
                  {}},
        PrefsCase{"english in small letters",
                  "[General]\nDefault Unit = english\n[TableProcess]\nx=1\n",
                  0,
                  1,
                  0.0,
                  0.0,
                  "",
                  {}},
        PrefsCase{"any other unit is Celsius",
                  "[General]\nDefault Unit = Fahrenheit\n[TableProcess]\nx=1\n",
                  0,
                  0,
                  0.0,
                  0.0,
                  "",
                  {}},
        PrefsCase{"limits with text after them",
                  "[General]\nx=1\n[TableProcess]\ndefaultHigh = 25.5 C\ndefaultLow = -Inf\n",
                  0,
                  0,
                  25.5,
                  -std::numeric_limits<double>::infinity(),
                  "",
                  {}},
        PrefsCase{"no [TableProcess]",
                  "[General]\nDate Format = Y-M-D\nLanguage File = de.ini\n",
                  2,
                  0,
                  0.0,
                  0.0,
                  "de.ini",
                  {"ERROR 602: Error reading [General] items !"}},
        PrefsCase{"empty [General]",
                  "[General]\n[TableProcess]\ndefaultLow = 5\n",
                  0,
                  0,
                  0.0,
                  5.0,
                  "",
                  {"ERROR 602: Error reading [General] items !"}},
        PrefsCase{"both sections empty",
                  "[General]\n[TableProcess]\n",
                  0,
                  0,
                  0.0,
                  0.0,
                  "",
                  {"ERROR 602: Error reading [General] items !",
                   "ERROR 602: Error reading [General] items !"}},
        PrefsCase{"no sections",
                  "; nothing here\nDate Format = Y-M-D\n",
                  0,
                  0,
                  0.0,
                  0.0,
                  "",
                  {"ERROR 603: Error reading ini sections !"}},
        PrefsCase{"no file", nullptr, 0, 0, 0.0, 0.0, "", {"ERROR 601: Error reading ini file !"}},
        PrefsCase{
            "language name cut to 19 bytes",
            "[General]\nLanguage File = abcdefghijklmnopqrstuvwxyz.ini\n[TableProcess]\nx=1\n",
            0,
            0,
            0.0,
            0.0,
            "abcdefghijklmnopqrs",
            {}}));

TEST_F(Local, PathsAreKeptWithinTheirBuffers) {
  // A 301-byte path, longer than the save-path buffer, so only its first kPathMax bytes can be
  // kept.
  const std::string longPath = "/" + std::string(300, 'p');
  // The retrieve path is written with quotes and backslashes to show the value is taken raw, with
  // no unquoting or escape handling.
  write("local.ini", "[General]\nFile Retrieve Path = \"C:\\Logger data\\\"\nFile Save Path = " +
                         longPath + "\n[TableProcess]\nx = 1\n");
  localized(app);
  EXPECT_EQ(app.local.retrievePath, "\"C:\\Logger data\\\"");  // quotes and backslashes kept
  EXPECT_EQ(app.local.savePath, longPath.substr(0, kPathMax));
  // Cutting an overlong path raises no box: it is shortened silently.
  EXPECT_TRUE(ui.popups().empty());
}

// With no local.ini, localized has no language path, so localMainWindow fails as well and reports
// ERROR 610 under the ini path's title.
TEST_F(Local, MissingLocalIniReportsBothFilesAndLeavesTextsEmpty) {
  localInit(app);
  localized(app);
  localMainWindow(app);
  ASSERT_EQ(ui.popups().size(), 2u);
  EXPECT_EQ(ui.popups()[0].text, "ERROR 601: Error reading ini file !");
  EXPECT_EQ(ui.popups()[1].text, "ERROR 610: Error reading ini file !");
  EXPECT_EQ(ui.popups()[1].title, iniPath());
  // No language text was read, so the warning word and the window title keep their empty defaults.
  EXPECT_TRUE(app.tx.warn[9].empty());
  EXPECT_EQ(ui.panelTitle(app.win.idMonitor), "");
}

// ---------------------------------------------------------------------------------------
// Error boxes of the window functions

class WindowErrors : public Local, public ::testing::WithParamInterface<WindowCase> {};

// The language path names a file that was never written in the test directory, so each window
// loader must show exactly its own file error.
TEST_P(WindowErrors, MissingFile) {
  app.local.languageName = "absent.ini";
  app.local.languagePath = (fs::path(dir) / "absent.ini").string();
  GetParam().load(app);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{GetParam().fileError});
  EXPECT_EQ(ui.popups().at(0).title, iniPath());
}

TEST_P(WindowErrors, FileWithoutSections) {
  // "[Broken] header" has text after the closing bracket; the expected sections error shows that
  // such a line does not count as a section header.
  useLanguage("lang.ini", "; only comments\nMainTitle = x\n[Broken] header\n");
  GetParam().load(app);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{GetParam().sectionsError});
}

// Each window reads its own list of sections, and every one of them that is empty or missing adds
// one itemsError box.
TEST_P(WindowErrors, EmptyOrAbsentSectionsEachGetABox) {
  // The first section is present but empty, the others are absent: both count as empty.
  useLanguage("lang.ini", "[" + GetParam().sections.front() + "]\n[Unrelated]\na = 1\n");
  GetParam().load(app);
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>(GetParam().sections.size(), GetParam().itemsError));
}

// Each instance is named after its window, so a failure shows which loader broke.
INSTANTIATE_TEST_SUITE_P(AllWindows, WindowErrors, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Applying texts

TEST_F(Local, MainWindowTakesItsTexts) {
  useLanguage("lang.ini", kSmallMain);
  localMainWindow(app);
  EXPECT_TRUE(ui.popups().empty());
  EXPECT_EQ(ui.panelTitle(app.win.idMonitor), "Quilm test");
  EXPECT_EQ(app.tx.wRetrieveFile, "Open");
  EXPECT_EQ(ui.label(Ctl::MonitorRetrieve), "Open");
  EXPECT_EQ(ui.label(Ctl::MonitorSettings), "Port");
  EXPECT_EQ(ui.label(Ctl::MonitorLoggerSetup), "Setup");
  EXPECT_EQ(ui.label(Ctl::MonitorDate), "Day");
  EXPECT_EQ(ui.text(Ctl::MonitorWindowStart), "[Day & Clock");
  EXPECT_EQ(ui.text(Ctl::MonitorWindowEnd), "Day & Clock]");
  EXPECT_EQ(app.tx.wRh, "Humidity %RH");
  // The humidity word is also the name of the chart's right axis.
  EXPECT_EQ(ui.control(Ctl::MonitorChart).right.name, "Humidity %RH");
  // A two-state control takes its off text and on text from separate items; the next test changes
  // only SWXAxisR and only onText changes.
  EXPECT_EQ(ui.control(Ctl::MonitorXLabel).offText, "Index");
  EXPECT_EQ(ui.control(Ctl::MonitorXLabel).onText, "Time");
  EXPECT_EQ(ui.label(Ctl::MonitorCursor1), "C1");
  EXPECT_EQ(ui.label(Ctl::MenuScaleAll), "All");
  EXPECT_EQ(app.tx.wTemperature, "Air");
  EXPECT_EQ(ui.label(Ctl::MonitorExit), "Quit");
  EXPECT_EQ(app.tx.msg[1], "\"Hello\"");  // quotes stay
  EXPECT_EQ(app.tx.warn[9], "Careful");
  EXPECT_EQ(ui.text(Ctl::GroupStatus), "Release 3.0");
}

// A second file loaded over the first replaces only the items it holds; every other item keeps the
// text it already had, and no box appears because each section the main window reads is present
// with at least one item.
TEST_F(Local, MissingItemKeepsThePreviousText) {
  useLanguage("lang.ini", kSmallMain);
  localMainWindow(app);
  useLanguage("lang.ini",
              "[MainWindow]\nMenu4 = Logger\nSWXAxisR = Clock\n[Commands]\nCMDOk = Yes\n"
              "[Message]\nWARN9 = Warning\n[Others]\nFile = F\n");
  localMainWindow(app);
  EXPECT_TRUE(ui.popups().empty());
  EXPECT_EQ(ui.panelTitle(app.win.idMonitor), "Quilm test");
  EXPECT_EQ(ui.label(Ctl::MonitorSettings), "Port");
  EXPECT_EQ(ui.label(Ctl::MonitorLoggerSetup), "Logger");
  EXPECT_EQ(app.tx.msg[1], "\"Hello\"");
  EXPECT_EQ(app.tx.warn[9], "Warning");
  EXPECT_EQ(ui.control(Ctl::MonitorXLabel).offText, "Index");  // the other state text stays
  EXPECT_EQ(ui.control(Ctl::MonitorXLabel).onText, "Clock");
}

TEST_F(Local, EmptySecondarySectionKeepsTheWindowAsItWas) {
  useLanguage("lang.ini", "[Commands]\nCMDGo = Go\n[TableWindow]\nTableTitle = Data\nHigh = Hi\n");
  localMainWindow(app);
  localTableWindow(app);
  EXPECT_EQ(ui.label(Ctl::TableGo), "Go");
  // The label is set by hand so the test can tell whether the second table load writes the Go
  // button.
  ui.setLabel(Ctl::TableGo, "layout");
  ui.clearPopups();

  // The language path set by useLanguage still names lang.ini, so rewriting that file changes what
  // the next load reads.
  write("lang.ini", "[Commands]\nCMDGo = Los\n[TableWindow]\n");
  localTableWindow(app);
  // The section is present but holds no items, so it reports the items error; the title and High
  // label set by the first load stay.
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>{"ERROR 620: Error reading [TableWindows] items !"});
  EXPECT_EQ(ui.panelTitle(app.win.idTable), "Data");
  EXPECT_EQ(ui.label(Ctl::TableHigh), "Hi");
  EXPECT_EQ(ui.label(Ctl::TableGo), "layout");  // fixed labels only with a section
}

TEST_F(Local, FixedLabelsNeedTheirWord) {
  useLanguage("lang.ini", "[CommSetWindow]\nPortNo = Port\n");
  // cmdOk is empty here because the main window's [Commands] were never read, and the OK button
  // keeps its layout text instead of being blanked.
  ui.setLabel(Ctl::SettingOk, "layout OK");
  localCommSetWindow(app);
  EXPECT_EQ(ui.label(Ctl::SettingPortNo), "Port");
  EXPECT_EQ(ui.label(Ctl::SettingOk), "layout OK");  // cmdOk never loaded
}

struct CutCase {
  std::string text;
  std::size_t max;
  std::string expected;
};

// The cut keeps the longest prefix of at most max bytes that ends on a character boundary; for
// example, with a three-byte character after "a" and max 2, only "a" remains.
TEST(TruncateUtf8, NeverCutsInsideACharacter) {
  const std::vector<CutCase> cases = {
      {"abc", 5, "abc"},
      {"abcdef", 3, "abc"},
      {"ab\xC3\xA4", 3, "ab"},  // ä is two bytes
      {"ab\xC3\xA4", 4, "ab\xC3\xA4"},
      {"a\xE2\x82\xAC", 2, "a"},  // € is three bytes
      {"a\xE2\x82\xAC", 3, "a"},
      {"\xF0\x9F\x8C\xA1x", 3, ""},  // a four-byte character
      {"\xF0\x9F\x8C\xA1x", 4, "\xF0\x9F\x8C\xA1"},
      {"", 0, ""},
      {"abc", 0, ""},
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(truncateUtf8(c.text, c.max), c.expected) << c.text << " / " << c.max;
  }
}

TEST_F(Local, LongTextsAreCutToTheirBuffers) {
  // The string is "x" followed by forty three-byte characters, which is 1 + 120 = 121 bytes.
  std::string euros = "x";
  for (int i = 0; i < 40; ++i)
    euros += "\xE2\x82\xAC";  // 121 bytes
  std::string umlauts;
  for (int i = 0; i < 40; ++i)
    umlauts += "\xC3\xA4";  // 80 bytes
  useLanguage("lang.ini", "[MainWindow]\nTXTOnGraph1 = " + umlauts +
                              "\n[Commands]\nCMDOk = " + umlauts + "\n[Message]\nMSG3 = " + euros +
                              "\n[Others]\nDegreeC = " + euros + "\n");
  localMainWindow(app);
  EXPECT_EQ(app.tx.wTemperature, umlauts.substr(0, 30));  // 31-byte word, 15 whole umlauts
  // Fourteen bytes hold exactly seven of the two-byte characters.
  EXPECT_EQ(app.tx.cmdOk, umlauts.substr(0, 14));
  EXPECT_EQ(app.tx.msg[3], euros.substr(0, 97));  // 99 bytes would split the 33rd euro
  // Twenty-eight bytes are "x" plus nine whole three-byte characters, 1 + 27.
  EXPECT_EQ(app.tx.wDegree[0], euros.substr(0, 28));
  // validUtf8 fails if any cut above had left part of a character behind.
  for (const std::string* s : {&app.tx.wTemperature, &app.tx.cmdOk, &app.tx.msg[3]}) {
    EXPECT_TRUE(validUtf8(*s));
  }
}

}  // namespace
}  // namespace quilm
