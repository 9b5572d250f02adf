// SPDX-License-Identifier: GPL-3.0-or-later
// quilm-startup: the program started to its first painted main window, and the memory it holds
// at its peak, beside a minimal Qt Widgets program started the same way (scripts/startup-time
// and scripts/peak-memory run it and compare).
//
// usage: quilm-startup MODE DIR [LINGER_MS]
//   MODE  hello   a window with one label: what any Qt Widgets program pays
//         quilm   the program as main() runs it, its settings and port from DIR
//         group   quilm, then the eight files DIR/group-N.txt loaded into the group window
//         files   writes those eight files (16000 records each) and ends
//   LINGER_MS  how long the event loop runs on after the first paint (and the group files)
//              before the figures are taken; 0 (the default) ends at once
// Prints "first-paint-ms T peak-rss-kib M": T since main() began, M the process' VmHWM. The
// process ends without tearing down, so the time a caller measures ends at the paint.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/Startup.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/group/Group.h"
#include "model/clock/PcClock.h"
#include "model/files/DataFileFormat.h"
#include "qt/app/ui/QtUi.h"
#include "qt/link/serial/QtSerial.h"

namespace {

constexpr int kRecords = 16000;
constexpr int kOneTemperature = 3;  // a model with 16000 records of one temperature

std::string groupFile(const std::string& dir, int slot) {
  return dir + "/group-" + std::to_string(slot + 1) + ".txt";
}

bool writeGroupFiles(const std::string& dir) {
  for (int slot = 0; slot < quilm::kGroupSlots; ++slot) {
    std::vector<quilm::datafile::DataFileRecord> records(kRecords);
    for (int i = 0; i < kRecords; ++i) {
      auto& r = records[static_cast<std::size_t>(i)];
      r.rtc = 787000000U + static_cast<std::uint32_t>(i) * 60U;
      r.values[0] = 15.0 + slot + 3.0 * std::sin(i / (300.0 + 40.0 * slot)) + 0.1 * (i % 7);
    }
    std::ofstream out(groupFile(dir, slot), std::ios::binary);
    out << quilm::datafile::writeDataFile({kOneTemperature, "M", 60, kRecords, 'C'}, records, 0,
                                          "12-14-2026");
    if (!out) return false;
  }
  return true;
}

long peakRssKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Calls `then` once, after the first paint of the window `window` names has been handed to
// the screen. Asked at each paint: the window may not be made yet when this starts watching.
class FirstPaint final : public QObject {
 public:
  FirstPaint(std::function<QWidget*()> window, std::function<void()> then)
      : window_(std::move(window)), then_(std::move(then)) {
    qApp->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && event->type() == QEvent::Paint && watched == window_()) {
      done_ = true;
      QTimer::singleShot(0, then_);
    }
    return false;
  }

 private:
  std::function<QWidget*()> window_;
  std::function<void()> then_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: quilm-startup hello|quilm|group|files DIR [LINGER_MS]\n");
    return 2;
  }
  const std::string mode = argv[1];
  const std::string dir = argv[2];
  const int linger = argc == 4 ? std::atoi(argv[3]) : 0;
  if (mode == "files") return writeGroupFiles(dir) ? 0 : 1;
  if (mode != "hello" && mode != "quilm" && mode != "group") {
    std::fprintf(stderr, "quilm-startup: unknown mode %s\n", mode.c_str());
    return 2;
  }

  QApplication application(argc, argv);
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
  double paintedMs = 0.0;
  const auto report = [&] {
    std::printf("first-paint-ms %.1f peak-rss-kib %ld\n", paintedMs, peakRssKib());
    std::fflush(stdout);
    ::_exit(0);
  };
  // A message box (no logger on the port, say) is not part of starting: it is closed.
  QTimer closeBoxes;
  QObject::connect(&closeBoxes, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->close();
  });
  closeBoxes.start(200);

  if (mode == "hello") {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Hello, world")));
    FirstPaint first([&window] { return &window; },
                     [&] {
                       paintedMs = static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;
                       QTimer::singleShot(linger, report);
                     });
    window.show();
    return QApplication::exec();
  }

  auto ui = quilm::makeQtUi();
  quilm::QtSerial serial(dir);
  quilm::SystemClock clock;
  quilm::App app(*ui, serial, clock, dir);
  FirstPaint first([&ui] { return quilm::qtPanelWidget(*ui, quilm::PanelId::Monitor); },
                   [&] {
                     paintedMs = static_cast<double>(sinceMain.nsecsElapsed()) / 1e6;
                     if (mode == "group") {
                       ui->showPanel(app.win.idMonitors);
                       for (int slot = 0; slot < quilm::kGroupSlots; ++slot) {
                         if (!quilm::loadGroupFile(app, slot, groupFile(dir, slot))) {
                           std::fprintf(stderr, "quilm-startup: %s did not load\n",
                                        groupFile(dir, slot).c_str());
                           ::_exit(1);
                         }
                         QApplication::processEvents();
                       }
                     }
                     QTimer::singleShot(linger, report);
                   });
  return quilm::runQuilm(app);
}
