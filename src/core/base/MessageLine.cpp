// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/MessageLine.h"

#include "core/base/App.h"
#include "core/base/Ui.h"

namespace quilm {

// Writes text into the main window's message line, coloured as progress or warning. For logger
// replies it also writes into the sending window's status line. sendResultMessage sets a hold
// counter in app.link so the message stays for kResultHoldMs, and resultLineFor picks that status
// line from the command letter.
void sendUserMessage(App& app, std::string_view text) {
  app.ui.setTextColor(Ctl::MonitorMessage, kColorMessage);
  app.ui.setText(Ctl::MonitorMessage, text);
}

void sendWarnMessage(App& app, std::string_view text) {
  app.ui.setTextColor(Ctl::MonitorMessage, kColorWarning);
  app.ui.setText(Ctl::MonitorMessage, text);
}

void sendResultMessage(App& app, Ctl statusLine, std::string_view text, bool warning) {
  const int color = warning ? kColorWarning : kColorMessage;
  if (statusLine != Ctl::None) {
    app.ui.setTextColor(statusLine, color);
    app.ui.setText(statusLine, text);
  }
  app.ui.setTextColor(Ctl::MonitorMessage, color);
  app.ui.setText(Ctl::MonitorMessage, text);
  // A tick of zero or less would divide by zero, so kTickMilliseconds is used instead.
  const int tickMs = app.link.tickMs > 0 ? app.link.tickMs : kTickMilliseconds;
  // Rounds up: with 300 ms ticks, (5000 + 299) / 300 = 17 ticks, which lasts 5100 ms and so is
  // never shorter than kResultHoldMs.
  app.link.resultHoldTicks = (kResultHoldMs + tickMs - 1) / tickMs;
}

Ctl resultLineFor(const App& app, char command) {
  switch (command) {
    case 'S':
    case 'A':
    case 'C':
    case 'J':
      return Ctl::SetLoggerResult;
    case 'R':
    case 'r':
      return hasAbility(app.dev.currDeviceId, kRhCalibration) ? Ctl::RhCaliResult
                                                              : Ctl::TempCaliResult;
    default:
      return Ctl::None;
  }
}

void showFocusHint(App& app, const UiEvent& event, std::string_view text) {
  if (event.event == Event::GotFocus) sendUserMessage(app, text);
  if (event.event == Event::LostFocus) sendUserMessage(app, "");
}

}  // namespace quilm
