// SPDX-License-Identifier: GPL-3.0-or-later
// What the logger-setup window and the clock and identifier commands hold for the logger.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quilm {

struct LoggerParams {
  std::int32_t lpStartMode = 0;
  std::int32_t lpSamplePoints = 3;
  std::int32_t lpSampleRate = 2;
  std::uint32_t lpSchedule = 0;
  char lpUnit = 'C';
  std::array<double, 3> lpTmpHigh{};
  std::array<double, 3> lpTmpLow{};
  std::int32_t currAlarmChannel = 0;
  std::array<std::int32_t, 3> lpHighLimit{};
  std::array<std::int32_t, 3> lpLowLimit{};
  std::string lpDate;  // at most 11 characters
  std::string lpTime;
  std::string lpRDate;
  std::string lpRTime;
  std::uint32_t rtcValue = 0;
  std::string lpSetId;  // at most 11 characters
  std::int32_t lpSleep = 0;
};

}  // namespace quilm
