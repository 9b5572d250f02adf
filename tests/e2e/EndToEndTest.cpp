// Quilm as a user runs it — the real windows, the real serial port, the whole start-up and
// event loop — against the logger simulator on a pseudo-terminal.
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Simulator.h"
#include "app/App.h"
#include "app/Startup.h"
#include "app/ui/qt/QtUi.h"
#include "link/serial/qt/QtSerial.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

constexpr int kLoggerPort = 2;           // not COM1, which would start the port detection
constexpr int kScenarioLimitMs = 20000;  // a guard against a hang, not a speed check

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One step of a scenario: once `done` holds, `then` runs and the next step begins.
struct Step {
  std::string name;
  std::function<bool()> done;
  std::function<void()> then = [] {};
};

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quilm-e2e-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path resources = fs::path(QUILM_SOURCE_DIR) / "resources";
    fs::copy_file(resources / "local.ini", dir_ / "local.ini");
    fs::copy(resources / "lang", dir_ / "lang", fs::copy_options::recursive);
    // The saved port settings: the logger's port at 9600 8N1.
    std::ofstream(dir_ / "Quilm.ini") << "[State 1]\nSettingPortNo = " << kLoggerPort
                                      << "\nSettingBaudRate = 9600\nSettingDataBits = 8\n"
                                         "SettingParity = 0\nSettingStopBits = 1\n";
  }

  void TearDown() override {
    sim_.reset();
    ::unsetenv(portVariable().c_str());
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  static std::string portVariable() { return "QUILM_PORT" + std::to_string(kLoggerPort); }

  void startLogger(sim::Options options) {
    options.baud = 0;
    options.link = (dir_ / "logger").string();
    sim_ = std::make_unique<sim::Simulator>(options);
    std::string error;
    ASSERT_TRUE(sim_->start(error)) << error;
    ::setenv(portVariable().c_str(), options.link.c_str(), 1);
  }

  // Starts Quilm and runs its event loop through `steps`, then `inspect` while the windows
  // still stand; returns the name of the step that did not come about in time, or "".
  std::string run(
      std::vector<Step> steps, const std::function<void()>& inspect = [] {}) {
    ui_ = makeQtUi();
    serial_ = std::make_unique<QtSerial>(dir_.string());
    app_ = std::make_unique<App>(*ui_, *serial_, clock_, dir_.string());
    std::size_t next = 0;
    bool quitting = false;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
      if (quitting) return;
      // Message boxes are modal: note them and answer as a user would.
      if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
          popups_.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
          QAbstractButton* button = box->button(QMessageBox::Yes);
          if (button == nullptr) button = box->button(QMessageBox::Ok);
          if (button != nullptr) {
            button->click();
            return;
          }
        }
        modal->close();
        return;
      }
      while (next < steps.size() && steps[next].done())
        steps[next++].then();
      if (next == steps.size() || elapsed.elapsed() > kScenarioLimitMs) {
        quitting = true;
        if (next == steps.size()) inspect();
        ui_->quit();
      }
    });
    driver.start(20);
    EXPECT_EQ(runQuilm(*app_), 0);
    return next < steps.size() ? steps[next].name : std::string();
  }

  void click(PanelId panel, Ctl ctl) {
    QWidget* window = qtPanelWidget(*ui_, panel);
    ASSERT_NE(window, nullptr);
    auto* button = window->findChild<QAbstractButton*>(
        QString::fromUtf8(ctlInfo(ctl)->name.data(), static_cast<int>(ctlInfo(ctl)->name.size())));
    ASSERT_NE(button, nullptr) << ctlInfo(ctl)->name;
    button->click();
  }

  bool flags(std::uint8_t bits) const { return (app_->link.gFlag & bits) == bits; }
  bool writesEnabled() const { return !ui_->dimmed(Ctl::MonitorLoggerSetup); }

  // Ticks from now: `ticks` wraps at 256, so count through a small distance only.
  std::function<bool()> afterTicks(int count) {
    auto start = std::make_shared<int>(-1);
    return [this, start, count] {
      if (*start < 0) *start = app_->link.ticks;
      return ((app_->link.ticks - *start + 256) % 256) >= count;
    };
  }

  fs::path dir_;
  std::unique_ptr<sim::Simulator> sim_;
  SystemClock clock_;
  std::unique_ptr<Ui> ui_;
  std::unique_ptr<QtSerial> serial_;
  std::unique_ptr<App> app_;
  std::vector<std::string> popups_;
};

sim::Options logger(const char* model, int records = 10) {
  sim::Options o;
  o.model = model;
  o.records = records;
  return o;
}

TEST_F(EndToEnd, IdentifiesTheLoggerAndEnablesTheWriteButtons) {
  sim::Options o = logger("KB13", 10);
  o.version = "2.1";
  o.id = "E2E42";
  startLogger(o);
  const std::string missed = run(
      {
          {"identified, status read, lock answered",
           [&] { return flags(kFlagIdentified | kFlagStatus | kFlagControlsSet); }},
      },
      [&] {
        EXPECT_EQ(ui_->text(Ctl::MonitorId), "ID=E2E42");
        EXPECT_TRUE(writesEnabled());
      });
  ASSERT_EQ(missed, "");
  EXPECT_EQ(sim_->commandCount('I'), 1);
  EXPECT_EQ(sim_->commandCount('M'), 1);
  EXPECT_EQ(sim_->commandCount('t'), 1);
  EXPECT_EQ(app_->dev.currDeviceId, 10);
  EXPECT_EQ(app_->dev.eId, "E2E42");
  EXPECT_FLOAT_EQ(app_->dev.eVersion, 2.1F);
  EXPECT_EQ(app_->dev.eLength, 30);
  EXPECT_EQ(app_->dev.eSampleRate, 60);
  EXPECT_TRUE(popups_.empty()) << popups_.front();
}

TEST_F(EndToEnd, WriteLockedLoggerKeepsTheWriteButtonsDisabled) {
  sim::Options o = logger("KB13");
  o.faults.writeLocked = true;
  startLogger(o);
  auto settle = afterTicks(10);
  const std::string missed = run(
      {
          {"lock answered", [&] { return flags(kFlagIdentified | kFlagControlsSet); }},
          {"ten more ticks", settle},
      },
      [&] {
        EXPECT_FALSE(writesEnabled());
        EXPECT_TRUE(ui_->dimmed(Ctl::SetLoggerOk));
      });
  ASSERT_EQ(missed, "");
}

TEST_F(EndToEnd, SilentLoggerIsAskedForItsIdentityAgainAndAgain) {
  sim::Options o = logger("KB13");
  o.faults.silent = true;
  startLogger(o);
  const std::string missed = run(
      {
          {"third identification request", [&] { return sim_->commandCount('I') >= 3; }},
      },
      [&] { EXPECT_FALSE(writesEnabled()); });
  ASSERT_EQ(missed, "");
  EXPECT_FALSE(flags(kFlagIdentified));
  EXPECT_EQ(sim_->commandCount('M'), 0);
  // Each request waits out its five ticks: no flood of requests.
  EXPECT_LE(sim_->commandCount('I'), 4);
}

TEST_F(EndToEnd, DownloadsEveryRecord) {
  startLogger(logger("KB13", 40));
  const std::string missed = run({
      {"ready", [&] { return flags(kFlagControlsSet) && writesEnabled(); },
       [&] { click(PanelId::Monitor, Ctl::MonitorStart); }},
      {"download complete",
       [&] { return sim_->commandCount('D') == 1 && app_->link.fDownloadNow == 0; }},
  });
  ASSERT_EQ(missed, "");
  ASSERT_EQ(app_->store.loggedLength, 40);
  EXPECT_TRUE(flags(kFlagUnsaved));
  for (int i = 0; i < 40; ++i) {
    const auto raw = sim_->rawRecord(i);
    const auto row = static_cast<std::size_t>(i);
    EXPECT_NEAR(app_->store.vTemPtr[row], raw[0] / 10.0, 1e-3) << "record " << i;
    EXPECT_NEAR(app_->store.vTem2Ptr[row], raw[1] / 10.0, 1e-3) << "record " << i;
    EXPECT_NEAR(app_->store.vRhPtr[row], raw[2] / 10.0, 1e-3) << "record " << i;
  }
  EXPECT_EQ(app_->store.rtcPtr[1] - app_->store.rtcPtr[0], 60U);
}

TEST_F(EndToEnd, LoggerThatHangsUpMidDownloadLeavesTheProgramIdle) {
  sim::Options o = logger("KB13", 300);
  o.faults.hangUpAfter = 20;
  startLogger(o);
  double cpuAtHangUp = 0.0;
  QElapsedTimer sinceHangUp;
  auto quiet = afterTicks(20);
  const std::string missed = run(
      {
          {"ready", [&] { return flags(kFlagControlsSet) && writesEnabled(); },
           [&] { click(PanelId::Monitor, Ctl::MonitorStart); }},
          {"hung up mid-download", [&] { return sim_->hangUps() == 1; },
           [&] {
             cpuAtHangUp = cpuSeconds();
             sinceHangUp.start();
           }},
          {"download given up", [&] { return app_->link.fDownloadNow == 0; }},
          {"twenty ticks without the logger", quiet},
      },
      [&] {
        // The window still answers, and the program idled: a busy loop burns a whole core.
        const double cpu = cpuSeconds() - cpuAtHangUp;
        const double wall = static_cast<double>(sinceHangUp.elapsed()) / 1000.0;
        EXPECT_LT(cpu, 0.5 * wall + 0.2) << cpu << " s of CPU in " << wall << " s";
        EXPECT_TRUE(ui_->isPanelVisible(app_->win.idMonitor));
      });
  ASSERT_EQ(missed, "");
  EXPECT_LT(app_->store.loggedLength, 300);
  EXPECT_LT(serial_->errorSignals(kLoggerPort), 50);
  // The incomplete download was reported.
  EXPECT_FALSE(popups_.empty());
}

// The logger returns on a new terminal under the same name: the program notices the
// hang-up, forgets the logger, and its next identification request reopens the device.
TEST_F(EndToEnd, LoggerThatComesBackIsIdentifiedAgain) {
  sim::Options o = logger("KB13", 300);
  o.faults.hangUpAfter = 20;
  o.faults.comeBackAfterMs = 500;
  startLogger(o);
  int requestsBeforeComeBack = 0;
  const std::string missed = run({
      {"ready", [&] { return flags(kFlagControlsSet) && writesEnabled(); },
       [&] { click(PanelId::Monitor, Ctl::MonitorStart); }},
      {"back on a new terminal", [&] { return sim_->plugIns() == 1; },
       [&] { requestsBeforeComeBack = sim_->commandCount('I'); }},
      {"identified again",
       [&] { return sim_->commandCount('I') > requestsBeforeComeBack && flags(kFlagIdentified); }},
      {"download given up", [&] { return app_->link.fDownloadNow == 0; }},
  });
  ASSERT_EQ(missed, "");
  EXPECT_EQ(app_->dev.eId, "SIM001");
  // What arrived before the hang-up is kept.
  EXPECT_EQ(app_->store.loggedLength, 20);
}

TEST_F(EndToEnd, NoisyLineDoesNotDisturbTheDialogue) {
  sim::Options o = logger("KB13", 20);
  o.faults.garbageEvery = 1;
  o.faults.longLines = true;
  startLogger(o);
  const std::string missed = run({
      {"ready", [&] { return flags(kFlagControlsSet) && writesEnabled(); },
       [&] { click(PanelId::Monitor, Ctl::MonitorStart); }},
      {"download complete",
       [&] { return sim_->commandCount('D') == 1 && app_->link.fDownloadNow == 0; }},
  });
  ASSERT_EQ(missed, "");
  EXPECT_EQ(app_->dev.currDeviceId, 10);
  EXPECT_EQ(app_->store.loggedLength, 20);
}

}  // namespace
}  // namespace quilm
