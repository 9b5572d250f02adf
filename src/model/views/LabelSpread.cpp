// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/views/LabelSpread.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quilm {
namespace {

// A box already given its final top, kept for the boxes placed after it.
struct Placed {
  double left;
  double right;
  double top;
  double bottom;
};

// Boxes that only touch at an edge count as side by side and can never collide.
bool sideBySide(const Placed& p, double left, double right) {
  return right <= p.left || left >= p.right;
}

bool collides(std::span<const Placed> placed, double left, double right, double top, double bottom,
              double gap) {
  return std::any_of(placed.begin(), placed.end(), [&](const Placed& p) {
    // Vertical overlap with both boxes widened by gap: two boxes closer than gap collide.
    return !sideBySide(p, left, right) && bottom + gap > p.top && top < p.bottom + gap;
  });
}

}  // namespace

std::vector<double> spreadLabels(std::span<const LabelBox> boxes, double areaTop, double areaBottom,
                                 double gap) {
  // Results are indexed like boxes, whatever order they are placed in.
  std::vector<double> tops(boxes.size());
  std::vector<std::size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Upper names first: each one after that finds the ones above it already in place.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return boxes[a].top < boxes[b].top; });
  std::vector<Placed> placed;
  placed.reserve(boxes.size());
  std::vector<double> candidates;
  for (const std::size_t i : order) {
    const LabelBox& box = boxes[i];
    const double left = box.left;
    const double right = box.left + std::max(0.0, box.width);
    const double height = std::max(0.0, box.height);
    // A box with a non-finite top is wanted at the area's top.
    const double wanted = std::isfinite(box.top) ? box.top : areaTop;
    // Only where the box wants to be, or just above or below a box it would meet, can the
    // nearest free place be.
    candidates.assign(1, wanted);
    for (const Placed& p : placed) {
      if (sideBySide(p, left, right)) continue;
      // Just above p with gap between, and just below p with gap between.
      candidates.push_back(p.top - gap - height);
      candidates.push_back(p.bottom + gap);
    }
    const auto better = [&](double a, double b) {
      const double da = std::abs(a - wanted);
      const double db = std::abs(b - wanted);
      // Equal distances go to the smaller top, i.e. the move up.
      return da < db || (da == db && a < b);
    };
    double best = 0.0;
    bool found = false;
    bool foundInside = false;
    for (const double top : candidates) {
      if (collides(placed, left, right, top, top + height, gap)) continue;
      const bool inside = top >= areaTop && top + height <= areaBottom;
      // Inside the area beats outside; within the same kind, the one nearer to wanted wins. The
      // candidate just below the lowest box met never collides, and with nothing met wanted is
      // free, so best is always set.
      if (!found || (inside && !foundInside) || (inside == foundInside && better(top, best))) {
        best = top;
        found = true;
        foundInside = inside;
      }
    }
    tops[i] = best;
    // The box now counts as an obstacle for every later box.
    placed.push_back({left, right, best, best + height});
  }
  return tops;
}

}  // namespace quilm
