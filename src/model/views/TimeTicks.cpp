// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/views/TimeTicks.h"

#include <array>

namespace quilm {

namespace {

constexpr std::int64_t kDay = 86400;
// The steps are tried in ascending order and the first that gives few enough ticks is taken.
// Thirty days is used whatever its count.
constexpr std::array<std::int64_t, 21> kSteps{
    1,    2,    5,    10,    15,    30,    60,   120,      300,      600,      900,
    1800, 3600, 7200, 10800, 21600, 43200, kDay, 2 * kDay, 7 * kDay, 30 * kDay};

}  // namespace

TimeTicks roundTimeTicks(std::uint32_t first, std::uint32_t last, int most) {
  TimeTicks ticks;
  if (last < first || most < 1) return ticks;
  const std::int64_t from = first;
  const std::int64_t to = last;
  for (const std::int64_t step : kSteps) {
    // Ticks are the multiples of the step in [from, to].
    const std::int64_t count = to / step - (from + step - 1) / step + 1;
    if (count <= most || step == kSteps.back()) {
      ticks.step = step;
      for (std::int64_t t = (from + step - 1) / step * step; t <= to; t += step)
        ticks.times.push_back(static_cast<std::uint32_t>(t));
      return ticks;
    }
  }
  return ticks;
}

std::string timeTickLabel(const TimeTicks& ticks, const std::string& date,
                          const std::string& time) {
  if (ticks.step >= kDay) return date;
  // For steps of a minute or more, "HH:MM:SS" is cut to its first five characters, "HH:MM".
  const std::string shown = ticks.step >= 60 && time.size() >= 5 ? time.substr(0, 5) : time;
  // Dividing a counter by 86400 gives its day number, so equal quotients for the first and last
  // tick mean every tick falls on one date.
  const bool oneDay =
      !ticks.times.empty() && ticks.times.front() / kDay == ticks.times.back() / kDay;
  return oneDay ? shown : date + "\n" + shown;
}

}  // namespace quilm
