// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end fixture: Quilm as a user runs it — the real windows, the real serial
// port, the whole start-up and event loop — against the logger simulator on a
// pseudo-terminal.
#pragma once

#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Simulator.h"
#include "core/app/Startup.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "model/clock/PcClock.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"
#include "qt/app/ui/QtUi.h"
#include "qt/link/serial/QtSerial.h"

namespace quilm::e2e {

namespace fs = std::filesystem;

inline constexpr int kLoggerPort = 2;           // not COM1, which would start the port detection
inline constexpr int kScenarioLimitMs = 20000;  // a guard against a hang, not a speed check

inline double cpuSeconds() {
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

// Runs Quilm on `app` until every step came about or `limitMs` passed, then `inspect`
// (only when every step came about) while the windows still stand. Message boxes are
// noted in `popups` and answered as a user would, with Yes or else OK; any other modal
// window is closed. Returns the name of the step that did not come about, or "".
inline std::string runScenario(
    App& app, std::vector<Step> steps, std::vector<std::string>& popups, int limitMs,
    const std::function<void()>& inspect = [] {}) {
  std::size_t next = 0;
  bool quitting = false;
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (quitting) return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        popups.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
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
    if (next == steps.size() || elapsed.elapsed() > limitMs) {
      quitting = true;
      if (next == steps.size()) inspect();
      app.ui.quit();
    }
  });
  driver.start(20);
  EXPECT_EQ(runQuilm(app), 0);
  return next < steps.size() ? steps[next].name : std::string();
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parameterised tests are named "Name/0": keep the slash out of the directory name.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = fs::temp_directory_path() / ("quilm-e2e-" + std::to_string(::getpid()) + "-" + name);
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

  // `baud` 0 sends as fast as the terminal takes it; a real rate paces the output.
  void startLogger(sim::Options options, int baud = 0) {
    options.baud = baud;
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
    return runScenario(*app_, std::move(steps), popups_, kScenarioLimitMs, inspect);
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
  std::string message() const { return ui_->text(Ctl::MonitorMessage); }

  // The first step of a download: Start, once the logger is known and may be written.
  Step pressStart() {
    return {"ready", [this] { return flags(kFlagControlsSet) && writesEnabled(); },
            [this] { click(PanelId::Monitor, Ctl::MonitorStart); }};
  }

  Step downloadComplete() {
    return {"download complete",
            [this] { return sim_->commandCount('D') == 1 && app_->link.fDownloadNow == 0; }};
  }

  // How record i of the store differs from what the logger sent, "" when it does not.
  // Each value is the logger's tenths plus the store's bias; the time is the status
  // reply's start plus i intervals.
  std::string recordDiffers(int i) const {
    const int index = app_->dev.currDeviceId;
    const auto raw = sim_->rawRecord(i);
    const auto row = static_cast<std::size_t>(i);
    std::size_t column = 0;
    for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
      if (!hasChannel(index, channel)) continue;
      const double expected = raw[column++] / 10.0 + kValueBias;
      const double stored = channelColumn(app_->store, channel)[row];
      if (std::abs(stored - expected) > 1e-9)
        return "record " + std::to_string(i) + " channel " + std::to_string(channel) + ": stored " +
               std::to_string(stored) + ", sent " + std::to_string(expected);
    }
    const std::uint32_t time =
        app_->store.rtcPtr[0] + static_cast<std::uint32_t>(i * sim_->state().interval);
    if (app_->store.rtcPtr[row] != time) return "record " + std::to_string(i) + ": wrong time";
    return "";
  }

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

inline sim::Options logger(const char* model, int records = 10) {
  sim::Options o;
  o.model = model;
  o.records = records;
  return o;
}

}  // namespace quilm::e2e
