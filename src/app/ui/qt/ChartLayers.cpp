#include "app/ui/qt/ChartLayers.h"

#include <qcustomplot.h>

namespace quilm::qt {
namespace {

const QString kMarks = QStringLiteral("marks");
const QString kCursors = QStringLiteral("cursors");

}  // namespace

ChartLayers addChartLayers(QCustomPlot& plot) {
  QCPLayer* data = plot.layer(QStringLiteral("main"));
  if (plot.layer(kMarks) == nullptr) plot.addLayer(kMarks, data, QCustomPlot::limAbove);
  if (plot.layer(kCursors) == nullptr) {
    // The topmost layer: a buffered layer below others would split them into one more
    // picture to compose on every repaint.
    QCPLayer* top = plot.layer(plot.layerCount() - 1);
    plot.addLayer(kCursors, top, QCustomPlot::limAbove);
    plot.layer(kCursors)->setMode(QCPLayer::lmBuffered);
  }
  // The library's own top layer holds only a selection rectangle, which these charts do not
  // use: as a picture of its own it would be one more to clear and compose on every repaint.
  if (QCPLayer* overlay = plot.layer(QStringLiteral("overlay")))
    overlay->setMode(QCPLayer::lmLogical);
  // Later layerables land on the data layer, whichever layer was added last.
  plot.setCurrentLayer(data);
  return ChartLayers{data, plot.layer(kMarks), plot.layer(kCursors)};
}

}  // namespace quilm::qt
