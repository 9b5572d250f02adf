// SPDX-License-Identifier: GPL-3.0-or-later
// The window layouts of the Qt run-time, one source file each. A layout makes the controls
// of its window through the builder, which registers them under their table ids, and
// arranges them; the run-time finds the layout here when the program loads the window.
#pragma once

#include <array>

#include "core/base/Controls.h"
#include "core/base/WindowHandles.h"

class QMenu;
class QWidget;

namespace quilm::qt {

class WindowBuilder;

void buildMonitorWindow(WindowBuilder& b, QWidget* w);
void buildStatisticWindow(WindowBuilder& b, QWidget* w);
void buildTableWindow(WindowBuilder& b, QWidget* w);
void buildGroupWindow(WindowBuilder& b, QWidget* w);
void buildArchiveWindow(WindowBuilder& b, QWidget* w);
void buildSetLoggerWindow(WindowBuilder& b, QWidget* w);
void buildTempCaliWindow(WindowBuilder& b, QWidget* w);
void buildRhCaliWindow(WindowBuilder& b, QWidget* w);
void buildMsgWindow(WindowBuilder& b, QWidget* w);
void buildSettingWindow(WindowBuilder& b, QWidget* w);
// The scale pop-up menu is no window; the run-time makes it once, at start.
void buildScaleMenu(WindowBuilder& b, QMenu& menu);

struct WindowLayout {
  PanelId panel;
  const char* title;  // until the program gives the window its own
  void (*build)(WindowBuilder& b, QWidget* w);
};

inline constexpr std::array kWindowLayouts{
    WindowLayout{PanelId::Monitor, "Quilm", buildMonitorWindow},
    WindowLayout{PanelId::Statistic, "Statistics", buildStatisticWindow},
    WindowLayout{PanelId::Table, "Data Table", buildTableWindow},
    WindowLayout{PanelId::Monitors, "Group Files", buildGroupWindow},
    WindowLayout{PanelId::SetLogger, "Logger Setup", buildSetLoggerWindow},
    WindowLayout{PanelId::TempCali, "Temperature Calibration", buildTempCaliWindow},
    WindowLayout{PanelId::RhCali, "Humidity Calibration", buildRhCaliWindow},
    WindowLayout{PanelId::Msg, "Message", buildMsgWindow},
    WindowLayout{PanelId::Archive, "Archive", buildArchiveWindow},
    WindowLayout{PanelId::Setting, "Port Settings", buildSettingWindow},
};

// A window the program can load but nobody lays out would open empty: every panel but
// the menu has exactly one layout.
consteval bool everyWindowHasOneLayout() {
  for (int p = 0; p < kPanelCount; ++p) {
    const auto panel = static_cast<PanelId>(p);
    int layouts = 0;
    for (const WindowLayout& layout : kWindowLayouts)
      if (layout.panel == panel) ++layouts;
    if (layouts != (panel == PanelId::MenuBar ? 0 : 1)) return false;
  }
  return true;
}
static_assert(everyWindowHasOneLayout(), "each window needs one row in kWindowLayouts");

}  // namespace quilm::qt
