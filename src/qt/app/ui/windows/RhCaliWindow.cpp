// SPDX-License-Identifier: GPL-3.0-or-later
// Zero and span of the humidity calibration.
#include "qt/app/ui/windows/Windows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QWidget>

#include "core/base/Controls.h"
#include "qt/app/ui/WindowBuilder.h"

namespace quilm::qt {

// Builds the humidity calibration window: the Zero and Span fields sit in one section at the top.
// A stretch below them pushes the result line and the Set, Recall and Exit buttons to the bottom
// as the window grows, and Escape is tied to Exit.
void buildRhCaliWindow(WindowBuilder& b, QWidget* w) {
  w->resize(420, 200);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 10);
  QGroupBox* box = b.section(Ctl::RhCaliSection, "Humidity calibration");
  auto* form = new QFormLayout(box);
  b.string(Ctl::RhCaliZero, "Zero", 11);
  b.string(Ctl::RhCaliSpan, "Span", 11);
  b.row(form, Ctl::RhCaliZero);
  b.row(form, Ctl::RhCaliSpan);
  root->addWidget(box);
  root->addStretch(1);
  root->addWidget(b.text(Ctl::RhCaliResult, nullptr, true));
  root->addLayout(
      buttonRow({b.button(Ctl::RhCaliSet, "Set"), b.button(Ctl::RhCaliRefresh, "Recall"),
                 b.button(Ctl::RhCaliExit, "Exit")}));
  b.escapeLike(Ctl::RhCaliExit);
}

}  // namespace quilm::qt
