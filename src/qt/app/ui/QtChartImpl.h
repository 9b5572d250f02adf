// SPDX-License-Identifier: GPL-3.0-or-later
// The inside of the chart control, shared by its three files: QtChart.cpp builds the plot and
// sets its axes, QtChartPlots.cpp adds and removes what is plotted, QtChartCursors.cpp places
// and drags the cursors.
#pragma once

#include <qcustomplot.h>

#include <QRegion>
#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "qt/app/ui/ChartLayers.h"
#include "qt/app/ui/ChartNames.h"
#include "qt/app/ui/ChartPlot.h"
#include "qt/app/ui/EnvelopeGraph.h"
#include "qt/app/ui/NearestPoint.h"
#include "qt/app/ui/OffsetTicker.h"
#include "qt/app/ui/QtChart.h"

namespace quilm::qt {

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
  void replotCursors();
  Drawn cursorAsPlaced(int i) const;
  // After a full redraw, which drew every cursor where it is placed.
  void cursorsRedrawn();

  // Pictures made for one screen look blurred on a screen with more pixels to a point: the
  // plot's layers are drawn again at the ratio it is about to paint at.
  void followPixelRatio();

  Snapped nearest(double x, double yPixel, bool useY) const {
    return nearestPoint(series, x, yPixel, useY);
  }

  // Where a cursor stands: on the plotted point nearest to its position in snap mode.
  Snapped effective(int i) const;

  void placeCursorItems();

  void rescale();

  int cursorNear(int xPixel) const;

  void moveCursor(int number, const QPoint& pos);

  // Lets the user drag the cursors with the left mouse button.
  void handleMouse(QEvent* event);
};

}  // namespace quilm::qt
