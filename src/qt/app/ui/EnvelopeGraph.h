// SPDX-License-Identifier: GPL-3.0-or-later
// A line graph whose painting work is bounded by the plot's width, not by its point count,
// so that long recordings can be drawn anti-aliased.
#pragma once

#include <QPointF>
#include <QRect>
#include <QVector>
#include <cstdint>
#include <vector>

#include <qcustomplot.h>

#include "qt/app/ui/MarkStamps.h"

namespace quilm::qt {

class EnvelopeGraph final : public QCPGraph {
 public:
  EnvelopeGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);

  // Tells the graph that its data changed. What is drawn is worked out when the graph is
  // drawn, and again only after a change of the data, the axes' ranges or the plot's size.
  void dataChanged();

 protected:
  void draw(QCPPainter* painter) override;

 private:
  // What the drawn points depend on.
  struct Frame {
    std::uint64_t revision = 0;
    int count = 0;
    QCPRange keys;
    QCPRange values;
    bool keysReversed = false;
    bool valuesReversed = false;
    QRect area;
    int lineStyle = 0;
    bool marks = false;
    bool operator==(const Frame&) const = default;
  };
  bool drawsItself() const;
  Frame currentFrame() const;
  void layOut(const Frame& frame);

  std::uint64_t revision_ = 1;
  Frame laidOut_;           // revision 0: nothing laid out yet
  QVector<QPointF> line_;   // per pixel column the first, lowest, highest and last point
  QVector<QPointF> marks_;  // one point per pixel that shows a mark
  MarkStamps stamps_;
};

}  // namespace quilm::qt
