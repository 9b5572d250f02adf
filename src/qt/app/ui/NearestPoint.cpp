// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/NearestPoint.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace quilm::qt {
namespace {

// Keeps the point nearest in x; among points equally near, the one nearest to the mouse
// in y (all series share the x axis, so x distances compare in plot coordinates).
void consider(double key, double value, double x, double yPixel, bool useY, QCPAxis* valueAxis,
              Snapped& best, double& bestDx, double& bestDy) {
  if (!std::isfinite(key) || !std::isfinite(value)) return;
  const double dx = std::abs(key - x);
  const double dy = useY ? std::abs(valueAxis->coordToPixel(value) - yPixel) : 0.0;
  const double tie = 1e-9 * std::max(1.0, std::abs(x));
  if (!best.found || dx < bestDx - tie || (dx <= bestDx + tie && dy < bestDy)) {
    best = Snapped{true, key, value, valueAxis};
    bestDx = dx;
    bestDy = dy;
  }
}

template <typename Container>
void nearestByKey(const Container& data, double x, double yPixel, bool useY, QCPAxis* valueAxis,
                  Snapped& best, double& bestDx, double& bestDy) {
  if (data.isEmpty()) return;
  auto it = std::lower_bound(data.constBegin(), data.constEnd(), x,
                             [](const auto& d, double k) { return d.key < k; });
  if (it != data.constEnd())
    consider(it->key, it->value, x, yPixel, useY, valueAxis, best, bestDx, bestDy);
  if (it != data.constBegin()) {
    --it;
    consider(it->key, it->value, x, yPixel, useY, valueAxis, best, bestDx, bestDy);
  }
}

}  // namespace

Snapped nearestPoint(std::span<QCPAbstractPlottable* const> series, double x, double yPixel,
                     bool useY) {
  Snapped best;
  double bestDx = 0.0;
  double bestDy = 0.0;
  for (QCPAbstractPlottable* p : series) {
    if (auto* g = qobject_cast<QCPGraph*>(p)) {
      nearestByKey(*g->data(), x, yPixel, useY, g->valueAxis(), best, bestDx, bestDy);
    } else if (auto* b = qobject_cast<QCPBars*>(p)) {
      nearestByKey(*b->data(), x, yPixel, useY, b->valueAxis(), best, bestDx, bestDy);
    } else if (auto* c = qobject_cast<QCPCurve*>(p)) {
      // Curves are ordered by drawing order, not by x: look at every point.
      for (auto it = c->data()->constBegin(); it != c->data()->constEnd(); ++it) {
        consider(it->key, it->value, x, yPixel, useY, c->valueAxis(), best, bestDx, bestDy);
      }
    }
  }
  return best;
}

}  // namespace quilm::qt
