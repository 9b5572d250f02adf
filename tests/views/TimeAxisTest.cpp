// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings on one clock: the axis that holds them all, the records a window shows, and
// the record that holds at a cursor's time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "model/views/TimeAxis.h"

namespace quilm {
namespace {

std::vector<std::uint32_t> every(std::uint32_t start, std::uint32_t interval, int count) {
  std::vector<std::uint32_t> times;
  for (int k = 0; k < count; ++k)
    times.push_back(start + static_cast<std::uint32_t>(k) * interval);
  return times;
}

TEST(TimeAxis, StartsAtTheEarliestRecordAndStepsByTheShortestInterval) {
  const auto a = every(1000, 600, 10);  // 1000 … 6400
  const auto b = every(1300, 60, 50);   // 1300 … 4240
  const auto c = every(7000, 0, 1);     // one record, no interval
  struct Case {
    std::vector<TimedSeries> series;
    TimeAxis want;
  } const cases[] = {
      {{}, {0, 1, 0}},
      {{{{}, 60}}, {0, 1, 0}},  // a series without records does not count
      {{{a, 600}}, {1000, 600, 10}},
      {{{a, 600}, {b, 60}}, {1000, 60, 91}},  // 6400 is 90 steps of 60 after 1000
      {{{b, 60}, {a, 600}}, {1000, 60, 91}},  // the order of the slots does not matter
      {{{a, 600}, {c, 0}}, {1000, 1, 6001}},
  };
  for (const Case& k : cases) {
    const TimeAxis axis = timeAxisOf(k.series);
    EXPECT_EQ(axis.base, k.want.base);
    EXPECT_EQ(axis.step, k.want.step);
    EXPECT_EQ(axis.steps, k.want.steps);
  }
}

TEST(TimeAxis, AWindowShowsTheRecordsWhoseTimeFallsInIt) {
  const TimeAxis axis{1000, 60, 1000};
  const auto tenMinutes = every(1300, 600, 10);  // x = 5, 15, 25, … 95
  const auto offGrid = every(1030, 60, 10);      // x = 0.5, 1.5, … 9.5
  struct Case {
    std::vector<std::uint32_t> times;
    std::int64_t offset, range;
    std::size_t first;
    int count;
  } const cases[] = {
      {tenMinutes, 0, 100, 0, 10}, {tenMinutes, 5, 10, 0, 1},    // x = 5 is in, 15 is out
      {tenMinutes, 6, 10, 1, 1},   {tenMinutes, 96, 100, 0, 0},  // after the last
      {tenMinutes, 0, 5, 0, 0},                                  // before the first
      {tenMinutes, 0, 0, 0, 0},    {offGrid, 1, 3, 1, 3},        // 1.5, 2.5, 3.5
      {{}, 0, 100, 0, 0},
  };
  for (const Case& c : cases) {
    const RecordRun run = recordsInWindow(axis, c.times, c.offset, c.range);
    EXPECT_EQ(run.count, c.count) << c.offset << "+" << c.range;
    if (c.count > 0) {
      EXPECT_EQ(run.first, c.first) << c.offset << "+" << c.range;
    }
  }
}

TEST(TimeAxis, TheRecordAtATimeHoldsForItsIntervalAndNotInAGap) {
  // Records every 600 s from 1000, with 2800 missing (a gap).
  const std::vector<std::uint32_t> times{1000, 1600, 2200, 3400};
  struct Case {
    double time;
    int want;
  } const cases[] = {
      {999.0, -1},    {1000.0, 0},  {1599.0, 0},  {1600.0, 1},
      {2799.0, 2},    {2800.0, -1}, {3399.0, -1},  // in the gap
      {3400.0, 3},    {3999.0, 3},  {4000.0, -1},  // past the last one's interval
      {1599.9995, 1},                              // a cursor snapped onto 1600
  };
  for (const Case& c : cases)
    EXPECT_EQ(recordAtTime(times, 600, c.time), c.want) << c.time;
  EXPECT_EQ(recordAtTime({}, 600, 1000.0), -1);
  EXPECT_EQ(recordAtTime(times, 600, std::nan("")), -1);
}

}  // namespace
}  // namespace quilm
