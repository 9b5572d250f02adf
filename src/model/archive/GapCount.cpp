// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/archive/GapCount.h"

#include <algorithm>
#include <map>
#include <vector>

namespace quilm::archive {

namespace {

// One session as findGaps counts it: its longest download before and after this one.
struct SessionChange {
  std::uint32_t start = 0;
  std::int64_t interval = 0;
  std::int64_t before = 0;  // expected records
  std::int64_t after = 0;
  std::int64_t firstChanged = 0;  // indexes whose expectation or record changes
  std::int64_t lastChanged = -1;

  std::int64_t time(std::int64_t k) const { return start + k * interval; }
};

// Records past the end of the counter cannot be there.
std::int64_t reachable(std::uint32_t start, std::int64_t interval, std::int64_t count) {
  return std::min(count, (static_cast<std::int64_t>(UINT32_MAX) - start) / interval + 1);
}

bool holds(std::span<const std::uint32_t> times, std::int64_t t) {
  return std::binary_search(times.begin(), times.end(), static_cast<std::uint32_t>(t));
}

// The sessions whose gaps the download changes, with the indexes it changes.
std::vector<SessionChange> changedSessions(const GapUpdate& u) {
  std::map<std::pair<std::uint32_t, std::int32_t>, std::int64_t> longest;
  for (const LoggerSession& s : u.sessions) {
    if (s.interval <= 0 || s.records <= 0) continue;
    std::int64_t& count = longest[{s.start, s.interval}];
    count = std::max(count, s.records);
  }
  std::vector<SessionChange> out;
  const auto consider = [&](std::uint32_t start, std::int32_t interval, std::int64_t before) {
    SessionChange c{start, interval, reachable(start, interval, before), 0, 0, -1};
    c.after = c.before;
    if (u.added.start == start && u.added.interval == interval) {
      c.after = std::max(c.before, reachable(start, interval, u.added.records));
    }
    if (c.after > c.before) {
      c.firstChanged = c.before;
      c.lastChanged = c.after - 1;
    }
    if (c.after == 0) return;
    // Fresh records at times the session expects.
    const auto from = std::lower_bound(u.fresh.begin(), u.fresh.end(), start);
    for (auto t = from; t != u.fresh.end() && *t <= c.time(c.after - 1); ++t) {
      const std::int64_t offset = static_cast<std::int64_t>(*t) - start;
      if (offset % interval != 0) continue;
      const std::int64_t k = offset / interval;
      if (c.lastChanged < c.firstChanged) {
        c.firstChanged = c.lastChanged = k;
      } else {
        c.firstChanged = std::min(c.firstChanged, k);
        c.lastChanged = std::max(c.lastChanged, k);
      }
    }
    if (c.lastChanged >= c.firstChanged) out.push_back(c);
  };
  for (const auto& [key, count] : longest)
    consider(key.first, key.second, count);
  if (u.added.interval > 0 && u.added.records > 0 &&
      !longest.contains({u.added.start, u.added.interval})) {
    consider(u.added.start, u.added.interval, 0);
  }
  return out;
}

// The gaps that begin at indexes from … to of the session: a missing time whose
// predecessor is not missing.
template <typename Kept>
std::int64_t gapStarts(const SessionChange& s, std::int64_t count, const Kept& kept,
                       std::int64_t from, std::int64_t to) {
  const auto missing = [&](std::int64_t k) { return k >= 0 && k < count && !kept(s.time(k)); };
  std::int64_t starts = 0;
  for (std::int64_t k = from; k <= to; ++k) {
    if (missing(k) && !missing(k - 1)) ++starts;
  }
  return starts;
}

}  // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> gapWindow(const GapUpdate& update) {
  std::optional<std::pair<std::uint32_t, std::uint32_t>> window;
  for (const SessionChange& s : changedSessions(update)) {
    // A change at k moves the gap starts at k and k + 1, which depend on k - 1 … k + 1.
    const auto from =
        static_cast<std::uint32_t>(s.time(std::max<std::int64_t>(s.firstChanged - 1, 0)));
    const auto to = static_cast<std::uint32_t>(s.time(std::min(s.lastChanged + 1, s.after - 1)));
    if (!window) {
      window = {from, to};
    } else {
      window->first = std::min(window->first, from);
      window->second = std::max(window->second, to);
    }
  }
  return window;
}

std::int64_t gapRunChange(const GapUpdate& update, std::span<const std::uint32_t> keptBefore) {
  const auto before = [&](std::int64_t t) { return holds(keptBefore, t); };
  const auto after = [&](std::int64_t t) { return holds(keptBefore, t) || holds(update.fresh, t); };
  std::int64_t change = 0;
  for (const SessionChange& s : changedSessions(update)) {
    const std::int64_t from = s.firstChanged;
    const std::int64_t to = s.lastChanged + 1;
    change += gapStarts(s, s.after, after, from, to) - gapStarts(s, s.before, before, from, to);
  }
  return change;
}

}  // namespace quilm::archive
