// SPDX-License-Identifier: GPL-3.0-or-later
// Routes every event of the user-interface run-time to the callback that owns it.
#pragma once

namespace quilm {

struct App;
struct UiEvent;

void dispatchEvent(App& app, const UiEvent& event);
// Registers dispatchEvent as the run-time's event handler.
void installCallbacks(App& app);

}  // namespace quilm
