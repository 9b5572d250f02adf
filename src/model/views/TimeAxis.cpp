// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/views/TimeAxis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quilm {

namespace {

// A cursor that snapped to a point sits on it up to the chart's rounding.
constexpr double kSnapSlack = 1e-3;

// Keeps an interval of 0 or a negative one from reaching the division by step or the interval
// test.
std::int32_t intervalOrOne(std::int32_t interval) {
  return std::max<std::int32_t>(interval, 1);
}

}  // namespace

TimeAxis timeAxisOf(std::span<const TimedSeries> series) {
  TimeAxis axis;
  std::uint32_t first = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t last = 0;
  std::int32_t step = std::numeric_limits<std::int32_t>::max();
  for (const TimedSeries& s : series) {
    if (s.times.empty()) continue;
    first = std::min(first, s.times.front());
    last = std::max(last, s.times.back());
    step = std::min(step, intervalOrOne(s.interval));
  }
  // This holds only when no series had records: first stays at the uint32 maximum and last at 0.
  // The result is the default axis with zero steps.
  if (first > last) return axis;
  axis.base = first;
  axis.step = step;
  // Computed in 64 bits so that a span near the full counter range cannot overflow. With first
  // 100, last 160 and step 20, the result is 4 steps, x 0..3.
  axis.steps = (static_cast<std::int64_t>(last) - first) / step + 1;
  return axis;
}

RecordRun recordsInWindow(const TimeAxis& axis, std::span<const std::uint32_t> times,
                          std::int64_t offset, std::int64_t range) {
  if (range <= 0 || times.empty()) return {};
  // x in [offset, offset + range) is time in [base + offset·step, base + (offset+range)·step).
  const double from = axis.timeAt(static_cast<double>(offset));
  const double to = axis.timeAt(static_cast<double>(offset + range));
  // Comparing counters against the double bound finds the first record at or after `from`. The
  // second search starts at `begin` because `to` is never below `from`.
  const auto begin = std::lower_bound(times.begin(), times.end(), from,
                                      [](std::uint32_t t, double v) { return t < v; });
  const auto end =
      std::lower_bound(begin, times.end(), to, [](std::uint32_t t, double v) { return t < v; });
  return {static_cast<std::size_t>(begin - times.begin()), static_cast<int>(end - begin)};
}

int recordAtTime(std::span<const std::uint32_t> times, std::int32_t interval, double time) {
  if (!std::isfinite(time) || times.empty()) return -1;
  // The slack lets a time slightly below a record's counter, as a snapped cursor may give, still
  // find that record.
  const double at = time + kSnapSlack;
  const auto after = std::upper_bound(times.begin(), times.end(), at,
                                      [](double v, std::uint32_t t) { return v < t; });
  if (after == times.begin()) return -1;
  const auto index = static_cast<int>(after - times.begin()) - 1;
  const double since = time - static_cast<double>(times[static_cast<std::size_t>(index)]);
  // A time one interval or more past the found record lies in a gap. With records at 0 and 600,
  // interval 60 and time 300, since is 300, which is not below 60, so the result is -1.
  return since < intervalOrOne(interval) ? index : -1;
}

}  // namespace quilm
