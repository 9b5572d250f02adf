// The chart widget alone, at the size a user looks at: a full redraw after the data or the
// window of records changes, and one step of a cursor drag over a dense overlay. Every case
// ends with a forced paint of the widget, so the figures include what reaches the screen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <qcustomplot.h>

#include "qt/app/ui/QtChart.h"

namespace quilm {
namespace {

constexpr int kPlotWidth = 1200;
constexpr int kPlotHeight = 600;
constexpr std::array<int, 8> kColors{0xC0392B, 0x2471A3, 0x1E8449, 0x7D3C98,
                                     0xB9770E, 0x117A65, 0x5D6D7E, 0xA93226};

// Series shaped like the download benchmark's: a sawtooth per series, every 50th value a
// logger error, which the chart draws as the value before it with a cross on top.
struct Series {
  std::vector<double> values;
  std::vector<int> errors;
};

Series makeSeries(int index, int records) {
  Series s;
  s.values.resize(static_cast<std::size_t>(records));
  double last = 20.0 + 2.0 * index;
  for (int i = 0; i < records; ++i) {
    const bool error = i % 50 == 7;
    if (error) {
      s.errors.push_back(i);
    } else {
      last = 20.0 + 0.1 * ((i + 11 * index) % 97) + 2.0 * index;
    }
    s.values[static_cast<std::size_t>(i)] = last;
  }
  return s;
}

// A chart laid out at the measured size and then hidden, so that only the explicit paint
// (grab) draws it: a shown widget would also paint on its own in the event loop.
struct SizedChart {
  qt::Chart chart{qt::Chart::Options{}, nullptr};
  int fullRedraws = 0;

  SizedChart() {
    chart.resize(kPlotWidth, kPlotHeight);
    chart.show();
    QCoreApplication::processEvents();
    chart.hide();
    QObject::connect(chart.plot(), &QCustomPlot::beforeReplot, chart.plot(),
                     [this] { ++fullRedraws; });
  }

  void plot(const std::vector<Series>& series) {
    chart.deletePlots();
    for (std::size_t k = 0; k < series.size(); ++k) {
      const int color = kColors[k % kColors.size()];
      const Series& s = series[k];
      for (int at : s.errors)
        chart.plotPoint(at, s.values[static_cast<std::size_t>(at)], Marker::Cross, 0xFF0000,
                        Axis::Left);
      chart.plotY(s.values, {color, Marker::Dot, true, Axis::Left});
      chart.plotText(0.0, s.values.front(), "Channel " + std::to_string(k + 1), color, Axis::Left);
    }
  }

  void paint() {
    QCoreApplication::processEvents();  // the queued redraw
    benchmark::DoNotOptimize(chart.grab());
  }
};

std::vector<Series> makeAll(int count, int records) {
  std::vector<Series> all;
  for (int k = 0; k < count; ++k)
    all.push_back(makeSeries(k, records));
  return all;
}

void redraw(benchmark::State& state, int count, int records) {
  SizedChart c;
  const std::vector<Series> series = makeAll(count, records);
  for (auto _ : state) {
    c.plot(series);
    c.paint();
  }
  state.counters["series"] = count;
  state.counters["records"] = records;
}

void BM_ChartRedraw_1x16000_1200x600(benchmark::State& state) {
  redraw(state, 1, 16000);
}
void BM_ChartRedraw_3x5333_1200x600(benchmark::State& state) {
  redraw(state, 3, 5333);
}
void BM_ChartRedraw_8x16000_1200x600(benchmark::State& state) {
  redraw(state, 8, 16000);
}

// One mouse-move step of a drag, snapping to points, over eight dense series. Grabbed: the
// whole widget painted after each step. Screen: the chart shown, and the event loop alone
// repaints what the step changed, as on a screen.
enum class StepPaint { Grabbed, Screen };

void dragStep(benchmark::State& state, StepPaint how) {
  SizedChart c;
  c.plot(makeAll(8, 16000));
  c.chart.setCursorSnap(true);
  if (how == StepPaint::Screen) c.chart.show();
  c.paint();
  QCustomPlot* plot = c.chart.plot();
  const auto send = [plot](QEvent::Type type, double x, Qt::MouseButtons buttons) {
    const QPointF pos(plot->xAxis->coordToPixel(x), plot->yAxis->coordToPixel(25.0));
    QMouseEvent e(type, pos, plot->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &e);
  };
  send(QEvent::MouseButtonPress, c.chart.cursorX(1), Qt::LeftButton);
  QCoreApplication::processEvents();
  const int redrawsBefore = c.fullRedraws;
  double x = 1000.0;
  for (auto _ : state) {
    x = x > 15000.0 ? 1000.0 : x + 37.0;
    send(QEvent::MouseMove, x, Qt::LeftButton);
    if (how == StepPaint::Grabbed) {
      benchmark::DoNotOptimize(c.chart.grab());
    } else {
      QCoreApplication::processEvents();
    }
  }
  state.counters["data_redraws"] = c.fullRedraws - redrawsBefore;
  send(QEvent::MouseButtonRelease, x, Qt::NoButton);
}

void BM_CursorDragStep_8x16000_1200x600(benchmark::State& state) {
  dragStep(state, StepPaint::Grabbed);
}
void BM_CursorDragStep_8x16000_1200x600_Screen(benchmark::State& state) {
  dragStep(state, StepPaint::Screen);
}

constexpr int kRepetitions = 15;

BENCHMARK(BM_ChartRedraw_1x16000_1200x600)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ChartRedraw_3x5333_1200x600)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ChartRedraw_8x16000_1200x600)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CursorDragStep_8x16000_1200x600)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CursorDragStep_8x16000_1200x600_Screen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quilm
