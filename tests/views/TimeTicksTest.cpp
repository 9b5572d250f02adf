// SPDX-License-Identifier: GPL-3.0-or-later
// Time axes tick on round times, and their labels never repeat.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model/clock/Clock.h"
#include "model/views/TimeTicks.h"

namespace quilm {
namespace {

// One day in seconds. The midnight cases below expect ticks at multiples of it, so they take
// kMidnight to be a whole number of days on the counter.
constexpr std::uint32_t kDay = 86400;
// 2026-12-13 00:00:00 as a logger counter.
const std::uint32_t kMidnight = [] {
  // rtc2CRtc writes the counter into c through its last argument. The lambda runs once, at static
  // initialisation, so every case shares one midnight.
  std::uint32_t c = 0;
  rtc2CRtc("2026-12-13", "00:00:00", kOrderYearMonthDay, c);
  return c;
}();

TEST(TimeTicks, FallOnRoundTimesChosenByTheSpan) {
  struct Case {
    const char* what;
    std::uint32_t first, last;
    std::int64_t step;
    std::size_t count;
  };
  const Case cases[] = {
      {"six days from midnight: midnights", kMidnight, kMidnight + 6 * kDay, kDay, 7},
      {"a day and a half: every six hours", kMidnight + 5, kMidnight + 36 * 3600, 6 * 3600, 6},
      {"ten hours: hours", kMidnight + 3600 + 47, kMidnight + 11 * 3600 + 5, 3600, 10},
      {"an hour: ten minutes", kMidnight + 7, kMidnight + 3600 + 7, 600, 6},
      {"ten seconds: every two", kMidnight + 3, kMidnight + 13, 2, 5},
      {"one moment", kMidnight + 5, kMidnight + 5, 1, 1},
  };
  for (const Case& c : cases) {
    // Every call passes 10 as the third argument. Traced for ten seconds from +3 to +13 with a
    // step of 2, the ticks are +4, +6, +8, +10 and +12, which makes five; for +3647 to +39605 with
    // hourly steps, they run from 2 h to 11 h, which makes ten.
    const TimeTicks t = roundTimeTicks(c.first, c.last, 10);
    EXPECT_EQ(t.step, c.step) << c.what;
    EXPECT_EQ(t.times.size(), c.count) << c.what;
    for (const std::uint32_t time : t.times) {
      // Round means a multiple of the step on the counter itself, not a multiple of the distance
      // from first.
      EXPECT_EQ(time % t.step, 0U) << c.what;
      // Ticks stay within first and last, both ends included. A span of zero still gives one tick,
      // at step 1.
      EXPECT_GE(time, c.first) << c.what;
      EXPECT_LE(time, c.last) << c.what;
    }
  }
  // A reversed range yields no ticks at all.
  EXPECT_TRUE(roundTimeTicks(10, 5, 10).times.empty());
}

TEST(TimeTicks, LabelsNameTheirMomentAndNeverRepeat) {
  struct Case {
    std::uint32_t first, last;
    std::string firstLabel;
  };
  const Case cases[] = {
      {kMidnight, kMidnight + 6 * kDay, "2026-12-13"},
      {kMidnight + 3600, kMidnight + 5 * 3600, "01:00"},
      {kMidnight + 20 * 3600, kMidnight + 2 * kDay, "2026-12-13\n21:00"},
      {kMidnight + 3, kMidnight + 9, "00:00:03"},
  };
  for (const Case& c : cases) {
    const TimeTicks t = roundTimeTicks(c.first, c.last, 10);
    std::set<std::string> labels;
    for (const std::uint32_t time : t.times) {
      const DateTimeText dt = cRtc2Rtc(time, kOrderYearMonthDay);
      // The expected first labels show that the form follows the step: a date alone for day steps,
      // hours and minutes for hour steps, and the full time for second steps. Six-hour steps that
      // cross midnight show the date and the time on two lines.
      const std::string label = timeTickLabel(t, dt.date, dt.time);
      if (time == t.times.front()) {
        EXPECT_EQ(label, c.firstLabel);
      }
      // insert reports false for a label it already holds, which catches two ticks with the same
      // text.
      EXPECT_TRUE(labels.insert(label).second) << label << " repeats";
    }
  }
}

}  // namespace
}  // namespace quilm
