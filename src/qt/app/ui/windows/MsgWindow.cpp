// SPDX-License-Identifier: GPL-3.0-or-later
// A message in a window of its own, without buttons.
#include "qt/app/ui/windows/Windows.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "core/base/Controls.h"
#include "qt/app/ui/WindowBuilder.h"

namespace quilm::qt {

void buildMsgWindow(WindowBuilder& b, QWidget* w) {
  w->resize(420, 160);
  auto* root = new QVBoxLayout(w);
  QLabel* text = b.text(Ctl::MsgText, nullptr, false);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  root->addWidget(text, 1);
  b.escapeLike(Ctl::None);
}

}  // namespace quilm::qt
