// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped language files and preferences, the desktop's language and decimal comma, and
// the help document.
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
using testing::kResources;
using testing::kSmallMain;
using testing::kWindows;
using testing::Local;
using testing::validUtf8;
using testing::WindowCase;

// ---------------------------------------------------------------------------------------
// Shipped files

class ShippedLanguage : public Local, public ::testing::WithParamInterface<const char*> {
 protected:
  // Every window with the texts of the language file under test, as the program starts.
  void loadEveryWindow() {
    // Copies the shipped resources into the test directory, including its local.ini.
    installShipped();
    IniDocument prefs;
    ASSERT_TRUE(prefs.readFile(iniPath()));
    // Points the shipped preferences at the language file under test, keeping every other setting.
    prefs.putRaw("General", "Language File", std::string("lang/") + GetParam());
    ASSERT_TRUE(prefs.writeFile(iniPath()));
    // The calls run in the order the program starts with: preferences, language, main window, then
    // every other window's loader.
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
  // Every item the program reads must be present and valid UTF-8; a capacity of 0 means the item
  // has no byte limit to check, otherwise a longer text would be cut when loaded.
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
  // A missing item yields "?", so the comparison fails visibly rather than matching an empty text.
  const auto item = [&](const char* section, const char* name) {
    return lang.getRaw(section, name).value_or("?");
  };
  EXPECT_EQ(ui.panelTitle(app.win.idMonitor), item("MainWindow", "MainTitle"));
  EXPECT_EQ(ui.panelTitle(app.win.idSetting), item("CommSetWindow", "CommSetTitle"));
  EXPECT_EQ(ui.label(Ctl::MonitorHelp), item("MainWindow", "Menu9"));
  EXPECT_FALSE(app.tx.warn[23].empty());
  EXPECT_FALSE(app.tx.wDegree[1].empty());

  // The start-mode list holds three entries: the first is value 20 with the wStartMode20 word,
  // then values 0 and 1.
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

  // Both statistics maxima show the same word.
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
  // Codes 0 to 4 have their own words; any other code, 20 included, maps to wStartMode20.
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
  // For each catalogue row, every start mode it offers must have a non-empty word with no digit in
  // it, and no word may appear twice in one row; set::insert returns false on a repeat.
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
  // Only the German file changes the run-time words; every other parameter expects the English
  // ones.
  const bool german = std::string(GetParam()) == "Deutsch.ini";
  const RuntimeWords& words = ui.runtimeWords();
  EXPECT_EQ(words.locale, german ? "de" : "en");
  EXPECT_EQ(words.dataFiles, german ? "Textdateien (*.txt)" : "Text files (*.txt)");
  // The all-files filter's wording differs by language, but it ends with "(*)" in both.
  EXPECT_TRUE(words.allFiles.ends_with("(*)")) << words.allFiles;
  EXPECT_EQ(app.tx.wFileName, german ? "Dateiname:" : "File name:");
  EXPECT_EQ(app.tx.wFileTitle, german ? "DATEI=" : "FILE=");
  EXPECT_EQ(app.tx.wRhAxis, german ? "%rF" : "%Rh");
  EXPECT_EQ(app.tx.wFindReportTitle, german ? "Schnittstelle suchen" : "Search COM PORT");
  EXPECT_EQ(words.noPrintJob, german ? "Es ist kein Druckauftrag offen." : "No print job is open.");
  EXPECT_EQ(words.pdfNotWritten, app.tx.wPdfNotWritten);
}

// kSmallMain has none of the run-time items, so the locale stays empty and the file dialogs keep
// their English types.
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
  // Only the Monitor panel's buttons are checked: each needs a tip that differs from its label.
  for (const CtlInfo& info : allControls()) {
    if (info.panel != PanelId::Monitor || info.kind != CtlKind::Button) continue;
    const std::string& tip = ui.control(info.ctl).toolTip;
    EXPECT_FALSE(tip.empty()) << GetParam() << ": " << info.name;
    EXPECT_NE(tip, ui.label(info.ctl)) << GetParam() << ": " << info.name << " only repeats itself";
    tips.push_back(tip);
  }
  // Sorting brings equal tips together, so adjacent_find finds any tip shared by two buttons.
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
  // The language path localized derives from the shipped preferences names a real file, and the
  // default high limit lies above the low one.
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
  // The first non-empty variable of LC_ALL, LC_MESSAGES and LANG decides; a "de" value gives the
  // German file and anything else, "C" and the empty string included, gives English. For example,
  // LC_MESSAGES en_GB wins over LANG de_DE, and LC_ALL C.UTF-8 wins over LANG de_DE.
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
  // The shipped local.ini names no language file, so languageName stays empty.
  EXPECT_EQ(app.local.languageName, "");
  // A file that local.ini names still wins over the desktop's language.
  IniDocument prefs;
  ASSERT_TRUE(prefs.readFile(iniPath()));
  prefs.putRaw("General", "Language File", "lang/English.ini");
  ASSERT_TRUE(prefs.writeFile(iniPath()));
  // localized runs again without localInit, and reads the name just written.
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
  // Only locale "de" changes anything: a dot becomes a comma only with a digit on each side, so
  // "1.2.3" becomes "1,2,3" while "v2.x", ".5" and "5." stay; dates and times use other separators
  // and pass through unchanged.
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
  // A left click alone opens nothing; only the Commit event opens the document and returns 0.
  cHelpCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorHelp, Event::LeftClick});
  EXPECT_TRUE(ui.openedDocuments().empty());
  EXPECT_EQ(cHelpCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorHelp, Event::Commit}), 0);
  ASSERT_EQ(ui.openedDocuments().size(), 1u);
  // The document is looked up in the test directory under kHelpDocument.
  EXPECT_EQ(ui.openedDocuments()[0], (fs::path(dir) / kHelpDocument).string());
  EXPECT_TRUE(ui.popups().empty());
}

TEST_F(Local, MissingHelpIsReported) {
  // No installShipped here, so the help document is absent; the box takes warn[9] as its title and
  // wHelpMissing followed by the path as its text.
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
