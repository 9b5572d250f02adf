#include "qt/app/ui/QtChart.h"

#include <qcustomplot.h>

#include "qt/app/ui/ChartLayers.h"
#include "qt/app/ui/ChartLegend.h"
#include "qt/app/ui/ChartNames.h"
#include "qt/app/ui/ChartPlot.h"
#include "qt/app/ui/EnvelopeGraph.h"
#include "qt/app/ui/NearestPoint.h"
#include "qt/app/ui/OffsetTicker.h"

#include <QRegion>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "core/base/Ui.h"

namespace quilm::qt {
namespace {

QColor rgbColor(int rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QString toQString(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

struct Chart::Impl {
  struct Cursor {
    double x = 0.0;
    double y = 0.0;
    QCPItemStraightLine* line = nullptr;
    QCPItemTracer* mark = nullptr;
  };

  ChartPlot* plot = nullptr;
  ChartLayers layers;
  ChartNames names;
  Options options;
  std::array<Cursor, 2> cursors;
  bool snap = false;
  bool fullReplotQueued = false;
  // Where the cursors' picture last drew a cursor: its line's column and its mark, if shown.
  struct Drawn {
    QRegion columns;
    double lineX = 0.0;
    QPointF mark;
    bool marked = false;
    bool operator==(const Drawn&) const = default;
  };
  std::array<Drawn, 2> drawnCursors;
  int dragging = 0;
  int nextHandle = 1;
  std::vector<QCPAbstractPlottable*> series;
  std::map<int, QCPLayerable*> byHandle;  // what each plot call made, by its handle
  std::map<std::tuple<int, int, int>, EnvelopeGraph*> pointSets;
  std::array<bool, 3> autoscale{true, true, true};
  QSharedPointer<OffsetTicker> numbers;
  QSharedPointer<QCPAxisTickerText> labels;
  bool showLabels = false;
  QCPTextElement* title = nullptr;
  CursorReleased released;
  QObject* mouseFilter = nullptr;  // on the plot; calls handleMouse

  QCPAxis* axis(Axis a) const {
    switch (a) {
      case Axis::Bottom:
        return plot->xAxis;
      case Axis::Left:
        return plot->yAxis;
      case Axis::Right:
        return plot->yAxis2;
    }
    return plot->yAxis;
  }

  int handOut(QCPLayerable* made) {
    byHandle[nextHandle] = made;
    return nextHandle++;
  }

  void replot() {
    fullReplotQueued = true;
    plot->replot(QCustomPlot::rpQueuedReplot);
  }
  // A cursor move leaves the data as drawn. While a full redraw is queued the cursors wait
  // for it: the plot's pictures are out of date then, and drawing the cursors' layer alone
  // would draw the whole plot at once, and again when the queued redraw comes.
  // Only the strips of a cursor that moved are drawn again: the one not dragged stays as drawn.
  void replotCursors() {
    placeCursorItems();
    if (fullReplotQueued) return;
    QRegion changed;
    for (int i = 0; i < options.cursors; ++i) {
      const Drawn now = cursorAsPlaced(i);
      Drawn& before = drawnCursors[static_cast<std::size_t>(i)];
      if (now == before) continue;
      changed += before.columns.united(now.columns);
      before = now;
    }
    replotCursorLayer(*plot, *layers.cursors, changed);
    plot->setUpperContent(cursorColumns(*plot, *layers.cursors));
  }
  Drawn cursorAsPlaced(int i) const {
    const Cursor& c = cursors[static_cast<std::size_t>(i)];
    Drawn d;
    d.columns = itemColumns(*plot, *c.line);
    d.lineX = c.line->point1->pixelPosition().x();
    d.marked = c.mark->visible();
    if (d.marked) {
      d.columns += itemColumns(*plot, *c.mark);
      d.mark = c.mark->position->pixelPosition();
    }
    return d;
  }
  // After a full redraw, which drew every cursor where it is placed.
  void cursorsRedrawn() {
    for (int i = 0; i < options.cursors; ++i)
      drawnCursors[static_cast<std::size_t>(i)] = cursorAsPlaced(i);
    plot->setUpperContent(cursorColumns(*plot, *layers.cursors));
  }

  // Pictures made for one screen look blurred on a screen with more pixels to a point: the
  // plot's layers are drawn again at the ratio it is about to paint at.
  void followPixelRatio() {
    const double ratio = plot->devicePixelRatioF();
    if (qFuzzyCompare(plot->bufferDevicePixelRatio(), ratio)) return;
    plot->setBufferDevicePixelRatio(ratio);
    plot->replot(QCustomPlot::rpQueuedRefresh);
  }

  Snapped nearest(double x, double yPixel, bool useY) const {
    return nearestPoint(series, x, yPixel, useY);
  }

  // Where a cursor stands: on the plotted point nearest to its position in snap mode.
  Snapped effective(int i) const {
    const Cursor& c = cursors[static_cast<std::size_t>(i)];
    if (snap) {
      Snapped s = nearest(c.x, 0.0, false);
      if (s.found) return s;
    }
    return Snapped{false, c.x, c.y, plot->yAxis};
  }

  void placeCursorItems() {
    for (int i = 0; i < options.cursors; ++i) {
      Cursor& c = cursors[static_cast<std::size_t>(i)];
      const Snapped at = effective(i);
      c.line->point1->setCoords(at.x, 0.0);
      c.line->point2->setCoords(at.x, 1.0);
      c.mark->setVisible(at.found);
      if (at.found) {
        c.mark->position->setAxes(plot->xAxis, at.valueAxis);
        c.mark->position->setCoords(at.x, at.y);
      }
    }
  }

  void rescale() {
    for (Axis a : {Axis::Bottom, Axis::Left, Axis::Right}) {
      if (!autoscale[static_cast<std::size_t>(a)]) continue;
      QCPAxis* ax = axis(a);
      bool any = false;
      for (QCPAbstractPlottable* p : series) {
        if (p->keyAxis() == ax || p->valueAxis() == ax) any = true;
      }
      if (!any) continue;
      ax->rescale(false);
      if (a == Axis::Bottom) {
        if (ax->range().size() <= 0.0)
          ax->setRange(ax->range().lower - 0.5, ax->range().upper + 0.5);
        continue;
      }
      const QCPRange r = ax->range();
      const double pad = r.size() > 0.0 ? r.size() * 0.05 : std::max(1.0, std::abs(r.lower) * 0.05);
      ax->setRange(r.lower - pad, r.upper + pad);
    }
  }

  int cursorNear(int xPixel) const {
    int best = 0;
    double bestDistance = 0.0;
    for (int i = 0; i < options.cursors; ++i) {
      const double d = std::abs(plot->xAxis->coordToPixel(effective(i).x) - xPixel);
      if (best == 0 || d < bestDistance) {
        best = i + 1;
        bestDistance = d;
      }
    }
    return best;
  }

  void moveCursor(int number, const QPoint& pos) {
    Cursor& c = cursors[static_cast<std::size_t>(number - 1)];
    const QCPRange xr = plot->xAxis->range();
    const double x = std::clamp(plot->xAxis->pixelToCoord(pos.x()), xr.lower, xr.upper);
    if (snap) {
      const Snapped s = nearest(x, pos.y(), true);
      if (s.found) {
        c.x = s.x;
        c.y = s.y;
        replotCursors();
        return;
      }
    }
    c.x = x;
    c.y = plot->yAxis->pixelToCoord(pos.y());
    replotCursors();
  }

  // Lets the user drag the cursors with the left mouse button.
  void handleMouse(QEvent* event) {
    switch (event->type()) {
      case QEvent::Paint:
        followPixelRatio();
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint pos = e->position().toPoint();
        if (e->button() != Qt::LeftButton || !plot->axisRect()->rect().contains(pos)) break;
        dragging = cursorNear(pos.x());
        if (dragging > 0) moveCursor(dragging, pos);
        break;
      }
      case QEvent::MouseMove:
        if (dragging > 0)
          moveCursor(dragging, static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (dragging == 0 || e->button() != Qt::LeftButton) break;
        const int number = dragging;
        moveCursor(number, e->position().toPoint());
        dragging = 0;
        if (released) released(number);
        break;
      }
      default:
        break;
    }
  }
};

namespace {

class FunctionFilter final : public QObject {
 public:
  FunctionFilter(std::function<void(QEvent*)> fn, QObject* parent)
      : QObject(parent), fn_(std::move(fn)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    fn_(event);
    return false;
  }

 private:
  std::function<void(QEvent*)> fn_;
};

}  // namespace

Chart::Chart(const Options& options, QWidget* parent) : QWidget(parent), d_(new Impl) {
  d_->options = options;
  d_->options.cursors = std::clamp(options.cursors, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The plot covers the chart: nothing of the chart itself need be painted behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  d_->plot = new ChartPlot(this);
  layout->addWidget(d_->plot);
  QCustomPlot* p = d_->plot;
  p->setFocusPolicy(Qt::ClickFocus);
  p->setMinimumSize(240, 160);
  // The plot paints every pixel of itself (its background first): what lies behind it need
  // not be painted on any repaint, of the whole plot or of the strips a cursor move changes.
  p->setAttribute(Qt::WA_OpaquePaintEvent);
  // Lines the graph cannot draw itself (printing) go to the painter as one polyline each.
  p->setPlottingHint(QCP::phFastPolylines, false);
  // Only plots that name themselves are listed (addToLegend).
  p->setAutoAddPlottableToLegend(false);
  d_->layers = addChartLayers(*p);
  if (options.legendBeside) placeLegendBeside(*p);

  d_->numbers = QSharedPointer<OffsetTicker>::create(options.recordAxis);
  d_->numbers->setTickCount(8);
  d_->labels = QSharedPointer<QCPAxisTickerText>::create();
  p->xAxis->setTicker(d_->numbers);
  p->xAxis->setRange(0, 10);
  p->yAxis->setRange(0, 10);
  p->yAxis2->setRange(0, 100);
  p->yAxis2->setVisible(options.rightAxis);
  p->yAxis2->setTickLabels(false);
  const QColor grid(0xDD, 0xDD, 0xDD);
  for (QCPAxis* ax : {p->xAxis, p->yAxis}) {
    ax->grid()->setPen(QPen(grid, 1, Qt::DotLine));
  }

  const std::array<QColor, 2> cursorColors{QColor(0xD3, 0x54, 0x00), QColor(0x1E, 0x84, 0x49)};
  for (int i = 0; i < d_->options.cursors; ++i) {
    Impl::Cursor& c = d_->cursors[static_cast<std::size_t>(i)];
    c.x = i == 0 ? 0.0 : 10.0;
    c.line = new QCPItemStraightLine(p);
    c.line->setPen(QPen(cursorColors[static_cast<std::size_t>(i)], 1.5, Qt::DashLine));
    c.line->setSelectable(false);
    c.line->setLayer(d_->layers.cursors);
    c.mark = new QCPItemTracer(p);
    c.mark->setStyle(QCPItemTracer::tsCircle);
    c.mark->setSize(9);
    c.mark->setPen(QPen(cursorColors[static_cast<std::size_t>(i)], 2));
    c.mark->setSelectable(false);
    c.mark->setVisible(false);
    c.mark->setLayer(d_->layers.cursors);
  }
  d_->placeCursorItems();
  connect(p, &QCustomPlot::beforeReplot, this, [this] {
    d_->rescale();
    d_->placeCursorItems();
  });
  connect(p, &QCustomPlot::afterLayout, this, [this] { d_->names.spread(*d_->plot); });
  connect(p, &QCustomPlot::afterReplot, this, [this] {
    d_->fullReplotQueued = false;
    d_->cursorsRedrawn();
  });
  d_->mouseFilter = new FunctionFilter([this](QEvent* e) { d_->handleMouse(e); }, this);
  p->installEventFilter(d_->mouseFilter);
}

Chart::~Chart() {
  // Qt deletes the plot, a child widget, only after d_ is gone, and the plot still sends
  // events and signals while its items are deleted: none of them may reach d_ any more.
  d_->plot->removeEventFilter(d_->mouseFilter);
  QObject::disconnect(d_->plot, nullptr, this, nullptr);
}

QCustomPlot* Chart::plot() const {
  return d_->plot;
}

QWidget* Chart::plotWidget() const {
  return d_->plot;
}

void Chart::setCursorReleased(CursorReleased callback) {
  d_->released = std::move(callback);
}

void Chart::setTitle(const QString& text) {
  QCustomPlot* p = d_->plot;
  if (text.isEmpty()) {
    if (d_->title) {
      p->plotLayout()->remove(d_->title);
      p->plotLayout()->simplify();
      d_->title = nullptr;
    }
  } else if (d_->title) {
    d_->title->setText(text);
  } else {
    p->plotLayout()->insertRow(0);
    QFont font = p->font();
    font.setBold(true);
    d_->title = new QCPTextElement(p, text, font);
    p->plotLayout()->addElement(0, 0, d_->title);
  }
  d_->replot();
}

QString Chart::title() const {
  return d_->title ? d_->title->text() : QString();
}

namespace {

// Lines are drawn one pixel wide: a wider pen makes the raster engine stroke a 16000-point
// line some hundred times slower.
constexpr double kLineWidth = 1.0;

// A dot on every point: a disc three pixels across, which the graph pre-draws once at the
// screen's pixel ratio and copies to every point.
constexpr double kDotSize = 3.0;

QCPScatterStyle scatterFor(Marker marker, const QColor& color) {
  switch (marker) {
    case Marker::Dot:
      return QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::NoPen), QBrush(color), kDotSize);
    case Marker::Cross:
      return QCPScatterStyle(QCPScatterStyle::ssCross, QPen(color, 1.5), Qt::NoBrush, 7);
    case Marker::None:
      break;
  }
  return QCPScatterStyle(QCPScatterStyle::ssNone);
}

}  // namespace

int Chart::plotY(std::span<const double> y, const PlotStyle& style) {
  // Straight into the graph's own storage: a copy of a long line costs fresh memory each time.
  QVector<QCPGraphData> points(static_cast<qsizetype>(y.size()));
  for (qsizetype i = 0; i < points.size(); ++i)
    points[i] = QCPGraphData(static_cast<double>(i), y[static_cast<std::size_t>(i)]);
  auto* g = new EnvelopeGraph(d_->plot->xAxis, d_->axis(style.yAxis));
  const QColor color = rgbColor(style.color);
  g->setPen(dashedPen(color, kLineWidth, style.dash));
  g->setLineStyle(style.line ? QCPGraph::lsLine : QCPGraph::lsNone);
  g->setScatterStyle(scatterFor(style.marker, color));
  g->data()->set(points, true);
  addToLegend(*d_->plot, *g, style);
  d_->series.push_back(g);
  d_->replot();
  return d_->handOut(g);
}

int Chart::plotXY(std::span<const double> x, std::span<const double> y, const PlotStyle& style) {
  const std::size_t n = std::min(x.size(), y.size());
  QVector<double> keys(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  QVector<double> values(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  const QColor color = rgbColor(style.color);
  QCPAbstractPlottable* made = nullptr;
  if (std::is_sorted(keys.begin(), keys.end())) {
    auto* g = new EnvelopeGraph(d_->plot->xAxis, d_->axis(style.yAxis));
    g->setLineStyle(style.line ? QCPGraph::lsLine : QCPGraph::lsNone);
    g->setScatterStyle(scatterFor(style.marker, color));
    g->setData(keys, values, true);
    made = g;
  } else {
    auto* c = new QCPCurve(d_->plot->xAxis, d_->axis(style.yAxis));
    c->setLineStyle(style.line ? QCPCurve::lsLine : QCPCurve::lsNone);
    c->setScatterStyle(scatterFor(style.marker, color));
    c->setData(keys, values);
    made = c;
  }
  made->setPen(dashedPen(color, kLineWidth, style.dash));
  addToLegend(*d_->plot, *made, style);
  d_->series.push_back(made);
  d_->replot();
  return d_->handOut(made);
}

int Chart::plotBars(std::span<const double> x, std::span<const int> heights, int color) {
  const std::size_t n = std::min(x.size(), heights.size());
  QVector<double> keys(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  QVector<double> values(static_cast<qsizetype>(n));
  for (std::size_t i = 0; i < n; ++i)
    values[static_cast<qsizetype>(i)] = heights[i];
  double width = 1.0;
  for (std::size_t i = 1; i < n; ++i) {
    const double step = std::abs(x[i] - x[i - 1]);
    if (step > 0.0 && (i == 1 || step < width)) width = step;
  }
  auto* bars = new QCPBars(d_->plot->xAxis, d_->plot->yAxis);
  const QColor c = rgbColor(color);
  bars->setWidth(width * 0.9);
  bars->setPen(QPen(c.darker(130), 1));
  bars->setBrush(c);
  bars->setData(keys, values);
  d_->series.push_back(bars);
  d_->replot();
  return d_->handOut(bars);
}

void Chart::plotPoint(double x, double y, Marker marker, int color, Axis yAxis) {
  // Points of one look share one graph: a recording may need thousands of marks.
  const auto key = std::make_tuple(static_cast<int>(marker), color, static_cast<int>(yAxis));
  EnvelopeGraph*& g = d_->pointSets[key];
  if (g == nullptr) {
    g = new EnvelopeGraph(d_->plot->xAxis, d_->axis(yAxis));
    g->setLayer(d_->layers.marks);
    g->setLineStyle(QCPGraph::lsNone);
    const Marker shown = marker == Marker::None ? Marker::Dot : marker;
    g->setScatterStyle(scatterFor(shown, rgbColor(color)));
    g->setPen(QPen(rgbColor(color)));
    d_->series.push_back(g);
  }
  g->addData(x, y);
  g->dataChanged();
  d_->replot();
}

int Chart::plotText(double x, double y, std::string_view text, int color, Axis yAxis) {
  auto* item = new QCPItemText(d_->plot);
  item->position->setType(QCPItemPosition::ptPlotCoords);
  item->position->setAxes(d_->plot->xAxis, d_->axis(yAxis));
  item->position->setCoords(x, y);
  item->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
  item->setText(toQString(text));
  item->setColor(rgbColor(color & 0xFFFFFF));
  QFont font = d_->plot->font();
  font.setBold(true);
  item->setFont(font);
  item->setPadding(QMargins(7, 0, 4, 2));
  // A pale ground keeps the name readable where it crosses a data line.
  item->setBrush(QBrush(QColor(255, 255, 255, 210)));
  item->setClipToAxisRect(true);
  item->setSelectable(false);
  item->setLayer(d_->layers.marks);
  d_->names.add(item, x, y, d_->axis(yAxis));
  d_->replot();
  return d_->handOut(item);
}

void Chart::deletePlots() {
  QCustomPlot* p = d_->plot;
  p->clearPlottables();
  for (int i = p->itemCount() - 1; i >= 0; --i) {
    QCPAbstractItem* item = p->item(i);
    bool cursor = false;
    for (const Impl::Cursor& c : d_->cursors)
      cursor = cursor || item == c.line || item == c.mark;
    if (!cursor) p->removeItem(item);
  }
  d_->series.clear();
  d_->pointSets.clear();
  d_->byHandle.clear();
  d_->names.clear();
  tidyLegend(*p);
  d_->replot();
}

void Chart::deletePlot(int handle) {
  const auto found = d_->byHandle.find(handle);
  if (found == d_->byHandle.end()) return;
  QCustomPlot* p = d_->plot;
  if (auto* plottable = qobject_cast<QCPAbstractPlottable*>(found->second)) {
    std::erase(d_->series, plottable);
    p->removePlottable(plottable);
  } else if (auto* item = qobject_cast<QCPAbstractItem*>(found->second)) {
    d_->names.remove(qobject_cast<QCPItemText*>(item));
    p->removeItem(item);
  }
  d_->byHandle.erase(found);
  tidyLegend(*p);
  d_->replot();
}

void Chart::setAxisName(Axis axis, std::string_view name) {
  d_->axis(axis)->setLabel(toQString(name));
  d_->replot();
}

void Chart::setAxisLabelsVisible(Axis axis, bool visible) {
  d_->axis(axis)->setTickLabels(visible);
  d_->replot();
}

void Chart::setAxisAuto(Axis axis) {
  d_->autoscale[static_cast<std::size_t>(axis)] = true;
  d_->replot();
}

void Chart::setAxisRange(Axis axis, double minimum, double maximum) {
  if (!std::isfinite(minimum) || !std::isfinite(maximum)) return;
  if (maximum < minimum) std::swap(minimum, maximum);
  if (maximum == minimum) maximum = minimum + 1.0;
  d_->autoscale[static_cast<std::size_t>(axis)] = false;
  d_->axis(axis)->setRange(minimum, maximum);
  d_->replot();
}

void Chart::setXOffset(double offset) {
  if (!std::isfinite(offset)) return;
  d_->numbers->setOffset(offset);
  d_->replot();
}

void Chart::clearXLabels() {
  d_->labels->clear();
  d_->replot();
}

void Chart::addXLabel(double x, std::string_view text) {
  if (!std::isfinite(x)) return;
  d_->labels->addTick(x, toQString(text));
  d_->replot();
}

void Chart::setXShowsLabels(bool labels) {
  d_->showLabels = labels;
  if (labels) {
    d_->plot->xAxis->setTicker(d_->labels);
  } else {
    d_->plot->xAxis->setTicker(d_->numbers);
  }
  d_->replot();
}

double Chart::cursorX(int cursor) const {
  if (cursor < 1 || cursor > d_->options.cursors) return 0.0;
  return d_->effective(cursor - 1).x;
}

double Chart::cursorY(int cursor) const {
  if (cursor < 1 || cursor > d_->options.cursors) return 0.0;
  return d_->effective(cursor - 1).y;
}

void Chart::setCursorX(int cursor, double x) {
  if (cursor < 1 || cursor > d_->options.cursors || !std::isfinite(x)) return;
  Impl::Cursor& c = d_->cursors[static_cast<std::size_t>(cursor - 1)];
  c.x = x;
  d_->replotCursors();
}

void Chart::setCursorSnap(bool snap) {
  if (d_->snap == snap) return;
  d_->snap = snap;
  d_->replotCursors();
}

}  // namespace quilm::qt
