// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/ChartLayers.h"

#include <qcustomplot.h>

#include <QRegion>
#include <algorithm>
#include <cmath>

namespace quilm::qt {
namespace {

const QString kMarks = QStringLiteral("marks");
const QString kCursors = QStringLiteral("cursors");

// The two steps of QCPLayer::replot before its repaint of the whole widget, and its test for
// pictures out of date. They are protected members; naming them through a derived class is
// the one way in that does not rely on the library's private layout.
struct LayerSteps : QCPLayer {
  static QSharedPointer<QCPAbstractPaintBuffer> buffer(QCPLayer& layer) {
    return (layer.*&LayerSteps::mPaintBuffer).toStrongRef();
  }
};

// What QCPLayer::draw does for each of its children, for drawing some of them.
struct LayerableSteps : QCPLayerable {
  static QRect clipOf(const QCPLayerable& item) { return (item.*&LayerableSteps::clipRect)(); }
  static void drawItem(QCPLayerable& item, QCPPainter* painter) {
    (item.*&LayerableSteps::applyDefaultAntialiasingHint)(painter);
    (item.*&LayerableSteps::draw)(painter);
  }
};

struct PlotSteps : QCustomPlot {
  static bool picturesOutOfDate(QCustomPlot& plot) {
    return (plot.*&PlotSteps::hasInvalidatedPaintBuffers)();
  }
};

// A column of the plot, full height, `halfWidth` either side of `x`. A cursor far off the
// plot's range lies far off its pixels: kept in int range, it still covers none of them.
QRect column(const QCustomPlot& plot, double x, double halfWidth) {
  if (std::isnan(x)) return plot.rect();
  const double clamped = std::clamp(x, -1e6, 1e6);
  const int left = static_cast<int>(std::floor(clamped - halfWidth));
  const int right = static_cast<int>(std::ceil(clamped + halfWidth));
  return QRect(left, 0, right - left + 1, plot.height()).intersected(plot.rect());
}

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

QRegion itemColumns(const QCustomPlot& plot, const QCPLayerable& item) {
  // Anti-aliasing reaches a pixel beyond the pen; one more is kept for rounding.
  constexpr double kSpill = 2.0;
  if (const auto* line = qobject_cast<const QCPItemStraightLine*>(&item)) {
    const QPointF a = line->point1->pixelPosition();
    const QPointF b = line->point2->pixelPosition();
    if (!(std::abs(a.x() - b.x()) < 0.5)) return QRegion(plot.rect());  // not vertical
    return column(plot, a.x(), line->pen().widthF() / 2.0 + kSpill);
  }
  if (const auto* mark = qobject_cast<const QCPItemTracer*>(&item)) {
    const double halfWidth = mark->size() / 2.0 + mark->pen().widthF() + kSpill;
    return column(plot, mark->position->pixelPosition().x(), halfWidth);
  }
  return QRegion(plot.rect());
}

QRegion cursorColumns(const QCustomPlot& plot, const QCPLayer& cursors) {
  QRegion covered;
  for (QCPLayerable* child : cursors.children()) {
    if (child->realVisibility()) covered += itemColumns(plot, *child);
  }
  return covered;
}

void replotCursorLayer(QCustomPlot& plot, QCPLayer& cursors, const QRegion& changed) {
  QSharedPointer<QCPAbstractPaintBuffer> buffer;
  if (cursors.mode() == QCPLayer::lmBuffered) buffer = LayerSteps::buffer(cursors);
  if (buffer.isNull() || PlotSteps::picturesOutOfDate(plot)) {
    cursors.replot();  // the library's own way: the whole plot, drawn and repainted
    return;
  }
  if (changed.isEmpty()) return;
  QCPPainter* painter = buffer->startPainting();
  if (painter == nullptr) return;
  // Everything the picture holds in `changed` is cleared and drawn again, and nothing outside
  // it is touched: the items that reach into it are drawn clipped to it, the others not at all
  // (a cursor that stays where it is costs nothing while the other one moves).
  painter->setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& part : changed)
    painter->fillRect(part, Qt::transparent);
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  for (QCPLayerable* child : cursors.children()) {
    if (!child->realVisibility()) continue;
    const QRegion reach = itemColumns(plot, *child).intersected(changed);
    if (reach.isEmpty()) continue;
    painter->save();
    painter->setClipRegion(reach.intersected(LayerableSteps::clipOf(*child).translated(0, -1)));
    LayerableSteps::drawItem(*child, painter);
    painter->restore();
  }
  delete painter;
  buffer->donePainting();
  buffer->setInvalidated(false);  // the layer is alone in its picture
  plot.update(changed);
}

}  // namespace quilm::qt
