// SPDX-License-Identifier: GPL-3.0-or-later
// Statistics of one channel: the whole recording beside the part between the cursors.
#include "qt/app/ui/windows/Windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QWidget>
#include <array>

#include "core/base/Controls.h"
#include "qt/app/ui/QtChart.h"
#include "qt/app/ui/WindowBuilder.h"

namespace quilm::qt {

// Builds the statistics window: a channel list over two equal group boxes, then Print and Exit,
// with Escape tied to Exit. One box covers the whole recording and the other the part between the
// cursors; each holds a histogram over a grid of figures.
void buildStatisticWindow(WindowBuilder& b, QWidget* w) {
  w->resize(1080, 640);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 10);
  auto* top = new QHBoxLayout;
  b.list(Ctl::StatChannel, "Channel");
  top->addWidget(b.labelOf(Ctl::StatChannel));
  // The list is placed by hand, beside its caption with a stretch after it, rather than by b.row.
  QWidget* channel = b.entry(Ctl::StatChannel).widget;
  // The fixed vertical policy keeps the list at its natural height.
  channel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  channel->setMinimumWidth(220);  // the longest channel names of both languages
  top->addWidget(channel);
  top->addStretch(1);
  root->addLayout(top);

  // Gathers the control ids of one side so the loop below builds both sides alike; the
  // initializers must follow the member order.
  struct Section {
    Ctl range, intervals, max, min, mean, stdDev, num, kinetic, histogram, cursorX, cursorY;
    const char* title;
  };
  const std::array<Section, 2> sections{{
      {Ctl::StatRange1, Ctl::StatIntervals1, Ctl::StatMax1, Ctl::StatMin1, Ctl::StatMean1,
       Ctl::StatStdDev1, Ctl::StatNum1, Ctl::StatKinetic1, Ctl::StatHistogram1, Ctl::StatCursorX1,
       Ctl::StatCursorY1, "Whole recording"},
      {Ctl::StatRange2, Ctl::StatIntervals2, Ctl::StatMax2, Ctl::StatMin2, Ctl::StatMean2,
       Ctl::StatStdDev2, Ctl::StatNum2, Ctl::StatKinetic2, Ctl::StatHistogram2, Ctl::StatCursorX2,
       Ctl::StatCursorY2, "Between the cursors"},
  }};
  auto* both = new QHBoxLayout;
  both->setSpacing(10);
  for (const Section& s : sections) {
    // The group box is made under the side's range control.
    QGroupBox* box = b.section(s.range, s.title);
    auto* v = new QVBoxLayout(box);
    Chart::Options histogram;
    histogram.cursors = 1;
    histogram.rightAxis = false;
    // The histogram takes the box's spare height; the grid below keeps its natural height.
    v->addWidget(b.graph(s.histogram, "Histogram", histogram), 1);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    b.text(s.max, "Maximum", true);
    b.text(s.min, "Minimum", true);
    b.text(s.mean, "Mean", true);
    b.text(s.stdDev, "Std. deviation", true);
    b.text(s.num, "Values", true);
    b.text(s.kinetic, "Mean kinetic temp.", true);
    b.numeric(s.intervals, "Intervals", 0, 1, 131, 20);
    b.text(s.cursorX, "Position", true);
    b.text(s.cursorY, "Records", true);
    // Captions go in columns 0 and 2, with values in columns 1 and 3, which get the stretch. Row 3
    // holds only the kinetic temperature, and row 4 the two cursor figures.
    b.row(grid, 0, 0, s.max);
    b.row(grid, 0, 2, s.min);
    b.row(grid, 1, 0, s.mean);
    b.row(grid, 1, 2, s.stdDev);
    b.row(grid, 2, 0, s.num);
    b.row(grid, 2, 2, s.intervals);
    b.row(grid, 3, 0, s.kinetic);
    b.row(grid, 4, 0, s.cursorX);
    b.row(grid, 4, 2, s.cursorY);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    v->addLayout(grid);
    // Equal stretch gives the two boxes equal widths.
    both->addWidget(box, 1);
  }
  root->addLayout(both, 1);
  root->addLayout(buttonRow({b.button(Ctl::StatPrint, "Print"), b.button(Ctl::StatExit, "Exit")}));
  b.escapeLike(Ctl::StatExit);
}

}  // namespace quilm::qt
