// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the two heavy paths of a download: storing the data lines as they arrive, and
// the full chart redraw that follows (including the widget's repaint).
//
// Run: ./quilm_bench   (prints the median of several repetitions of each case)
//      ./quilm_bench --memory-ui   (the same on the in-memory run-time: the program's own
//      share of the time, without Qt)
//      QUILM_SHOT_DIR=dir ./quilm_bench   (also saves the main window after a 3-channel
//      full-memory download with error readings, as chart-3x5333.png, to look at)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BenchRunner.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/device/Download.h"
#include "core/link/Link.h"
#include "core/link/serial/FakeSerial.h"
#include "core/views/Chart.h"
#include "core/views/DisplayControls.h"
#include "model/clock/PcClock.h"
#include "qt/app/ui/QtUi.h"

namespace quilm {
namespace {

bool useMemoryUi = false;

std::unique_ptr<Ui> makeUi() {
  if (useMemoryUi) return std::make_unique<MemoryUi>();
  return makeQtUi();
}

// One window with a recording, as after a download.
struct Bench {
  std::unique_ptr<Ui> ui = makeUi();
  FakeSerial serial;
  FixedClock clock;
  App app{*ui, serial, clock, "."};

  explicit Bench(int index) {
    app.win.idMonitor = ui->loadPanel(PanelId::Monitor);
    ui->showPanel(app.win.idMonitor);
    app.tx.wTemperature = "Air";
    app.tx.wTemperature2 = "Ext.";
    app.tx.wHumidity = "RH";
    app.tx.wPoints = "points";
    app.tx.wDegree = {"C", "F"};
    app.tx.wRhUnit = "%";
    app.dev.currDeviceId = index;
    app.dev.eSampleTime = 700000000;
    app.dev.eSampleRate = 60;
    updatePanelMonitor(app);
    ui->setNumber(Ctl::MonitorOffset, 0);
    ui->setListValue(Ctl::MonitorRange, 16000);
    if (ui->listValue(Ctl::MonitorRange) != 16000) {
      ui->insertListItem(Ctl::MonitorRange, -1, "16k", 16000);
      ui->setListValue(Ctl::MonitorRange, 16000);
    }
    ui->setCursorX(Ctl::MonitorChart, 1, 10);
    ui->setCursorX(Ctl::MonitorChart, 2, 200);
    app.link.fDownloadNow = 1;
  }

  // Every 50th value of each channel is a logger error: a few hundred error marks.
  void fill(int records) {
    app.store.loggedLength = 0;
    for (int i = 0; i < records; ++i) {
      const bool error = i % 50 == 7;
      app.dev.eValue1 = error ? 100010 : 200 + i % 97;
      app.dev.eValue2 = error ? 100020 : 100 + i % 89;
      app.dev.eValue3 = error ? 100030 : 500 + i % 83;
      updatePoint(app);
    }
  }
};

// Forces the paint a screen would get: every shown window renders into a pixmap.
void paintWindows() {
  QApplication::processEvents();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) benchmark::DoNotOptimize(w->grab());
  }
}

// `paint` false leaves out the repaint: the program's share plus the plot widget's data
// handling, so the difference to the full case is the widget's own drawing.
void redraw(benchmark::State& state, int index, int records, bool paint) {
  Bench b(index);
  b.fill(records);
  for (auto _ : state) {
    updateTemperatureChart(b.app);
    if (paint) paintWindows();
  }
  paintWindows();  // nothing queued is left for the next case
  state.counters["records"] = records;
}

void BM_RedrawOneChannel16000(benchmark::State& state) {
  redraw(state, 3, 16000, true);
}
void BM_RedrawThreeChannels5333(benchmark::State& state) {
  redraw(state, 10, 5333, true);
}
void BM_RedrawOneChannel16000_NoPaint(benchmark::State& state) {
  redraw(state, 3, 16000, false);
}
void BM_RedrawThreeChannels5333_NoPaint(benchmark::State& state) {
  redraw(state, 10, 5333, false);
}

// 16000 data lines of a one-channel logger, from reply text to the store.
void BM_StoreDataLines16000(benchmark::State& state) {
  Bench b(3);
  std::vector<std::string> lines;
  for (int i = 0; i < 16000; ++i)
    lines.push_back("d " + std::to_string(150 + i % 300));
  for (auto _ : state) {
    b.app.store.loggedLength = 0;
    for (const std::string& line : lines) {
      b.app.io.rx.assign(line);
      eiPaser(b.app);
    }
    benchmark::DoNotOptimize(b.app.store.loggedLength);
  }
  state.counters["records"] = b.app.store.loggedLength;
}

// The picture the redraw benchmarks measure, for a person to judge: smooth lines, and every
// error cross visible above them.
bool saveDownloadPicture(const QString& dir) {
  Bench b(10);
  b.fill(5333);
  updateTemperatureChart(b.app);
  QApplication::processEvents();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) return w->grab().save(dir + QStringLiteral("/chart-3x5333.png"));
  }
  return false;
}

BENCHMARK(BM_RedrawOneChannel16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawThreeChannels5333)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawOneChannel16000_NoPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawThreeChannels5333_NoPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreDataLines16000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilm

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--memory-ui") {
      quilm::useMemoryUi = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  argv = args.data();
  QApplication qt(argc, argv);
  if (const QString dir = qEnvironmentVariable("QUILM_SHOT_DIR");
      !dir.isEmpty() && !quilm::useMemoryUi) {
    if (!quilm::saveDownloadPicture(dir)) {
      std::fprintf(stderr, "could not save the picture in %s\n", qPrintable(dir));
      return 1;
    }
  }
  return quilm::bench::runBenchmarks(argc, argv);
}
