// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings laid on one clock: the group window's "align by time". Each record stands at
// its logger time, so loggers that started at different moments or record at different
// intervals line up where they measured the same moment.
//
// The x axis counts steps of the shortest interval among the recordings from the earliest
// first record, so that the window's offset and range keep meaning "records" for the
// recording of the finest interval.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quilm {

// One recording's record times (logger counters, ascending) and its interval in seconds.
struct TimedSeries {
  std::span<const std::uint32_t> times;
  std::int32_t interval = 0;
};

struct TimeAxis {
  std::uint32_t base = 0;  // the time at x = 0: the earliest first record
  std::int32_t step = 1;   // seconds per unit of x
  std::int64_t steps = 0;  // the latest last record's step + 1; 0 when there is no record

  double xOf(std::uint32_t time) const {
    return (static_cast<double>(time) - static_cast<double>(base)) / step;
  }
  double timeAt(double x) const { return static_cast<double>(base) + x * step; }
};

// The axis that holds every record of every series. A series without records does not
// count; one without an interval counts with one second.
TimeAxis timeAxisOf(std::span<const TimedSeries> series);

struct RecordRun {
  std::size_t first = 0;  // index of the first record of the run
  int count = 0;          // 0: none
};

// The records of `times` whose x lies in [offset, offset + range).
RecordRun recordsInWindow(const TimeAxis& axis, std::span<const std::uint32_t> times,
                          std::int64_t offset, std::int64_t range);

// The record that holds at clock time `time`: the last one at or before it, as long as the
// logger's interval since it has not run out. -1 before the first record, after the last
// one's interval and in a gap.
int recordAtTime(std::span<const std::uint32_t> times, std::int32_t interval, double time);

}  // namespace quilm
