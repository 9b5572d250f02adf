// SPDX-License-Identifier: GPL-3.0-or-later
// The graphs of the in-memory run-time: every plot kept as it was given, with its handle.
#include "core/app/ui/MemoryUi.h"
#include "core/base/Ui.h"

#include <vector>

namespace quilm {

// Each plot call returns -1 for an unknown graph. Otherwise it returns the handle addPlot gives,
// which counts from 1 for each graph.
int MemoryUi::plotY(Ctl graph, std::span<const double> y, const PlotStyle& style) {
  Control* c = find(graph);
  if (!c) return -1;
  Plot p;
  p.kind = Plot::Kind::Y;
  p.y.assign(y.begin(), y.end());
  p.style = style;
  return addPlot(*c, std::move(p));
}

int MemoryUi::plotXY(Ctl graph, std::span<const double> x, std::span<const double> y,
                     const PlotStyle& style) {
  Control* c = find(graph);
  if (!c) return -1;
  Plot p;
  p.kind = Plot::Kind::XY;
  p.x.assign(x.begin(), x.end());
  p.y.assign(y.begin(), y.end());
  p.style = style;
  return addPlot(*c, std::move(p));
}

int MemoryUi::plotBars(Ctl graph, std::span<const double> x, std::span<const int> heights,
                       int color) {
  Control* c = find(graph);
  if (!c) return -1;
  Plot p;
  p.kind = Plot::Kind::Bars;
  p.x.assign(x.begin(), x.end());
  p.heights.assign(heights.begin(), heights.end());
  // Bars keep only the colour in their style; the other style fields stay at their defaults.
  p.style.color = color;
  return addPlot(*c, std::move(p));
}

void MemoryUi::plotPoint(Ctl graph, double x, double y, Marker marker, int color, Axis yAxis) {
  Control* c = find(graph);
  if (!c) return;
  Plot p;
  p.kind = Plot::Kind::Point;
  p.x = {x};
  p.y = {y};
  p.marker = marker;
  p.style.color = color;
  p.style.yAxis = yAxis;
  // A point goes around addPlot, so its handle stays 0 and it takes no number from nextHandle.
  c->plots.push_back(std::move(p));
}

int MemoryUi::plotText(Ctl graph, double x, double y, std::string_view text, int color,
                       Axis yAxis) {
  Control* c = find(graph);
  if (!c) return -1;
  Plot p;
  p.kind = Plot::Kind::Text;
  p.x = {x};
  p.y = {y};
  p.text = text;
  p.style.color = color;
  p.style.yAxis = yAxis;
  return addPlot(*c, std::move(p));
}

void MemoryUi::deletePlots(Ctl graph) {
  // nextHandle is not reset, so handles are not reused: after plots 1 and 2 are deleted, the next
  // plot gets 3.
  if (Control* c = find(graph)) c->plots.clear();
}

void MemoryUi::deletePlot(Ctl graph, int handle) {
  Control* c = find(graph);
  // Handles start at 1, so a handle of zero or below matches nothing. Points, with handle 0, can
  // only be removed by deletePlots.
  if (!c || handle <= 0) return;
  std::erase_if(c->plots, [handle](const Plot& p) { return p.handle == handle; });
}

int MemoryUi::addPlot(Control& c, Plot p) {
  // The post-increment means a fresh graph with nextHandle 1 hands out 1 and then holds 2.
  const int handle = c.nextHandle++;
  p.handle = handle;
  c.plots.push_back(std::move(p));
  return handle;
}

void MemoryUi::setAxisName(Ctl graph, Axis a, std::string_view name) {
  if (AxisState* s = axis(graph, a)) s->name = name;
}

void MemoryUi::setAxisLabelsVisible(Ctl graph, Axis a, bool visible) {
  if (AxisState* s = axis(graph, a)) s->labelsVisible = visible;
}

// Only the flag changes; the last minimum and maximum stay in the axis state.
void MemoryUi::setAxisAuto(Ctl graph, Axis a) {
  if (AxisState* s = axis(graph, a)) s->autoscale = true;
}

void MemoryUi::setAxisRange(Ctl graph, Axis a, double minimum, double maximum) {
  if (AxisState* s = axis(graph, a)) {
    // A fixed range turns autoscale off; setAxisAuto turns it back on.
    s->autoscale = false;
    s->minimum = minimum;
    s->maximum = maximum;
  }
}

void MemoryUi::setXOffset(Ctl graph, double offset) {
  if (Control* c = find(graph)) c->xOffset = offset;
}

void MemoryUi::clearXLabels(Ctl graph) {
  if (Control* c = find(graph)) c->xLabels.clear();
}

void MemoryUi::addXLabel(Ctl graph, double x, std::string_view text) {
  // Labels are appended in call order, with no sorting and no check for duplicate x values.
  if (Control* c = find(graph)) c->xLabels.emplace_back(x, std::string(text));
}

void MemoryUi::setXShowsLabels(Ctl graph, bool labels) {
  if (Control* c = find(graph)) c->xShowsLabels = labels;
}

double MemoryUi::cursorX(Ctl graph, int cursor) const {
  const Control* c = find(graph);
  // Cursors are numbered 1 and 2 and stored at indexes 0 and 1. Any other number, or an unknown
  // graph, reads 0.0.
  return c && (cursor == 1 || cursor == 2) ? c->cursorX[cursor - 1] : 0.0;
}

double MemoryUi::cursorY(Ctl graph, int cursor) const {
  const Control* c = find(graph);
  return c && (cursor == 1 || cursor == 2) ? c->cursorY[cursor - 1] : 0.0;
}

void MemoryUi::setCursorX(Ctl graph, int cursor, double x) {
  Control* c = find(graph);
  // A write to a cursor number other than 1 or 2, or to an unknown graph, is ignored.
  if (c && (cursor == 1 || cursor == 2)) c->cursorX[cursor - 1] = x;
}

void MemoryUi::setCursorSnap(Ctl graph, bool snapToPoints) {
  if (Control* c = find(graph)) c->cursorSnap = snapToPoints;
}

}  // namespace quilm
