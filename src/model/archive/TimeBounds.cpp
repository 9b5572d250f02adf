// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/archive/TimeBounds.h"

#include <charconv>
#include <cstdint>

#include "model/clock/Clock.h"

namespace quilm::archive {

namespace {

// Exactly `digits` decimal digits at `at`, advancing it.
std::optional<int> number(std::string_view text, std::size_t& at, std::size_t digits) {
  if (at + digits > text.size()) return std::nullopt;
  int value = 0;
  const char* first = text.data() + at;
  const auto [end, ec] = std::from_chars(first, first + digits, value);
  // Checking `end` rejects a field that from_chars reads only in part, such as "3:" read for two
  // digits.
  if (ec != std::errc{} || end != first + digits) return std::nullopt;
  at += digits;
  return value;
}

bool skip(std::string_view text, std::size_t& at, char expected) {
  if (at >= text.size() || text[at] != expected) return false;
  ++at;
  return true;
}

bool leapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<std::uint32_t> counterOfTimeText(std::string_view text, Bound bound) {
  std::size_t at = 0;
  const auto year = number(text, at, 4);
  if (!year || !skip(text, at, '-')) return std::nullopt;
  const auto month = number(text, at, 2);
  if (!month || !skip(text, at, '-')) return std::nullopt;
  const auto day = number(text, at, 2);
  // The day limit depends on the year: "2024-02-29" passes, "2023-02-29" does not.
  if (!day || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month)) {
    return std::nullopt;
  }
  const bool end = bound == Bound::End;
  // Without a time part these defaults stand, so a date alone spans 00:00:00 to 23:59:59.
  int hour = end ? 23 : 0;
  int minute = end ? 59 : 0;
  int second = end ? 59 : 0;
  if (at < text.size()) {
    if (text[at] != ' ' && text[at] != 'T') return std::nullopt;
    ++at;
    const auto h = number(text, at, 2);
    if (!h || !skip(text, at, ':')) return std::nullopt;
    const auto m = number(text, at, 2);
    if (!m) return std::nullopt;
    hour = *h;
    minute = *m;
    // A time without seconds covers its whole minute: "12:30" ends at 12:30:59.
    second = end ? 59 : 0;
    if (at < text.size()) {
      if (!skip(text, at, ':')) return std::nullopt;
      const auto s = number(text, at, 2);
      if (!s) return std::nullopt;
      second = *s;
    }
    // Anything after the last field, or a field out of range, makes the whole text invalid.
    if (at != text.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  }
  if (*year < 2000) return std::nullopt;
  // bRtc2Days counts 2000-01-01 as day 1, hence the minus one: "2000-01-02" as a start gives 1 *
  // 86400 = 86400.
  const std::int64_t days = bRtc2Days(*year, *month, *day) - 1;
  const std::int64_t counter = days * 86400 + hour * 3600 + minute * 60 + second;
  // Dates past the counter's range fall out here, for example any day in 2137.
  if (counter < 0 || counter > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(counter);
}

}  // namespace quilm::archive
