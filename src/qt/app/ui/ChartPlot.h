// SPDX-License-Identifier: GPL-3.0-or-later
// The plot widget of a chart: QCustomPlot with a repaint that copies its pictures instead of
// blending them over the whole widget.
#pragma once

#include <QRegion>

#include <qcustomplot.h>

namespace quilm::qt {

// The bottom picture (background, grid, data, marks, axes) is kept opaque, on the plot's
// background colour: a repaint copies it rather than filling the background and blending a
// transparent picture over it. The pictures above it (the cursors) hold a few columns of a
// mostly empty plot; a repaint composes them only where they have anything drawn, as told by
// `setUpperContent`.
class ChartPlot final : public QCustomPlot {
 public:
  explicit ChartPlot(QWidget* parent);

  // Where the pictures above the bottom one have anything drawn, in widget coordinates. The
  // whole plot until told otherwise.
  void setUpperContent(const QRegion& region);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void useOpaqueBottom();

  QRegion upperContent_;
  bool upperContentKnown_ = false;
};

}  // namespace quilm::qt
