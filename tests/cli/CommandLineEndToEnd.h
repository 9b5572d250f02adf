// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the command-line tests that run the real program as a process: a folder of
// its own, an archive of its own, and the logger simulator on a pseudo-terminal.
#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Simulator.h"
#include "core/app/Startup.h"
#include "core/app/cli/CommandLine.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/device/Download.h"
#include "core/files/Export.h"
#include "model/clock/Clock.h"
#include "model/clock/PcClock.h"
#include "model/device/Catalogue.h"
#include "model/files/DataFileFormat.h"
#include "model/files/SpreadsheetFormat.h"
#include "qt/app/ui/QtUi.h"
#include "qt/link/serial/QtSerial.h"
#include "support/CsvReader.h"

namespace quilm::testing {

namespace fs = std::filesystem;

inline constexpr int kWindowPort = 2;
inline constexpr int kRunLimitMs = 30000;  // a guard against a hang, not a speed check

struct Finished {
  int exitCode = -1;
  bool crashed = false;
  std::string out;
  std::string err;
  qint64 ms = 0;
};

inline std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// "2026-12-10T14:36:48" read as an ISO 8601 date and time.
inline bool parsesAsIsoDateTime(const std::string& text, std::tm& tm) {
  std::istringstream in(text);
  in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
  return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

class CommandLineEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = fs::temp_directory_path() / ("quilm-cli-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    archiveDir_ = dir_ / "archive";
  }

  void TearDown() override {
    sim_.reset();
    ::unsetenv(("QUILM_PORT" + std::to_string(kWindowPort)).c_str());
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Every run of a test plays the same recording: a fixed "now" and the same seed.
  sim::Options logger(const char* model, int records) {
    sim::Options o;
    o.model = model;
    o.records = records;
    o.clock = &simClock_;
    o.baud = 0;
    return o;
  }

  void startLogger(sim::Options options) {
    sim_.reset();
    options.link = (dir_ / "logger").string();
    sim_ = std::make_unique<sim::Simulator>(options);
    std::string error;
    ASSERT_TRUE(sim_->start(error)) << error;
  }

  std::string device() const { return (dir_ / "logger").string(); }

  // Runs the program; `whileRunning` is asked every 20 ms and may act on the process.
  Finished run(
      const QStringList& args,
      const std::function<void(QProcess&)>& whileRunning = [](QProcess&) {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display of any kind: the commands must not need one.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
      env.remove(QString::fromLatin1(name));
    // The archive of each test is its own, never the one of the build folder.
    env.insert(QStringLiteral("QUILM_ARCHIVE_DIR"), QString::fromStdString(archiveDir_.string()));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(dir_.string()));
    QElapsedTimer elapsed;
    elapsed.start();
    process.start(QString::fromUtf8(QUILM_PROGRAM), args);
    Finished f;
    if (!process.waitForStarted(5000)) {
      f.crashed = true;
      return f;
    }
    while (!process.waitForFinished(20)) {
      if (elapsed.elapsed() > kRunLimitMs) {
        process.kill();
        process.waitForFinished();
        f.crashed = true;
        return f;
      }
      whileRunning(process);
    }
    f.ms = elapsed.elapsed();
    f.crashed = process.exitStatus() != QProcess::NormalExit;
    f.exitCode = process.exitCode();
    f.out = process.readAllStandardOutput().toStdString();
    f.err = process.readAllStandardError().toStdString();
    return f;
  }

  // The download as the main window makes it: the real windows, Start pressed once the
  // logger is known; returns the data file of the recording as the window saves it.
  std::string windowDownload() {
    const fs::path home = dir_ / "window";
    fs::create_directories(home);
    const fs::path resources = fs::path(QUILM_SOURCE_DIR) / "resources";
    fs::copy_file(resources / "local.ini", home / "local.ini");
    fs::copy(resources / "lang", home / "lang", fs::copy_options::recursive);
    std::ofstream(home / "Quilm.ini") << "[State 1]\nSettingPortNo = " << kWindowPort
                                      << "\nSettingBaudRate = 9600\nSettingDataBits = 8\n"
                                         "SettingParity = 0\nSettingStopBits = 1\n";
    ::setenv(("QUILM_PORT" + std::to_string(kWindowPort)).c_str(), device().c_str(), 1);
    SystemClock clock;
    auto ui = makeQtUi();
    QtSerial serial(home.string());
    App app(*ui, serial, clock, home.string());
    bool started = false;
    std::string saved;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
      const bool ready = (app.link.gFlag & kFlagControlsSet) != 0;
      if (!started && ready) {
        started = true;
        cStartCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorStart, Event::Commit});
      } else if (started && app.link.fDownloadNow == 0 && sim_->commandCount('D') == 1) {
        saved = dataFileText(app);
        ui->quit();
      } else if (elapsed.elapsed() > kRunLimitMs) {
        ui->quit();
      }
    });
    driver.start(20);
    EXPECT_EQ(runQuilm(app), 0);
    return saved;
  }

  fs::path dir_;
  fs::path archiveDir_;  // the folder of the program's archive
  FixedClock simClock_{LocalTime{2026, 12, 10, 14, 36, 48}};
  std::unique_ptr<sim::Simulator> sim_;
};

inline QStringList downloadArgs(const std::string& port, const std::string& out) {
  return {"download", "--port", QString::fromStdString(port), "--out", QString::fromStdString(out)};
}

}  // namespace quilm::testing
