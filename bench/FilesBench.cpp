// SPDX-License-Identifier: GPL-3.0-or-later
// Data files through the program on the Qt run-time: opening a full-memory file into the
// main window, and the group window with eight full-memory files (redraw and cursor step).
// Every case ends with a forced paint of the window it changes, or of what it changed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <qcustomplot.h>

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/files/DataFiles.h"
#include "core/group/Group.h"
#include "core/link/serial/FakeSerial.h"
#include "model/clock/PcClock.h"
#include "model/files/DataFileFormat.h"
#include "qt/app/ui/QtUi.h"

namespace quilm {
namespace {

constexpr int kRecords = 16000;
constexpr int kOneChannel = 3;  // a model with 16000 records of one temperature

// A full-memory file of one temperature: a slow wave per file, every 50th record an error.
std::string fullFile(int number) {
  const std::string path = QDir::tempPath().toStdString() + "/quilm-bench-" +
                           std::to_string(::getpid()) + "-" + std::to_string(number) + ".txt";
  std::vector<datafile::DataFileRecord> records(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    auto& r = records[static_cast<std::size_t>(i)];
    r.rtc = 787000000U + static_cast<std::uint32_t>(i) * 60U;
    r.values[0] = i % 50 == 7 ? 10003.0
                              : 15.0 + number + 3.0 * std::sin(i / (300.0 + 40.0 * number)) +
                                    0.1 * ((i * 7) % 11);
  }
  std::ofstream(path, std::ios::binary)
      << datafile::writeDataFile({kOneChannel, "B", 60, kRecords, 'C'}, records, 0, "12-14-2026");
  return path;
}

struct Program {
  std::unique_ptr<Ui> ui = makeQtUi();
  FakeSerial serial;
  FixedClock clock;
  App app{*ui, serial, clock, "."};

  Program() {
    app.tx.wTemperature = "Air";
    app.tx.wHumidity = "RH";
    app.tx.wPoints = "points";
    app.tx.wRetrieveFile = "Open";
    app.tx.wDegree = {"C", "F"};
    app.tx.wRhUnit = "%";
  }
};

void paint(QWidget* w) {
  QApplication::processEvents();
  benchmark::DoNotOptimize(w->grab());
}

// Reading the file, storing its records and the full redraw of the main window.
void BM_OpenFile16000AndDraw(benchmark::State& state) {
  Program p;
  App& app = p.app;
  app.win.idMonitor = p.ui->loadPanel(PanelId::Monitor);
  p.ui->showPanel(app.win.idMonitor);
  p.ui->insertListItem(Ctl::MonitorRange, -1, "16k", kRecords);
  p.ui->setListValue(Ctl::MonitorRange, kRecords);
  QWidget* window = qtPanelWidget(*p.ui, PanelId::Monitor);
  const std::string file = fullFile(0);
  for (auto _ : state) {
    if (!openDataFile(app, file)) state.SkipWithError("the file did not open");
    paint(window);
  }
  state.counters["records"] = app.store.loggedLength;
  std::remove(file.c_str());
}

// The group window, its chart laid out at 1200x600, with eight full-memory files ready; `fill`
// loads them into the slots.
struct GroupOfEight : Program {
  QWidget* window = nullptr;
  QWidget* chart = nullptr;
  std::vector<std::string> files;

  explicit GroupOfEight(bool fill = true) {
    app.win.idMonitors = ui->loadPanel(PanelId::Monitors);
    getDefaultMSetting(app);
    ui->setListValue(Ctl::GroupRange, kRecords);
    ui->showPanel(app.win.idMonitors);
    window = qtPanelWidget(*ui, PanelId::Monitors);
    chart = window->findChild<QWidget*>(QStringLiteral("GroupChart"));
    QApplication::processEvents();
    if (chart != nullptr) {
      window->resize(window->width() + 1200 - chart->width(),
                     window->height() + 600 - chart->height());
      QApplication::processEvents();
    }
    for (int slot = 0; slot < kGroupSlots; ++slot) {
      files.push_back(fullFile(slot + 1));
      if (fill) loadGroupFile(app, slot, files.back());
    }
    paint(window);
  }
  ~GroupOfEight() {
    for (const std::string& f : files)
      std::remove(f.c_str());
  }
};

// Filling the eight empty slots one after another, the window painted after each file, as a
// user choosing eight files sees it: each file draws its own slot only.
void BM_GroupFillEightSlots16000(benchmark::State& state) {
  GroupOfEight g(false);
  for (auto _ : state) {
    state.PauseTiming();
    for (int slot = 0; slot < kGroupSlots; ++slot)
      emptyGroupSlot(g.app, slot);
    paint(g.window);
    state.ResumeTiming();
    for (int slot = 0; slot < kGroupSlots; ++slot) {
      if (!loadGroupFile(g.app, slot, g.files[static_cast<std::size_t>(slot)]))
        state.SkipWithError("a file did not load");
      paint(g.window);
    }
  }
}

void BM_GroupRedraw8x16000_1200x600(benchmark::State& state) {
  GroupOfEight g;
  for (auto _ : state) {
    updateMTempChart(g.app, 1);
    paint(g.window);
  }
  if (g.chart != nullptr) {
    state.counters["plot_width"] = g.chart->width();
    state.counters["plot_height"] = g.chart->height();
  }
}

// One step of the group cursor: the eight read-outs and the repaint. Grabbed: the window's
// repaint of what changed and then the whole chart painted again. Screen: the event loop alone
// repaints what changed into the window's backing store, as on a screen.
enum class StepPaint { Grabbed, Screen };

void groupCursorStep(benchmark::State& state, StepPaint how) {
  GroupOfEight g;
  double x = 1000.0;
  // A step redraws the cursors' layer only: full redraws of the data are counted.
  int dataRedraws = 0;
  if (auto* plot = g.chart != nullptr ? g.chart->findChild<QCustomPlot*>() : nullptr) {
    QObject::connect(plot, &QCustomPlot::beforeReplot, plot, [&dataRedraws] { ++dataRedraws; });
  }
  for (auto _ : state) {
    x = x > 15000.0 ? 1000.0 : x + 37.0;
    g.ui->setCursorX(Ctl::GroupChart, 1, x);
    updateMCursorLocation(g.app);
    if (how == StepPaint::Grabbed) {
      paint(g.chart != nullptr ? g.chart : g.window);
    } else {
      QApplication::processEvents();
    }
  }
  state.counters["data_redraws"] = dataRedraws;
}

void BM_GroupCursorStep8x16000(benchmark::State& state) {
  groupCursorStep(state, StepPaint::Grabbed);
}
void BM_GroupCursorStep8x16000_Screen(benchmark::State& state) {
  groupCursorStep(state, StepPaint::Screen);
}

BENCHMARK(BM_OpenFile16000AndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupFillEightSlots16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupRedraw8x16000_1200x600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupCursorStep8x16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupCursorStep8x16000_Screen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilm
