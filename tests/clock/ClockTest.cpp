// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/base/WindowHandles.h"
#include "model/clock/Clock.h"
#include "model/clock/PcClock.h"

namespace quilm {
namespace {

// The counter counts seconds from 2000-01-01 00:00:00, as the decoding cases show: 0 is that
// moment, and 5184000 = 60 × 86400 is 1 March 2000. kStart2024 is 8766 days of 86400 seconds,
// which is 24 years of which six are leap years.
constexpr std::uint32_t k20240615_123000 = 771769800;
constexpr std::uint32_t kStart2024 = 757382400;
constexpr std::uint32_t kStart2021 = 662774400;
// 2100 has no 29 February. Parsing refuses the year 2100, but decoding goes on past it to the end
// of the 32-bit range.
constexpr std::uint32_t kStart2101 = 3187296000U;
// The three date orders that the parser and formatter know. In these cases any other order value
// is read as month-day-year.
constexpr int kOrders[] = {kOrderMonthDayYear, kOrderDayMonthYear, kOrderYearMonthDay};

// mMonthTab holds 24 month lengths. Index m is a month of a common year and m + 12 is the same
// month of a leap year.
TEST(Clock, MonthTableHoldsCommonThenLeapYear) {
  int common = 0;
  int leap = 0;
  for (int m = 0; m < 12; ++m) {
    common += mMonthTab[m];
    leap += mMonthTab[m + 12];
  }
  EXPECT_EQ(common, 365);
  EXPECT_EQ(leap, 366);
  EXPECT_EQ(mMonthTab[1], 28);
  EXPECT_EQ(mMonthTab[13], 29);
}

// Each block start is 1 January of every third year, as the date parser computes it.
TEST(Clock, BlockStartsAreFirstOfJanuaryEveryThreeYears) {
  // cRtc_Limit[k] is the counter at 1 January of 2000 + 3k. Entry 3 is 2009, 9 × 365 + 3 leap days
  // = 3288 days later, and 3288 × 86400 = 284083200.
  EXPECT_EQ(cRtc_Limit[0], 0U);
  EXPECT_EQ(cRtc_Limit[3], 284083200U);
  EXPECT_EQ(cRtc_Limit[8], kStart2024);
  // Entries 0 to 22 cover the block starts from 2000 to 2066.
  for (int k = 0; k < 23; ++k) {
    // The counter starts at 1, so a failed parse, which leaves it untouched, can't pass for entry
    // 0.
    std::uint32_t counter = 1;
    ASSERT_EQ(
        rtc2CRtc(std::to_string(2000 + 3 * k) + "-01-01", "00:00:00", kOrderYearMonthDay, counter),
        0);
    EXPECT_EQ(cRtc_Limit[k], counter) << k;
  }
}

// isNumStr accepts only the digits 0 to 9, at most ten of them. The empty string passes; any sign,
// space or point fails.
TEST(Clock, NumericFieldCheck) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"", true},    {"0", true},   {"0123456789", true}, {"01234567890", false}, {"12a", false},
      {" 1", false}, {"-1", false}, {"1.0", false},       {"+1", false},          {"2024", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isNumStr(c.text), c.ok) << '"' << c.text << '"';
}

// bRtc2Days gives 2000-01-01 day 1, so 1999-12-31 is 0. For 2100-03-01: 36525 days of 2000–2099,
// plus 59 for January and February 2100, plus 1, gives 36585, which holds only if February 2100
// has 28 days.
TEST(Clock, DayNumbers) {
  const struct {
    int year, month, day, days;
  } cases[] = {
      {2000, 1, 1, 1},    {1999, 12, 31, 0},  {2000, 3, 1, 61},
      {2001, 1, 1, 367},  {2003, 1, 1, 1097}, {2100, 3, 1, 36585},  // 2100 is no leap year
      {2000, 13, 1, 367},                     // months past December count as the whole year
      {2000, 0, 5, 5},    {2000, 1, 40, 40},  // day not range-checked
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bRtc2Days(c.year, c.month, c.day), c.days)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

// cRtc2BRtc splits a counter into calendar fields. 5183999 is one second before 60 whole days, so
// it is the last second of 29 February 2000.
TEST(Clock, DecodingCounters) {
  const struct {
    std::uint32_t counter;
    CalendarTime t;
  } cases[] = {
      {0, {2000, 1, 1, 0, 0, 0}},
      {5183999, {2000, 2, 29, 23, 59, 59}},
      {5184000, {2000, 3, 1, 0, 0, 0}},
      {31622399, {2000, 12, 31, 23, 59, 59}},
      {k20240615_123000, {2024, 6, 15, 12, 30, 0}},
      {3160857599U, {2100, 2, 28, 23, 59, 59}},
      {3160857600U, {2100, 3, 1, 0, 0, 0}},
      {kStart2101 - 1, {2100, 12, 31, 23, 59, 59}},
      // Past 2100 the same calendar goes on.
      {kStart2101, {2101, 1, 1, 0, 0, 0}},
      {std::numeric_limits<std::uint32_t>::max(), {2136, 2, 7, 6, 28, 15}},
  };
  for (const auto& c : cases) {
    // Even the largest counter, 4294967295, decodes without wrapping and lands in 2136.
    const CalendarTime t = cRtc2BRtc(c.counter);
    EXPECT_EQ(t.year, c.t.year) << c.counter;
    EXPECT_EQ(t.month, c.t.month) << c.counter;
    EXPECT_EQ(t.day, c.t.day) << c.counter;
    EXPECT_EQ(t.hour, c.t.hour) << c.counter;
    EXPECT_EQ(t.minute, c.t.minute) << c.counter;
    EXPECT_EQ(t.second, c.t.second) << c.counter;
  }
}

// rtc2CRtc returns 0 on success, -1 for a bad date and -2 for a bad time. On any failure it leaves
// the counter as it was, which kUntouched checks.
TEST(Clock, ParsingDatesAndTimes) {
  constexpr std::uint32_t kUntouched = 12345;
  const struct {
    int order;
    const char* date;
    const char* time;
    int result;
    std::uint32_t counter;
  } cases[] = {
      {kOrderYearMonthDay, "2024-06-15", "12:30:00", 0, k20240615_123000},
      {kOrderDayMonthYear, "15-06-2024", "12:30:00", 0, k20240615_123000},
      {kOrderMonthDayYear, "06-15-2024", "12:30:00", 0, k20240615_123000},
      {7, "06-15-2024", "12:30:00", 0, k20240615_123000},  // any other order is M-D-Y
      {kOrderYearMonthDay, "2000-01-01", "00:00:00", 0, 0},
      {kOrderMonthDayYear, "02-29-2023", "00:00:00", -1, kUntouched},
      {kOrderMonthDayYear, "02-29-2024", "00:00:00", 0, 762480000},
      {kOrderYearMonthDay, "2024-1-5", "00:00:00", 0, 757728000},
      {kOrderYearMonthDay, "--2024--1-5", "00:00:00", 0, 757728000},  // separator runs
      {kOrderYearMonthDay, "2024-1-5-junk", "00:00:00", 0, 757728000},
      {kOrderYearMonthDay, "2024-01-5a", "00:00:00", -1, kUntouched},
      {kOrderYearMonthDay, "2024-01-05 ", "00:00:00", -1, kUntouched},
      {kOrderYearMonthDay, "1999-12-31", "00:00:00", -1, kUntouched},
      {kOrderYearMonthDay, "2100-01-01", "00:00:00", -1, kUntouched},
      {kOrderYearMonthDay, "2099-12-31", "23:59:59", 0, 3155759999U},
      {kOrderYearMonthDay, "2024-00-10", "00:00:00", -1, kUntouched},
      {kOrderYearMonthDay, "2024-13-10", "00:00:00", -1, kUntouched},
      {kOrderYearMonthDay, "2024-04-31", "00:00:00", -1, kUntouched},
      {kOrderYearMonthDay, "2024-04-00", "00:00:00", -1, kUntouched},
      {kOrderYearMonthDay, "2024-06", "00:00:00", -1, kUntouched},
      {kOrderYearMonthDay, "", "00:00:00", -1, kUntouched},
      {kOrderYearMonthDay, "20240000000-06-15", "00:00:00", -1, kUntouched},  // 11 digits
      {kOrderYearMonthDay, "9999999999-06-15", "00:00:00", -1, kUntouched},   // 10 digits
      {kOrderYearMonthDay, "2024-06-0000000015", "00:00:00", 0, 771724800},
      {kOrderYearMonthDay, "2024-02-30", "bad", -1, kUntouched},  // the date is judged first
      {kOrderYearMonthDay, "2024-06-15", "24:00:00", -2, kUntouched},
      {kOrderYearMonthDay, "2024-06-15", "23:59:59", 0, 771811199},
      {kOrderYearMonthDay, "2024-06-15", "7:5:3", 0, 771750303},
      {kOrderYearMonthDay, "2024-06-15", "07:05:03", 0, 771750303},
      {kOrderYearMonthDay, "2024-06-15", "12:60:00", -2, kUntouched},
      {kOrderYearMonthDay, "2024-06-15", "12:00:60", -2, kUntouched},
      {kOrderYearMonthDay, "2024-06-15", "12:00", -2, kUntouched},
      {kOrderYearMonthDay, "2024-06-15", "12:00:0x", -2, kUntouched},
      {kOrderYearMonthDay, "2024-06-15", "", -2, kUntouched},
  };
  // Date fields are split at runs of '-'. A field with a non-digit, such as "5a" or "05 ", fails,
  // while up to ten leading digits including zeros are read. Text after the third field is
  // dropped. The year must lie in 2000..2099, the month in 1..12 and the day within that month. A
  // time needs three fields, with the hour under 24 and the minute and second under 60.
  for (const auto& c : cases) {
    std::uint32_t counter = kUntouched;
    EXPECT_EQ(rtc2CRtc(c.date, c.time, c.order, counter), c.result) << c.date << " " << c.time;
    EXPECT_EQ(counter, c.counter) << c.date << " " << c.time;
  }
}

// Checking year % 4 is enough here, because 2100 lies outside the years the parser accepts.
TEST(Clock, EveryFourthYearHasAFebruary29) {
  for (int year = 2000; year <= 2099; ++year) {
    std::uint32_t counter = 0;
    const std::string date = "02-29-" + std::to_string(year);
    const bool leap = year % 4 == 0;
    EXPECT_EQ(rtc2CRtc(date, "12:00:00", kOrderMonthDayYear, counter), leap ? 0 : -1) << year;
    if (leap) {
      const CalendarTime t = cRtc2BRtc(counter);
      EXPECT_EQ(t.month, 2) << year;
      EXPECT_EQ(t.day, 29) << year;
      // 43200 seconds is twelve hours, so from noon on 29 February it reaches midnight on 1 March.
      EXPECT_EQ(cRtc2BRtc(counter + 43200).month, 3) << year;
    } else {
      ASSERT_EQ(rtc2CRtc("02-28-" + std::to_string(year), "12:00:00", kOrderMonthDayYear, counter),
                0);
      // From noon on 28 February, a full day of 86400 seconds reaches 1 March when there is no
      // 29th.
      EXPECT_EQ(cRtc2BRtc(counter + 86400).month, 3) << year;
    }
  }
}

// cRtc2Rtc writes the date in the given order with two-digit day and month and a four-digit year,
// and the time as HH:MM:SS.
TEST(Clock, FormattingCounters) {
  const struct {
    std::uint32_t counter;
    int order;
    const char* date;
    const char* time;
  } cases[] = {
      {0, kOrderYearMonthDay, "2000-01-01", "00:00:00"},
      {0, kOrderDayMonthYear, "01-01-2000", "00:00:00"},
      {0, kOrderMonthDayYear, "01-01-2000", "00:00:00"},
      {k20240615_123000 + 5, kOrderYearMonthDay, "2024-06-15", "12:30:05"},
      {k20240615_123000 + 5, kOrderDayMonthYear, "15-06-2024", "12:30:05"},
      {k20240615_123000 + 5, kOrderMonthDayYear, "06-15-2024", "12:30:05"},
      {std::numeric_limits<std::uint32_t>::max(), kOrderYearMonthDay, "2136-02-07", "06:28:15"},
  };
  for (const auto& c : cases) {
    // At counter 0 the day and month are both 1, so the day-month and month-day forms look alike;
    // the 2024 cases tell them apart.
    const DateTimeText text = cRtc2Rtc(c.counter, c.order);
    EXPECT_EQ(text.date, c.date) << c.counter;
    EXPECT_EQ(text.time, c.time) << c.counter;
  }
}

// Texts written for a counter parse back to the same counter, in every date order.
TEST(Clock, CounterTextsRoundTrip) {
  // The last dated counter is one second before 2100-01-01, whose counter is 36525 × 86400 =
  // 3155760000.
  constexpr std::uint32_t kLastOf2099 = 3155759999U;
  static_assert(kLastDatedCounter == kLastOf2099);
  for (int order : kOrders) {
    // The loop variable is 64-bit, so adding the stride past the last value can't wrap round and
    // loop forever.
    for (std::uint64_t c = 0; c <= kLastOf2099; c += 999983) {  // prime stride: all times of day
      const auto counter = static_cast<std::uint32_t>(c);
      const DateTimeText text = cRtc2Rtc(counter, order);
      std::uint32_t back = 0;
      ASSERT_EQ(rtc2CRtc(text.date, text.time, order, back), 0) << text.date << " " << text.time;
      ASSERT_EQ(back, counter) << text.date << " " << text.time;
    }
    // The stride misses the very last second, so that second is checked on its own.
    const DateTimeText last = cRtc2Rtc(kLastOf2099, order);
    std::uint32_t back = 0;
    EXPECT_EQ(rtc2CRtc(last.date, last.time, order, back), 0);
    EXPECT_EQ(back, kLastOf2099);
  }
}

TEST(Clock, TodayFromThePcClock) {
  // FixedClock reports the local time it was given, and nowCounter turns that time into a counter.
  FixedClock clock(LocalTime{2024, 6, 15, 12, 30, 5});
  EXPECT_EQ(dateStr(clock, kOrderYearMonthDay), "2024-06-15");
  EXPECT_EQ(dateStr(clock, kOrderDayMonthYear), "15-06-2024");
  EXPECT_EQ(dateStr(clock, kOrderMonthDayYear), "06-15-2024");
  EXPECT_EQ(timeStr(clock), "12:30:05");
  EXPECT_EQ(nowCounter(clock), k20240615_123000 + 5);

  // A clock outside the counter's years is held at the range's ends.
  clock.set(LocalTime{1999, 12, 31, 23, 59, 59});
  // A PC clock before 2000 gives 0, and one after 2099 gives the last dated counter.
  EXPECT_EQ(nowCounter(clock), 0U);
  clock.set(LocalTime{2150, 1, 1, 0, 0, 0});
  EXPECT_EQ(nowCounter(clock), 3155759999U);
  // Nonsense fields keep the texts ten and eight characters long.
  clock.set(LocalTime{123456, 123, -5, 100, 0, 0});
  // Out-of-range fields still give texts of fixed width.
  EXPECT_EQ(dateStr(clock, kOrderYearMonthDay).size(), 10U);
  EXPECT_EQ(timeStr(clock).size(), 8U);
}

// For versions 1.0 and 2.2, pc2Log makes the counter relative to the start of its three-year
// block: for June 2024, 771769800 − 757382400 = 14387400. Versions 2.21, 2.3 and 2.4 pass the
// counter through unchanged.
TEST(Clock, LoggerFormOfOldFirmware) {
  const struct {
    std::uint32_t counter;
    float version;
    std::uint32_t loggerForm;
  } cases[] = {
      {k20240615_123000, 2.2F, 14387400},
      {kStart2024, 2.2F, 0},
      {kStart2024 - 1, 2.2F, kStart2024 - 1 - kStart2021},
      {0, 2.2F, 0},
      {std::numeric_limits<std::uint32_t>::max(), 2.2F,
       std::numeric_limits<std::uint32_t>::max() - cRtc_Limit[22]},
      {k20240615_123000, 1.0F, 14387400},
      {k20240615_123000, 2.4F, k20240615_123000},
      {k20240615_123000, 2.3F, k20240615_123000},
      // The float 2.21 lies just above the double 2.21: newer firmware.
      {k20240615_123000, 2.21F, k20240615_123000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc2Log(c.counter, c.version), c.loggerForm) << c.counter << " v" << c.version;
  }
}

// log2Pc adds the start of the block that holds the PC clock's now. If the sum lies after now, it
// uses the block before instead. With now in February 2024, 757382400 + 14387400 would be June
// 2024, so the result is 662774400 + 14387400 = 677161800.
TEST(Clock, LoggerFormBackToCounter) {
  const struct {
    LocalTime now;
    std::uint32_t loggerForm;
    float version;
    std::uint32_t counter;
  } cases[] = {
      {{2024, 6, 20, 8, 0, 0}, 14387400, 2.2F, k20240615_123000},
      // In the future in this block: the block before.
      {{2024, 2, 1, 0, 0, 0}, 14387400, 2.2F, 677161800},
      {{2024, 6, 20, 8, 0, 0}, 14387400, 2.4F, 14387400},
      // In the first block there is no block before: the time stays in it.
      {{2001, 1, 1, 0, 0, 0}, 40000000, 2.2F, 40000000},
      {{2001, 1, 1, 0, 0, 0}, 1000, 2.2F, 1000},
      // A PC clock outside 2000..2099 is held at the range's ends.
      {{1990, 5, 5, 0, 0, 0}, 1000, 2.2F, 1000},
      {{2150, 5, 5, 0, 0, 0}, 1000, 2.2F, cRtc_Limit[22] + 1000},
      // A count too large for any block does not wrap round to an early date.
      {{2024, 6, 20, 8, 0, 0},
       std::numeric_limits<std::uint32_t>::max(),
       2.2F,
       std::numeric_limits<std::uint32_t>::max()},
  };
  for (const auto& c : cases) {
    FixedClock clock(c.now);
    EXPECT_EQ(log2Pc(c.loggerForm, c.version, clock), c.counter) << c.loggerForm;
  }
}

// Times up to three years back from the PC clock survive the trip to the logger and back.
TEST(Clock, LoggerFormRoundTripsForRecentTimes) {
  FixedClock clock(LocalTime{2024, 6, 15, 12, 30, 0});
  const std::uint32_t now = nowCounter(clock);
  // earliest is one second after the moment exactly one block (three years) before now. One second
  // earlier gives the same logger count as now itself, so it would come back as now.
  const std::uint32_t earliest = kStart2021 + (now - kStart2024) + 1;
  // A step of 86399 seconds is one second short of a day, so the time of day shifts from step to
  // step.
  for (std::uint32_t c = earliest; c <= now; c += 86399) {
    EXPECT_EQ(log2Pc(pc2Log(c, 2.2F), 2.2F, clock), c) << c;
  }
  // The loop can stop short of now, so now itself is checked separately.
  EXPECT_EQ(log2Pc(pc2Log(now, 2.2F), 2.2F, clock), now);
}

}  // namespace
}  // namespace quilm
