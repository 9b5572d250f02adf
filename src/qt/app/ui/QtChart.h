// SPDX-License-Identifier: GPL-3.0-or-later
// A chart control: plots, three axes and up to two draggable cursors, on QCustomPlot.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "core/base/Ui.h"

class QCustomPlot;

namespace quilm::qt {

class Chart final : public QWidget {
 public:
  struct Options {
    int cursors = 2;            // 1 or 2
    bool rightAxis = true;      // show a right y axis
    bool recordAxis = false;    // x axis counts records: whole-number ticks only
    bool legendBeside = false;  // the legend in a column of its own right of the axes
  };
  // Called when the user lets go of a cursor (cursor number 1 or 2).
  using CursorReleased = std::function<void(int cursor)>;

  Chart(const Options& options, QWidget* parent);
  ~Chart() override;

  QCustomPlot* plot() const;
  QWidget* plotWidget() const;  // the same, for code that does not see QCustomPlot
  void setCursorReleased(CursorReleased callback);
  void setTitle(const QString& title);
  QString title() const;

  int plotY(std::span<const double> y, const PlotStyle& style);
  int plotXY(std::span<const double> x, std::span<const double> y, const PlotStyle& style);
  int plotBars(std::span<const double> x, std::span<const int> heights, int color);
  void plotPoint(double x, double y, Marker marker, int color, Axis yAxis);
  int plotText(double x, double y, std::string_view text, int color, Axis yAxis);
  void deletePlots();
  void deletePlot(int handle);  // one plot or text, by the handle its call returned
  void setAxisName(Axis axis, std::string_view name);
  void setAxisLabelsVisible(Axis axis, bool visible);
  void setAxisAuto(Axis axis);
  void setAxisRange(Axis axis, double minimum, double maximum);
  void setXOffset(double offset);
  void clearXLabels();
  void addXLabel(double x, std::string_view text);
  void setXShowsLabels(bool labels);
  double cursorX(int cursor) const;
  double cursorY(int cursor) const;
  void setCursorX(int cursor, double x);
  void setCursorSnap(bool snap);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace quilm::qt
