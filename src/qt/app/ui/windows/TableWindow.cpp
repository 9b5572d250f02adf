// SPDX-License-Identifier: GPL-3.0-or-later
// The records as a table, with marking of values outside limits and the alarm counter.
#include "qt/app/ui/windows/Windows.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <array>

#include "core/base/Controls.h"
#include "qt/app/ui/WindowBuilder.h"

namespace quilm::qt {

// Builds the table window side by side. The data table with its caption sits on the left and takes
// all spare width. A side column fixed at 320 pixels holds data marking, the alarm counter, and
// Print and Exit.
void buildTableWindow(WindowBuilder& b, QWidget* w) {
  w->resize(1030, 680);
  auto* root = new QHBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 10);
  root->setSpacing(10);
  auto* left = new QVBoxLayout;
  // The column count 6 appears here and in the captions array below; the two have to stay equal.
  QTableView* grid = b.table(Ctl::TableGrid, "Data", 6);
  Entry& g = b.entry(Ctl::TableGrid);
  const std::array<const char*, 6> captions{"Record",  "Date",    "Time",
                                            "Value 1", "Value 2", "Value 3"};
  for (int k = 0; k < 6; ++k)
    g.model->setCaption(k, QString::fromUtf8(captions[static_cast<std::size_t>(k)]));
  left->addWidget(g.caption);
  left->addWidget(grid, 1);
  root->addLayout(left, 1);

  auto* side = new QVBoxLayout;
  QGroupBox* marking = b.section(Ctl::TableManipFrame, "Data marking");
  auto* form = new QGridLayout(marking);
  b.list(Ctl::TableChannel, "Channel", {{"Temperature", 0}});
  b.list(Ctl::TableCondition, "Condition", {{"AND", 0}, {"OR", 1}});
  // Made in reading order, which is the order Tab visits them in.
  b.numeric(Ctl::TableHigh, "High", 2, -3276.8, 3276.7, 0, 0.1);
  // The check boxes get no b.row; each is placed by hand in column 2 beside its limit field.
  b.check(Ctl::TableHighEnable, "");
  b.numeric(Ctl::TableLow, "Low", 2, -3276.8, 3276.7, 0, 0.1);
  b.check(Ctl::TableLowEnable, "");
  b.check(Ctl::TableErrEnable, "Err");
  // The colour starts at 0x990000, a dark red.
  b.color(Ctl::TableColor, "Colour", 0x990000);
  b.row(form, 0, 0, Ctl::TableChannel);
  b.row(form, 1, 0, Ctl::TableCondition);
  b.row(form, 2, 0, Ctl::TableHigh);
  form->addWidget(b.entry(Ctl::TableHighEnable).widget, 2, 2);
  b.row(form, 3, 0, Ctl::TableLow);
  form->addWidget(b.entry(Ctl::TableLowEnable).widget, 3, 2);
  // The Err check box spans columns 1 and 2 of row 4, with no caption cell.
  form->addWidget(b.entry(Ctl::TableErrEnable).widget, 4, 1, 1, 2);
  b.row(form, 5, 0, Ctl::TableColor);
  // Go spans both field columns under the rest.
  form->addWidget(b.button(Ctl::TableGo, "Go"), 6, 1, 1, 2);
  // Column 1, holding the fields, takes the spare width.
  form->setColumnStretch(1, 1);
  side->addWidget(marking);

  QGroupBox* counters = b.section(Ctl::TableCounterFrame, "Alarm counter");
  auto* counterForm = new QFormLayout(counters);
  b.text(Ctl::TableCounter, "Counter", true);
  b.text(Ctl::TableUsage, "Usage", true);
  b.row(counterForm, Ctl::TableCounter);
  b.row(counterForm, Ctl::TableUsage);
  side->addWidget(counters);
  // The stretch keeps Print and Exit at the bottom of the side column.
  side->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(b.button(Ctl::TablePrint, "Print"));
  buttons->addWidget(b.button(Ctl::TableExit, "Exit"));
  side->addLayout(buttons);
  auto* sideWidget = new QWidget(w);
  side->setContentsMargins(0, 0, 0, 0);
  sideWidget->setLayout(side);
  sideWidget->setFixedWidth(320);  // the condition texts of both languages
  root->addWidget(sideWidget);
  // Escape is tied to Exit.
  b.escapeLike(Ctl::TableExit);
}

}  // namespace quilm::qt
