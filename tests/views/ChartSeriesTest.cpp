// SPDX-License-Identifier: GPL-3.0-or-later
// The series a chart draws, computed from a bare record store.
#include "model/views/ChartSeries.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"

namespace quilm {
namespace {

// A stored error code 3, built the same way a download stores one; the case with kAbsentValue
// alone below shows that the bare base, without code and bias, is drawn as a value.
constexpr double E = kAbsentValue + 3 + kValueBias;  // a stored error code

struct Drawn {
  std::vector<double> line;
  std::vector<int> marks;  // positions within the window
  bool operator==(const Drawn&) const = default;
};

// Fills a fresh one-temperature store (layout 5), asks chartSeries for the temperature channel and
// copies out the w.count values from w.first on; values and flags span kStoreRecords so
// chartSeries may write at any store index.
Drawn draw(const std::vector<double>& temps, int offset, int range) {
  RecordStore store;
  ValPtrInit(store, 5);  // one temperature
  clearLoggedData(store);
  for (std::size_t i = 0; i < temps.size(); ++i)
    store.vTemPtr[i] = temps[i];
  store.loggedLength = static_cast<int>(temps.size());
  std::vector<double> values(kStoreRecords);
  std::vector<std::uint8_t> flags(kStoreRecords);
  const SeriesWindow w = chartSeries(store, kChannelTemp, offset, range, values, flags);
  Drawn d;
  for (int k = 0; k < w.count; ++k) {
    const auto at = w.first + static_cast<std::size_t>(k);
    d.line.push_back(values[at]);
    // Marks are kept relative to the window start, so in the offset case store record 2 is
    // reported as mark 0.
    if (flags[at] != 0) d.marks.push_back(k);
  }
  return d;
}

TEST(ChartSeries, ErrorRecordsCarryTheLastMeasurementAndAreMarked) {
  struct Case {
    const char* what;
    std::vector<double> temps;
    int offset;
    int range;
    Drawn drawn;
  };
  // Worked case "window from an offset": records 2 and 3 hold E and 4, and E takes 2, the last
  // measurement before it even though that lies outside the window, so the result is {2, 4} with a
  // mark at 0; an empty Drawn means w.count was 0.
  const std::vector<Case> cases{
      {"plain", {1, 2, 3}, 0, 100, {{1, 2, 3}, {}}},
      {"error in the middle", {1, E, 3}, 0, 100, {{1, 1, 3}, {1}}},
      {"leading errors take the first measurement", {E, E, 5, 6}, 0, 100, {{5, 5, 5, 6}, {0, 1}}},
      {"trailing errors", {4, E, E}, 0, 100, {{4, 4, 4}, {1, 2}}},
      {"10000.0 is a measurement", {kAbsentValue, 2}, 0, 100, {{kAbsentValue, 2}, {}}},
      {"window from an offset", {1, 2, E, 4, 5}, 2, 2, {{2, 4}, {0}}},
      {"window cut at the end", {1, 2, 3}, 1, 100, {{2, 3}, {}}},
      {"offset past the end", {1, 2, 3}, 3, 100, {}},
      {"negative offset", {1, 2, 3}, -1, 100, {}},
      {"only errors: nothing to draw", {E, E}, 0, 100, {}},
      {"empty recording", {}, 0, 100, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(draw(c.temps, c.offset, c.range), c.drawn) << c.what;
  }
}

// Layout 5 partitions only a temperature column, so every other channel, a number past the
// channels (7) and -1 give nothing rather than reading another column.
TEST(ChartSeries, AChannelTheLayoutLacksHasNothingToDraw) {
  RecordStore store;
  ValPtrInit(store, 5);
  store.loggedLength = 10;
  std::vector<double> values(kStoreRecords);
  std::vector<std::uint8_t> flags(kStoreRecords);
  for (const int channel : {kChannelTemp2, kChannelRh, 7, -1}) {
    EXPECT_EQ(chartSeries(store, channel, 0, 100, values, flags).count, 0) << channel;
  }
}

// The window holds the shorter of `range` and the records left after `offset`: 100 logged from 80
// with range 50 leaves 20.
TEST(ChartSeries, WindowLength) {
  struct Case {
    int logged, offset, range, length;
  };
  for (const Case c :
       {Case{100, 0, 50, 50}, Case{100, 80, 50, 20}, Case{100, 50, 50, 50}, Case{0, 0, 100, 0}}) {
    EXPECT_EQ(windowLength(c.logged, c.offset, c.range), c.length)
        << c.logged << " " << c.offset << " " << c.range;
  }
}

}  // namespace
}  // namespace quilm
