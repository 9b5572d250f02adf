// SPDX-License-Identifier: GPL-3.0-or-later
// The window program as a user drives it, as a process of its own so that a test can kill
// it: the real windows (offscreen), the archive as the program starts it, the signals
// caught as the program catches them, and Start pressed once the logger is known.
//
//   quilm-window-driver FOLDER
//
// FOLDER holds local.ini, the language files and Quilm.ini (port, baud); QUILM_ARCHIVE_DIR
// names the archive's folder. Ends once the download has ended and been kept.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <string>

#include "core/base/App.h"
#include "core/base/Paths.h"
#include "core/base/Ui.h"
#include "core/base/state/LinkState.h"
#include "core/device/Download.h"
#include "model/clock/PcClock.h"
#include "qt/app/ui/QtUi.h"
#include "qt/app/ui/SignalEnding.h"
#include "qt/archive/ArchiveStartup.h"
#include "qt/link/serial/QtSerial.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quilm-window-driver FOLDER\n");
    return 2;
  }
  QApplication application(argc, argv);
  const std::string home = argv[1];
  quilm::QuilmPaths paths = quilm::pathsBesideProgram(home);
  quilm::placeArchive(paths);
  auto ui = quilm::makeQtUi();
  quilm::QtSerial serial(home);
  quilm::SystemClock clock;
  quilm::App app(*ui, serial, clock, paths);
  const auto archive = quilm::startArchive(app);
  bool started = false;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    // A box is read and answered as a user would: its words go to standard error.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      std::fprintf(stderr, "box: %s\n", box->text().toStdString().c_str());
      box->accept();
      return;
    }
    if (!started && (app.link.gFlag & quilm::kFlagControlsSet) != 0) {
      started = true;
      quilm::cStartCallBack(app, quilm::UiEvent{quilm::PanelId::Monitor, quilm::Ctl::MonitorStart,
                                                quilm::Event::Commit});
    } else if (started && app.link.fDownloadNow == 0) {
      ui->quit();
    }
  });
  driver.start(20);
  return quilm::runQuilmEndingOnSignals(app);
}
