// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's message line: where every part reports progress and warnings.
#pragma once

#include <string_view>

#include "core/base/Controls.h"

namespace quilm {

struct App;
struct UiEvent;

inline constexpr int kColorMessage = 0x0000FF;
inline constexpr int kColorWarning = 0xFF0000;

// `text` in the message line: blue for progress, red for warnings.
void sendUserMessage(App& app, std::string_view text);
void sendWarnMessage(App& app, std::string_view text);
// The outcome of something sent to the logger, shown where the user is: in `statusLine`
// (the sending window's, or Ctl::None) and in the message line, where the repeated
// reminders leave it for kResultHoldMs or until the user's next action.
void sendResultMessage(App& app, Ctl statusLine, std::string_view text, bool warning);
// The status line of the window that sent `command` ('S', 'A', 'C', 'J', 'R', 'r'), or
// Ctl::None.
Ctl resultLineFor(const App& app, char command);
inline constexpr int kResultHoldMs = 5000;
// A control's hint: `text` in the message line while the control has the focus.
void showFocusHint(App& app, const UiEvent& event, std::string_view text);

}  // namespace quilm
