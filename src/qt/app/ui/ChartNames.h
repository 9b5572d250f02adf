// SPDX-License-Identifier: GPL-3.0-or-later
// The names written into a chart beside its lines, kept apart so that each can be read.
#pragma once

#include <vector>

class QCPAxis;
class QCPItemText;
class QCustomPlot;

namespace quilm::qt {

class ChartNames {
 public:
  // `name` wants its bottom left corner at (x, y) of the plot's x axis and `yAxis`.
  void add(QCPItemText* name, double x, double y, QCPAxis* yAxis);
  void remove(const QCPItemText* name);
  void clear();
  // Moves each name from where it wants to be as little as it takes to cover no other one.
  // Call once the plot's layout is final, before it draws (QCustomPlot::afterLayout).
  void spread(const QCustomPlot& plot);

 private:
  struct Name {
    QCPItemText* item;
    double x;
    double y;
    QCPAxis* yAxis;
  };
  std::vector<Name> names_;
};

}  // namespace quilm::qt
