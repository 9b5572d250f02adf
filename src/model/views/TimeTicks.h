// SPDX-License-Identifier: GPL-3.0-or-later
// Ticks of a time axis on round times: midnights, whole hours or round minutes, as many as
// fit, so that each label names a moment a reader would name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quilm {

struct TimeTicks {
  std::int64_t step = 0;             // seconds between ticks; 0: no tick
  std::vector<std::uint32_t> times;  // logger counters, ascending
};

// The ticks between `first` and `last` (counters, local time since 2000-01-01 00:00, so a
// multiple of 86400 is a midnight) at the smallest round step that gives at most `most`:
// 1, 2, 5, 10, 15 or 30 seconds or minutes, 1, 2, 3, 6 or 12 hours, or whole days.
TimeTicks roundTimeTicks(std::uint32_t first, std::uint32_t last, int most);

// The label of tick `time`: the date alone for steps of days; the time (without seconds for
// steps of a minute or more) when every tick lies on one day; else date and time on two lines.
// `date` and `time` are the tick's texts (HH:MM:SS). Labels of one set of ticks never repeat.
std::string timeTickLabel(const TimeTicks& ticks, const std::string& date, const std::string& time);

}  // namespace quilm
