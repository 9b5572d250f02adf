// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clock/ClockReadout.h"

#include <string>

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "model/clock/Clock.h"

namespace quilm {

// Date and time are formatted once from the same clock reading, so every read-out shows the same
// instant.
void showClock(App& app) {
  const std::string date = dateStr(app.clock, app.local.dateOrder);
  const std::string time = timeStr(app.clock);
  app.ui.setText(Ctl::MonitorDate, date);
  app.ui.setText(Ctl::MonitorTime, time);
  // The setup window's clock fields are only overwritten while kFlagClockFollowsPc is raised;
  // editing or clicking them drops the flag, so typed text stays.
  if (app.win.idSetLogger >= 0 && (app.link.gFlag & kFlagClockFollowsPc)) {
    app.ui.setText(Ctl::SetLoggerClockDate, date);
    app.ui.setText(Ctl::SetLoggerClockTime, time);
  }
}

}  // namespace quilm
