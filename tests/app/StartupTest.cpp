// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/app/Callbacks.h"
#include "core/app/Startup.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/PanelState.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/config/LoggerSetup.h"
#include "core/link/PortSettings.h"
#include "core/link/serial/FakeSerial.h"
#include "model/clock/PcClock.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty folder under the gtest temp directory, named after suite and test.
// Parameterized test names contain '/', which would nest folders, so it becomes '_'. The folder is
// wiped first so that files from an earlier run cannot leak in.
std::string freshDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("quilm_startup_") + info->test_suite_name() + "_" + info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  const fs::path dir = fs::path(::testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

void writeFile(const std::string& path, const std::string& text) {
  // Binary mode writes "\r\n" and lone "\r" bytes exactly as given, which the
  // stray-carriage-return test depends on.
  std::ofstream(path, std::ios::binary) << text;
}

class Startup : public ::testing::Test {
 protected:
  // Members are built in declaration order, so ui, serial and clock exist before app is built from
  // them. The preferences are written in the body because their path comes from app.paths.
  Startup() : app(ui, serial, clock, freshDir()) { writePreferences("ENGLISH"); }

  // The message keys give the popup texts the tests look for ("No port", "Warning", "Not saved
  // yet."). defaultHigh 30.5 and defaultLow -5 are the limits StartValuesFollowThePreferences
  // expects back.
  void writePreferences(const std::string& unit) {
    writeFile(app.paths.dataDir + "/local.ini",
              "[General]\nDefault Unit = " + unit +
                  "\nLanguage File = Lang.ini\nDate Format = Y-M-D\n"
                  "[TableProcess]\ndefaultHigh = 30.5\ndefaultLow = -5\n");
    writeFile(app.paths.dataDir + "/Lang.ini",
              "[Message]\nWARN1 = No port\nWARN9 = Warning\nWARN3 = Not saved yet.\nWARN10 = "
              "Discard data?\n");
  }

  // Both title and text must match exactly; no matching popup gives 0.
  int popupsTitled(const std::string& title, const std::string& text) const {
    return static_cast<int>(
        std::count_if(ui.popups().begin(), ui.popups().end(),
                      [&](const auto& p) { return p.title == title && p.text == text; }));
  }

  // app must stay declared after these three, or it would be built from members not yet
  // constructed.
  MemoryUi ui;
  FakeSerial serial;
  // The fixed time is why the monitor's clock field is expected to read "10:20:30".
  FixedClock clock{LocalTime{2024, 5, 17, 10, 20, 30}};
  App app;
};

// After a full run, the monitor is discarded and the port closed. The table grid holds 1000 rows,
// and the logger-write button stays dimmed with no logger. Every other listed panel is still
// loaded.
TEST_F(Startup, RunsAndShutsDown) {
  EXPECT_EQ(runQuilm(app), 0);
  EXPECT_FALSE(ui.loaded(PanelId::Monitor)) << "the main window is discarded";
  EXPECT_FALSE(serial.isOpen(1)) << "the port is closed";
  EXPECT_EQ(ui.control(Ctl::TableGrid).rows, 1000);
  EXPECT_EQ(ui.control(Ctl::MonitorTime).text, "10:20:30");
  EXPECT_TRUE(ui.dimmed(Ctl::SetLoggerOk)) << "writes wait for a logger";
  EXPECT_FALSE(ui.loaded(PanelId::Setting));
  for (const PanelId panel :
       {PanelId::Statistic, PanelId::Table, PanelId::Monitors, PanelId::SetLogger,
        PanelId::TempCali, PanelId::RhCali, PanelId::Msg}) {
    EXPECT_TRUE(ui.loaded(panel));
  }
}

// Each failing panel gets a fresh ui and port but reuses the fixture's data folder and
// preferences. A load failure must give -1 before the monitor is shown, before any timer period is
// set, and before any port is opened.
TEST_F(Startup, AMissingWindowEndsWithMinusOne) {
  for (const PanelId missing : {PanelId::Statistic, PanelId::Monitor, PanelId::Msg}) {
    MemoryUi failing;
    FakeSerial port;
    App other(failing, port, clock, app.paths.dataDir);
    failing.failLoading(missing);
    EXPECT_EQ(runQuilm(other), -1);
    EXPECT_FALSE(failing.isPanelVisible(failing.handleOf(PanelId::Monitor)));
    EXPECT_EQ(failing.timerPeriod(), 0);
    EXPECT_EQ(port.openCount(), 0);
  }
}

// With no saved settings, the test expects port 1 opened three times at 9600 baud, parity 0, 8
// data bits and 1 stop bit. It expects no "No port" warning, and idSetting back at -1 once the
// settings panel has served its purpose.
TEST_F(Startup, DefaultPortOpensThreeTimesWithTheLinkSettings) {
  lpInit(app);
  EXPECT_EQ(serial.openCount(), 3);
  EXPECT_TRUE(serial.isOpen(1));
  EXPECT_EQ(serial.lastSettings().baudRate, 9600);
  EXPECT_EQ(serial.lastSettings().parity, 0);
  EXPECT_EQ(serial.lastSettings().dataBits, 8);
  EXPECT_EQ(serial.lastSettings().stopBits, 1);
  EXPECT_EQ(popupsTitled("Warning", "No port"), 0);
  EXPECT_EQ(app.win.idSetting, -1);
  // Replies reach the parser.
  app.link.sendCmdChar = 'I';
  serial.receive(">\r");
  serial.deliver();
  EXPECT_EQ(app.link.sendCmdChar, 0);
}

TEST_F(Startup, SavedPortSettingsAreUsed) {
  // The handle is stored in app.win so that savePanelState finds the panel. The lists are filled
  // first so setListValue has items to pick.
  handleOf(app.win, PanelId::Setting) = ui.loadPanel(PanelId::Setting);
  fillPortSettingLists(app);
  ui.setListValue(Ctl::SettingPortNo, 3);
  ui.setListValue(Ctl::SettingBaudRate, 19200);
  ui.setListValue(Ctl::SettingParity, 2);
  // The settings are saved to slot 1 of Quilm.ini in the data folder. The panel is then discarded,
  // so lpInit must load it again and read them back.
  ASSERT_EQ(savePanelState(app, PanelId::Setting, app.paths.dataDir + "/Quilm.ini", 1), 0);
  ui.discardPanel(app.win.idSetting);

  lpInit(app);
  EXPECT_EQ(app.port.portNo, 3);
  EXPECT_EQ(app.port.baudRate, 19200);
  EXPECT_EQ(app.port.parity, 2);
  EXPECT_EQ(serial.openPort(), 3);
  EXPECT_EQ(serial.lastSettings().baudRate, 19200);
}

TEST_F(Startup, PortThatCannotOpenIsReportedAndTheProgramGoesOn) {
  // With no ports available the open fails. The run still goes on with exactly one warning and
  // device id 1.
  serial.setAvailablePorts({});
  lpInit(app);
  EXPECT_EQ(popupsTitled("Warning", "No port"), 1);
  EXPECT_FALSE(serial.isOpen(1));
  EXPECT_EQ(app.dev.currDeviceId, 1);
}

// Without the settings panel, no port is opened and nothing is shown. The sample-point count is
// still set to 3.
TEST_F(Startup, SettingsWindowMissingLeavesThePortClosedSilently) {
  ui.failLoading(PanelId::Setting);
  lpInit(app);
  EXPECT_EQ(serial.openCount(), 0);
  EXPECT_EQ(popupsTitled("Warning", "No port"), 0);
  EXPECT_EQ(app.lp.lpSamplePoints, 3);
}

// The unit word is matched without regard to case: "ENGLISH" and "english" give 'F', "Metric"
// gives 'C'. Each pass first dirties the device id, the keys and the logged length, so lpInit's
// reset of them is visible.
TEST_F(Startup, StartValuesFollowThePreferences) {
  for (const auto& [unitWord, unit] : std::vector<std::pair<std::string, char>>{
           {"ENGLISH", 'F'}, {"english", 'F'}, {"Metric", 'C'}}) {
    writePreferences(unitWord);
    app.dev.currDeviceId = 7;
    app.link.keyStart = app.link.keyEnd = 1;
    app.store.loggedLength = 12;
    ui.loadPanel(PanelId::Table);
    lpInit(app);
    EXPECT_EQ(app.lp.lpUnit, unit) << unitWord;
    EXPECT_EQ(app.dev.eUnit, unit) << unitWord;
    EXPECT_EQ(app.lp.lpSampleRate, 2);
    EXPECT_EQ(app.lp.lpStartMode, 0);
    // The preferences' limits are the temperatures'; humidity keeps a band of its own.
    EXPECT_EQ(app.lp.lpTmpHigh, (std::array<double, 3>{30.5, 30.5, 70}));
    EXPECT_EQ(app.lp.lpTmpLow, (std::array<double, 3>{-5, -5, 30}));
    EXPECT_EQ(app.dev.currDeviceId, 1);
    EXPECT_EQ(app.link.keyStart + app.link.keyEnd, 0);
    EXPECT_EQ(app.store.loggedLength, 0);
    EXPECT_EQ(ui.number(Ctl::TableHigh), 30.5);
    EXPECT_EQ(ui.number(Ctl::TableLow), -5);
    EXPECT_EQ(ui.number(Ctl::TableColor), 0x990000);
    EXPECT_EQ(app.table.tabColor, 0x990000);
  }
}

// One stray CR after a header, as an old editor may leave, in either file.
TEST_F(Startup, AStrayCarriageReturnAfterAHeaderGivesTheErrorBoxes) {
  // The lone "\r" keeps each header from ending its line, so neither [General] nor [TableProcess]
  // is found in local.ini. The run still returns 0 and shows two read errors. The language name
  // and default high stay empty and zero.
  writeFile(app.paths.dataDir + "/local.ini",
            "[General]\r[TableProcess]\r\nDefault Unit = ENGLISH\r\n"
            "Language File = Lang.ini\r\nDate Format = Y-M-D\r\ndefaultHigh = 30.5\r\n"
            "defaultLow = -5\r\nFile Save Path = C:\\data\r\n");
  writeFile(app.paths.dataDir + "/Lang.ini",
            "[Message]\r[Others]\r\nWARN1 = No port\r\nWARN9 = Warning\r\n");
  EXPECT_EQ(runQuilm(app), 0);
  const std::string iniPath = app.paths.dataDir + "/local.ini";
  EXPECT_EQ(popupsTitled(iniPath, "ERROR 602: Error reading [General] items !"), 2)
      << "neither [General] nor [TableProcess] is in the file";
  EXPECT_EQ(app.local.languageName, "");
  EXPECT_EQ(app.local.defaultHigh, 0.0);
}

// One way of leaving the program and what must follow. viaExitButton picks the Exit button over
// closing the window. quits and questions are the expected quit request and the number of "Not
// saved yet." questions.
struct ExitCase {
  const char* name;
  bool viaExitButton;
  bool unsaved;
  SaveAnswer answer;
  // The save dialog's answer after Save: a file, or nullopt for its Cancel.
  std::optional<const char*> saveAs;
  bool quits;
  int questions;
};

class StartupExit : public Startup, public ::testing::WithParamInterface<ExitCase> {};

// The file dialog is counted as a popup only when data is unsaved and Save is answered. The file
// exists afterwards only if that dialog also returned a path.
TEST_P(StartupExit, QuitsAskingOnlyForUnsavedData) {
  const ExitCase& c = GetParam();
  lpInit(app);
  handleOf(app.win, PanelId::Monitor) = ui.loadPanel(PanelId::Monitor);
  installCallbacks(app);
  ui.clearPopups();
  // The unsaved flag is set before the exit event is fired, since the question depends on it at
  // that moment.
  if (c.unsaved) app.link.gFlag |= kFlagUnsaved;
  ui.answerSaveChanges(c.answer);
  const std::string saved = app.paths.dataDir + "/exit-" + c.name + ".txt";
  // Removing any old file first means the existence check reflects only this run.
  std::filesystem::remove(saved);
  ui.answerFile(c.saveAs ? std::optional<std::string>(saved) : std::nullopt);
  if (c.viaExitButton) {
    ui.fire(Ctl::MonitorExit, Event::LeftClick);  // only the commit counts
    EXPECT_FALSE(ui.quitRequested());
    ui.fire(Ctl::MonitorExit, Event::Commit);
  } else {
    ui.fireClose(PanelId::Monitor);
  }
  EXPECT_EQ(ui.quitRequested(), c.quits);
  int questions = 0;
  for (const auto& p : ui.popups())
    questions += p.kind == MemoryUi::Popup::Kind::SaveChanges && p.title == "Warning" &&
                 p.text == "Not saved yet.";
  EXPECT_EQ(questions, c.questions);
  const bool saveDialog = c.unsaved && c.answer == SaveAnswer::Save;
  // Besides the questions, the only expected popup is the one file dialog after Save.
  EXPECT_EQ(static_cast<int>(ui.popups().size()), c.questions + (saveDialog ? 1 : 0));
  EXPECT_EQ(std::filesystem::exists(saved), saveDialog && c.saveAs.has_value())
      << "Save writes the file before the program ends";
  std::filesystem::remove(saved);
}

constexpr auto kSave = SaveAnswer::Save;
constexpr auto kDiscard = SaveAnswer::Discard;
constexpr auto kCancel = SaveAnswer::Cancel;
// The name generator gives each instance its case name, so the names must stay letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Ways, StartupExit,
    ::testing::Values(ExitCase{"CloseSaved", false, false, kCancel, {}, true, 0},
                      ExitCase{"ExitSaved", true, false, kCancel, {}, true, 0},
                      ExitCase{"CloseUnsavedDiscard", false, true, kDiscard, {}, true, 1},
                      ExitCase{"CloseUnsavedCancel", false, true, kCancel, {}, false, 1},
                      ExitCase{"ExitUnsavedDiscard", true, true, kDiscard, {}, true, 1},
                      ExitCase{"ExitUnsavedCancel", true, true, kCancel, {}, false, 1},
                      ExitCase{"ExitUnsavedSave", true, true, kSave, "file", true, 1},
                      ExitCase{"ExitUnsavedSaveCancelled", true, true, kSave, {}, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The version box appears only on a right double-click, not on a left click. One timer tick counts
// a tick and queues 'I' on the link.
TEST_F(Startup, CallbacksRouteEventsToTheirOwners) {
  handleOf(app.win, PanelId::Monitor) = ui.loadPanel(PanelId::Monitor);
  installCallbacks(app);
  ui.fire(Ctl::MonitorVersion, Event::LeftClick);
  EXPECT_TRUE(ui.popups().empty());
  ui.fire(Ctl::MonitorVersion, Event::RightDoubleClick);
  ASSERT_EQ(ui.popups().size(), 1U);
  EXPECT_EQ(ui.popups()[0].title, "VuzoRevarad");
  EXPECT_EQ(ui.popups()[0].text, "Version 3.5.28");

  ui.tick();
  EXPECT_EQ(app.link.ticks, 1);
  EXPECT_EQ(app.link.sendCmdChar, 'I') << "the timer drives the link";

  // Events nobody owns are ignored.
  ui.fire(Ctl::StatPrint, Event::Commit);
  ui.fireClose(PanelId::Statistic);
  ui.fire(Ctl::MonitorDate, Event::LeftClick);
  EXPECT_FALSE(ui.quitRequested());
  // The count still being 1 shows that the unowned events added no popup.
  EXPECT_EQ(ui.popups().size(), 1U);
}

// Slots 1 and 2 of one file hold different port numbers for the same panel, and slot 1 also holds
// the Table panel. Reloading the panels and recalling restores each slot on its own. A missing
// slot or file returns -1.
TEST_F(Startup, PanelStateRoundTrip) {
  const std::string path = app.paths.dataDir + "/state.ini";
  ui.loadPanel(PanelId::Setting);
  fillPortSettingLists(app);
  ui.setListValue(Ctl::SettingPortNo, 7);
  ASSERT_EQ(savePanelState(app, PanelId::Setting, path, 1), 0);
  ui.setListValue(Ctl::SettingPortNo, 9);
  ASSERT_EQ(savePanelState(app, PanelId::Setting, path, 2), 0);

  ui.loadPanel(PanelId::Table);
  ui.setNumber(Ctl::TableHigh, 12.25);
  ui.setNumber(Ctl::TableColor, 0x123456);
  ASSERT_EQ(savePanelState(app, PanelId::Table, path, 1), 0);

  ui.loadPanel(PanelId::Setting);
  fillPortSettingLists(app);
  ui.loadPanel(PanelId::Table);
  EXPECT_EQ(recallPanelState(app, PanelId::Setting, path, 1), 0);
  EXPECT_EQ(ui.listValue(Ctl::SettingPortNo), 7);
  EXPECT_EQ(recallPanelState(app, PanelId::Setting, path, 2), 0);
  EXPECT_EQ(ui.listValue(Ctl::SettingPortNo), 9);
  EXPECT_EQ(recallPanelState(app, PanelId::Table, path, 1), 0);
  EXPECT_EQ(ui.number(Ctl::TableHigh), 12.25);
  EXPECT_EQ(ui.number(Ctl::TableColor), 0x123456);

  EXPECT_EQ(recallPanelState(app, PanelId::Setting, path, 3), -1);
  EXPECT_EQ(recallPanelState(app, PanelId::Setting, app.paths.dataDir + "/none.ini", 1), -1);

  // A value no list item carries leaves the list as it is.
  writeFile(path, "[State 1]\nSettingPortNo = 99\nSettingBaudRate = x\n");
  ui.setListValue(Ctl::SettingPortNo, 4);
  EXPECT_EQ(recallPanelState(app, PanelId::Setting, path, 1), 0);
  EXPECT_EQ(ui.listValue(Ctl::SettingPortNo), 4);
  // "x" matches no baud item, so the baud list keeps the 9600 it holds.
  EXPECT_EQ(ui.listValue(Ctl::SettingBaudRate), 9600);
}

// Disable dims all four write controls for every model. Enable undims the three SetLogger buttons.
// Logger setup stays dimmed only for index 24, and the calibration button ends with its title's
// dim state.
TEST_F(Startup, WriteButtonsFollowTheModel) {
  ui.loadPanel(PanelId::Monitor);
  ui.loadPanel(PanelId::SetLogger);
  struct Case {
    int index;
    bool caliTitleDimmed;
    bool setupStaysDimmed;
  };
  for (const Case& c : {Case{5, true, false}, Case{12, false, false}, Case{24, true, true}}) {
    app.dev.currDeviceId = c.index;
    ui.setDimmed(Ctl::SetLoggerCaliTitle, c.caliTitleDimmed);
    // Calibration is dimmed before each pass, so its final state can only come from
    // SetLoggerEnable following the title.
    ui.setDimmed(Ctl::SetLoggerCali, true);
    SetLoggerDisable(app);
    for (const Ctl ctl :
         {Ctl::MonitorLoggerSetup, Ctl::SetLoggerOk, Ctl::SetLoggerClockOk, Ctl::SetLoggerIdOk}) {
      EXPECT_TRUE(ui.dimmed(ctl));
    }
    SetLoggerEnable(app);
    EXPECT_FALSE(ui.dimmed(Ctl::SetLoggerOk));
    EXPECT_FALSE(ui.dimmed(Ctl::SetLoggerClockOk));
    EXPECT_FALSE(ui.dimmed(Ctl::SetLoggerIdOk));
    EXPECT_EQ(ui.dimmed(Ctl::MonitorLoggerSetup), c.setupStaysDimmed) << c.index;
    EXPECT_EQ(ui.dimmed(Ctl::SetLoggerCali), c.caliTitleDimmed) << c.index;
  }
}

}  // namespace
}  // namespace quilm
