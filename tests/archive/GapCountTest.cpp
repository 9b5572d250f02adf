// SPDX-License-Identifier: GPL-3.0-or-later
// The count of gaps kept up to date download by download must always be what counting the
// whole history again finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "model/archive/GapCount.h"
#include "model/archive/KeptRecords.h"

namespace quilm::archive {
namespace {

// One download: its session and the record times it brought.
struct Download {
  LoggerSession session;
  // Times are absolute record times, so a time already kept from an earlier download counts once
  // however many downloads bring it again.
  std::vector<std::uint32_t> times;
};

// Each index k becomes start + k * interval, worked out in 64 bits before the cast: every(100, 10,
// 12, {0, 11}) gives 100 and 210, and in the counter-end case UINT32_MAX - 50 + 5 * 10 lands
// exactly on UINT32_MAX.
Download every(std::uint32_t start, std::int32_t interval, std::int64_t expected,
               std::vector<std::int64_t> indexes) {
  Download d{{start, interval, expected}, {}};
  for (const std::int64_t k : indexes)
    d.times.push_back(static_cast<std::uint32_t>(start + k * interval));
  return d;
}

// Half-open: range(0, 10) gives 0 to 9, so every(0, 60, 10, range(0, 10)) is a full read of ten
// expected records.
std::vector<std::int64_t> range(std::int64_t from, std::int64_t to) {
  std::vector<std::int64_t> out;
  for (std::int64_t k = from; k < to; ++k)
    out.push_back(k);
  return out;
}

TEST(GapCount, KeptUpToDateItIsWhatCountingTheWholeHistoryFinds) {
  struct Case {
    const char* what;
    std::vector<Download> downloads;
  };
  const Case cases[] = {
      {"the memory read again as it grows",
       {every(0, 60, 10, range(0, 10)), every(0, 60, 20, range(0, 20)),
        every(0, 60, 30, range(0, 30))}},
      {"an interrupted download, then the whole memory",
       {every(0, 60, 20, range(0, 5)), every(0, 60, 20, range(0, 20))}},
      {"a gap filled in the middle by an imported file",
       {every(0, 60, 20, {0, 1, 2, 3, 10, 11, 12, 19}), every(0, 0, 0, {5, 6}),
        every(0, 0, 0, {4, 7, 8, 9}), every(0, 0, 0, {13, 14, 15, 16, 17, 18})}},
      {"holes that split and join runs",
       {every(100, 10, 12, {0, 11}), every(100, 10, 12, {5}), every(100, 10, 12, {4, 6}),
        every(100, 10, 12, {1, 2, 3, 7, 8, 9, 10})}},
      {"a new session after a restart, then an old one grows",
       {every(0, 60, 10, range(0, 8)), every(5000, 60, 10, range(0, 10)),
        every(0, 60, 12, range(0, 12))}},
      {"a record that two sessions expect",
       {every(0, 60, 10, {0, 1}), every(0, 120, 5, {0, 1}), every(0, 0, 0, {2, 3, 6, 8})}},
      {"a download off the grid of every session",
       {every(0, 60, 10, range(0, 10)), every(30, 0, 0, {0}), every(0, 60, 12, {11})}},
      {"a shorter download of a session expects nothing new",
       {every(0, 60, 20, {0, 19}), every(0, 60, 10, range(0, 10))}},
      {"the end of the counter",
       {every(UINT32_MAX - 50, 10, 10, {0}), every(UINT32_MAX - 50, 10, 10, {5})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<LoggerSession> sessions;
    std::set<std::uint32_t> kept;
    std::int64_t count = 0;
    // The steps run in order because each update is judged against the sessions and times kept
    // before it.
    for (std::size_t step = 0; step < c.downloads.size(); ++step) {
      SCOPED_TRACE(step);
      const Download& d = c.downloads[step];
      // Only times not yet kept go in, sorted, since the incremental change is defined on new
      // records alone.
      std::vector<std::uint32_t> fresh;
      for (const std::uint32_t t : d.times) {
        if (!kept.contains(t)) fresh.push_back(t);
      }
      std::sort(fresh.begin(), fresh.end());
      const GapUpdate update{sessions, d.session, fresh};
      // Only the window's records are handed over: the change must not need others.
      std::vector<std::uint32_t> near;
      // With no window the download cannot change any gap, and gapRunChange gets an empty
      // neighbourhood.
      if (const auto window = gapWindow(update)) {
        for (const std::uint32_t t : kept) {
          if (t >= window->first && t <= window->second) near.push_back(t);
        }
      }
      // The history is extended only after the change is counted; doing it first would let the
      // update see its own records as already kept.
      count += gapRunChange(update, near);
      sessions.push_back(d.session);
      kept.insert(fresh.begin(), fresh.end());
      const std::vector<std::uint32_t> all(kept.begin(), kept.end());
      // The running total must equal a full recount by findGaps over every session and every kept
      // time after each step.
      EXPECT_EQ(count, static_cast<std::int64_t>(findGaps(sessions, all).size()));
    }
  }
}

TEST(GapCount, ADownloadThatChangesNoGapNeedsNoRecords) {
  const std::vector<LoggerSession> sessions{{0, 60, 10}};
  const std::vector<std::uint32_t> offGrid{30, 90};
  EXPECT_FALSE(gapWindow({sessions, {0, 0, 0}, offGrid}));
  EXPECT_FALSE(gapWindow({sessions, {0, 60, 5}, {}})) << "a shorter read of the same memory";
  const std::vector<std::uint32_t> tail{600, 660};
  // The session grows from 10 to 12 expected records and brings indexes 10 and 11; the window
  // reaches back to 540, index 9, the last record expected before.
  const auto window = gapWindow({sessions, {0, 60, 12}, tail});
  ASSERT_TRUE(window);
  EXPECT_EQ(*window, (std::pair<std::uint32_t, std::uint32_t>{540, 660}));
}

}  // namespace
}  // namespace quilm::archive
