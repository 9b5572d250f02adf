// SPDX-License-Identifier: GPL-3.0-or-later
// The PC clock's read-outs in the windows.
#pragma once

namespace quilm {

struct App;

// The date and time read-outs, also of the logger-setup window while it follows the PC.
void showClock(App& app);

}  // namespace quilm
