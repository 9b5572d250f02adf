// SPDX-License-Identifier: GPL-3.0-or-later
// The port-settings window on the real run-times: the device behind each number, and the
// Auto button finding the simulated logger on a pseudo-terminal mapped to COM3.
#include <stdlib.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Simulator.h"
#include "core/app/Startup.h"
#include "core/base/App.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/link/PortSettings.h"
#include "core/link/serial/FakeSerial.h"
#include "core/local/Local.h"
#include "e2e/EndToEndFixture.h"
#include "model/clock/PcClock.h"
#include "model/local/Ini.h"
#include "qt/QtTestSupport.h"
#include "qt/app/ui/QtUi.h"
#include "qt/link/serial/QtSerial.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

// The COM number the simulated logger is put on; COM3 is also index 2 in the list of port labels.
constexpr int kLoggerPort = 3;
constexpr int kScenarioLimitMs = 30000;  // a guard against a hang, not a speed check

// The environment variable that says which device a COM number opens, e.g. QUILM_PORT3 for COM3.
std::string portVariable(int port) {
  return "QUILM_PORT" + std::to_string(port);
}

// The settings window's port list, found by object name; null when that window is not loaded.
QComboBox* portList(Ui& ui) {
  QWidget* window = qtPanelWidget(ui, PanelId::Setting);
  return window ? window->findChild<QComboBox*>(QStringLiteral("SettingPortNo")) : nullptr;
}

// The port list's entries in list order; empty when the list cannot be found.
std::vector<std::string> portLabels(Ui& ui) {
  std::vector<std::string> labels;
  if (QComboBox* list = portList(ui)) {
    for (int i = 0; i < list->count(); ++i)
      labels.push_back(list->itemText(i).toStdString());
  }
  return labels;
}

// A program folder with the shipped resources; every port number names a device of the
// test's choosing, so the ports of the machine running the test play no part.
class PortsOnRealRunTimes : public ::testing::Test {
 protected:
  // The folder name holds the process id and the test name, so runs side by side do not share a
  // folder. Each COM number from kFirstComPort to kLastComPort is pointed at a path that does not
  // exist inside the folder, so no device of the machine can answer.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quilm-ports-e2e-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path resources = fs::path(QUILM_SOURCE_DIR) / "resources";
    fs::copy_file(resources / "local.ini", dir_ / "local.ini");
    fs::copy(resources / "lang", dir_ / "lang", fs::copy_options::recursive);
    for (int port = kFirstComPort; port <= kLastComPort; ++port) {
      const std::string absent = (dir_ / ("absent" + std::to_string(port))).string();
      ::setenv(portVariable(port).c_str(), absent.c_str(), 1);
    }
  }

  // Stops the simulator, clears every port variable so later tests in the same process do not
  // inherit them, and removes the folder, ignoring errors.
  void TearDown() override {
    sim_.reset();
    for (int port = kFirstComPort; port <= kLastComPort; ++port)
      ::unsetenv(portVariable(port).c_str());
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Starts a simulated KB13 with the given id and 10 records on the link dir_/logger, then points
  // the COM number's variable at that link; the port list then shows the number as a
  // pseudo-terminal.
  void startLogger(int port, const std::string& id) {
    sim::Options options;
    options.model = "KB13";
    options.id = id;
    options.records = 10;
    options.baud = 0;
    options.link = (dir_ / "logger").string();
    sim_ = std::make_unique<sim::Simulator>(options);
    std::string error;
    ASSERT_TRUE(sim_->start(error)) << error;
    ::setenv(portVariable(port).c_str(), options.link.c_str(), 1);
  }

  // Presses a button from an event of its own, so that a modal box it opens does not
  // hold up the driver that answers such boxes.
  void clickLater(PanelId panel, Ctl ctl) {
    // A zero delay runs the click on a later turn of the event loop. The button is found by its
    // control's name and pressed with click(), as a user would press it.
    QTimer::singleShot(0, [this, panel, ctl] {
      QWidget* window = qtPanelWidget(*ui_, panel);
      ASSERT_NE(window, nullptr);
      const auto name = ctlInfo(ctl)->name;
      auto* button = window->findChild<QAbstractButton*>(
          QString::fromUtf8(name.data(), static_cast<int>(name.size())));
      ASSERT_NE(button, nullptr) << name;
      button->click();
    });
  }

  using Step = e2e::Step;

  // Runs Quilm through `steps`, answering every message box as a user would; returns the
  // name of the step that did not come about in time, or "".
  std::string run(std::vector<Step> steps) {
    // Each call builds a new Qt UI, a QtSerial over the test folder and an App on the system
    // clock; runScenario records every message box text in popups_.
    ui_ = makeQtUi();
    serial_ = std::make_unique<QtSerial>(dir_.string());
    app_ = std::make_unique<App>(*ui_, *serial_, clock_, dir_.string());
    return e2e::runScenario(*app_, std::move(steps), popups_, kScenarioLimitMs);
  }

  fs::path dir_;
  std::unique_ptr<sim::Simulator> sim_;
  SystemClock clock_;
  std::unique_ptr<Ui> ui_;
  std::unique_ptr<QtSerial> serial_;
  std::unique_ptr<App> app_;
  std::vector<std::string> popups_;
};

// Settings open Auto, which finds COM3 while the clock readout goes on; OK then identifies the
// logger, and the number is saved.
TEST_F(PortsOnRealRunTimes, AutoFindsTheLoggerOnCom3AndOkIdentifiesIt) {
  startLogger(kLoggerPort, "PORT3");
  // The saved settings name a port whose device is missing: the start reports it.
  std::ofstream(dir_ / "Quilm.ini") << "[State 1]\nSettingPortNo = 5\n";
  std::vector<std::string> labels;
  std::string clockAtStart;
  const std::string missed = run({
      {"main window running",
       [&] { return ui_->isPanelVisible(app_->win.idMonitor) && app_->link.ticks > 2; },
       [&] { clickLater(PanelId::Monitor, Ctl::MonitorSettings); }},
      {"settings window shown",
       [&] { return app_->win.idSetting >= 0 && ui_->isPanelVisible(app_->win.idSetting); },
       [&] {
         labels = portLabels(*ui_);
         clickLater(PanelId::Setting, Ctl::SettingAuto);
       }},
      {"detection running", [&] { return app_->port.detecting; },
       [&] {
         clockAtStart = ui_->text(Ctl::MonitorTime);
         clickLater(PanelId::Setting, Ctl::SettingAuto);  // a second press finds no button
       }},
      {"clock read-out goes on during the detection",
       [&] { return app_->port.detecting && ui_->text(Ctl::MonitorTime) != clockAtStart; }},
      {"detection over",
       [&] { return !app_->port.detecting && !QApplication::activeModalWidget(); },
       [&] { clickLater(PanelId::Setting, Ctl::SettingOk); }},
      {"logger identified on COM3",
       [&] {
         return (app_->link.gFlag & kFlagIdentified) && ui_->text(Ctl::MonitorId) == "ID=PORT3";
       }},
  });
  // On failure, the last message box text is printed beside the missed step.
  ASSERT_EQ(missed, "") << (popups_.empty() ? std::string() : popups_.back());

  // One label per COM number, so COM3 is index 2 and COM4 is index 3.
  ASSERT_EQ(labels.size(), 16U);
  const std::string link = (dir_ / "logger").string();
  EXPECT_EQ(labels[2], "COM3 \u2014 " + link + " (pseudo-terminal)");
  EXPECT_EQ(labels[3], "COM4 \u2014 " + (dir_ / "absent4").string() + " (not present)");
  const std::vector<std::string> expectedPopups{
      "Quilm: The serial port cannot be opened. Check Port Settings.",
      "Plug USB Cable (P/N:KPCX4471): Plug USB Cable for Auto Detect , Wait a moment",
      "Search COM PORT: The PC Have  COM3 and ... , PC Select COM3 ",
  };
  // The boxes in the order they came: the failed open at start, the Auto prompt, and the search
  // result.
  EXPECT_EQ(popups_, expectedPopups);
  EXPECT_EQ(app_->port.portNo, kLoggerPort);
  // At least one 'I' command reached the simulator.
  EXPECT_GE(sim_->commandCount('I'), 1);
  IniDocument saved;
  ASSERT_TRUE(saved.readFile((dir_ / "Quilm.ini").string()));
  // The found port is written back to Quilm.ini under State 1.
  EXPECT_EQ(saved.getInt("State 1", "SettingPortNo"), kLoggerPort);
}

// Port 3 is named and present, port 4 is named but missing, and 0 and 17 are outside the range, so
// they give an empty Unknown entry.
TEST_F(PortsOnRealRunTimes, QtSerialDescribesPresentMissingAndUnnamedDevices) {
  startLogger(kLoggerPort, "DESC");
  ::unsetenv(portVariable(16).c_str());
  const QtSerial serial(dir_.string());
  const struct {
    int port;
    std::string device;
    bool present;
    bool namedByUser;
    PortKind kind;
  } cases[] = {
      {kLoggerPort, (dir_ / "logger").string(), true, true, PortKind::PseudoTerminal},
      {4, (dir_ / "absent4").string(), false, true, PortKind::Unknown},
      {0, "", false, false, PortKind::Unknown},
      {17, "", false, false, PortKind::Unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    const PortInfo info = serial.describePort(c.port);
    EXPECT_EQ(info.device, c.device);
    EXPECT_EQ(info.present, c.present);
    EXPECT_EQ(info.namedByUser, c.namedByUser);
    EXPECT_EQ(info.kind, c.kind);
  }
  // Without a name from the user, the number falls back to the machine's own devices.
  EXPECT_FALSE(serial.describePort(16).namedByUser);
  // [Ports] names count as the user's choice too.
  ::unsetenv(portVariable(6).c_str());
  // The file is written after the QtSerial was built, and describePort(6) still reflects it.
  std::ofstream(dir_ / "Quilm.ini") << "[Ports]\nCOM6 = " << (dir_ / "logger").string() << "\n";
  const PortInfo fromIni = serial.describePort(6);
  EXPECT_TRUE(fromIni.namedByUser);
  EXPECT_TRUE(fromIni.present);
}

// Pictures of the settings window with the port list open, in each shipped language:
//   QUILM_SHOT_DIR=/tmp/quilm-shots ./quilm_qt_tests --gtest_filter='PortSettingsShots.*'
TEST(PortSettingsShots, SettingWindowWithDeviceNames) {
  const char* dir = std::getenv("QUILM_SHOT_DIR");
  // Without a folder for the pictures, the test is skipped.
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "QUILM_SHOT_DIR not set";
  for (const char* language : {"English", "Deutsch"}) {
    const QString out = QString::fromLocal8Bit(dir) + "/" + language;
    const std::string home = (out + "/ports-program").toStdString();
    QDir().mkpath(QString::fromStdString(home + "/lang"));
    QFile::copy(QStringLiteral(QUILM_SOURCE_DIR "/resources/lang/") + language + ".ini",
                QString::fromStdString(home + "/lang/") + language + ".ini");
    std::ofstream(home + "/local.ini")
        << "[General]\nDate Format = Y-M-D\nLanguage File = lang/" << language
        << ".ini\n[TableProcess]\ndefaultHigh = 30\ndefaultLow = 10\n";
    auto ui = makeQtUi();
    FakeSerial serial;
    // The fake ports: 1 built-in, 2 named by the user but missing, 3 USB with vendor, product and
    // id strings, 4 a named pseudo-terminal; every later number gets an empty description.
    serial.setPortInfo(1, {"/dev/ttyS0", true, false, PortKind::BuiltIn, {}, {}, {}});
    serial.setPortInfo(2, {"/dev/serial/by-id/usb-Prolific_USB-Serial-if00-port0",
                           false,
                           true,
                           PortKind::Unknown,
                           {},
                           {},
                           {}});
    serial.setPortInfo(
        3, {"/dev/ttyUSB0", true, false, PortKind::Usb, "FTDI", "FT232R USB UART", "0403:6001"});
    serial.setPortInfo(4, {"/dev/pts/7", true, true, PortKind::PseudoTerminal, {}, {}, {}});
    for (int p = 5; p <= kLastComPort; ++p)
      serial.setPortInfo(p, {});
    FixedClock clock({2026, 12, 14, 9, 30, 0});
    App app(*ui, serial, clock, home);
    // Port 3, the USB entry, is the one selected when the window opens.
    app.port.portNo = 3;
    handleOf(app.win, PanelId::Monitor) = ui->loadPanel(PanelId::Monitor);
    localInit(app);
    localized(app);
    localMainWindow(app);
    // Calls the Settings callback directly, as the button's commit would, to open the settings
    // window.
    cSettingCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorSettings, Event::Commit});
    ASSERT_GE(app.win.idSetting, 0);
    // Gives the window time to lay itself out and paint before it is grabbed.
    test::runFor(150);
    QWidget* w = qtPanelWidget(*ui, PanelId::Setting);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->grab().save(out + "/Setting-ports.png"));
    // As the detection shows it: the port being tried in red, the buttons dimmed.
    ui->setTextColor(Ctl::SettingPortNo, 0xFF0000);
    for (const Ctl c : {Ctl::SettingOk, Ctl::SettingCancel, Ctl::SettingAuto})
      ui->setDimmed(c, true);
    test::runFor(50);
    EXPECT_TRUE(w->grab().save(out + "/Setting-detecting.png"));
    // Black text again before the picture of the open list.
    ui->setTextColor(Ctl::SettingPortNo, 0x000000);
    QComboBox* list = portList(*ui);
    ASSERT_NE(list, nullptr);
    list->showPopup();
    test::runFor(150);
    // The open list is a window of its own, so it is grabbed apart from the settings window.
    QWidget* popup = list->view()->window();
    EXPECT_TRUE(popup->grab().save(out + "/Setting-port-list.png"));
    list->hidePopup();
  }
}

}  // namespace
}  // namespace quilm
