// SPDX-License-Identifier: GPL-3.0-or-later
// Moving a chart's cursors from the keyboard, point by point, as a mouse drag would.
#pragma once

#include <functional>

namespace quilm::qt {

class Chart;

// While the chart has the focus: Left/Right move cursor 1 to the previous/next plotted
// point, Page Down/Page Up by a tenth of the points, Home/End to the first/last point;
// with Shift held the same keys move cursor 2 (on a chart with two cursors). After each
// move `moved(cursor)` reports it, as letting go of a dragged cursor does.
void moveCursorsWithKeys(Chart& chart, int cursors, std::function<void(int cursor)> moved);

}  // namespace quilm::qt
