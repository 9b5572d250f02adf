// SPDX-License-Identifier: GPL-3.0-or-later
// quilm-download-cpu: how much processor time the program spends while it downloads.
//
// Runs Quilm as main() does — the real windows, the real serial port, the whole event
// loop — on a logger that is already listening (scripts/download-cpu starts the simulator
// in a process of its own, so its time is not counted here). Once the logger is known it
// presses Start, then counts the processor time of this whole process (every thread) until
// the download ends or the given time is up, and prints it as a share of one core, with the
// most memory the process held.
//
// usage: quilm-download-cpu DIR PORT SECONDS
//   DIR      a folder holding Quilm.ini (the port's settings), local.ini and lang/
//   PORT     the port number the logger is on (QUILM_PORT<n> names its device)
//   SECONDS  how long to measure; 0 measures the whole download
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/app/Startup.h"
#include "core/base/App.h"
#include "core/base/Controls.h"
#include "core/base/Ui.h"
#include "model/clock/Clock.h"
#include "model/clock/PcClock.h"
#include "qt/app/ui/QtUi.h"
#include "qt/link/serial/QtSerial.h"

namespace {

struct Usage {
  double user = 0.0;
  double system = 0.0;
  long wakeUps = 0;  // voluntary context switches: each is a sleep in the event loop
};

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The most memory the process has held (VmHWM), in KiB; -1 where the system does not say.
long peakRssKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

Usage usageNow() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return {seconds(r.ru_utime), seconds(r.ru_stime), r.ru_nvcsw};
}

// Waiting for the logger to be identified before Start is pressed; then only checks
// whether the download has ended, rarely enough to add nothing measurable.
constexpr int kReadyPollMs = 100;
constexpr int kDownloadPollMs = 1000;
constexpr int kReadyLimitMs = 20000;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: quilm-download-cpu DIR PORT SECONDS\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int port = std::atoi(argv[2]);
  const double limit = std::atof(argv[3]);
  if (port < 1 || port > 16 || !(limit >= 0.0)) {
    std::fprintf(stderr, "quilm-download-cpu: PORT is 1 to 16, SECONDS 0 or more\n");
    return 2;
  }

  QApplication application(argc, argv);
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
  auto ui = quilm::makeQtUi();
  quilm::QtSerial serial(dir);
  quilm::SystemClock clock;
  quilm::App app(*ui, serial, clock, dir);

  enum class Phase { WaitingForLogger, Downloading, Done };
  Phase phase = Phase::WaitingForLogger;
  QElapsedTimer sinceStart;
  QElapsedTimer sinceLaunch;
  sinceLaunch.start();
  Usage atStart;
  int exitCode = 0;

  QTimer driver;
  const auto finish = [&](const char* why) {
    const Usage end = usageNow();
    const double wall = static_cast<double>(sinceStart.nsecsElapsed()) / 1e9;
    const double user = end.user - atStart.user;
    const double system = end.system - atStart.system;
    const long wakeUps = end.wakeUps - atStart.wakeUps;
    std::printf(
        "%s: %d records in %.1f s; CPU %.3f s (user %.3f, system %.3f), %.0f wake-ups/s: "
        "%.2f %% of a core; peak-rss-kib %ld\n",
        why, app.store.loggedLength, wall, user + system, user, system,
        static_cast<double>(wakeUps) / wall, 100.0 * (user + system) / wall, peakRssKib());
    std::fflush(stdout);
    phase = Phase::Done;
    driver.stop();
    ui->quit();
  };

  QObject::connect(&driver, &QTimer::timeout, [&] {
    // A message box (an incomplete download, say) would stop the run: close it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        std::fprintf(stderr, "quilm-download-cpu: message: %s\n", qPrintable(box->text()));
      }
      modal->close();
      return;
    }
    switch (phase) {
      case Phase::WaitingForLogger: {
        const bool ready = (app.link.gFlag & quilm::kFlagControlsSet) != 0 &&
                           !ui->dimmed(quilm::Ctl::MonitorLoggerSetup);
        if (!ready) {
          if (sinceLaunch.elapsed() > kReadyLimitMs) {
            std::fprintf(stderr, "quilm-download-cpu: the logger did not answer\n");
            exitCode = 1;
            phase = Phase::Done;
            ui->quit();
          }
          return;
        }
        QWidget* window = quilm::qtPanelWidget(*ui, quilm::PanelId::Monitor);
        const auto name = quilm::ctlInfo(quilm::Ctl::MonitorStart)->name;
        auto* start = window == nullptr ? nullptr
                                        : window->findChild<QAbstractButton*>(QString::fromUtf8(
                                              name.data(), static_cast<qsizetype>(name.size())));
        if (start == nullptr) {
          std::fprintf(stderr, "quilm-download-cpu: no Start button\n");
          exitCode = 1;
          phase = Phase::Done;
          ui->quit();
          return;
        }
        atStart = usageNow();
        sinceStart.start();
        start->click();
        phase = Phase::Downloading;
        driver.start(kDownloadPollMs);
        return;
      }
      case Phase::Downloading:
        if (app.link.fDownloadNow == 0) {
          finish("whole download");
        } else if (limit > 0.0 && static_cast<double>(sinceStart.elapsed()) >= limit * 1000.0) {
          finish("download");
        }
        return;
      case Phase::Done:
        return;
    }
  });
  driver.start(kReadyPollMs);
  const int result = quilm::runQuilm(app);
  if (phase != Phase::Done && exitCode == 0) {
    std::fprintf(stderr, "quilm-download-cpu: the program ended before the measurement\n");
    exitCode = 1;
  }
  return result != 0 ? result : exitCode;
}
