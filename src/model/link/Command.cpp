// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/link/Command.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "model/clock/Clock.h"
#include "model/device/Catalogue.h"

namespace quilm {

namespace {

// The logger's text fields are 12-byte buffers: at most 11 characters travel.
constexpr std::size_t kTextFieldMax = 11;

// Cuts the text to its first 11 characters; shorter text, including empty text, comes back
// unchanged.
std::string field(const std::string& text) {
  return text.substr(0, kTextFieldMax);
}

// snprintf returns the length the full text would have had, so the result is cut to 127
// characters: a pattern that expands to 200 characters writes 127 plus the NUL, returns 200, and
// keeps 127. A failed or empty expansion gives "".
template <typename... Args>
std::string format(const char* pattern, Args... args) {
  std::array<char, kCommandMax + 1> out{};
  const int n = std::snprintf(out.data(), out.size(), pattern, args...);
  if (n <= 0) return {};
  return std::string(out.data(), std::min<std::size_t>(static_cast<std::size_t>(n), kCommandMax));
}

// The limit arrays are indexed by channel: 0 for temperature, 1 for the second temperature, 2 for
// humidity. Each layout sends the high and low pair of each of its channels, in that order.
std::string alarmCommand(int index, const LoggerParams& lp) {
  // Indexes that no logger identifies as (0, 2, or outside the catalogue) have no form.
  if (index < 0 || index >= kCatalogueSize || hasAbility(index, kNoModel)) return {};
  const auto& h = lp.lpHighLimit;
  const auto& l = lp.lpLowLimit;
  switch (static_cast<Layout>(LOGGER_TYPE(index))) {
    case Layout::Temp:
      return format("A %d %d\r", h[0], l[0]);
    case Layout::TempRh:
      // One pair only: the unit letter says whose (upper case: the temperature's).
      if (hasAbility(index, kUnitPicksAlarmChannel)) {
        // Any unit letter below 'a' picks channel 0. For example, 'C' (67) sends the temperature
        // pair, while 'c' (99) sends the humidity pair at index 2.
        return lp.lpUnit < 'a' ? format("A %d %d\r", h[0], l[0]) : format("A %d %d\r", h[2], l[2]);
      }
      return format("A %d %d %d %d\r", h[0], l[0], h[2], l[2]);
    case Layout::TempTemp:
      return format("A %d %d %d %d\r", h[0], l[0], h[1], l[1]);
    case Layout::TempTempRh:
      return format("A %d %d %d %d %d %d\r", h[0], l[0], h[1], l[1], h[2], l[2]);
  }
  // Reached only for a layout value that none of the cases above names.
  return {};
}

// A model with both abilities gets the temperature form, as that test comes first. The humidity
// form sends the zero and span texts, each cut to 11 characters.
std::string calibrationCommand(int index, const Calibration& cali) {
  if (hasAbility(index, kTempCalibration)) {
    const auto& c = cali.tempCaliData;
    return format("R %d %d %d %d %d\r", c[0], c[1], c[2], c[3], c[4]);
  }
  if (hasAbility(index, kRhCalibration)) {
    return format("R %s %s\r", field(cali.rhCaliZstr).c_str(), field(cali.rhCaliSstr).c_str());
  }
  return {};
}

}  // namespace

// The six query letters go out as the letter and a carriage return. 'J' sends only the low byte of
// lpSleep: 0x0134 goes out as 52.
std::string encodeCommand(char letter, int index, float version, LoggerParams& lp,
                          const Calibration& cali) {
  switch (letter) {
    case 'I':
    case 'M':
    case 't':
    case 'D':
    case 'Q':
    case 'r':
      return std::string{letter, '\r'};
    case 'J':
      return format("J %s %d\r", field(lp.lpSetId).c_str(), lp.lpSleep & 0xFF);
    case 'C':
      // The logger's form of the clock replaces the PC form.
      lp.rtcValue = pc2Log(lp.rtcValue, version);
      return format("C %d\r", static_cast<std::int32_t>(lp.rtcValue));
    case 'S':
      lp.lpSchedule = pc2Log(lp.lpSchedule, version);
      // Only the low byte of lpSamplePoints travels; the schedule is converted in lp first, like
      // the clock.
      return format("S %d %c %d %d\r", lp.lpSampleRate, lp.lpUnit,
                    static_cast<std::int32_t>(lp.lpSchedule), lp.lpSamplePoints & 0xFF);
    case 'A':
      return alarmCommand(index, lp);
    case 'R':
      return calibrationCommand(index, cali);
    default:
      return {};
  }
}

}  // namespace quilm
