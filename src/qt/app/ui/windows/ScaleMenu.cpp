// SPDX-License-Identifier: GPL-3.0-or-later
// The scale pop-up menu of the main chart: which axis the scale commands act on.
#include <QMenu>
#include <array>
#include <utility>

#include "core/base/Controls.h"
#include "qt/app/ui/WindowBuilder.h"
#include "qt/app/ui/windows/Windows.h"

namespace quilm::qt {

void buildScaleMenu(WindowBuilder& b, QMenu& menu) {
  menu.setObjectName(QStringLiteral("MenuBar"));
  const std::array<std::pair<Ctl, const char*>, 3> items{{{Ctl::MenuScaleTemp, "Scale: T1"},
                                                          {Ctl::MenuScaleTemp2, "Scale: T2"},
                                                          {Ctl::MenuScaleAll, "Autoscale"}}};
  for (const auto& [ctl, text] : items)
    b.menuItem(menu, ctl, text);
}

}  // namespace quilm::qt
