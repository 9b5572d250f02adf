// SPDX-License-Identifier: GPL-3.0-or-later
// The message line is given a colour with every line it shows (blue progress, red
// warnings): each change must reach every text role in both states of the window, while a
// colour given again must not count as a change, or the line would repaint per record.
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <ios>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/Controls.h"
#include "core/base/Ui.h"
#include "qt/app/ui/QtUi.h"

namespace quilm {
namespace {

TEST(QtUiTextColour, ChangesReachThePaletteAndARepeatIsNoChange) {
  const std::unique_ptr<Ui> ui = makeQtUi();
  ui->loadPanel(PanelId::Monitor);
  const auto name = ctlInfo(Ctl::MonitorMessage)->name;
  QWidget* window = qtPanelWidget(*ui, PanelId::Monitor);
  ASSERT_NE(window, nullptr);
  auto* line = window->findChild<QLabel*>(
      QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  ASSERT_NE(line, nullptr);
  int changes = 0;
  struct PaletteCounter : QObject {
    int* count;
    explicit PaletteCounter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::PaletteChange) ++*count;
      return false;
    }
  } counter(&changes);
  line->installEventFilter(&counter);
  struct Step {
    int rgb;
    bool backFirst;  // a background set just before must not hide the text colour
    bool change;
  };
  const std::vector<Step> steps{{0x0000FF, false, true}, {0x0000FF, false, false},
                                {0xFF0000, false, true}, {0x0000FF, false, true},
                                {0x0000FF, true, false}, {0xFF0000, true, true}};
  for (const Step& s : steps) {
    if (s.backFirst) ui->setBackColor(Ctl::MonitorMessage, 0xFFFFE0);
    const int before = changes;
    ui->setTextColor(Ctl::MonitorMessage, s.rgb);
    const QColor want((s.rgb >> 16) & 0xFF, (s.rgb >> 8) & 0xFF, s.rgb & 0xFF);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        EXPECT_EQ(line->palette().color(group, role), want) << std::hex << s.rgb;
    }
    EXPECT_EQ(changes > before, s.change) << std::hex << s.rgb;
  }
}

}  // namespace
}  // namespace quilm
