// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/PortSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/app/Callbacks.h"
#include "core/app/Startup.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/link/serial/FakeSerial.h"
#include "link/LinkFixture.h"
#include "model/local/Ini.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

// The program with the link on COM1, the settings window closed and the routes installed.
class PortSettingsTest : public testing::LinkFixture {
 protected:
  // Each test gets a folder named after the test and the process id, so parallel runs never share
  // Quilm.ini. The folder is removed first in case an earlier run left it behind.
  PortSettingsTest() {
    // Each test has a folder of its own for Quilm.ini: tests run in parallel.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    app.paths = pathsBesideProgram(
        (fs::path(::testing::TempDir()) /
         (std::string("quilm_ports_") + info->name() + std::to_string(::getpid())))
            .string());
    fs::remove_all(app.paths.settingsDir);
    fs::create_directories(app.paths.settingsDir);
    // The callbacks are installed so that ui.fire reaches the handlers, and the timer period
    // starts at the default.
    installCallbacks(app);
    ui.setTimerPeriod(kTickDefaultMs);
  }
  // The error_code overload keeps a failed cleanup from throwing out of the destructor.
  ~PortSettingsTest() override {
    std::error_code ignored;
    fs::remove_all(app.paths.settingsDir, ignored);
  }

  // The window is opened through the main window's settings button. A failed ASSERT returns only
  // from this helper, so the calling test goes on.
  void openWindow() {
    ui.fire(Ctl::MonitorSettings, Event::Commit);
    ASSERT_TRUE(ui.loaded(PanelId::Setting));
  }

  // Collects the texts of every popup with this title, in the order they were shown.
  std::vector<std::string> popupsTitled(std::string_view title) const {
    std::vector<std::string> texts;
    for (const auto& p : ui.popups())
      if (p.title == title) texts.push_back(p.text);
    return texts;
  }

  // Gives nullopt when Quilm.ini cannot be read. Otherwise it gives the port saved under "State 1"
  // / SettingPortNo.
  std::optional<long> savedPort() const {
    IniDocument doc;
    if (!doc.readFile(app.paths.quilmIni())) return std::nullopt;
    return doc.getInt("State 1", "SettingPortNo");
  }

  // Checks every port number from kFirstComPort to kLastComPort.
  bool anyPortOpen() const {
    for (int p = kFirstComPort; p <= kLastComPort; ++p)
      if (serial.isOpen(p)) return true;
    return false;
  }
};

// Detection picks the first openable port above COM1, falling back to COM1 when nothing else
// opens. The report lists every port that opened in ascending order, so {16, 9} reads COM9 then
// COM16. Afterwards every tried port is closed, the choice is saved, Auto is enabled again and
// detecting is cleared.
TEST_F(PortSettingsTest, DetectionChoosesTheFirstPortAfterCom1AndReportsEveryOpenOne) {
  const struct {
    std::set<int> openable;
    int chosen;
    const char* report;
  } cases[] = {
      {{1, 3, 5}, 3, "The PC Have  COM1 and COM3 and COM5 and ... , PC Select COM3 "},
      {{1}, 1, "The PC Have  COM1 and ... , PC Select COM1 "},
      {{}, 1, "The PC Have  ... , PC Select COM1 "},
      {{16, 9}, 9, "The PC Have  COM9 and COM16 and ... , PC Select COM9 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    serial.setAvailablePorts(c.openable);
    openWindow();
    ui.clearPopups();
    // Answers Yes to the plug-in box, so the search goes ahead.
    ui.answerConfirm(true);
    ui.fire(Ctl::SettingAuto, Event::Commit);

    EXPECT_EQ(app.port.portNo, c.chosen);
    EXPECT_EQ(ui.listValue(Ctl::SettingPortNo), c.chosen);
    EXPECT_EQ(ui.textColor(Ctl::SettingPortNo), 0x000000);
    // Exactly two popups appear: the plug-in confirmation and the search report.
    ASSERT_EQ(ui.popups().size(), 2U);
    EXPECT_EQ(ui.popups()[0].kind, MemoryUi::Popup::Kind::Confirm);
    EXPECT_EQ(ui.popups()[0].title, "Plug USB Cable (P/N:KPCX4471)");
    EXPECT_EQ(popupsTitled("Search COM PORT"), std::vector<std::string>{c.report});
    EXPECT_FALSE(anyPortOpen()) << "every tried port is closed, the link's too";
    EXPECT_EQ(savedPort(), c.chosen);
    EXPECT_FALSE(ui.dimmed(Ctl::SettingAuto));
    EXPECT_FALSE(app.port.detecting);
  }
}

// Answering No leaves only the confirmation. No wait happens, COM1 stays open and the port number
// is unchanged.
TEST_F(PortSettingsTest, NoInThePlugInBoxCancelsTheSearch) {
  serial.setAvailablePorts({1, 3});
  openWindow();
  ui.clearPopups();
  const std::size_t waitsBefore = ui.waits().size();
  ui.answerConfirm(false);
  ui.fire(Ctl::SettingAuto, Event::Commit);
  ASSERT_EQ(ui.popups().size(), 1U) << "no report follows";
  EXPECT_EQ(ui.popups()[0].kind, MemoryUi::Popup::Kind::Confirm);
  EXPECT_EQ(ui.waits().size(), waitsBefore) << "no port was tried";
  EXPECT_EQ(app.port.portNo, 1);
  EXPECT_TRUE(serial.isOpen(1)) << "the link stays as it was";
  EXPECT_FALSE(ui.dimmed(Ctl::SettingAuto));
  EXPECT_FALSE(app.port.detecting);
}

// Both boxes and the report are assembled from the app.tx words, with the same spacing pattern as
// the default English report.
TEST_F(PortSettingsTest, DetectionBoxAndReportUseTheLanguageFilesWords) {
  serial.setAvailablePorts({1, 3});
  app.tx.wFindTitle = "USB-Kabel anschließen";
  app.tx.wFindText = "Bitte warten";
  app.tx.wFindReportTitle = "Schnittstelle suchen";
  app.tx.wFindHave = "Gefunden:";
  app.tx.wFindAnd = "und";
  app.tx.wFindSelect = "... , gewählt:";
  openWindow();
  ui.clearPopups();
  ui.answerConfirm(true);
  ui.fire(Ctl::SettingAuto, Event::Commit);
  ASSERT_EQ(ui.popups().size(), 2U);
  EXPECT_EQ(ui.popups()[0].title, "USB-Kabel anschließen");
  EXPECT_EQ(ui.popups()[0].text, "Bitte warten");
  EXPECT_EQ(popupsTitled("Schnittstelle suchen"),
            std::vector<std::string>{"Gefunden:  COM1 und COM3 und ... , gewählt: COM3 "});
}

// The responder would answer any write, so the empty written() check shows that no command is sent
// while ports are tried. At each wait the callback records the clock text, the open port and
// whether the three buttons are dimmed.
TEST_F(PortSettingsTest, DetectionWaitsWithLiveWindowsAndQuietPorts) {
  serial.setAvailablePorts({2, 4});
  serial.setResponder([](std::string_view) { return std::string("I KB13 ABC\r"); });
  openWindow();
  const std::size_t waitsBefore = ui.waits().size();
  ui.setText(Ctl::MonitorTime, "");
  struct Seen {
    std::string clock;  // the time read-out, cleared again after each look
    int openPort;
    bool buttonsDimmed;
  };
  std::vector<Seen> seen;
  std::size_t popupsAtFirstWait = 0;
  ui.onWait([&](int) {
    if (seen.empty()) {
      popupsAtFirstWait = ui.popups().size();
      // Calling Get_ComPort during a running search returns 1 without adding a popup.
      EXPECT_EQ(Get_ComPort(app), 1) << "a detection already running is not started again";
      EXPECT_EQ(ui.popups().size(), popupsAtFirstWait);
    }
    seen.push_back({ui.text(Ctl::MonitorTime), serial.openPort(),
                    ui.dimmed(Ctl::SettingAuto) && ui.dimmed(Ctl::SettingOk) &&
                        ui.dimmed(Ctl::SettingCancel)});
    // Clearing the clock after each look shows whether it was refreshed before the next wait.
    ui.setText(Ctl::MonitorTime, "");
  });
  ui.answerConfirm(true);
  ui.fire(Ctl::SettingAuto, Event::Commit);
  ui.onWait(nullptr);

  // Three 1000 ms waits are followed by sixteen 200 ms waits, one for each of COM1 to COM16,
  // nineteen in all.
  std::vector<int> expected{1000, 1000, 1000};
  expected.insert(expected.end(), 16, 200);
  EXPECT_EQ(std::vector<int>(ui.waits().begin() + static_cast<long>(waitsBefore), ui.waits().end()),
            expected);
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    // Each wait is followed by a fresh clock read-out, seen at the next wait.
    EXPECT_EQ(seen[i].clock, i == 0 ? "" : "10:20:30");
    EXPECT_TRUE(seen[i].buttonsDimmed);
    // Waits 3.. belong to COM1..COM16. The link's COM1 stays open until it is tried: trying
    // it reopens it, as on a real port, and this COM1 is no longer there.
    const int tried = static_cast<int>(i) - 2;
    const int open = tried <= 0 ? 1 : tried == 2 || tried == 4 ? tried : 0;
    EXPECT_EQ(seen[i].openPort, open) << "a found port stays open for its wait";
  }
  EXPECT_EQ(ui.text(Ctl::MonitorTime), "10:20:30");
  EXPECT_FALSE(ui.dimmed(Ctl::SettingAuto));
  EXPECT_TRUE(serial.written().empty()) << "nothing is sent while ports are tried";
  EXPECT_EQ(popupsTitled("Search COM PORT").size(), 1U);
  // COM2 is the first openable port after COM1.
  EXPECT_EQ(app.port.portNo, 2);
}

// Every port opens here, so the report would list all sixteen. It is capped at kReportMax but
// still begins with the first ports and ends with the chosen COM2.
TEST_F(PortSettingsTest, ReportStaysBoundedWhenEveryPortOpens) {
  openWindow();
  ui.answerConfirm(true);
  ui.fire(Ctl::SettingAuto, Event::Commit);
  const auto reports = popupsTitled("Search COM PORT");
  ASSERT_EQ(reports.size(), 1U);
  const std::string& report = reports[0];
  EXPECT_LE(report.size(), kReportMax);
  EXPECT_EQ(report.rfind("The PC Have  COM1 and COM2 and", 0), 0U) << report;
  EXPECT_TRUE(report.ends_with(" ... , PC Select COM2 ")) << report;
  EXPECT_EQ(app.port.portNo, 2);
}

// The [Ports] and [Link] sections are written beforehand so the test can show that saving keeps
// them. OK forgets the logger by clearing every flag except kFlagUnsaved and closes the window.
// The next tick then sends 'I' again.
TEST_F(PortSettingsTest, OkOpensTheChosenPortAndIdentifiesTheLoggerAgain) {
  std::ofstream(app.paths.quilmIni())
      << "[Ports]\nCOM3 = /dev/ttyUSB0\n[Link]\nTickMilliseconds = 300\n";
  makeReady();
  app.link.gFlag |= kFlagUnsaved;
  ui.setText(Ctl::MonitorId, "ID=OLD");
  openWindow();
  ui.setListValue(Ctl::SettingPortNo, 3);
  ui.setListValue(Ctl::SettingBaudRate, 19200);
  ui.setListValue(Ctl::SettingParity, 2);
  ui.setListValue(Ctl::SettingDataBits, 7);
  ui.setListValue(Ctl::SettingStopBits, 2);
  ui.fire(Ctl::SettingOk, Event::Commit);

  EXPECT_EQ(serial.openPort(), 3);
  EXPECT_EQ(app.port.portNo, 3);
  EXPECT_EQ(app.port.baudRate, 19200);
  const LineSettings& line = serial.lastSettings();
  EXPECT_EQ(line.baudRate, 19200);
  EXPECT_EQ(line.parity, 2);
  EXPECT_EQ(line.dataBits, 7);
  EXPECT_EQ(line.stopBits, 2);
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "COM3 msg15");
  EXPECT_EQ(ui.textColor(Ctl::MonitorMessage), kColorMessage);
  EXPECT_EQ(app.link.gFlag, kFlagUnsaved) << "the logger is forgotten, unsaved data is not";
  EXPECT_EQ(ui.text(Ctl::MonitorId), "ID=");
  EXPECT_TRUE(ui.dimmed(Ctl::SetLoggerOk));
  EXPECT_FALSE(ui.loaded(PanelId::Setting));
  EXPECT_EQ(app.win.idSetting, -1);
  EXPECT_EQ(savedPort(), 3);
  EXPECT_EQ(linkTickMilliseconds(app), 300) << "saving keeps the file's other sections";
  IniDocument saved;
  ASSERT_TRUE(saved.readFile(app.paths.quilmIni()));
  EXPECT_EQ(saved.getRaw("Ports", "COM3"), "/dev/ttyUSB0");

  ui.tick();
  EXPECT_EQ(sentLetters(), "I");
  // The '>' reply clears 'I', which shows that the callback now listens on COM3.
  reply(">");  // the new port delivers replies to the parser
  EXPECT_EQ(app.link.sendCmdChar, 0);
}

// Opening a missing COM4 shows the warning with the serial error text. COM1 is already closed, the
// port and baud fields keep their old values, the window stays and nothing is saved.
TEST_F(PortSettingsTest, OkWithAMissingPortShowsTheErrorAndKeepsTheWindow) {
  serial.setAvailablePorts({1});
  openWindow();
  ui.setListValue(Ctl::SettingPortNo, 4);
  ui.setListValue(Ctl::SettingBaudRate, 38400);
  ui.fire(Ctl::SettingOk, Event::Commit);

  // The warning and its reason are in the box's text, which is not cut like a title.
  EXPECT_EQ(popupsTitled("warn9"),
            std::vector<std::string>{"warn1\n" + serialErrorText(kSerialNoSuchPort)});
  EXPECT_FALSE(serial.isOpen(1)) << "the old port is already closed";
  EXPECT_EQ(app.port.portNo, 1);
  EXPECT_EQ(app.port.baudRate, 9600);
  EXPECT_TRUE(ui.loaded(PanelId::Setting));
  EXPECT_EQ(savedPort(), std::nullopt);

  // The user corrects the port and tries again.
  ui.setListValue(Ctl::SettingPortNo, 1);
  ui.fire(Ctl::SettingOk, Event::Commit);
  EXPECT_EQ(serial.openPort(), 1);
  // The retry also takes the 38400 baud chosen before the failed attempt.
  EXPECT_EQ(app.port.baudRate, 38400);
  EXPECT_FALSE(ui.loaded(PanelId::Setting));
}

// The close box saves the chosen port and hides the window without touching the link. Cancel
// closes the window without saving.
TEST_F(PortSettingsTest, CloseBoxSavesForTheNextStartAndCancelSavesNothing) {
  openWindow();
  ui.setListValue(Ctl::SettingPortNo, 5);
  ui.fireClose(PanelId::Setting);
  EXPECT_EQ(savedPort(), 5);
  EXPECT_FALSE(ui.isPanelVisible(app.win.idSetting));
  EXPECT_EQ(serial.openPort(), 1) << "the link is unchanged until the next start";
  EXPECT_EQ(app.port.portNo, 1);

  // Opened again, the window shows what was saved; Cancel leaves file and link alone.
  openWindow();
  EXPECT_TRUE(ui.isPanelVisible(app.win.idSetting));
  EXPECT_EQ(ui.listValue(Ctl::SettingPortNo), 5);
  ui.setListValue(Ctl::SettingPortNo, 7);
  ui.fire(Ctl::SettingCancel, Event::Commit);
  EXPECT_FALSE(ui.loaded(PanelId::Setting));
  EXPECT_EQ(savedPort(), 5);
  EXPECT_EQ(serial.openPort(), 1);

  // The next start opens the saved port.
  MemoryUi nextUi;
  FakeSerial nextSerial;
  // The second App shares the clock and settings folder, so lpInit reads the port saved above.
  App next(nextUi, nextSerial, clock, app.paths.settingsDir);
  lpInit(next);
  EXPECT_EQ(next.port.portNo, 5);
  EXPECT_EQ(nextSerial.openPort(), 5);
}

// Start-up detects only when COM1 is a mere default: either no port or port 1 is saved, and the
// user has not named COM1. With ports 1 and 6 available, detection picks 6.
TEST_F(PortSettingsTest, StartUpDetectsOnlyWhenCom1IsAMereDefault) {
  const struct {
    const char* name;
    std::optional<int> savedPort;
    bool com1NamedByUser;
    bool detects;
  } cases[] = {
      {"first run", std::nullopt, false, true},
      {"COM1 saved", 1, false, true},
      {"COM1 named in the environment or [Ports]", std::nullopt, true, false},
      {"COM1 saved and named", 1, true, false},
      {"another port saved", 4, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(app.paths.quilmIni());
    if (c.savedPort) {
      std::ofstream(app.paths.quilmIni()) << "[State 1]\nSettingPortNo = " << *c.savedPort << "\n";
    }
    MemoryUi startUi;
    FakeSerial startSerial;
    startSerial.setAvailablePorts({1, 6});
    // The third field of this PortInfo carries whether the user named COM1.
    PortInfo com1{"/dev/ttyS0", true, c.com1NamedByUser, PortKind::BuiltIn, {}, {}, {}};
    startSerial.setPortInfo(1, com1);
    App start(startUi, startSerial, clock, app.paths.settingsDir);
    // The main window is loaded so the test can check that it is visible while detection runs.
    handleOf(start.win, PanelId::Monitor) = startUi.loadPanel(PanelId::Monitor);
    startUi.answerConfirm(true);
    lpInit(start);

    const bool asked = std::any_of(startUi.popups().begin(), startUi.popups().end(),
                                   [](const auto& p) { return p.title == "Search COM PORT"; });
    EXPECT_EQ(asked, c.detects);
    const int expectedPort = c.detects ? 6 : c.savedPort.value_or(1);
    EXPECT_EQ(start.port.portNo, expectedPort);
    // A port counts as open exactly when the fake serial reports it present.
    EXPECT_EQ(startSerial.isOpen(expectedPort), startSerial.describePort(expectedPort).present);
    EXPECT_TRUE(startUi.isPanelVisible(start.win.idMonitor) || !c.detects)
        << "the main window is shown under the detection";
    EXPECT_FALSE(startUi.loaded(PanelId::Setting));
  }
}

// A label reads "COMn — path", followed by details in brackets: the kind word, vendor and product,
// and the USB id. Empty parts are left out, and a vendor equal to the product is shown once. A
// missing port shows its word instead, an Unknown kind gets no brackets, and empty info gives "no
// device".
TEST(PortLabel, NamesTheDeviceBehindEachNumber) {
  Texts words;
  words.wPortUsb = "USB serial";
  words.wPortBuiltIn = "serial port";
  words.wPortPty = "pseudo-terminal";
  words.wPortMissing = "not present";
  words.wPortNone = "no device";
  const struct {
    int port;
    PortInfo info;
    const char* label;
  } cases[] = {
      {3,
       {"/dev/ttyUSB0", true, false, PortKind::Usb, "FTDI", "FT232R USB UART", "0403:6001"},
       "COM3 \u2014 /dev/ttyUSB0 (USB serial, FTDI FT232R USB UART, 0403:6001)"},
      {2,
       {"/dev/ttyACM0", true, true, PortKind::Usb, "", "", "2341:0043"},
       "COM2 \u2014 /dev/ttyACM0 (USB serial, 2341:0043)"},
      {4,
       {"/dev/ttyUSB1", true, false, PortKind::Usb, "Prolific", "Prolific", "067b:2303"},
       "COM4 \u2014 /dev/ttyUSB1 (USB serial, Prolific, 067b:2303)"},
      {1,
       {"/dev/ttyS0", true, false, PortKind::BuiltIn, {}, {}, {}},
       "COM1 \u2014 /dev/ttyS0 (serial port)"},
      {5,
       {"/dev/pts/4", true, true, PortKind::PseudoTerminal, {}, {}, {}},
       "COM5 \u2014 /dev/pts/4 (pseudo-terminal)"},
      {6, {"/tmp/link", true, true, PortKind::Unknown, {}, {}, {}}, "COM6 \u2014 /tmp/link"},
      {7,
       {"/dev/serial/by-id/usb-FTDI-if00", false, true, PortKind::Usb, {}, {}, {}},
       "COM7 \u2014 /dev/serial/by-id/usb-FTDI-if00 (not present)"},
      {16, {}, "COM16 \u2014 no device"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(portLabel(c.port, c.info, words), c.label);
}

// The lists offer 16 ports, 8 baud rates, 2 data-bit values, 3 parity values and 2 stop-bit
// values. The port list starts at COM1, so items[2] is COM3.
TEST_F(PortSettingsTest, ValueListsOfferTheLinkSettingsAndNameEachPort) {
  serial.setPortInfo(3, {"/dev/ttyUSB0", true, false, PortKind::Usb, "FTDI", "FT232R", ""});
  openWindow();
  const auto values = [this](Ctl ctl) {
    std::vector<int> out;
    for (const auto& item : ui.control(ctl).items)
      out.push_back(item.value);
    return out;
  };
  EXPECT_EQ(values(Ctl::SettingPortNo).size(), 16U);
  EXPECT_EQ(values(Ctl::SettingBaudRate),
            (std::vector<int>{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}));
  EXPECT_EQ(values(Ctl::SettingDataBits), (std::vector<int>{7, 8}));
  EXPECT_EQ(values(Ctl::SettingParity), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(values(Ctl::SettingStopBits), (std::vector<int>{1, 2}));
  EXPECT_EQ(ui.control(Ctl::SettingPortNo).items[2].label,
            "COM3 \u2014 /dev/ttyUSB0 (FTDI FT232R)");
  // The link's current values are selected when nothing was saved.
  EXPECT_EQ(ui.listValue(Ctl::SettingBaudRate), 9600);
  EXPECT_EQ(ui.listValue(Ctl::SettingDataBits), 8);
}

// tickPeriodFrom reads TickMilliseconds from [Link], matching section and key in any case. The
// value is clamped to kTickMinMs..kTickMaxMs, so a huge value gives the maximum. Non-integer text
// such as "2.5", or the key under another section, falls back to kTickDefaultMs.
TEST(TickPeriod, ComesFromQuilmIniWithinBounds) {
  const struct {
    const char* ini;
    int period;
  } cases[] = {
      {"", kTickDefaultMs},
      {"[Link]\nTickMilliseconds = 250\n", 250},
      {"[link]\ntickmilliseconds=1000\n", 1000},
      {"[Link]\nTickMilliseconds = 10\n", kTickMinMs},
      {"[Link]\nTickMilliseconds = -300\n", kTickMinMs},
      {"[Link]\nTickMilliseconds = 99999999999\n", kTickMaxMs},
      {"[Link]\nTickMilliseconds = slow\n", kTickDefaultMs},
      {"[Link]\nTickMilliseconds = 2.5\n", kTickDefaultMs},
      {"[State 1]\nTickMilliseconds = 300\n", kTickDefaultMs},
  };
  for (const auto& c : cases) {
    IniDocument doc;
    doc.parse(c.ini);
    EXPECT_EQ(tickPeriodFrom(doc), c.period) << c.ini;
  }
}

}  // namespace
}  // namespace quilm
