// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/ChartLegend.h"

#include <qcustomplot.h>

#include <algorithm>
#include <vector>

#include "core/base/Ui.h"

namespace quilm::qt {
namespace {

// Where a plottable keeps its place in the legend.
constexpr const char* kLegendOrder = "quilmLegendOrder";

}  // namespace

// Qt measures dash patterns in pen widths, so the dashes scale with the line's width.
QPen dashedPen(const QColor& color, double width, LineDash dash) {
  QPen pen(color, width);
  switch (dash) {
    case LineDash::Solid:
      break;
    case LineDash::Dashed:
      pen.setDashPattern({6.0, 4.0});
      break;
    case LineDash::Dotted:
      pen.setDashPattern({1.5, 3.0});
      // Round caps turn the short dashes into dots.
      pen.setCapStyle(Qt::RoundCap);
      break;
  }
  return pen;
}

void placeLegendBeside(QCustomPlot& plot) {
  QCPLegend* legend = plot.legend;
  QCPAxisRect* axes = plot.axisRect();
  // The legend moves only while it is still in the axes' inset layout, so a second call changes
  // nothing.
  if (!legend || !axes || legend->layout() != axes->insetLayout()) return;
  axes->insetLayout()->take(legend);
  // The legend at the top of its column; the room below it stays empty.
  auto* column = new QCPLayoutGrid;
  plot.plotLayout()->addElement(0, 1, column);
  // With a tiny stretch the legend column takes little more than its minimum width, and the axes
  // in column 0 take the rest.
  plot.plotLayout()->setColumnStretchFactor(1, 0.001);
  column->addElement(0, 0, legend);
  // An empty element below the legend takes the leftover height, since row 0 stretches almost not
  // at all.
  column->addElement(1, 0, new QCPLayoutElement(&plot));
  column->setRowStretchFactor(0, 0.001);
  column->setMargins(QMargins(4, 0, 8, 0));
  legend->setMargins(QMargins(6, 4, 6, 4));
  legend->setVisible(legend->itemCount() > 0);
}

void addToLegend(QCustomPlot& plot, QCPAbstractPlottable& plottable, const PlotStyle& style) {
  QCPLegend* legend = plot.legend;
  plottable.setName(QString::fromStdString(style.legend));
  // The old entry is removed first, so a second call leaves one entry and an empty legend name
  // leaves none.
  plottable.removeFromLegend();
  if (!legend || style.legend.empty()) return;
  plottable.setProperty(kLegendOrder, style.legendOrder);
  // The whole legend is rebuilt in order. The stable sort keeps entries of equal order as they
  // were added, and a plottable without the property sorts as order 0.
  std::vector<QCPAbstractPlottable*> listed;
  for (int i = 0; i < legend->itemCount(); ++i) {
    if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i)))
      listed.push_back(item->plottable());
  }
  listed.push_back(&plottable);
  std::stable_sort(listed.begin(), listed.end(), [](const auto* a, const auto* b) {
    return a->property(kLegendOrder).toInt() < b->property(kLegendOrder).toInt();
  });
  legend->clearItems();
  for (QCPAbstractPlottable* p : listed)
    legend->addItem(new QCPPlottableLegendItem(legend, p));
  legend->setVisible(true);
}

void tidyLegend(QCustomPlot& plot) {
  if (plot.legend) plot.legend->setVisible(plot.legend->itemCount() > 0);
}

}  // namespace quilm::qt
