// SPDX-License-Identifier: GPL-3.0-or-later
// Up to eight recordings on one chart, a row of colour, file and readout for each.
#include "qt/app/ui/windows/Windows.h"

#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <string>

#include "core/base/Controls.h"
#include "model/device/RecordStore.h"
#include "qt/app/ui/QtChart.h"
#include "qt/app/ui/QtWidgets.h"
#include "qt/app/ui/WindowBuilder.h"

namespace quilm::qt {

void buildGroupWindow(WindowBuilder& b, QWidget* w) {
  // Two columns of slots, each wide enough for a file name and a three-channel read-out.
  w->resize(1400, 820);
  w->setMinimumSize(900, 600);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 8);
  auto* top = new QHBoxLayout;
  Chart::Options options;
  options.cursors = 1;
  options.rightAxis = true;
  options.recordAxis = true;
  options.legendBeside = true;
  top->addWidget(b.graph(Ctl::GroupChart, "", options), 1);
  auto* side = new QVBoxLayout;
  QGroupBox* display = b.section(Ctl::GroupDisplaySection, "Display");
  auto* displayForm = new QFormLayout(display);
  // The first record shown, counted from 1 as the cursor read-outs count.
  b.numeric(Ctl::GroupOffset, "Offset", 0, 1, kStoreRecords, 1, 100);
  b.list(Ctl::GroupRange, "Range",
         {{"100", 100},
          {"250", 250},
          {"500", 500},
          {"1000", 1000},
          {"2000", 2000},
          {"4000", 4000},
          {"8000", 8000},
          {"16000", 16000}},
         4);
  b.list(Ctl::GroupAlign, "Align", {{"Record position", 0}, {"Clock time", 1}}, 0);
  b.row(displayForm, Ctl::GroupOffset);
  b.row(displayForm, Ctl::GroupRange);
  b.row(displayForm, Ctl::GroupAlign);
  side->addWidget(display);
  side->addStretch(1);
  side->addWidget(b.button(Ctl::GroupPrint, "Print"));
  auto* sideWidget = new QWidget(w);
  side->setContentsMargins(0, 0, 0, 0);
  sideWidget->setLayout(side);
  sideWidget->setFixedWidth(250);
  top->addWidget(sideWidget);
  root->addLayout(top, 1);

  auto* slotGrid = new QGridLayout;
  slotGrid->setHorizontalSpacing(8);
  slotGrid->setVerticalSpacing(4);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (int s = 0; s < 8; ++s) {
    const int r = s % 4;
    const int c = (s / 4) * 3;
    const std::string letter(1, static_cast<char>('A' + s));
    ColorButton* color = b.color(groupColor(s), nullptr, 0);
    // The program labels each button with its slot letter and file (or the open word).
    QPushButton* file = b.button(groupFileButton(s), letter.c_str());
    file->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
    file->setMinimumWidth(200);
    file->setMaximumWidth(310);
    QLabel* readout = b.text(groupReadout(s), nullptr, true);
    readout->setFont(fixed);
    readout->setMinimumWidth(350);
    slotGrid->addWidget(color, r, c);
    slotGrid->addWidget(file, r, c + 1);
    slotGrid->addWidget(readout, r, c + 2);
  }
  slotGrid->setColumnStretch(2, 1);
  slotGrid->setColumnStretch(5, 1);
  root->addLayout(slotGrid);
  root->addWidget(b.text(Ctl::GroupStatus, nullptr, true));
  b.escapeLike(Ctl::None);  // the window has no Exit button: Escape is its close box
  b.acceptFileDrops({groupFileButton(0), groupFileButton(1), groupFileButton(2), groupFileButton(3),
                     groupFileButton(4), groupFileButton(5), groupFileButton(6),
                     groupFileButton(7)});
}

}  // namespace quilm::qt
