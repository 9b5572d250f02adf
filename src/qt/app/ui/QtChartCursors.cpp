// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>

#include "qt/app/ui/QtChartImpl.h"

namespace quilm::qt {

// A cursor move leaves the data as drawn. While a full redraw is queued the cursors wait
// for it: the plot's pictures are out of date then, and drawing the cursors' layer alone
// would draw the whole plot at once, and again when the queued redraw comes.
// Only the strips of a cursor that moved are drawn again: the one not dragged stays as drawn.
void Chart::Impl::replotCursors() {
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

Chart::Impl::Drawn Chart::Impl::cursorAsPlaced(int i) const {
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
void Chart::Impl::cursorsRedrawn() {
  for (int i = 0; i < options.cursors; ++i)
    drawnCursors[static_cast<std::size_t>(i)] = cursorAsPlaced(i);
  plot->setUpperContent(cursorColumns(*plot, *layers.cursors));
}

// Pictures made for one screen look blurred on a screen with more pixels to a point: the
// plot's layers are drawn again at the ratio it is about to paint at.
void Chart::Impl::followPixelRatio() {
  const double ratio = plot->devicePixelRatioF();
  if (qFuzzyCompare(plot->bufferDevicePixelRatio(), ratio)) return;
  plot->setBufferDevicePixelRatio(ratio);
  plot->replot(QCustomPlot::rpQueuedRefresh);
}

// Where a cursor stands: on the plotted point nearest to its position in snap mode.
Snapped Chart::Impl::effective(int i) const {
  const Cursor& c = cursors[static_cast<std::size_t>(i)];
  if (snap) {
    Snapped s = nearest(c.x, 0.0, false);
    if (s.found) return s;
  }
  return Snapped{false, c.x, c.y, plot->yAxis};
}

void Chart::Impl::placeCursorItems() {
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

int Chart::Impl::cursorNear(int xPixel) const {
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

void Chart::Impl::moveCursor(int number, const QPoint& pos) {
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
void Chart::Impl::handleMouse(QEvent* event) {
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

void Chart::setCursorReleased(CursorReleased callback) {
  d_->released = std::move(callback);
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
