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

namespace quilm {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(QUILM_SOURCE_DIR) / "resources";

std::string freshDir() {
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

bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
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
  Local() : dir(freshDir()), app(ui, serial, clock, dir) {
    for (const PanelId panel :
         {PanelId::Statistic, PanelId::Monitor, PanelId::Table, PanelId::Monitors,
          PanelId::SetLogger, PanelId::TempCali, PanelId::RhCali, PanelId::Setting})
      handleOf(app.win, panel) = ui.loadPanel(panel);
    ui.setTableSize(Ctl::TableGrid, 1000, 6);  // as start-up sizes it
    app.local.iniPath = iniPath();             // as localized leaves it
  }
  ~Local() override { fs::remove_all(dir); }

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
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& p : ui.popups())
      texts.push_back(p.text);
    return texts;
  }
  std::string iniPath() const { return (fs::path(dir) / "local.ini").string(); }
  // The shipped files, copied into the project directory as the build does.
  void installShipped() {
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

struct PrefsCase {
  const char* what;
  const char* ini;  // nullptr: no local.ini at all
  int dateOrder;
  int defaultUnit;
  double high;
  double low;
  const char* language;
  std::vector<std::string> boxes;
};

class Prefs : public Local, public ::testing::WithParamInterface<PrefsCase> {};

TEST_P(Prefs, ReadsLocalIni) {
  const PrefsCase& c = GetParam();
  if (c.ini != nullptr) write("local.ini", c.ini);
  app.local.dateOrder = 9;  // localInit's reset must show
  app.local.defaultUnit = 9;
  localInit(app);
  localized(app);
  EXPECT_EQ(app.local.dateOrder, c.dateOrder);
  EXPECT_EQ(app.local.defaultUnit, c.defaultUnit);
  EXPECT_EQ(app.local.defaultHigh, c.high);
  EXPECT_EQ(app.local.defaultLow, c.low);
  EXPECT_EQ(app.local.languageName, c.language);
  EXPECT_EQ(boxTexts(), c.boxes);
  for (const auto& p : ui.popups())
    EXPECT_EQ(p.title, iniPath());
}

const char* const kGood =
    "[General]\nFile Retrieve Path = /data/in\nFile Save Path = /data/out\n"
    "Date Format = Y-M-D\nDefault Unit = Metric\nLanguage File = lang/English.ini\n"
    "[TableProcess]\ndefaultHigh = 30\ndefaultLow = 10\n";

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
  const std::string longPath = "/" + std::string(300, 'p');
  write("local.ini", "[General]\nFile Retrieve Path = \"C:\\Logger data\\\"\nFile Save Path = " +
                         longPath + "\n[TableProcess]\nx = 1\n");
  localized(app);
  EXPECT_EQ(app.local.retrievePath, "\"C:\\Logger data\\\"");  // quotes and backslashes kept
  EXPECT_EQ(app.local.savePath, longPath.substr(0, kPathMax));
  EXPECT_TRUE(ui.popups().empty());
}

TEST_F(Local, MissingLocalIniReportsBothFilesAndLeavesTextsEmpty) {
  localInit(app);
  localized(app);
  localMainWindow(app);
  ASSERT_EQ(ui.popups().size(), 2u);
  EXPECT_EQ(ui.popups()[0].text, "ERROR 601: Error reading ini file !");
  EXPECT_EQ(ui.popups()[1].text, "ERROR 610: Error reading ini file !");
  EXPECT_EQ(ui.popups()[1].title, iniPath());
  EXPECT_TRUE(app.tx.warn[9].empty());
  EXPECT_EQ(ui.panelTitle(app.win.idMonitor), "");
}

// ---------------------------------------------------------------------------------------
// Error boxes of the window functions

struct WindowCase {
  const char* name;
  void (*load)(App&);
  const char* fileError;
  const char* sectionsError;
  std::vector<std::string> sections;  // the sections the window reads
  std::string itemsError;             // one box per empty section
};

void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowErrors : public Local, public ::testing::WithParamInterface<WindowCase> {};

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

TEST_P(WindowErrors, MissingFile) {
  app.local.languageName = "absent.ini";
  app.local.languagePath = (fs::path(dir) / "absent.ini").string();
  GetParam().load(app);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{GetParam().fileError});
  EXPECT_EQ(ui.popups().at(0).title, iniPath());
}

TEST_P(WindowErrors, FileWithoutSections) {
  useLanguage("lang.ini", "; only comments\nMainTitle = x\n[Broken] header\n");
  GetParam().load(app);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{GetParam().sectionsError});
}

TEST_P(WindowErrors, EmptyOrAbsentSectionsEachGetABox) {
  // The first section is present but empty, the others are absent: both count as empty.
  useLanguage("lang.ini", "[" + GetParam().sections.front() + "]\n[Unrelated]\na = 1\n");
  GetParam().load(app);
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>(GetParam().sections.size(), GetParam().itemsError));
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowErrors, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Applying texts

const char* const kSmallMain =
    "[MainWindow]\nMainTitle = Quilm test\nMenu1 = Open\nMenu3 = Port\nMenu4 = Setup\n"
    "TXTDate = Day\nTXTTime = Clock\nTXTYAxisR = Humidity %RH\nSWXAxisL = Index\n"
    "SWXAxisR = Time\nCursor1 = C1\nScaleMenu3 = All\nTXTOnGraph1 = Air\n"
    "[Commands]\nCMDExit = Quit\nCMDOk = OK\n"
    "[Message]\nMSG1 = \"Hello\"\nWARN9 = Careful\n"
    "[Others]\nVersion = Release\n";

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
  EXPECT_EQ(ui.control(Ctl::MonitorChart).right.name, "Humidity %RH");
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
  ui.setLabel(Ctl::TableGo, "layout");
  ui.clearPopups();

  write("lang.ini", "[Commands]\nCMDGo = Los\n[TableWindow]\n");
  localTableWindow(app);
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>{"ERROR 620: Error reading [TableWindows] items !"});
  EXPECT_EQ(ui.panelTitle(app.win.idTable), "Data");
  EXPECT_EQ(ui.label(Ctl::TableHigh), "Hi");
  EXPECT_EQ(ui.label(Ctl::TableGo), "layout");  // fixed labels only with a section
}

TEST_F(Local, FixedLabelsNeedTheirWord) {
  useLanguage("lang.ini", "[CommSetWindow]\nPortNo = Port\n");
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
  EXPECT_EQ(app.tx.cmdOk, umlauts.substr(0, 14));
  EXPECT_EQ(app.tx.msg[3], euros.substr(0, 97));  // 99 bytes would split the 33rd euro
  EXPECT_EQ(app.tx.wDegree[0], euros.substr(0, 28));
  for (const std::string* s : {&app.tx.wTemperature, &app.tx.cmdOk, &app.tx.msg[3]}) {
    EXPECT_TRUE(validUtf8(*s));
  }
}

// ---------------------------------------------------------------------------------------
// Shipped files

class ShippedLanguage : public Local, public ::testing::WithParamInterface<const char*> {
 protected:
  // Every window with the texts of the language file under test, as the program starts.
  void loadEveryWindow() {
    installShipped();
    IniDocument prefs;
    ASSERT_TRUE(prefs.readFile(iniPath()));
    prefs.putRaw("General", "Language File", std::string("lang/") + GetParam());
    ASSERT_TRUE(prefs.writeFile(iniPath()));
    localInit(app);
    localized(app);
    localMainWindow(app);
    for (const WindowCase& w : kWindows)
      w.load(app);
  }
};

TEST_P(ShippedLanguage, HoldsEveryItemTheProgramReads) {
  IniDocument doc;
  const fs::path file = kResources / "lang" / GetParam();
  ASSERT_TRUE(doc.readFile(file.string())) << file;
  for (const LanguageItem& item : languageItems()) {
    const auto text = doc.getRaw(item.section, item.item);
    ASSERT_TRUE(text.has_value()) << GetParam() << ": [" << item.section << "] " << item.item;
    EXPECT_TRUE(validUtf8(*text)) << item.item;
    if (item.capacity > 0) {
      EXPECT_LE(text->size(), item.capacity) << GetParam() << ": " << item.item << " is cut";
    }
  }
}

TEST_P(ShippedLanguage, LoadsEveryWindowWithoutComplaint) {
  ASSERT_NO_FATAL_FAILURE(loadEveryWindow());
  EXPECT_TRUE(ui.popups().empty()) << (ui.popups().empty() ? "" : ui.popups()[0].text);

  IniDocument lang;
  ASSERT_TRUE(lang.readFile(app.local.languagePath));
  const auto item = [&](const char* section, const char* name) {
    return lang.getRaw(section, name).value_or("?");
  };
  EXPECT_EQ(ui.panelTitle(app.win.idMonitor), item("MainWindow", "MainTitle"));
  EXPECT_EQ(ui.panelTitle(app.win.idSetting), item("CommSetWindow", "CommSetTitle"));
  EXPECT_EQ(ui.label(Ctl::MonitorHelp), item("MainWindow", "Menu9"));
  EXPECT_FALSE(app.tx.warn[23].empty());
  EXPECT_FALSE(app.tx.wDegree[1].empty());

  const auto& modes = ui.control(Ctl::SetLoggerStartMode).items;
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0].label, app.tx.wStartMode20);
  EXPECT_EQ(modes[0].value, 20);
  EXPECT_EQ(modes[1].value, 0);
  EXPECT_EQ(modes[2].value, 1);
  EXPECT_EQ(ui.label(Ctl::SetLoggerIdOk), app.tx.cmdOk);
  EXPECT_EQ(ui.control(Ctl::SetLoggerSleep).onText, item("LoggerSetWindow", "SleepMode2"));

  const auto& conditions = ui.control(Ctl::TableCondition).items;
  ASSERT_EQ(conditions.size(), 2u);
  EXPECT_EQ(conditions[0].label, item("TableWindow", "TableCondition1"));
  EXPECT_EQ(conditions[1].value, 1);
  ASSERT_GE(ui.control(Ctl::TableGrid).captions.size(), 3u);
  EXPECT_EQ(ui.control(Ctl::TableGrid).captions[0], item("TableWindow", "Col1"));
  EXPECT_EQ(ui.control(Ctl::TableGrid).captions[2], item("TableWindow", "Col3"));

  EXPECT_EQ(ui.label(Ctl::StatMax2), ui.label(Ctl::StatMax1));
  EXPECT_EQ(ui.label(Ctl::StatHistogram1), app.tx.wHistogramT);
  EXPECT_EQ(ui.control(Ctl::GroupChart).left.name, item("MainWindow", "TXTYAxisL"));
  EXPECT_EQ(ui.control(Ctl::GroupChart).bottom.name, item("MainWindow", "SWXAxisL"));
  EXPECT_EQ(ui.text(Ctl::GroupStatus), app.tx.wNotes);
  EXPECT_EQ(ui.label(Ctl::TempCaliRefresh), app.tx.cmdRecall);
}

// Each start a model offers says what starts the recording, in words, and no two of a
// model's starts read alike.
TEST_P(ShippedLanguage, StartModesSayWhatStartsTheRecording) {
  ASSERT_NO_FATAL_FAILURE(loadEveryWindow());
  const auto word = [this](int code) -> const std::string& {
    switch (code) {
      case 0:
        return app.tx.wStartMode0;
      case 1:
        return app.tx.wStartMode1;
      case 2:
        return app.tx.wStartMode2;
      case 3:
        return app.tx.wStartMode3;
      case 4:
        return app.tx.wStartMode4;
      default:
        return app.tx.wStartMode20;
    }
  };
  for (int index = 0; index < kCatalogueSize; ++index) {
    std::set<std::string> shown;
    for (const int code : catalogueRow(index).startModes) {
      const std::string& text = word(code);
      EXPECT_FALSE(text.empty()) << index << " " << code;
      EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos) << text;
      EXPECT_TRUE(shown.insert(text).second) << index << " offers twice: " << text;
    }
  }
}

// The words the run-time shows by itself (its standard buttons and dialogs, the data-file
// dialogs' types) follow the language file, and English keeps the words it always had.
TEST_P(ShippedLanguage, GivesTheRunTimeItsLanguageAndDataFileTypes) {
  ASSERT_NO_FATAL_FAILURE(loadEveryWindow());
  const bool german = std::string(GetParam()) == "Deutsch.ini";
  const RuntimeWords& words = ui.runtimeWords();
  EXPECT_EQ(words.locale, german ? "de" : "en");
  EXPECT_EQ(words.dataFiles, german ? "Textdateien (*.txt)" : "Text files (*.txt)");
  EXPECT_TRUE(words.allFiles.ends_with("(*)")) << words.allFiles;
  EXPECT_EQ(app.tx.wFileName, german ? "Dateiname:" : "File name:");
  EXPECT_EQ(app.tx.wFileTitle, german ? "DATEI=" : "FILE=");
  EXPECT_EQ(app.tx.wRhAxis, german ? "%rF" : "%Rh");
  EXPECT_EQ(app.tx.wFindReportTitle, german ? "Schnittstelle suchen" : "Search COM PORT");
  EXPECT_EQ(words.noPrintJob, german ? "Es ist kein Druckauftrag offen." : "No print job is open.");
  EXPECT_EQ(words.pdfNotWritten, app.tx.wPdfNotWritten);
}

TEST_F(Local, ALanguageFileWithoutRunTimeWordsLeavesTheRunTimeInEnglish) {
  useLanguage("lang.ini", kSmallMain);
  localMainWindow(app);
  EXPECT_EQ(ui.runtimeWords().locale, "");
  EXPECT_EQ(ui.runtimeWords().dataFiles, "Text files (*.txt)");
  EXPECT_EQ(ui.runtimeWords().allFiles, "All files (*)");
}

TEST_P(ShippedLanguage, GivesEveryMainWindowButtonAToolTipOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(loadEveryWindow());

  std::vector<std::string> tips;
  for (const CtlInfo& info : allControls()) {
    if (info.panel != PanelId::Monitor || info.kind != CtlKind::Button) continue;
    const std::string& tip = ui.control(info.ctl).toolTip;
    EXPECT_FALSE(tip.empty()) << GetParam() << ": " << info.name;
    EXPECT_NE(tip, ui.label(info.ctl)) << GetParam() << ": " << info.name << " only repeats itself";
    tips.push_back(tip);
  }
  std::sort(tips.begin(), tips.end());
  EXPECT_EQ(std::adjacent_find(tips.begin(), tips.end()), tips.end()) << GetParam();
  // The charts say which keys move their cursors.
  for (Ctl chart : {Ctl::MonitorChart, Ctl::GroupChart, Ctl::StatHistogram1, Ctl::StatHistogram2})
    EXPECT_FALSE(ui.control(chart).toolTip.empty()) << GetParam() << ": " << ctlInfo(chart)->name;
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguage,
                         ::testing::Values("English.ini", "Deutsch.ini"), [](const auto& info) {
                           std::string n = info.param;
                           return n.substr(0, n.find('.'));
                         });

TEST_F(Local, ShippedPreferencesReadWithoutComplaint) {
  installShipped();
  localInit(app);
  localized(app);
  localMainWindow(app);
  EXPECT_TRUE(ui.popups().empty());
  EXPECT_TRUE(fs::is_regular_file(app.local.languagePath)) << app.local.languagePath;
  EXPECT_GT(app.local.defaultHigh, app.local.defaultLow);
}

// A local.ini that names no language file leaves the choice to the desktop's locale.
TEST(DesktopLanguage, TheFirstLocaleVariableSetChoosesTheLanguageFile) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* file;
  };
  const Case cases[] = {
      {"", "", "de_DE.UTF-8", "lang/Deutsch.ini"},
      {"", "", "de_AT", "lang/Deutsch.ini"},
      {"", "", "en_US.UTF-8", "lang/English.ini"},
      {"", "", "", "lang/English.ini"},
      {"", "", "C", "lang/English.ini"},
      {"", "en_GB.UTF-8", "de_DE.UTF-8", "lang/English.ini"},
      {"de_CH.UTF-8", "en_GB.UTF-8", "en_US", "lang/Deutsch.ini"},
      {"C.UTF-8", "", "de_DE", "lang/English.ini"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktopLanguageFile(c.lcAll, c.lcMessages, c.lang), c.file)
        << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
  }
}

TEST_F(Local, ShippedPreferencesLeaveTheLanguageToTheDesktop) {
  installShipped();
  localInit(app);
  localized(app);
  EXPECT_EQ(app.local.languageName, "");
  // A file that local.ini names still wins over the desktop's language.
  IniDocument prefs;
  ASSERT_TRUE(prefs.readFile(iniPath()));
  prefs.putRaw("General", "Language File", "lang/English.ini");
  ASSERT_TRUE(prefs.writeFile(iniPath()));
  localized(app);
  EXPECT_EQ(app.local.languageName, "lang/English.ini");
}

// Read-outs, statistics and table cells write numbers as the language does.
TEST(Decimals, GermanWritesADecimalCommaAndLeavesDatesTimesAndWordsAlone) {
  struct Case {
    const char* locale;
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"de",
       "#   12 T= 23.0\xC2\xB0"
       "C  RH= 45.5%rF  2026-12-14 12:00:00",
       "#   12 T= 23,0\xC2\xB0"
       "C  RH= 45,5%rF  2026-12-14 12:00:00"},
      {"de", "-0.25", "-0,25"},
      {"de", "E01 v2.x .5 5. 1.2.3", "E01 v2.x .5 5. 1,2,3"},
      {"en", "23.0 -0.25", "23.0 -0.25"},
      {"", "23.0", "23.0"},
  };
  for (const Case& c : cases) {
    Texts tx;
    tx.wLocale = c.locale;
    EXPECT_EQ(localizedDecimals(tx, c.text), c.shown) << c.locale << " " << c.text;
  }
}

TEST_F(Local, SwitchingToGermanChangesTheWords) {
  installShipped();
  IniDocument prefs;
  ASSERT_TRUE(prefs.readFile(iniPath()));
  prefs.putRaw("General", "Language File", "lang/Deutsch.ini");
  ASSERT_TRUE(prefs.writeFile(iniPath()));
  localized(app);
  localMainWindow(app);
  EXPECT_EQ(ui.label(Ctl::MonitorExit), "Beenden");
}

// ---------------------------------------------------------------------------------------
// Help

TEST_F(Local, HelpOpensTheShippedDocumentOnCommitOnly) {
  installShipped();
  cHelpCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorHelp, Event::LeftClick});
  EXPECT_TRUE(ui.openedDocuments().empty());
  EXPECT_EQ(cHelpCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorHelp, Event::Commit}), 0);
  ASSERT_EQ(ui.openedDocuments().size(), 1u);
  EXPECT_EQ(ui.openedDocuments()[0], (fs::path(dir) / kHelpDocument).string());
  EXPECT_TRUE(ui.popups().empty());
}

TEST_F(Local, MissingHelpIsReported) {
  app.tx.warn[9] = "Note";
  app.tx.wHelpMissing = "No help here.";
  cHelpCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorHelp, Event::Commit});
  EXPECT_TRUE(ui.openedDocuments().empty());
  ASSERT_EQ(ui.popups().size(), 1u);
  EXPECT_EQ(ui.popups()[0].title, "Note");
  EXPECT_EQ(ui.popups()[0].text, "No help here.\n" + (fs::path(dir) / kHelpDocument).string());
}

}  // namespace
}  // namespace quilm
