// SPDX-License-Identifier: GPL-3.0-or-later
// How plots of one colour are told apart: the dash of their line and their legend entry.
#pragma once

#include <QColor>
#include <QPen>

#include "core/base/Ui.h"

class QCPAbstractPlottable;
class QCustomPlot;

namespace quilm::qt {

// The pen of a line `width` pixels wide in `dash`. The dashes are long enough to be seen on a
// line that bends at every pixel.
QPen dashedPen(const QColor& color, double width, LineDash dash);

// Makes room for the legend in a column right of the plot's axes, where a long list of
// entries covers no data. Without this the legend lies in the axes' top right corner.
void placeLegendBeside(QCustomPlot& plot);

// Lists `plottable` in the legend under `style.legend` (not at all when that is empty), by
// `style.legendOrder`, and shows the legend.
void addToLegend(QCustomPlot& plot, QCPAbstractPlottable& plottable, const PlotStyle& style);

// Hides the legend once no entry is left in it; call after plottables were removed.
void tidyLegend(QCustomPlot& plot);

}  // namespace quilm::qt
