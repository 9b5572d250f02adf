// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' handles the program keeps, and the one table that pairs each window with its
// handle: start-up, the command line and the tests all load windows through it, so a window
// added to PanelId without a handle here fails to compile.
#pragma once

#include <array>
#include <utility>

#include "core/base/Controls.h"

namespace quilm {

// Window handles; negative while a window is not loaded.
struct Windows {
  int idStatistic = -1;
  int idMonitor = -1;
  int idTable = -1;
  int idMonitors = -1;
  int idSetLogger = -1;
  int idTempCali = -1;
  int idRhCali = -1;
  int idMsg = -1;
  int idArchive = -1;
  int idSetting = -1;
  int scalMenuHandle = -1;
};

// Every window with its handle, in the order of PanelId (start-up's loading order).
inline constexpr std::array<std::pair<PanelId, int Windows::*>, kPanelCount> kWindowHandles{{
    {PanelId::Statistic, &Windows::idStatistic},
    {PanelId::Monitor, &Windows::idMonitor},
    {PanelId::Table, &Windows::idTable},
    {PanelId::Monitors, &Windows::idMonitors},
    {PanelId::SetLogger, &Windows::idSetLogger},
    {PanelId::TempCali, &Windows::idTempCali},
    {PanelId::RhCali, &Windows::idRhCali},
    {PanelId::Msg, &Windows::idMsg},
    {PanelId::Archive, &Windows::idArchive},
    {PanelId::Setting, &Windows::idSetting},
    {PanelId::MenuBar, &Windows::scalMenuHandle},
}};

consteval bool handlesFollowPanelOrder() {
  for (std::size_t k = 0; k < kWindowHandles.size(); ++k) {
    if (static_cast<std::size_t>(kWindowHandles[k].first) != k) return false;
  }
  return true;
}
static_assert(handlesFollowPanelOrder(), "one handle per window, in the order of PanelId");

// The handle kept for `panel`.
inline int& handleOf(Windows& win, PanelId panel) {
  return win.*kWindowHandles.at(static_cast<std::size_t>(panel)).second;
}
inline int handleOf(const Windows& win, PanelId panel) {
  return win.*kWindowHandles.at(static_cast<std::size_t>(panel)).second;
}

}  // namespace quilm
