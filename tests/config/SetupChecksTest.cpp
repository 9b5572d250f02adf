// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/config/SetupChecks.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace quilm {
namespace {

// A point code indexes the table {1000, 2000, 4000, 8000, 12000, 16000}. Indices 2, 0, -1 and 25
// get no items at all.
TEST(SetupChoices, SamplePointsByModel) {
  const std::vector<int> all{5, 4, 3, 2, 1, 0};
  const std::vector<int> upTo8000{3, 2, 1, 0};
  const std::vector<int> upTo4000{2, 1, 0};
  struct Case {
    int index;
    std::vector<int> codes;
  } const cases[] = {
      {3, all},       {4, all},      {10, all},      {11, all},     {13, all},
      {14, all},      {16, all},     {24, all},      {1, upTo8000}, {6, upTo8000},
      {8, upTo8000},  {9, upTo8000}, {12, upTo8000}, {5, upTo4000}, {7, upTo4000},
      {15, upTo4000}, {2, {}},       {0, {}},        {-1, {}},      {25, {}},
  };
  for (const auto& c : cases) {
    std::vector<int> codes;
    for (const auto& item : samplePointsItems(c.index)) {
      codes.push_back(item.code);
      // Each item shows the number of points its code stands for.
      const int points[] = {1000, 2000, 4000, 8000, 12000, 16000};
      EXPECT_EQ(item.label, std::to_string(points[item.code])) << "index " << c.index;
    }
    EXPECT_EQ(codes, c.codes) << "index " << c.index;
  }
}

// Every non-empty list begins with the immediate mode 20; index 15 offers only that mode, and
// indices 2, 0 and 99 offer none.
TEST(SetupChoices, StartModesByModel) {
  struct Case {
    int index;
    std::vector<int> modes;
  } const cases[] = {
      {1, {20, 0, 1}},
      {3, {20, 0, 1}},
      {4, {20, 0, 1}},
      {5, {20, 0, 3}},
      {8, {20, 0, 3}},
      {9, {20, 0, 2, 3, 4}},
      {14, {20, 0, 2, 3, 4}},
      {16, {20, 0, 2, 3, 4}},
      {18, {20, 0, 2, 3, 4}},
      {15, {20}},
      {19, {20, 0, 2, 3}},
      {24, {20, 0, 2, 3}},
      {21, {20, 0, 1, 2, 4}},
      {23, {20, 0, 1, 2, 4}},
      {2, {}},
      {0, {}},
      {99, {}},
  };
  for (const auto& c : cases) {
    const auto modes = startModes(c.index);
    // The result of startModes is copied into a vector so it can be compared with the expected
    // list.
    EXPECT_EQ(std::vector<int>(modes.begin(), modes.end()), c.modes) << "index " << c.index;
  }
}

// Where the channel list is fixed, as for indices 1, 3 and 4, the unit letter rather than the list
// chooses the channel.
TEST(SetupChoices, AlarmChannelsAndUnitsByModel) {
  struct Case {
    int index;
    std::vector<int> channels;
    bool fixed;
    std::vector<char> units;
  } const cases[] = {
      {1, {0}, true, {'C', 'F'}},
      {3, {0}, true, {'C', 'F'}},
      {4, {0, 2}, true, {'C', 'F', 'c', 'f'}},
      {5, {0}, false, {'C', 'F'}},
      {9, {0, 1}, false, {'C', 'F'}},
      {13, {0, 1, 2}, false, {'C', 'F'}},
      {18, {0, 2}, false, {'C', 'F'}},
      {24, {0, 2}, false, {'C', 'F'}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(alarmChannels(c.index), c.channels) << "index " << c.index;
    EXPECT_EQ(alarmChannelListFixed(c.index), c.fixed) << "index " << c.index;
    EXPECT_EQ(unitLetters(c.index), c.units) << "index " << c.index;
  }
}

// Each field is cut to whole units before summing; a NaN hour field counts as 0.
TEST(SetupChecks, SampleIntervalFromTheThreeFields) {
  struct Case {
    double h, m, s;
    std::int64_t seconds;
    bool valid;
  } const cases[] = {
      {12, 0, 0, 43200, true},   // the longest interval
      {12, 0, 1, 43201, false},  // one second more
      {0, 0, 0, 0, false},
      {0, 0, 1, 1, true},
      {0, 10, 0, 600, true},
      {11, 59, 59, 43199, true},
      {99, 59, 59, 359999, false},
      {0, 0, 2.9, 2, true},  // fractions are cut off
      {std::numeric_limits<double>::quiet_NaN(), 0, 5, 5, true},
      {1e300, 0, 0, 3600000000000000LL, false},
  };
  for (const auto& c : cases) {
    const std::int64_t seconds = sampleRateSeconds(c.h, c.m, c.s);
    EXPECT_EQ(seconds, c.seconds) << c.h << ":" << c.m << ":" << c.s;
    // Only totals from 1 through 43200 seconds are valid, so 0, 43201 and the huge sums are
    // rejected.
    EXPECT_EQ(sampleRateValid(seconds), c.valid) << seconds;
  }
}

// With a fixed list, 'C' gives slot 0, 'F' slot 1, 'c' slot 4 and 'f' slot 5, whatever the
// channel. Otherwise the slot is channel × 2, plus 1 unless the unit is 'C': channel 1 'F' gives 3
// and channel 2 'c' gives 5. An unknown channel gives 0.
TEST(SetupChecks, AlarmRangeSlot) {
  struct Case {
    bool fixed;
    char unit;
    int channel;
    int slot;
  } const cases[] = {
      // With the channel list disabled the unit names the channel.
      {true, 'C', 1, 0},
      {true, 'F', 2, 1},
      {true, 'c', 0, 4},
      {true, 'f', 0, 5},
      // Otherwise the list does, and only 'C' counts as Celsius.
      {false, 'C', 1, 2},
      {false, 'F', 1, 3},
      {false, 'c', 2, 5},
      {false, 'C', 7, 0},  // no such channel
  };
  for (const auto& c : cases) {
    EXPECT_EQ(alarmRangeSlot(c.fixed, c.unit, c.channel), c.slot)
        << c.fixed << " " << c.unit << " " << c.channel;
  }
  // Every slot shares the same bounds, so the slot choice never changes the limits the fields
  // accept.
  for (std::size_t k = 0; k < LimitMaxVal.size(); ++k) {
    EXPECT_FLOAT_EQ(LimitMaxVal[k], 3276.7F);
    EXPECT_FLOAT_EQ(LimitMinVal[k], -3276.8F);
  }
}

TEST(SetupChecks, LimitsInTheLoggersForm) {
  // kUntouched marks the output entries convertLimits leaves unwritten: slot 1 for indices 3 and
  // 4, slots 1 and 2 for index 1, and all slots for index 2.
  constexpr std::int32_t kUntouched = 12345;
  struct Case {
    const char* what;
    int index;
    char unit;
    std::array<double, 3> high, low;
    std::array<std::int32_t, 3> hOut, lOut;
  } const cases[] = {
      {"tenths of every channel",
       9,
       'C',
       {30.0, 40.5, 0},
       {-10.0, 0.0, 0},
       {300, 405, 0},
       {-100, 0, 0}},
      {"three channels",
       13,
       'F',
       {86.0, 5.5, 95.0},
       {-4.0, -0.5, 5.0},
       {860, 55, 950},
       {-40, -5, 50}},
      // Index 3 records no humidity, but its slot is converted like index 4's.
      {"Fahrenheit as Celsius tenths",
       3,
       'F',
       {100.0, 0, 0},
       {14.0, 0, 0},
       {377, kUntouched, 0},
       {-100, kUntouched, 0}},
      {"the fraction of a degree F is dropped first",
       3,
       'F',
       {100.9, 0, 0},
       {32.9, 0, 0},
       {377, kUntouched, 0},
       {0, kUntouched, 0}},
      {"Celsius on the same model",
       3,
       'C',
       {100.0, 0, 0},
       {-0.5, 0, 0},
       {1000, kUntouched, 0},
       {-5, kUntouched, 0}},
      {"humidity in tenths whatever the unit",
       4,
       'f',
       {100.0, 0, 90.0},
       {50.0, 0, 10.0},
       {377, kUntouched, 900},
       {100, kUntouched, 100}},
      {"thermistor counts",
       1,
       'C',
       {25.0, 1, 1},
       {25.0, 1, 1},
       {703, kUntouched, kUntouched},
       {703, kUntouched, kUntouched}},
      {"thermistor counts from F",
       1,
       'F',
       {77.0, 1, 1},
       {77.0, 1, 1},
       {703, kUntouched, kUntouched},
       {703, kUntouched, kUntouched}},
      {"no model, nothing",
       2,
       'C',
       {30.0, 30.0, 30.0},
       {1, 1, 1},
       {kUntouched, kUntouched, kUntouched},
       {kUntouched, kUntouched, kUntouched}},
      {"beyond the 32-bit range",
       5,
       'C',
       {1e300, 0, 0},
       {-1e300, 0, 0},
       {std::numeric_limits<std::int32_t>::max(), 0, 0},
       {std::numeric_limits<std::int32_t>::min(), 0, 0}},
  };
  for (const auto& c : cases) {
    std::array<std::int32_t, 3> h{kUntouched, kUntouched, kUntouched};
    std::array<std::int32_t, 3> l = h;
    // Index 3 converts 14 °F to −10 °C, giving −100, and cuts 32.9 to 32 before converting, giving
    // 0. Index 5 clamps ±1e300 to the int32 limits and writes its zero slots as 0.
    convertLimits(c.index, c.unit, c.high, c.low, h, l);
    EXPECT_EQ(h, c.hOut) << c.what;
    EXPECT_EQ(l, c.lOut) << c.what;
  }
}

TEST(SetupChecks, TextsKeepElevenCharacters) {
  // fieldText keeps at most eleven characters, the same limit the window fields enforce.
  EXPECT_EQ(fieldText("05-17-2024"), "05-17-2024");
  EXPECT_EQ(fieldText("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJK");
  // dateTimeWarning maps 0 to no warning, −1 to 12 and −2 to 13, matching the warn12 date text and
  // the warn13 time text seen in the window tests.
  EXPECT_EQ(dateTimeWarning(0), 0);
  EXPECT_EQ(dateTimeWarning(-1), 12);
  EXPECT_EQ(dateTimeWarning(-2), 13);
}

}  // namespace
}  // namespace quilm
