// SPDX-License-Identifier: GPL-3.0-or-later
// The clock, identifier and sleep sections of the logger-setup window. Each fills its
// lp... parameters and raises its request; the scheduler sends the command.
#pragma once

namespace quilm {

struct App;
struct UiEvent;

int sRealDateCallBack(App& app, const UiEvent& event);
int sRealTimeCallBack(App& app, const UiEvent& event);
int cOkClockCallBack(App& app, const UiEvent& event);
int cCancelClockCallBack(App& app, const UiEvent& event);
int sIdCallBack(App& app, const UiEvent& event);
int cOkIdCallBack(App& app, const UiEvent& event);
int cCancelIdCallBack(App& app, const UiEvent& event);
int cSleepModeCallBack(App& app, const UiEvent& event);

// What the identifier field shows after Cancel, and what OK then writes.
inline constexpr const char* kBlankIdentifier = "--------";

}  // namespace quilm
