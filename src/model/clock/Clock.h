// SPDX-License-Identifier: GPL-3.0-or-later
// The logger's time counter and calendar.
//
// A time counter is the number of seconds since 2000-01-01 00:00:00 local time (no time
// zone, no daylight saving). Older logger firmware (version 2.21 and below) counts from
// the start of the current three-year block instead; pc2Log/log2Pc convert.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/clock/PcClock.h"

namespace quilm {

// Date orders of the preferences.
inline constexpr int kOrderMonthDayYear = 0;
inline constexpr int kOrderDayMonthYear = 1;
inline constexpr int kOrderYearMonthDay = 2;

extern const std::array<std::uint8_t, 24> mMonthTab;
extern const std::array<std::uint32_t, 23> cRtc_Limit;

struct CalendarTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct DateTimeText {
  std::string date;  // at most 10 characters
  std::string time;  // HH:MM:SS
};

// The last second a date text can name (2099-12-31 23:59:59): dates are read in 2000..2099.
inline constexpr std::uint32_t kLastDatedCounter = 36525U * 86400U - 1U;

bool isNumStr(std::string_view text);
int bRtc2Days(int year, int month, int day);
CalendarTime cRtc2BRtc(std::uint32_t counter);
// 0 and the counter on success; -1 bad date, -2 bad time (counter untouched).
int rtc2CRtc(std::string_view dateText, std::string_view timeText, int dateOrder,
             std::uint32_t& counter);
DateTimeText cRtc2Rtc(std::uint32_t counter, int dateOrder);
// "Y-M-D", "D-M-Y" or "M-D-Y": a date order as the preferences file names it.
std::string_view dateOrderName(int dateOrder);
// Today's date in the preferred order; the PC time as HH:MM:SS.
std::string dateStr(const PcClock& clock, int dateOrder);
std::string timeStr(const PcClock& clock);
// The PC's present moment as a counter.
std::uint32_t nowCounter(const PcClock& clock);

std::uint32_t pc2Log(std::uint32_t counter, float eVersion);
std::uint32_t log2Pc(std::uint32_t loggerCounter, float eVersion, const PcClock& clock);

}  // namespace quilm
