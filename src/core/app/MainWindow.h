// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's own callbacks: its close request and dropped files, Exit, and the
// version mark.
#pragma once

namespace quilm {

struct App;
struct UiEvent;

int pMonitorCallBack(App& app, const UiEvent& event);
int cExitCallBack(App& app, const UiEvent& event);
int mVersionCallback(App& app, const UiEvent& event);
int cCmdCallback(App& app, const UiEvent& event);

}  // namespace quilm
