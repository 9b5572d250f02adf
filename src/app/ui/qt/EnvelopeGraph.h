// A line graph whose painting work is bounded by the plot's width, not by its point count,
// so that long recordings can be drawn anti-aliased.
#pragma once

#include <qcustomplot.h>

namespace quilm::qt {

class EnvelopeGraph final : public QCPGraph {
 public:
  EnvelopeGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);

 protected:
  void getOptimizedLineData(QVector<QCPGraphData>* lineData,
                            const QCPGraphDataContainer::const_iterator& begin,
                            const QCPGraphDataContainer::const_iterator& end) const override;
  void getOptimizedScatterData(QVector<QCPGraphData>* scatterData,
                               QCPGraphDataContainer::const_iterator begin,
                               QCPGraphDataContainer::const_iterator end) const override;
  void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters,
                       const QCPScatterStyle& style) const override;
};

}  // namespace quilm::qt
