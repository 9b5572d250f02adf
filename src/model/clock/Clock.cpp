// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clock/Clock.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace quilm {

namespace {

constexpr std::uint32_t kDay = 86400;

constexpr bool isLeapYear(std::int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Leap years in 1..year.
constexpr std::int64_t leapYearsUpTo(std::int64_t year) {
  return year / 4 - year / 100 + year / 400;
}

// Days from 2000-01-01 to 1 January of `year` (year >= 2000).
constexpr std::int64_t daysBeforeYear(std::int64_t year) {
  return 365 * (year - 2000) + leapYearsUpTo(year - 1) - leapYearsUpTo(1999);
}

// Days from 2000-01-01 to the first day of each three-year block, as the logger firmware
// counts them.
constexpr std::array<std::uint32_t, 23> kBlockDays{
    0,     1096,  2192,  3288,  4383,  5479,  6575,  7671,  8766,  9862,  10958, 12054,
    13149, 14245, 15341, 16437, 17532, 18628, 19724, 20820, 21915, 23011, 24107};

constexpr bool blockDaysMatchCalendar() {
  for (std::size_t k = 0; k < kBlockDays.size(); ++k) {
    if (kBlockDays[k] != daysBeforeYear(2000 + 3 * static_cast<std::int64_t>(k))) return false;
  }
  return true;
}
static_assert(blockDaysMatchCalendar(), "block starts disagree with the calendar");

constexpr std::array<std::uint32_t, 23> blockStarts() {
  std::array<std::uint32_t, 23> starts{};
  for (std::size_t k = 0; k < starts.size(); ++k)
    starts[k] = kBlockDays[k] * kDay;
  return starts;
}

constexpr std::array<std::uint8_t, 24> kMonthTab{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31,
                                                 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int monthLength(std::int64_t year, int month) {
  return kMonthTab[static_cast<std::size_t>(month - 1 + (isLeapYear(year) ? 12 : 0))];
}

// Splits like strtok: runs of `separator` count as one, leading ones are skipped, and
// anything after the third field's end is ignored. Returns the number of fields found.
int splitFields(std::string_view text, char separator, std::array<std::string_view, 3>& fields) {
  int found = 0;
  std::size_t pos = 0;
  while (found < 3) {
    pos = text.find_first_not_of(separator, pos);
    if (pos == std::string_view::npos) break;
    const std::size_t end = std::min(text.find(separator, pos), text.size());
    fields[static_cast<std::size_t>(found++)] = text.substr(pos, end - pos);
    pos = end;
  }
  return found;
}

// Three fields that each pass isNumStr, as numbers; false otherwise. Ten digits fit in
// 64 bits, so no field can overflow.
bool numericFields(std::string_view text, char separator, std::array<std::int64_t, 3>& values) {
  std::array<std::string_view, 3> fields;
  if (splitFields(text, separator, fields) < 3) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!isNumStr(fields[i])) return false;
    values[i] = 0;
    std::from_chars(fields[i].data(), fields[i].data() + fields[i].size(), values[i]);
  }
  return true;
}

std::size_t blockOf(std::uint32_t counter) {
  const auto* after = std::upper_bound(cRtc_Limit.begin(), cRtc_Limit.end(), counter);
  return static_cast<std::size_t>(after - cRtc_Limit.begin()) - 1;  // entry 0 is 0
}

bool loggerCountsBlocks(float eVersion) {
  return static_cast<double>(eVersion) <= 2.21;
}

}  // namespace

const std::array<std::uint8_t, 24> mMonthTab = kMonthTab;
const std::array<std::uint32_t, 23> cRtc_Limit = blockStarts();

bool isNumStr(std::string_view text) {
  return text.size() <= 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int bRtc2Days(int year, int month, int day) {
  if (year < 2000) return 0;
  std::int64_t days = daysBeforeYear(year);
  // Months past December add no more than the whole year.
  for (int m = 1; m < month && m <= 12; ++m)
    days += monthLength(year, m);
  days += day;
  return static_cast<int>(std::clamp<std::int64_t>(days, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// Decodes on past 2100 with the same calendar, so every counter has a date (the last one,
// 4294967295, is in 2136).
CalendarTime cRtc2BRtc(std::uint32_t counter) {
  CalendarTime t;
  std::uint32_t rest = counter;
  for (;;) {
    const std::uint32_t yearLength = (isLeapYear(t.year) ? 366U : 365U) * kDay;
    if (rest < yearLength) break;
    rest -= yearLength;
    ++t.year;
  }
  t.month = 1;
  for (; t.month < 12; ++t.month) {
    const std::uint32_t length = static_cast<std::uint32_t>(monthLength(t.year, t.month)) * kDay;
    if (rest < length) break;
    rest -= length;
  }
  t.day = static_cast<int>(rest / kDay) + 1;
  rest %= kDay;
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

int rtc2CRtc(std::string_view dateText, std::string_view timeText, int dateOrder,
             std::uint32_t& counter) {
  std::array<std::int64_t, 3> d{};
  if (!numericFields(dateText, '-', d)) return -1;
  std::int64_t year = 0;
  std::int64_t month = 0;
  std::int64_t day = 0;
  if (dateOrder == kOrderYearMonthDay) {
    year = d[0];
    month = d[1];
    day = d[2];
  } else if (dateOrder == kOrderDayMonthYear) {
    day = d[0];
    month = d[1];
    year = d[2];
  } else {
    month = d[0];
    day = d[1];
    year = d[2];
  }
  if (year < 2000 || year > 2099 || month < 1 || month > 12 || day < 1) return -1;
  // Inside 2000..2099 every fourth year is a leap year.
  const int lengthIndex = static_cast<int>(month) - 1 + (year % 4 == 0 ? 12 : 0);
  if (day > mMonthTab[static_cast<std::size_t>(lengthIndex)]) return -1;

  std::array<std::int64_t, 3> t{};
  if (!numericFields(timeText, ':', t)) return -2;
  if (t[0] >= 24 || t[1] >= 60 || t[2] >= 60) return -2;

  const std::int64_t days =
      bRtc2Days(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
  counter = static_cast<std::uint32_t>((((days - 1) * 24 + t[0]) * 60 + t[1]) * 60 + t[2]);
  return 0;
}

DateTimeText cRtc2Rtc(std::uint32_t counter, int dateOrder) {
  const CalendarTime t = cRtc2BRtc(counter);
  char date[32];
  char time[32];
  if (dateOrder == kOrderYearMonthDay) {
    std::snprintf(date, sizeof date, "%4d-%02d-%02d", t.year, t.month, t.day);
  } else if (dateOrder == kOrderDayMonthYear) {
    std::snprintf(date, sizeof date, "%02d-%02d-%4d", t.day, t.month, t.year);
  } else {
    std::snprintf(date, sizeof date, "%02d-%02d-%4d", t.month, t.day, t.year);
  }
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return {date, time};
}

std::string_view dateOrderName(int dateOrder) {
  if (dateOrder == kOrderYearMonthDay) return "Y-M-D";
  if (dateOrder == kOrderDayMonthYear) return "D-M-Y";
  return "M-D-Y";
}

std::string dateStr(const PcClock& clock, int dateOrder) {
  const LocalTime now = clock.now();
  // The platform's form MM-DD-YYYY, ten characters whatever the clock says.
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", std::clamp(now.month, 0, 99),
                std::clamp(now.day, 0, 99), std::clamp(now.year, 0, 9999));
  const std::string_view s(text, 10);
  const std::string_view mm = s.substr(0, 2);
  const std::string_view dd = s.substr(3, 2);
  const std::string_view yyyy = s.substr(6, 4);
  std::string out;
  if (dateOrder == kOrderYearMonthDay) {
    out.append(yyyy).append("-").append(mm).append("-").append(dd);
  } else if (dateOrder == kOrderDayMonthYear) {
    out.append(dd).append("-").append(mm).append("-").append(yyyy);
  } else {
    out.append(s);
  }
  return out;
}

std::string timeStr(const PcClock& clock) {
  const LocalTime now = clock.now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", std::clamp(now.hour, 0, 99),
                std::clamp(now.minute, 0, 99), std::clamp(now.second, 0, 99));
  return text;
}

// A PC clock before 2000 counts as the first second, one after 2099 as the last second
// of 2099: the counter cannot hold the one and the date parser refuses the other.
std::uint32_t nowCounter(const PcClock& clock) {
  const LocalTime now = clock.now();
  if (now.year < 2000) return 0;
  if (now.year > 2099) return static_cast<std::uint32_t>(daysBeforeYear(2100)) * kDay - 1;
  const int month = std::clamp(now.month, 1, 12);
  const int day = std::clamp(now.day, 1, monthLength(now.year, month));
  const std::int64_t days = bRtc2Days(now.year, month, day);
  return static_cast<std::uint32_t>(
      (((days - 1) * 24 + std::clamp(now.hour, 0, 23)) * 60 + std::clamp(now.minute, 0, 59)) * 60 +
      std::clamp(now.second, 0, 59));
}

std::uint32_t pc2Log(std::uint32_t counter, float eVersion) {
  if (!loggerCountsBlocks(eVersion)) return counter;
  return counter - cRtc_Limit[blockOf(counter)];
}

// The time is placed in the block of the PC's present moment, or in the block before when
// that would be in the future. In the first block there is no block before: the time
// stays in block 0 even if it lies ahead of the PC clock.
std::uint32_t log2Pc(std::uint32_t loggerCounter, float eVersion, const PcClock& clock) {
  if (!loggerCountsBlocks(eVersion)) return loggerCounter;
  const std::uint32_t now = nowCounter(clock);
  const std::size_t k = blockOf(now);
  std::uint64_t result = std::uint64_t{loggerCounter} + cRtc_Limit[k];
  if (result > now && k > 0) result = std::uint64_t{loggerCounter} + cRtc_Limit[k - 1];
  // A nonsense count from the logger must not wrap round to an early date.
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(result, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace quilm
