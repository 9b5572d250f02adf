// SPDX-License-Identifier: GPL-3.0-or-later
// Where a chart's cursor snaps to: the plotted point nearest to a position.
#pragma once

#include <span>

class QCPAbstractPlottable;
class QCPAxis;

namespace quilm::qt {

struct Snapped {
  bool found = false;
  double x = 0.0;
  double y = 0.0;
  QCPAxis* valueAxis = nullptr;
};

// The point of `series` nearest to `x` (plot coordinates); among points equally near, the one
// nearest to `yPixel` when `useY` is set. Graphs and bars are searched by key, curves point by
// point; points that are not numbers are passed over.
Snapped nearestPoint(std::span<QCPAbstractPlottable* const> series, double x, double yPixel,
                     bool useY);

}  // namespace quilm::qt
