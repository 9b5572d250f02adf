// SPDX-License-Identifier: GPL-3.0-or-later
// Where names written into a chart go so that none covers another.
#pragma once

#include <span>
#include <vector>

namespace quilm {

// A name's box in pixels, y growing downwards: where it would be drawn if alone.
struct LabelBox {
  double left = 0.0;
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
};

// The top of each box, in order, moved up or down as little as it takes so that no two boxes
// overlap (a `gap` apart at least). A name stays where it wants to be when it can; of two
// moves of the same length the move up wins, as names are written above their lines. Boxes
// stay between `areaTop` and `areaBottom` while there is room; where there is none they
// still do not overlap, and lie as near as they can to where they want to be.
std::vector<double> spreadLabels(std::span<const LabelBox> boxes, double areaTop, double areaBottom,
                                 double gap);

}  // namespace quilm
