// SPDX-License-Identifier: GPL-3.0-or-later
// The link scheduler: the main window's timer drives the whole dialogue with the logger.
//
// Exactly one command is outstanding at a time. On each tick the scheduler either waits
// for it (closing it after five ticks) or sends the next one: a stop request first, then
// identification, status and the setup-lock query until each has been done, then the
// user's requests one at a time.
#pragma once

namespace quilm {

struct App;
struct UiEvent;

int timeTickCallBack(App& app, const UiEvent& event);
void linkEventHandler(App& app, char code);

}  // namespace quilm
