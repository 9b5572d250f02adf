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

}  // namespace quilm::qt
