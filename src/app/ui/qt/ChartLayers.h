// The stacking of a chart's contents and the cheap repaint of its cursors, for any chart
// drawn on QCustomPlot.
#pragma once

class QCPLayer;
class QCustomPlot;

namespace quilm::qt {

// Data lines lie on the plot's main layer. Marks (error crosses, channel names) lie above every
// data line so that a dense view cannot hide them. Cursors lie on top, in a picture of their
// own: after a cursor moves, `cursors->replot()` repaints that picture and leaves the data as
// drawn (QCustomPlot falls back to a full redraw when the pictures are out of date anyway).
struct ChartLayers {
  QCPLayer* data = nullptr;
  QCPLayer* marks = nullptr;
  QCPLayer* cursors = nullptr;
};

// Adds the marks and cursor layers to `plot` (once; later calls return the same layers).
ChartLayers addChartLayers(QCustomPlot& plot);

}  // namespace quilm::qt
