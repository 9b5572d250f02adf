#include "app/ui/qt/EnvelopeGraph.h"

#include <vector>

#include "app/ui/qt/ColumnEnvelope.h"

namespace quilm::qt {

EnvelopeGraph::EnvelopeGraph(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {
  // The envelope replaces the library's own thinning, which draws a different picture.
  setAdaptiveSampling(false);
}

void EnvelopeGraph::getOptimizedLineData(QVector<QCPGraphData>* lineData,
                                         const QCPGraphDataContainer::const_iterator& begin,
                                         const QCPGraphDataContainer::const_iterator& end) const {
  if (lineData == nullptr) return;
  lineData->clear();
  QCPAxis* keys = keyAxis();
  if (keys == nullptr || begin == end) return;
  if (keys->scaleType() != QCPAxis::stLinear || lineStyle() != lsLine) {
    QCPGraph::getOptimizedLineData(lineData, begin, end);
    return;
  }
  std::vector<double> k;
  std::vector<double> v;
  k.reserve(static_cast<std::size_t>(end - begin));
  v.reserve(k.capacity());
  for (auto it = begin; it != end; ++it) {
    k.push_back(it->key);
    v.push_back(it->value);
  }
  const double origin = keys->coordToPixel(0.0);
  const PixelMapping mapping{keys->coordToPixel(1.0) - origin, origin};
  const std::vector<std::size_t> kept = columnEnvelope(k, v, mapping);
  lineData->reserve(static_cast<qsizetype>(kept.size()));
  for (std::size_t i : kept)
    lineData->append(*(begin + static_cast<qsizetype>(i)));
}

void EnvelopeGraph::getOptimizedScatterData(QVector<QCPGraphData>* scatterData,
                                            QCPGraphDataContainer::const_iterator begin,
                                            QCPGraphDataContainer::const_iterator end) const {
  if (scatterData == nullptr) return;
  scatterData->clear();
  QCPAxis* keys = keyAxis();
  QCPAxis* values = valueAxis();
  if (keys == nullptr || values == nullptr || begin == end) return;
  std::vector<double> keyPixels;
  std::vector<double> valuePixels;
  keyPixels.reserve(static_cast<std::size_t>(end - begin));
  valuePixels.reserve(keyPixels.capacity());
  for (auto it = begin; it != end; ++it) {
    keyPixels.push_back(keys->coordToPixel(it->key));
    valuePixels.push_back(values->coordToPixel(it->value));
  }
  const std::vector<std::size_t> kept = distinctDots(keyPixels, valuePixels);
  scatterData->reserve(static_cast<qsizetype>(kept.size()));
  for (std::size_t i : kept)
    scatterData->append(*(begin + static_cast<qsizetype>(i)));
}

void EnvelopeGraph::drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters,
                                    const QCPScatterStyle& style) const {
  if (style.shape() != QCPScatterStyle::ssPixmap ||
      painter->transform().type() > QTransform::TxTranslate) {
    QCPGraph::drawScatterPlot(painter, scatters, style);
    return;
  }
  // The dot picture is smooth already. Under anti-aliasing the painter stands half a pixel
  // off the grid, and every dot goes through the slow path that spreads an image over partly
  // covered pixels; here each dot is blitted whole, centred on the pixel the anti-aliased line
  // passes through. The clip is looked up once, not once per dot as the library does.
  const QPixmap& dot = style.pixmap();
  const QRect bounds =
      painter->hasClipping()
          ? painter->clipBoundingRect().toAlignedRect()
          : QRect(QPoint(0, 0), QSize(painter->device()->width(), painter->device()->height()));
  const bool antialiased = painter->antialiasing();
  painter->setAntialiasing(false);
  const double towardsCorner = 0.5 - 0.5 * dot.width();
  const double towardsTop = 0.5 - 0.5 * dot.height();
  for (const QPointF& at : scatters) {
    const QRect where(QPoint(qRound(at.x() + towardsCorner), qRound(at.y() + towardsTop)),
                      dot.size());
    if (where.intersects(bounds)) painter->drawPixmap(where.topLeft(), dot);
  }
  painter->setAntialiasing(antialiased);
}

}  // namespace quilm::qt
