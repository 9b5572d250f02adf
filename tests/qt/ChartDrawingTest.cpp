// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's drawing: dense lines reduced per pixel column without changing the picture,
// marks above the data, cursors that move without a redraw of the data, and a message line
// that keeps up with per-record progress without repainting per record.
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "core/base/Ui.h"
#include "model/clock/PcClock.h"
#include "qt/QtTestSupport.h"
#include "qt/app/ui/ColumnEnvelope.h"
#include "qt/app/ui/MarkStamps.h"
#include "qt/app/ui/QtChart.h"
#include "qt/app/ui/QtWidgets.h"

namespace quilm {
namespace {

using qt::Chart;
using qt::columnEnvelope;
using qt::distinctDots;
using qt::PixelMapping;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct EnvelopeCase {
  const char* name;
  std::vector<double> keys;
  std::vector<double> values;
  PixelMapping mapping;
  std::vector<std::size_t> kept;
};

TEST(ColumnEnvelopeTest, KeepsFirstExtremesAndLastOfEachColumnInOrder) {
  const std::vector<EnvelopeCase> cases{
      {"nothing", {}, {}, {1, 0}, {}},
      {"one point per column", {0, 1, 2}, {5, 3, 4}, {1, 0}, {0, 1, 2}},
      {"extremes between first and last",
       {0, .1, .2, .3, .4},
       {5, 9, 7, 1, 6},
       {1, 0},
       {0, 1, 3, 4}},
      {"low before high keeps that order", {0, .1, .2, .3}, {5, 1, 9, 6}, {1, 0}, {0, 1, 2, 3}},
      {"first is the lowest, last the highest", {0, .2, .4, .6}, {1, 5, 3, 9}, {1, 0}, {0, 3}},
      {"one point alone", {0, 1.5, 1.6}, {4, 2, 2}, {1, 0}, {0, 1, 2}},
      {"equal values keep the earliest", {0, .1, .2, .3}, {3, 3, 3, 3}, {1, 0}, {0, 3}},
      {"scale puts four keys in a column",
       {0, 1, 2, 3, 4, 5, 6, 7},
       {0, 8, 2, 1, 5, 5, 0, 9},
       {.25, 0},
       {0, 1, 3, 4, 6, 7}},
      {"offset moves the column borders",
       {0, 1, 2, 3, 4, 5},
       {0, 5, 1, 9, 2, 3},
       {.25, .5},
       {0, 1, 2, 3, 5}},
      {"gap closes the column and stays",
       {0, .1, .2, .3, .4, .5},
       {1, 9, kNaN, 4, 0, 3},
       {1, 0},
       {0, 1, 2, 3, 4, 5}},
      {"reversed axis", {0, 1, 2, 3, 4}, {0, 5, 1, 2, 3}, {-.25, 10}, {0, 1, 2, 4}},
      {"keys far off screen", {-1e300, 0, 1e300}, {1, 2, 3}, {1, 0}, {0, 1, 2}},
  };
  for (const EnvelopeCase& c : cases) {
    EXPECT_EQ(columnEnvelope(c.keys, c.values, c.mapping), c.kept) << c.name;
  }
}

// The point of the envelope: in every pixel column the line reaches the same lowest and
// highest value, enters and leaves at the same points, and no column draws more than four.
TEST(ColumnEnvelopeTest, DenseLineKeepsEveryColumnsRangeWithAtMostFourPoints) {
  std::mt19937 random(7);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<double> keys(16000);
  std::vector<double> values(keys.size());
  double v = 20.0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys[i] = static_cast<double>(i);
    v += step(random);
    values[i] = v;
  }
  const PixelMapping mapping{1200.0 / 16000.0, 30.0};
  const auto column = [&](std::size_t i) {
    return std::floor(mapping.scale * keys[i] + mapping.offset);
  };
  struct Range {
    double low = 1e300, high = -1e300;
    std::size_t first = 0, last = 0, count = 0;
  };
  const auto ranges = [&](const std::vector<std::size_t>& indices) {
    std::map<double, Range> out;
    for (std::size_t i : indices) {
      Range& r = out[column(i)];
      if (r.count++ == 0) r.first = i;
      r.last = i;
      r.low = std::min(r.low, values[i]);
      r.high = std::max(r.high, values[i]);
    }
    return out;
  };
  std::vector<std::size_t> all(keys.size());
  for (std::size_t i = 0; i < all.size(); ++i)
    all[i] = i;
  const std::vector<std::size_t> kept = columnEnvelope(keys, values, mapping);
  EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
  const auto full = ranges(all);
  const auto reduced = ranges(kept);
  ASSERT_EQ(full.size(), reduced.size());
  for (const auto& [at, r] : full) {
    const Range& k = reduced.at(at);
    EXPECT_EQ(k.low, r.low) << "column " << at;
    EXPECT_EQ(k.high, r.high) << "column " << at;
    EXPECT_EQ(k.first, r.first) << "column " << at;
    EXPECT_EQ(k.last, r.last) << "column " << at;
    EXPECT_LE(k.count, 4u) << "column " << at;
  }
}

TEST(DistinctDotsTest, KeepsOneDotPerRoundedPixel) {
  struct Case {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<std::size_t> kept;
  };
  const std::vector<Case> cases{
      {"nothing", {}, {}, {}},
      {"same pixel after rounding", {10.2, 9.8, 10.4}, {5.1, 4.6, 5.4}, {0}},
      {"same row in the next column", {10, 11, 12}, {5, 5, 5}, {0, 1, 2}},
      {"several rows in one column", {10, 10, 10, 10}, {5, 7, 5, 9}, {0, 1, 3}},
      {"a column seen again is drawn again", {10, 11, 10}, {5, 5, 5}, {0, 1, 2}},
      {"no place to draw", {kNaN, 3, 4}, {1, kNaN, 2}, {2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(distinctDots(c.x, c.y), c.kept) << c.name;
  }
}

// A chart of its own, drawn at a known size.
class ChartDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chart.resize(600, 400);
    chart.show();
    test::runFor(50);
    plot = chart.plot();
    QObject::connect(plot, &QCustomPlot::beforeReplot, plot, [this] { ++fullReplots; });
  }

  // A band between 4 and 6 so dense that no pixel inside it shows the background.
  void plotDenseBand(int color) {
    std::vector<double> y(6000);
    for (std::size_t i = 0; i < y.size(); ++i)
      y[i] = i % 2 == 0 ? 4.0 : 6.0;
    for (int copy = 0; copy < 3; ++copy)
      chart.plotY(y, {color, Marker::None, true, Axis::Left});
  }

  // The picture once the redraw the chart has queued is done.
  QImage picture() {
    test::runFor(30);
    return plot->grab().toImage();
  }

  QPoint pixelOf(double x, double y) const {
    return QPoint(static_cast<int>(std::lround(plot->xAxis->coordToPixel(x))),
                  static_cast<int>(std::lround(plot->yAxis->coordToPixel(y))));
  }

  Chart chart{Chart::Options{}, nullptr};
  QCustomPlot* plot = nullptr;
  int fullReplots = 0;
};

TEST_F(ChartDrawingTest, ErrorCrossesShowAboveDataPlottedAfterThem) {
  chart.plotPoint(3000, 5.0, Marker::Cross, 0xFF0000, Axis::Left);
  plotDenseBand(0x0000FF);
  chart.setAxisRange(Axis::Left, 0, 10);
  const QImage image = picture();
  const QColor centre = image.pixelColor(pixelOf(3000, 5.0));
  EXPECT_GT(centre.red(), 2 * centre.blue())
      << "the cross is hidden under the lines: " << centre.name().toStdString();
  const QColor band = image.pixelColor(pixelOf(1000, 5.0));
  EXPECT_GT(band.blue(), 2 * band.red()) << "the band is not dense: " << band.name().toStdString();
}

// Dots are blitted at whole pixels: wherever a point falls within its pixel, the pixel itself
// and its four neighbours show the dot, as they did when dots were drawn anti-aliased.
TEST_F(ChartDrawingTest, EveryDotCoversItsPixelAndItsNeighbours) {
  struct Case {
    double x;
    double y;
  };
  // Whole, half and odd fractions of a pixel; x ascending, as a recording's records come,
  // and clear of the cursors (at 0 and 10), which are drawn above the dots.
  const std::vector<Case> cases{{0.25, 1.0},    {1.37, 2.5}, {2.5, 3.21},  {3.5, 9.0},
                                {4.999, 5.001}, {5.5, 6.66}, {6.25, 0.75}, {7.75, 7.49},
                                {8.125, 8.875}, {9.0, 4.5}};
  std::vector<double> x;
  std::vector<double> y;
  for (const Case& c : cases) {
    x.push_back(c.x);
    y.push_back(c.y);
  }
  chart.plotXY(x, y, {0x0000FF, Marker::Dot, false, Axis::Left});
  chart.setAxisRange(Axis::Bottom, -1, 10);
  chart.setAxisRange(Axis::Left, -1, 10);
  const QImage image = picture();
  for (const Case& c : cases) {
    for (const QPoint step :
         {QPoint(0, 0), QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
      const QColor seen = image.pixelColor(pixelOf(c.x, c.y) + step);
      EXPECT_GT(seen.blue(), 2 * seen.red() + 40)
          << "point (" << c.x << ", " << c.y << ") pixel offset (" << step.x() << ", " << step.y()
          << ") shows " << seen.name().toStdString();
    }
  }
}

TEST_F(ChartDrawingTest, MarksAndCursorsLieAboveEveryDataLine) {
  chart.plotText(0, 5.0, "Air", 0x00AA00, Axis::Left);
  chart.plotPoint(10, 5.0, Marker::Cross, 0xFF0000, Axis::Left);
  plotDenseBand(0x0000FF);
  chart.plotXY(std::vector<double>{3, 1, 2}, std::vector<double>{1, 2, 3}, {});
  int topData = -1;
  int lowestMark = std::numeric_limits<int>::max();
  for (int i = 0; i < plot->plottableCount(); ++i) {
    QCPAbstractPlottable* p = plot->plottable(i);
    auto* g = qobject_cast<QCPGraph*>(p);
    const bool mark = g && g->lineStyle() == QCPGraph::lsNone;
    if (mark) {
      lowestMark = std::min(lowestMark, p->layer()->index());
    } else {
      topData = std::max(topData, p->layer()->index());
    }
  }
  for (int i = 0; i < plot->itemCount(); ++i)
    lowestMark = std::min(lowestMark, plot->item(i)->layer()->index());
  ASSERT_GE(topData, 0);
  EXPECT_GT(lowestMark, topData);
}

TEST_F(ChartDrawingTest, CursorMovesRepaintTheCursorsWithoutRedrawingTheData) {
  plotDenseBand(0x0000FF);
  chart.setAxisRange(Axis::Left, 0, 20);
  picture();
  fullReplots = 0;
  // Cursor 1 is a dashed orange line: count its pixels near x over the plot's height.
  const auto cursorAt = [&](double x) {
    const QImage image = plot->grab().toImage();
    const QRect area = plot->axisRect()->rect();
    int orange = 0;
    for (int column = pixelOf(x, 0).x() - 1; column <= pixelOf(x, 0).x() + 1; ++column) {
      for (int row = area.top(); row <= area.bottom(); ++row) {
        const QColor c = image.pixelColor(column, row);
        if (c.red() > 150 && c.green() > 40 && c.green() < 140 && c.blue() < 90) ++orange;
      }
    }
    return orange > 20;
  };
  EXPECT_FALSE(cursorAt(2000));

  chart.setCursorX(1, 2000);
  EXPECT_TRUE(cursorAt(2000)) << "programmatic move";

  const auto mouse = [&](QEvent::Type type, double x, Qt::MouseButtons buttons) {
    const QPointF pos = pixelOf(x, 15.0);
    QMouseEvent e(type, pos, plot->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &e);
  };
  mouse(QEvent::MouseButtonPress, 2000, Qt::LeftButton);
  mouse(QEvent::MouseMove, 4000, Qt::LeftButton);
  EXPECT_TRUE(cursorAt(4000)) << "drag";
  EXPECT_FALSE(cursorAt(2000)) << "the old place is cleared";
  mouse(QEvent::MouseButtonRelease, 4100, Qt::NoButton);
  chart.setCursorSnap(true);
  EXPECT_TRUE(cursorAt(4100));
  test::runFor(50);
  EXPECT_EQ(fullReplots, 0) << "a cursor move redrew the data";

  chart.setAxisRange(Axis::Left, 0, 30);
  test::runFor(50);
  EXPECT_EQ(fullReplots, 1) << "an axis change redraws the data";
}

// Collects what the plot is asked to repaint.
class PaintedRegion final : public QObject {
 public:
  explicit PaintedRegion(QWidget* watched) : watched_(watched) {
    watched->installEventFilter(this);
  }
  ~PaintedRegion() override { watched_->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
  QRegion region;

 private:
  QWidget* watched_;
};

// What the screen shows of the chart's window: its backing store, as the last repaints left it.
QImage onScreen(QWidget& window) {
  return window.screen()->grabWindow(window.winId()).toImage();
}

// A step of a cursor repaints the strips it leaves and enters, not the whole plot, and the
// screen then shows what a full redraw shows.
TEST_F(ChartDrawingTest, CursorMoveRepaintsItsStripsAndShowsWhatAFullRedrawShows) {
  plotDenseBand(0x0000FF);
  chart.setAxisRange(Axis::Bottom, 0, 6000);
  chart.setAxisRange(Axis::Left, 0, 20);
  picture();
  struct Case {
    const char* name;
    double from;
    double to;
    bool snap;  // snapped, the cursor also draws a mark on the point
  };
  const std::vector<Case> cases{
      {"far to the right", 1000, 4000, false},
      {"back left, snapped", 4000, 1500, true},
      {"a few pixels, snapped", 1500, 1530, true},
      {"onto the right edge", 1530, 6000, false},
      {"in from far off the range", 1e12, 3000, false},
      {"out to far off the range", 3000, -1e12, true},
      // Cursor 2 stands at 10: where the strips overlap it, it is drawn again, once.
      {"onto the other cursor, snapped", 3000, 10, true},
      {"off the other cursor", 10, 2500, true},
      {"a few pixels beside the other cursor", 40, 25, false},
  };
  const QRect whole = plot->rect();
  for (const Case& c : cases) {
    chart.setCursorSnap(c.snap);
    chart.setCursorX(1, c.from);
    test::runFor(30);
    PaintedRegion painted(plot);
    chart.setCursorX(1, c.to);
    test::runFor(30);
    EXPECT_FALSE(painted.region.isEmpty()) << c.name;
    // Cursor 2 stays where it was; its strip may be repainted, nothing else.
    long area = 0;
    for (const QRect& r : painted.region)
      area += static_cast<long>(r.width()) * r.height();
    EXPECT_LT(area, whole.width() * whole.height() / 10) << c.name << ": the whole plot repainted";
    for (const double x : {c.from, c.to}) {
      const double pixel = plot->xAxis->coordToPixel(x);
      if (pixel < whole.left() || pixel > whole.right()) continue;
      EXPECT_TRUE(painted.region.contains(QPoint(static_cast<int>(pixel), whole.center().y())))
          << c.name << ": strip at " << x << " not repainted";
    }
    const QImage stepped = onScreen(chart);
    ASSERT_EQ(stepped.size(), chart.size()) << c.name << ": no picture of the screen";
    plot->replot(QCustomPlot::rpImmediateRefresh);
    test::runFor(30);
    EXPECT_EQ(stepped, onScreen(chart)) << c.name << ": the screen differs from a full redraw";
  }
}

// What changes the data's picture still repaints the whole plot.
TEST_F(ChartDrawingTest, ChangesOtherThanCursorsRepaintTheWholePlot) {
  plotDenseBand(0x0000FF);
  picture();
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Case> cases{
      {"axis range", [&] { chart.setAxisRange(Axis::Left, 0, 30); }},
      {"more data", [&] { plotDenseBand(0x00AA00); }},
      {"resize", [&] { chart.resize(640, 420); }},
      {"cursor move with a redraw queued",
       [&] {
         chart.setAxisRange(Axis::Left, 0, 40);
         chart.setCursorX(1, 3000);
       }},
  };
  for (const Case& c : cases) {
    PaintedRegion painted(plot);
    c.change();
    test::runFor(50);
    EXPECT_TRUE(painted.region.contains(plot->rect())) << c.name;
  }
}

// A mark added to a chart already drawn shows: what the graph laid out before is not reused.
TEST_F(ChartDrawingTest, PointsAddedAfterADrawShowAtTheNextDraw) {
  chart.setAxisRange(Axis::Bottom, 0, 10);
  chart.setAxisRange(Axis::Left, 0, 10);
  chart.plotPoint(2, 5.0, Marker::Cross, 0xFF0000, Axis::Left);
  const QColor first = picture().pixelColor(pixelOf(2, 5.0));
  EXPECT_GT(first.red(), 2 * first.green()) << first.name().toStdString();
  chart.plotPoint(6, 5.0, Marker::Cross, 0xFF0000, Axis::Left);
  const QColor second = picture().pixelColor(pixelOf(6, 5.0));
  EXPECT_GT(second.red(), 2 * second.green()) << "the second cross is missing";
}

// On a screen with two device pixels to a plot pixel, a dot is a disc drawn at that
// fineness, not the one-pixel-ratio picture scaled up (blurred or blocky).
TEST(MarkStampsTest, DotsAreDrawnAtTheDevicesPixelRatio) {
  for (const double ratio : {1.0, 2.0}) {
    const auto device = [ratio](int plotPixels) { return static_cast<int>(plotPixels * ratio); };
    QImage drawn(device(20), device(20), QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    QImage expected = drawn;
    const QCPScatterStyle dot(QCPScatterStyle::ssCircle, QPen(Qt::NoPen), QBrush(Qt::blue), 3.0);
    {
      QCPPainter painter(&drawn);
      painter.setAntialiasing(true);
      qt::MarkStamps stamps;
      const std::vector<QPointF> at{QPointF(10.0, 10.0)};
      ASSERT_TRUE(stamps.draw(painter, {}, QColor(Qt::blue), at, dot, QRect(0, 0, 20, 20)));
    }
    {
      // The dot of a point lies on the middle of its pixel, where a smoothed line passes.
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(Qt::blue);
      painter.drawEllipse(QPointF(10.5, 10.5), 1.5, 1.5);
    }
    int worst = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x)
        worst = std::max(worst, std::abs(qAlpha(drawn.pixel(x, y)) - qAlpha(expected.pixel(x, y))));
    }
    EXPECT_LE(worst, 3) << "ratio " << ratio;
  }
}

// The line as the stamps draw it lies where the painter's smoothed one-pixel line lies, at
// both pixel ratios: through a pixel column whose points span many rows (drawn as one run of
// rows), down a steep and along a shallow segment, and partly outside the picture.
TEST(MarkStampsTest, LinesLieWhereThePaintersSmoothLineLies) {
  struct Case {
    const char* name;
    std::vector<QPointF> line;
  };
  const std::vector<Case> cases{
      {"tall column, then the next", {{10.2, 30}, {10.4, 5}, {10.6, 55}, {10.9, 20}, {11.3, 40}}},
      {"steep", {{5.5, 3}, {9.5, 57}}},
      {"shallow", {{2, 10}, {58, 25}}},
      {"column leaving the picture", {{30.1, -20}, {30.5, 80}, {30.8, 35}, {31.2, 30}}},
  };
  const QCPScatterStyle none;
  for (const double ratio : {1.0, 2.0}) {
    const auto device = [ratio](int plotPixels) { return static_cast<int>(plotPixels * ratio); };
    for (const Case& c : cases) {
      QImage drawn(device(60), device(60), QImage::Format_ARGB32_Premultiplied);
      drawn.setDevicePixelRatio(ratio);
      drawn.fill(Qt::transparent);
      QImage expected = drawn;
      {
        QCPPainter painter(&drawn);
        painter.setAntialiasing(true);
        qt::MarkStamps stamps;
        ASSERT_TRUE(stamps.draw(painter, c.line, QColor(Qt::blue), {}, none, QRect(0, 0, 60, 60)));
      }
      {
        QCPPainter painter(&expected);
        painter.setAntialiasing(true);
        painter.setPen(QPen(Qt::blue, 0));
        painter.drawPolyline(c.line.data(), static_cast<int>(c.line.size()));
      }
      // Each picture's well-covered pixels are covered in the other, on the pixel or next to
      // it (where a line ends, the two round its end to different rows).
      const auto coveredNear = [](const QImage& image, int x, int y) {
        int most = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (image.valid(x + dx, y + dy))
              most = std::max(most, qAlpha(image.pixel(x + dx, y + dy)));
          }
        }
        return most;
      };
      int missing = 0;
      int extra = 0;
      for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
          if (qAlpha(expected.pixel(x, y)) >= 160 && coveredNear(drawn, x, y) < 64) ++missing;
          if (qAlpha(drawn.pixel(x, y)) >= 160 && coveredNear(expected, x, y) < 64) ++extra;
        }
      }
      EXPECT_EQ(missing, 0) << c.name << ", ratio " << ratio;
      EXPECT_EQ(extra, 0) << c.name << ", ratio " << ratio;
    }
  }
}

// A window moved to a screen of another pixel ratio: the plot's pictures follow it when it
// next paints, or everything it shows is drawn at the wrong fineness.
TEST_F(ChartDrawingTest, LayerPicturesFollowThePixelRatioThePlotPaintsAt) {
  plotDenseBand(0x0000FF);
  picture();
  const double ratio = plot->devicePixelRatioF();
  plot->setBufferDevicePixelRatio(ratio + 1.0);  // made for another screen
  plot->grab();
  EXPECT_EQ(plot->bufferDevicePixelRatio(), ratio);
}

// Every record of a download changes the progress text; the line must not repaint for each.
TEST(MessageLineTest, ManyQuickUpdatesRepaintAFewTimesAndEndOnTheLatestText) {
  qt::MessageLine line(nullptr);
  line.resize(300, 30);
  line.show();
  test::runFor(50);
  int paints = 0;
  struct PaintCounter : QObject {
    int* count;
    explicit PaintCounter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*count;
      return false;
    }
  } counter(&paints);
  line.installEventFilter(&counter);

  QElapsedTimer clock;
  clock.start();
  for (int i = 1; i <= 1000; ++i) {
    line.showText(QStringLiteral("Record %1").arg(i));
    EXPECT_EQ(line.latestText(), QStringLiteral("Record %1").arg(i));
    QCoreApplication::processEvents();
  }
  const qint64 spentMs = clock.elapsed();
  EXPECT_TRUE(test::runUntil([&] { return line.text() == QStringLiteral("Record 1000"); }))
      << "the final count is shown";
  // Allows one repaint per interval however slow the loop ran, plus the first and the last.
  EXPECT_LE(paints, 3 + spentMs / qt::MessageLine::kIntervalMs) << "in " << spentMs << " ms";
  EXPECT_GE(paints, 1);
}

TEST(MessageLineTest, TextAfterAColourChangeShowsAtOnce) {
  qt::MessageLine line(nullptr);
  line.showText(QStringLiteral("Record 1"));
  line.showText(QStringLiteral("Record 2"));
  EXPECT_EQ(line.text(), QStringLiteral("Record 1")) << "within the interval";
  QPalette warning = line.palette();
  warning.setColor(QPalette::WindowText, Qt::red);
  line.setPalette(warning);
  line.showText(QStringLiteral("Logger not answering"));
  EXPECT_EQ(line.text(), QStringLiteral("Logger not answering"));
}

}  // namespace
}  // namespace quilm
