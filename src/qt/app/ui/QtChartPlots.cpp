// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>

#include "qt/app/ui/ChartLegend.h"
#include "qt/app/ui/QtChartImpl.h"
#include "qt/app/ui/QtWidgets.h"

namespace quilm::qt {

namespace {

// Lines are drawn one pixel wide: a wider pen makes the raster engine stroke a 16000-point
// line some hundred times slower.
constexpr double kLineWidth = 1.0;

// A dot on every point: a disc three pixels across, which the graph pre-draws once at the
// screen's pixel ratio and copies to every point.
constexpr double kDotSize = 3.0;

// Dot is a filled disc with no outline, Cross a 7-pixel cross stroked 1.5 wide; None, and any
// other value, gives no marker.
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

// Keys are the indices 0, 1, 2, ...; the graph joins series, where cursor snapping and autoscaling
// find it, and its handle lets deletePlot remove it.
int Chart::plotY(std::span<const double> y, const PlotStyle& style) {
  // Straight into the graph's own storage: a copy of a long line costs fresh memory each time.
  QVector<QCPGraphData> points(static_cast<qsizetype>(y.size()));
  // For y = {3, 5} the points are (0, 3) and (1, 5).
  for (qsizetype i = 0; i < points.size(); ++i)
    points[i] = QCPGraphData(static_cast<double>(i), y[static_cast<std::size_t>(i)]);
  auto* g = new EnvelopeGraph(d_->plot->xAxis, d_->axis(style.yAxis));
  const QColor color = rgbColor(style.color);
  g->setPen(dashedPen(color, kLineWidth, style.dash));
  g->setLineStyle(style.line ? QCPGraph::lsLine : QCPGraph::lsNone);
  g->setScatterStyle(scatterFor(style.marker, color));
  // The keys already ascend, so the graph is told not to sort them.
  g->data()->set(points, true);
  addToLegend(*d_->plot, *g, style);
  d_->series.push_back(g);
  d_->replot();
  return d_->handOut(g);
}

// A longer x or y is cut to the shorter length. Ascending keys make a graph, which nearestPoint
// searches by key; any other order makes a curve, drawn in the given order and searched point by
// point.
int Chart::plotXY(std::span<const double> x, std::span<const double> y, const PlotStyle& style) {
  const std::size_t n = std::min(x.size(), y.size());
  QVector<double> keys(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  QVector<double> values(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  const QColor color = rgbColor(style.color);
  QCPAbstractPlottable* made = nullptr;
  // Non-decreasing counts as sorted: x = {0, 1, 1} gives a graph, x = {0, 2, 1} a curve.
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

// Bars always sit on the left y axis; the integer heights become the bars' values.
int Chart::plotBars(std::span<const double> x, std::span<const int> heights, int color) {
  const std::size_t n = std::min(x.size(), heights.size());
  QVector<double> keys(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
  QVector<double> values(static_cast<qsizetype>(n));
  for (std::size_t i = 0; i < n; ++i)
    values[static_cast<qsizetype>(i)] = heights[i];
  // The width is the gap between the first two keys, then any smaller positive gap: x = {0, 2, 3}
  // gives 2, then 1. With fewer than two keys it stays 1.0.
  double width = 1.0;
  for (std::size_t i = 1; i < n; ++i) {
    const double step = std::abs(x[i] - x[i - 1]);
    if (step > 0.0 && (i == 1 || step < width)) width = step;
  }
  auto* bars = new QCPBars(d_->plot->xAxis, d_->plot->yAxis);
  const QColor c = rgbColor(color);
  // Nine tenths of the gap leaves space between neighbouring bars.
  bars->setWidth(width * 0.9);
  bars->setPen(QPen(c.darker(130), 1));
  bars->setBrush(c);
  bars->setData(keys, values);
  d_->series.push_back(bars);
  d_->replot();
  return d_->handOut(bars);
}

// Each distinct marker, colour and axis gets one shared graph and no handle, so single points
// cannot be deleted one by one; only deletePlots clears them.
void Chart::plotPoint(double x, double y, Marker marker, int color, Axis yAxis) {
  // Points of one look share one graph: a recording may need thousands of marks.
  const auto key = std::make_tuple(static_cast<int>(marker), color, static_cast<int>(yAxis));
  // A reference into the map: an unseen key inserts a null entry, and the graph made below is
  // stored through it.
  EnvelopeGraph*& g = d_->pointSets[key];
  if (g == nullptr) {
    g = new EnvelopeGraph(d_->plot->xAxis, d_->axis(yAxis));
    g->setLayer(d_->layers.marks);
    g->setLineStyle(QCPGraph::lsNone);
    // With no line drawn, Marker::None would show nothing, so it is drawn as a dot.
    const Marker shown = marker == Marker::None ? Marker::Dot : marker;
    g->setScatterStyle(scatterFor(shown, rgbColor(color)));
    g->setPen(QPen(rgbColor(color)));
    d_->series.push_back(g);
  }
  // The graph's container keeps its points ordered by key, which the key search in nearestPoint
  // needs.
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
  item->setText(qs(text));
  // Only the low 24 bits of the colour are used.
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
  // names is spread again after each layout, so labels are placed apart.
  d_->names.add(item, x, y, d_->axis(yAxis));
  d_->replot();
  return d_->handOut(item);
}

void Chart::deletePlots() {
  QCustomPlot* p = d_->plot;
  p->clearPlottables();
  // Items go from last to first so that removing one leaves the lower indices valid; the cursors'
  // lines and marks are kept.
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
  // An unknown or already deleted handle does nothing.
  if (found == d_->byHandle.end()) return;
  QCustomPlot* p = d_->plot;
  if (auto* plottable = qobject_cast<QCPAbstractPlottable*>(found->second)) {
    // Leaving series means cursors no longer snap to it and rescale no longer counts it.
    std::erase(d_->series, plottable);
    p->removePlottable(plottable);
  } else if (auto* item = qobject_cast<QCPAbstractItem*>(found->second)) {
    // For items other than text the cast gives null.
    d_->names.remove(qobject_cast<QCPItemText*>(item));
    p->removeItem(item);
  }
  d_->byHandle.erase(found);
  tidyLegend(*p);
  d_->replot();
}

// Runs before every replot, on axes still on auto that carry at least one plot.
void Chart::Impl::rescale() {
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
      // A single x key, such as 3, gives the range 2.5 to 3.5.
      if (ax->range().size() <= 0.0) ax->setRange(ax->range().lower - 0.5, ax->range().upper + 0.5);
      continue;
    }
    const QCPRange r = ax->range();
    // Y axes get 5% each side: 0 to 10 becomes -0.5 to 10.5. A flat line at 200 gets 10 each side,
    // one at 0 gets 1.
    const double pad = r.size() > 0.0 ? r.size() * 0.05 : std::max(1.0, std::abs(r.lower) * 0.05);
    ax->setRange(r.lower - pad, r.upper + pad);
  }
}

}  // namespace quilm::qt
