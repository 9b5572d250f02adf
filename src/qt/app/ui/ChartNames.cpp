// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/ChartNames.h"

#include <qcustomplot.h>

#include <QFontMetricsF>
#include <algorithm>

#include "model/views/LabelSpread.h"

namespace quilm::qt {
namespace {

// Pixels between two names stacked over each other.
constexpr double kNameGap = 1.0;

}  // namespace

// Only the wanted place is stored; spread sets the item's actual position.
void ChartNames::add(QCPItemText* name, double x, double y, QCPAxis* yAxis) {
  names_.push_back({name, x, y, yAxis});
}

void ChartNames::remove(const QCPItemText* name) {
  // Removes every entry for that item; a pointer never added changes nothing.
  std::erase_if(names_, [name](const Name& n) { return n.item == name; });
}

void ChartNames::clear() {
  names_.clear();
}

void ChartNames::spread(const QCustomPlot& plot) {
  if (names_.empty()) return;
  const QRect area = plot.axisRect()->rect();
  std::vector<LabelBox> boxes;
  boxes.reserve(names_.size());
  for (const Name& n : names_) {
    const QMargins pad = n.item->padding();
    // The box is the text's size in the item's font plus its padding on each side.
    const QSizeF text = QFontMetricsF(n.item->font()).size(0, n.item->text());
    const double width = text.width() + pad.left() + pad.right();
    const double height = text.height() + pad.top() + pad.bottom();
    // Only the vertical place is spread; each name keeps its x.
    const double left = plot.xAxis->coordToPixel(n.x);
    // The name's bottom edge is at its point.
    boxes.push_back({left, n.yAxis->coordToPixel(n.y) - height, width, height});
  }
  // The names are kept within the axis rectangle, at least kNameGap pixels apart.
  const std::vector<double> tops = spreadLabels(boxes, area.top(), area.bottom(), kNameGap);
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const Name& n = names_[i];
    // The spread gives a top edge; the position is the bottom edge, converted back through the
    // name's own y axis.
    const double bottom = tops[i] + boxes[i].height;
    n.item->position->setCoords(n.x, n.yAxis->pixelToCoord(bottom));
  }
}

}  // namespace quilm::qt
