// SPDX-License-Identifier: GPL-3.0-or-later
// What the main chart keeps between drawings: offset and range, the cursors, the scale
// menu and the running extremes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quilm {

inline constexpr int kChannelColors[3] = {0x000000, 0x800080, 0x0000FF};
inline constexpr int kErrorMarkColor = 0xFF0000;

struct ChartState {
  std::int32_t chartOffset = 0;
  std::int32_t chartGain = 1000;
  std::int32_t cursor1X = 0;
  std::int32_t cursor2X = 0;
  // The left axis's scale menu: offered for models with a second temperature, and which
  // channel it scales to (kScaleAll: every channel). Set when a recording begins.
  std::uint8_t fLeftYScalEnable = 0;
  std::int32_t leftYScalMode = 255;
  std::array<float, 3> lpMaxVal{-10000.0F, -10000.0F, -10000.0F};
  std::array<float, 3> lpMinVal{10000.0F, 10000.0F, 10000.0F};
  std::vector<double> tmpValArray = std::vector<double>(16000);
  std::vector<std::uint8_t> chartFlag = std::vector<std::uint8_t>(16000);
  std::string rtcDate;
  std::string rtcTime;
  // Set when the chart is cleared for a new recording: its first drawing places the cursors
  // inside its records.
  bool cursorsToPlace = false;
};

}  // namespace quilm
