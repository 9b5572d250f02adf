// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a command to the logger, built from what the windows hold.
#pragma once

#include <string>

#include "model/config/LoggerParams.h"
#include "model/sensor/Sensor.h"

namespace quilm {

inline constexpr int kCommandMax = 127;

// The command text for `letter` to the model of catalogue index `index` (firmware
// `version`); empty for a letter with no form for that model ('A', 'R') or no command.
// The clock and schedule commands turn lp.rtcValue and lp.lpSchedule into the logger's
// form of the time, as they go out in it.
std::string encodeCommand(char letter, int index, float version, LoggerParams& lp,
                          const Calibration& cali);

}  // namespace quilm
