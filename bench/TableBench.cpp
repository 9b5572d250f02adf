// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the data table while it is open: the page rewrite that follows every cursor move,
// and Go over a full recording with the page's colours. Both end with a forced paint of the
// shown windows, as a screen would get.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/link/serial/FakeSerial.h"
#include "core/views/Chart.h"
#include "core/views/DisplayControls.h"
#include "core/views/Table.h"
#include "model/clock/PcClock.h"
#include "qt/app/ui/QtUi.h"

namespace quilm {
namespace {

// The main window and the open table, with a full recording of `index`'s layout; every
// 13th value is high so that the marking has runs to colour and count.
struct TableBench {
  std::unique_ptr<Ui> ui = makeQtUi();
  FakeSerial serial;
  FixedClock clock;
  App app{*ui, serial, clock, "."};

  explicit TableBench(int index) {
    app.win.idMonitor = ui->loadPanel(PanelId::Monitor);
    app.win.idTable = ui->loadPanel(PanelId::Table);
    ui->showPanel(app.win.idMonitor);
    ui->setTableSize(Ctl::TableGrid, kTableRows, kTableColumns);
    app.dev.currDeviceId = index;
    updatePanelMonitor(app);
    ValPtrInit(app.store, index);
    const int records = recordCapacity(index);
    for (int c = 0; c < 3; ++c) {
      auto column = channelColumn(app.store, c);
      for (std::size_t i = 0; i < column.size(); ++i)
        column[i] = (i % 13 == 0 ? 40.0 : 20.0 + static_cast<double>(i % 50) / 10.0) + kValueBias;
    }
    for (int i = 0; i < records; ++i)
      app.store.rtcPtr[static_cast<std::size_t>(i)] =
          700000000U + static_cast<std::uint32_t>(i) * 60U;
    app.store.loggedLength = records;
    app.table.flagOfDataTableOn = 1;
    updatePanelTable(app);
    ui->showPanel(app.win.idTable);
    updateTemperatureChart(app);
  }

  void pressGo() {
    ui->setListValue(Ctl::TableChannel, 0);
    ui->setListValue(Ctl::TableCondition, 1);
    ui->setNumber(Ctl::TableHigh, 30.0);
    ui->setNumber(Ctl::TableLow, 15.0);
    ui->setNumber(Ctl::TableHighEnable, 1);
    ui->setNumber(Ctl::TableLowEnable, 1);
    ui->setNumber(Ctl::TableErrEnable, 1);
    cTableProcessCallBack(app, {PanelId::Table, Ctl::TableGo, Event::Commit});
  }
};

void paintShownWindows() {
  QApplication::processEvents();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) benchmark::DoNotOptimize(w->grab());
  }
}

// The table window alone: what its rewrite costs on screen, apart from the main window,
// whose whole-window grab redraws far more than a cursor step repaints.
void paintTableWindow(Ui& ui) {
  QApplication::processEvents();
  if (QWidget* w = qtPanelWidget(ui, PanelId::Table)) benchmark::DoNotOptimize(w->grab());
}

// Cursor 1 jumps between two pages, so every step rewrites all 1000 rows; with `marked` the
// page is coloured by the last Go as well.
// Both: both windows grabbed whole. TableOnly: the table window grabbed. Screen: the event
// loop alone repaints what changed into the windows' backing stores, as on a screen. None:
// the program's share plus the models' and views' bookkeeping.
enum class Paint { Both, TableOnly, Screen, None };

void cursorMove(benchmark::State& state, int index, bool marked, Paint paint = Paint::Both) {
  TableBench b(index);
  if (marked) b.pressGo();
  paintShownWindows();
  int step = 0;
  for (auto _ : state) {
    b.ui->setCursorX(Ctl::MonitorChart, 1, (step++ % 2) != 0 ? 1234.0 : 4321.0);
    updateCursorLocation(b.app);
    if (paint == Paint::Both) paintShownWindows();
    if (paint == Paint::TableOnly) paintTableWindow(*b.ui);
    if (paint == Paint::Screen) QApplication::processEvents();
  }
  paintShownWindows();
}

void BM_TableCursorMoveOneChannel(benchmark::State& state) {
  cursorMove(state, 6, false);
}
void BM_TableCursorMoveThreeChannels(benchmark::State& state) {
  cursorMove(state, 17, false);
}
void BM_TableCursorMoveThreeChannelsMarked(benchmark::State& state) {
  cursorMove(state, 17, true);
}

void BM_TableCursorMoveThreeChannelsMarked_NoPaint(benchmark::State& state) {
  cursorMove(state, 17, true, Paint::None);
}
void BM_TableCursorMoveThreeChannelsMarked_Screen(benchmark::State& state) {
  cursorMove(state, 17, true, Paint::Screen);
}
void BM_TableCursorMoveThreeChannelsMarked_TablePaint(benchmark::State& state) {
  cursorMove(state, 17, true, Paint::TableOnly);
}

// The table window painted with nothing changed: the floor under the two cases above.
void BM_TableWindowPaintUnchanged(benchmark::State& state) {
  TableBench b(17);
  paintShownWindows();
  for (auto _ : state)
    paintTableWindow(*b.ui);
}

void BM_TableGo16000(benchmark::State& state) {
  TableBench b(6);
  paintShownWindows();
  for (auto _ : state) {
    b.pressGo();
    paintShownWindows();
  }
  state.counters["usage"] = std::stod(b.ui->text(Ctl::TableUsage));
}

BENCHMARK(BM_TableCursorMoveOneChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCursorMoveThreeChannels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCursorMoveThreeChannelsMarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCursorMoveThreeChannelsMarked_NoPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCursorMoveThreeChannelsMarked_Screen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCursorMoveThreeChannelsMarked_TablePaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableWindowPaintUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableGo16000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilm
