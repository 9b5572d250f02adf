// SPDX-License-Identifier: GPL-3.0-or-later
// The stacking of a chart's contents and the cheap repaint of its cursors, for any chart
// drawn on QCustomPlot.
#pragma once

class QCPLayer;
class QCPLayerable;
class QCustomPlot;
class QRegion;

namespace quilm::qt {

// Data lines lie on the plot's main layer. Marks (error crosses, channel names) lie above every
// data line so that a dense view cannot hide them. Cursors lie on top, in a picture of their
// own: after a cursor moves, `replotCursorLayer` redraws that picture and leaves the data as
// drawn.
struct ChartLayers {
  QCPLayer* data = nullptr;
  QCPLayer* marks = nullptr;
  QCPLayer* cursors = nullptr;
};

// Adds the marks and cursor layers to `plot` (once; later calls return the same layers).
ChartLayers addChartLayers(QCustomPlot& plot);

// The plot's columns, full height, in which `item` draws: a vertical cursor line or a mark on
// one; any other item draws anywhere, the whole plot.
QRegion itemColumns(const QCustomPlot& plot, const QCPLayerable& item);

// The plot's columns, full height, in which the visible items of `cursors` draw (vertical
// cursor lines and the marks on them); any other item there makes it the whole plot.
QRegion cursorColumns(const QCustomPlot& plot, const QCPLayer& cursors);

// Draws the cursors' picture again within `changed` and repaints only that of the plot (widget
// coordinates: the strips the cursors that moved leave and enter).
// QCustomPlot's own layer replot would repaint the whole widget, composing every picture over the
// whole plot for a few columns of change. While the plot's pictures are out of date the whole plot
// is redrawn instead.
void replotCursorLayer(QCustomPlot& plot, QCPLayer& cursors, const QRegion& changed);

}  // namespace quilm::qt
