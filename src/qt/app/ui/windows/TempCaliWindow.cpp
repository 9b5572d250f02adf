// SPDX-License-Identifier: GPL-3.0-or-later
// The three steps of the temperature calibration.
#include "qt/app/ui/windows/Windows.h"

#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <string>

#include "core/base/Controls.h"
#include "qt/app/ui/WindowBuilder.h"

namespace quilm::qt {

// Lays out the temperature calibration window: a section box with one row per calibration step,
// each holding a "Step n" caption and a numeric field, then a grey note across both columns. Below
// the box come a text control and a row of Set, Recall and Exit buttons. Every control is made
// through the builder under its Ctl id, and kWindowLayouts pairs this function with
// PanelId::TempCali.
void buildTempCaliWindow(WindowBuilder& b, QWidget* w) {
  w->resize(460, 300);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 10);
  QGroupBox* box = b.section(Ctl::TempCaliSection, "Temperature calibration");
  auto* grid = new QGridLayout(box);
  const std::array<std::pair<Ctl, Ctl>, 3> steps{{{Ctl::TempCaliStep1, Ctl::TempCaliValue1},
                                                  {Ctl::TempCaliStep2, Ctl::TempCaliValue2},
                                                  {Ctl::TempCaliStep3, Ctl::TempCaliValue3}}};
  int r = 0;
  for (const auto& [step, value] : steps) {
    const std::string caption = "Step " + std::to_string(r + 1);
    grid->addWidget(b.captionText(step, caption.c_str()), r, 0);
    // The field's bounds are the full range of a 32-bit signed int.
    grid->addWidget(b.numeric(value, nullptr, 0, -2147483648.0, 2147483647.0, 0), r, 1);
    ++r;
  }
  grid->setColumnStretch(0, 1);
  QLabel* note = b.captionText(Ctl::TempCaliNote, "");
  QPalette grey = note->palette();
  grey.setColor(QPalette::WindowText, QColor(0x55, 0x55, 0x55));
  note->setPalette(grey);
  // After the loop r is 3, so the note takes the fourth row and spans both columns.
  grid->addWidget(note, r, 0, 1, 2);
  root->addWidget(box);
  root->addStretch(1);
  root->addWidget(b.text(Ctl::TempCaliResult, nullptr, true));
  root->addLayout(
      buttonRow({b.button(Ctl::TempCaliSet, "Set"), b.button(Ctl::TempCaliRefresh, "Recall"),
                 b.button(Ctl::TempCaliExit, "Exit")}));
  b.escapeLike(Ctl::TempCaliExit);
}

}  // namespace quilm::qt
