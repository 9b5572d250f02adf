// SPDX-License-Identifier: GPL-3.0-or-later
// The chart widget against a plain QCustomPlot in its default configuration, drawing the same
// series at the same size, the two alternating in one process so that the load of a shared
// machine falls on both alike. Each repetition reports the ratio of their CPU times ("ratio",
// ours / default) and both times; the median of the ratios over the repetitions is what a
// budget is set against. Every case ends with the widget painted into a picture.
#include <benchmark/benchmark.h>

#include <time.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <qcustomplot.h>

#include "core/base/Ui.h"
#include "qt/app/ui/QtChart.h"

namespace quilm {
namespace {

constexpr int kPlotWidth = 1200;
constexpr int kPlotHeight = 600;
constexpr std::array<int, 8> kColors{0xC0392B, 0x2471A3, 0x1E8449, 0x7D3C98,
                                     0xB9770E, 0x117A65, 0x5D6D7E, 0xA93226};

// Every 50th record of a series is a logger error: the chart draws it at the value before it,
// with a cross on top.
bool isError(int record) {
  return record % 50 == 7;
}

struct Series {
  std::vector<double> values;
  std::vector<int> errors;
};

enum class Shape {
  Sawtooth,  // as a download benchmark's logger sends: a ramp of 97 records
  Smooth,    // a slow sine with a little noise
  Jumpy,     // each record anywhere in the range, as noisy humidity or error spikes give
};

Series makeSeries(int index, int records, Shape shape) {
  Series s;
  s.values.resize(static_cast<std::size_t>(records));
  std::minstd_rand noise(static_cast<unsigned>(17 + index));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double last = 20.0 + 2.0 * index;
  for (int i = 0; i < records; ++i) {
    if (isError(i)) {
      s.errors.push_back(i);
    } else {
      switch (shape) {
        case Shape::Sawtooth:
          last = 20.0 + 0.1 * ((i + 11 * index) % 97) + 2.0 * index;
          break;
        case Shape::Smooth:
          last =
              20.0 + 2.0 * index + 3.0 * std::sin(i / (900.0 + 60.0 * index)) + 0.2 * unit(noise);
          break;
        case Shape::Jumpy:
          last = 10.0 + 30.0 * unit(noise);
          break;
      }
    }
    s.values[static_cast<std::size_t>(i)] = last;
  }
  return s;
}

std::vector<Series> makeAll(int count, int records, Shape shape) {
  std::vector<Series> all;
  for (int k = 0; k < count; ++k)
    all.push_back(makeSeries(k, records, shape));
  return all;
}

QColor rgb(int color) {
  return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// Laid out at the measured size and then hidden, so that only the explicit paint (grab) draws
// it: a shown widget would also paint on its own in the event loop.
void layOut(QWidget& w) {
  w.resize(kPlotWidth, kPlotHeight);
  w.show();
  QCoreApplication::processEvents();
  w.hide();
}

void paint(QWidget& w) {
  QCoreApplication::processEvents();  // a queued redraw
  benchmark::DoNotOptimize(w.grab());
}

// Our chart, fed as the program feeds it.
struct OurChart {
  qt::Chart chart{qt::Chart::Options{}, nullptr};
  int fullRedraws = 0;

  OurChart() {
    layOut(chart);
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
};

// QCustomPlot as it comes: one graph per series with a plain pen of the series' colour and a
// dot on every point, the error records as a second graph of crosses, axes rescaled to the data.
struct DefaultChart {
  struct Data {
    QVector<double> keys, values, errorKeys, errorValues;
  };
  QCustomPlot plot;
  std::vector<Data> data;
  QCPItemStraightLine* cursor = nullptr;

  DefaultChart() { layOut(plot); }

  void prepare(const std::vector<Series>& series) {
    data.clear();
    for (const Series& s : series) {
      Data d;
      for (std::size_t i = 0; i < s.values.size(); ++i) {
        d.keys.push_back(static_cast<double>(i));
        d.values.push_back(s.values[i]);
      }
      for (int at : s.errors) {
        d.errorKeys.push_back(at);
        d.errorValues.push_back(s.values[static_cast<std::size_t>(at)]);
      }
      data.push_back(std::move(d));
    }
  }

  void plotPrepared() {
    plot.clearGraphs();
    for (std::size_t k = 0; k < data.size(); ++k) {
      const QColor color = rgb(kColors[k % kColors.size()]);
      QCPGraph* line = plot.addGraph();
      line->setPen(QPen(color));
      line->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, color, 3));
      line->setData(data[k].keys, data[k].values, true);
      QCPGraph* errors = plot.addGraph();
      errors->setLineStyle(QCPGraph::lsNone);
      errors->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCross, Qt::red, 7));
      errors->setData(data[k].errorKeys, data[k].errorValues, true);
    }
    plot.rescaleAxes();
    plot.replot();
  }

  // A cursor as one would add it to the default plot: a vertical line item, moved and the plot
  // replotted.
  void moveCursor(double x) {
    if (cursor == nullptr) {
      cursor = new QCPItemStraightLine(&plot);
      cursor->setPen(QPen(Qt::darkGreen, 1.5, Qt::DashLine));
    }
    cursor->point1->setCoords(x, 0.0);
    cursor->point2->setCoords(x, 1.0);
    plot.replot();
  }
};

// CPU time of this thread and wall time, in seconds.
struct Spent {
  double cpu = 0.0;
  double wall = 0.0;
};

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

template <typename Work>
void measure(Spent& into, Work&& work) {
  const double cpu = threadSeconds();
  const auto wall = std::chrono::steady_clock::now();
  work();
  into.cpu += threadSeconds() - cpu;
  into.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
}

// One repetition: `ours` and `theirs` taken turn about, each turn starting with the one that
// went second before, so that neither always finds the caches warmed by the other.
template <typename Ours, typename Theirs>
void compare(benchmark::State& state, Ours&& ours, Theirs&& theirs) {
  Spent mine;
  Spent other;
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      measure(mine, ours);
      measure(other, theirs);
    } else {
      measure(other, theirs);
      measure(mine, ours);
    }
    oursFirst = !oursFirst;
  }
  const double turns = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = 1e3 * mine.cpu / turns;
  state.counters["default_ms"] = 1e3 * other.cpu / turns;
  state.counters["ratio"] = other.cpu > 0.0 ? mine.cpu / other.cpu : 0.0;
  state.counters["wall_ratio"] = other.wall > 0.0 ? mine.wall / other.wall : 0.0;
}

// With QUILM_SHOT_DIR set, our chart's picture of a case is kept there as NAME.png to look at
// (QT_SCALE_FACTOR=2 for a pixel ratio of 2).
void keepPicture(QWidget& w, const char* name) {
  const char* dir = std::getenv("QUILM_SHOT_DIR");
  if (dir == nullptr || *dir == '\0') return;
  w.grab().save(QString::fromUtf8(dir) + '/' + QString::fromUtf8(name) + ".png");
}

void redraw(benchmark::State& state, const char* name, int count, int records, Shape shape) {
  OurChart ours;
  DefaultChart theirs;
  const std::vector<Series> series = makeAll(count, records, shape);
  theirs.prepare(series);
  compare(
      state,
      [&] {
        ours.plot(series);
        paint(ours.chart);
      },
      [&] {
        theirs.plotPrepared();
        paint(theirs.plot);
      });
  keepPicture(ours.chart, name);
  state.counters["series"] = count;
  state.counters["records"] = records;
}

void BM_CompareRedraw_1x16000(benchmark::State& state) {
  redraw(state, "redraw-1x16000", 1, 16000, Shape::Sawtooth);
}
void BM_CompareRedraw_3x5333(benchmark::State& state) {
  redraw(state, "redraw-3x5333", 3, 5333, Shape::Sawtooth);
}
void BM_CompareOverlay_8x16000_Smooth(benchmark::State& state) {
  redraw(state, "overlay-smooth", 8, 16000, Shape::Smooth);
}
void BM_CompareOverlay_8x16000_Jumpy(benchmark::State& state) {
  redraw(state, "overlay-jumpy", 8, 16000, Shape::Jumpy);
}

// Sends a mouse event to the plot at `x` (plot coordinates), as a drag of a cursor makes.
void sendMouse(QCustomPlot* plot, QEvent::Type type, double x, Qt::MouseButtons buttons) {
  const QPointF pos(plot->xAxis->coordToPixel(x), plot->yAxis->coordToPixel(25.0));
  QMouseEvent e(type, pos, plot->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(plot, &e);
}

double nextStep(double x) {
  return x > 15000.0 ? 1000.0 : x + 37.0;
}

// One mouse-move step of a cursor drag over eight dense series, snapping to points, the whole
// widget painted after it; the default plot moves a line item and replots.
void BM_CompareCursorDragStep_8x16000(benchmark::State& state) {
  OurChart ours;
  DefaultChart theirs;
  const std::vector<Series> series = makeAll(8, 16000, Shape::Smooth);
  ours.plot(series);
  ours.chart.setCursorSnap(true);
  paint(ours.chart);
  theirs.prepare(series);
  theirs.plotPrepared();
  theirs.moveCursor(1000.0);
  paint(theirs.plot);
  QCustomPlot* plot = ours.chart.plot();
  sendMouse(plot, QEvent::MouseButtonPress, ours.chart.cursorX(1), Qt::LeftButton);
  QCoreApplication::processEvents();
  const int redrawsBefore = ours.fullRedraws;
  double x = 1000.0;
  double theirX = 1000.0;
  compare(
      state,
      [&] {
        x = nextStep(x);
        sendMouse(plot, QEvent::MouseMove, x, Qt::LeftButton);
        benchmark::DoNotOptimize(ours.chart.grab());
      },
      [&] {
        theirX = nextStep(theirX);
        theirs.moveCursor(theirX);
        benchmark::DoNotOptimize(theirs.plot.grab());
      });
  state.counters["data_redraws"] = ours.fullRedraws - redrawsBefore;
  sendMouse(plot, QEvent::MouseButtonRelease, x, Qt::NoButton);
}

// The same step with the chart shown, the event loop alone repainting what the step changed,
// as on a screen (no comparison: the default plot repaints the whole widget either way).
void BM_CursorDragStep_8x16000_Screen(benchmark::State& state) {
  OurChart c;
  c.plot(makeAll(8, 16000, Shape::Smooth));
  c.chart.setCursorSnap(true);
  c.chart.show();
  paint(c.chart);
  QCustomPlot* plot = c.chart.plot();
  sendMouse(plot, QEvent::MouseButtonPress, c.chart.cursorX(1), Qt::LeftButton);
  QCoreApplication::processEvents();
  const int redrawsBefore = c.fullRedraws;
  double x = 1000.0;
  for (auto _ : state) {
    x = nextStep(x);
    sendMouse(plot, QEvent::MouseMove, x, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  state.counters["data_redraws"] = c.fullRedraws - redrawsBefore;
  sendMouse(plot, QEvent::MouseButtonRelease, x, Qt::NoButton);
}

BENCHMARK(BM_CompareRedraw_1x16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareRedraw_3x5333)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareOverlay_8x16000_Smooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareOverlay_8x16000_Jumpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareCursorDragStep_8x16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorDragStep_8x16000_Screen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilm
