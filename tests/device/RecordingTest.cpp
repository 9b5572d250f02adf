// SPDX-License-Identifier: GPL-3.0-or-later
// Appending records to a recording, without a program around it.
#include "model/device/Recording.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"

namespace quilm {
namespace {

// A channel value that did not arrive; raw() stores it as 0 with its whole flag cleared.
constexpr std::optional<std::int32_t> kLost = std::nullopt;

// Fills the record's slots from index 0 in the order given, one slot per listed value, without
// checking the list against the record's capacity.
RawRecord raw(std::initializer_list<std::optional<std::int32_t>> values) {
  RawRecord r;
  std::size_t k = 0;
  for (const auto& v : values) {
    r.values[k] = v.value_or(0);
    // The whole flag, not the stored 0, is what tells a lost reading from a real zero.
    r.whole[k] = v.has_value();
    ++k;
  }
  return r;
}

TEST(Recording, AppendStoresDamagedValuesAsAnErrorAndConvertsTheRest) {
  struct Case {
    const char* what;
    int index;
    char unit;
    RawRecord record;
    std::array<double, 3> stored;  // by channel; kAbsentValue: the layout lacks it
    bool damaged;
  };
  // The raw 235 is in tenths, so 23.5 of the logger's unit, stored with the store's bias added.
  const double t235 = 23.5 + kValueBias;
  // Index 5 lays out one channel, so channels 1 and 2 expect kAbsentValue. Index 4 lacks channel
  // 1, so its lost second value lands on humidity. In F, the raw 100 gives (10.0 + kValueBias) *
  // 1.8 + 32, while a lost value stays kDamagedValue unconverted.
  const Case cases[] = {
      {"whole", 10, 'C', raw({235, -55, 500}), {t235, -5.5 + kValueBias, 50.00001}, false},
      {"error code", 5, 'C', raw({100030}), {10003.00001, kAbsentValue, kAbsentValue}, false},
      {"cut after one",
       10,
       'C',
       raw({235, kLost, kLost}),
       {t235, kDamagedValue, kDamagedValue},
       true},
      {"humidity lost", 4, 'C', raw({235, kLost}), {t235, kAbsentValue, kDamagedValue}, true},
      {"second lost", 9, 'C', raw({235, kLost}), {t235, kDamagedValue, kAbsentValue}, true},
      {"celsius record in F",
       3,
       'F',
       raw({100}),
       {(10.0 + kValueBias) * 1.8 + 32, 10000, 10000},
       false},
      {"lost, not converted", 3, 'F', raw({kLost}), {kDamagedValue, 10000, 10000}, true},
      {"thermistor lost", 1, 'C', raw({kLost}), {kDamagedValue, 10000, 10000}, true},
  };
  // A fresh Recording per case keeps damagedRecords counting only this case's single append.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recording rec;
    rec.index = c.index;
    rec.unit = c.unit;
    // The columns are set up for the layout before they are cleared, so clearing works on the
    // columns this index uses.
    ValPtrInit(rec.store, c.index);
    clearLoggedData(rec.store);
    const Appended added = appendRecord(rec, c.record);
    EXPECT_TRUE(added.stored);
    EXPECT_EQ(added.damaged, c.damaged);
    // Counted once per damaged record, not per lost value: "cut after one" loses two values and
    // still counts 1.
    EXPECT_EQ(rec.store.damagedRecords, c.damaged ? 1 : 0);
    for (int ch = 0; ch < 3; ++ch) {
      const auto expected = c.stored[static_cast<std::size_t>(ch)];
      EXPECT_DOUBLE_EQ(added.values[static_cast<std::size_t>(ch)], expected) << ch;
      const auto column = channelColumn(rec.store, ch);
      // Absent channels are checked in added.values only, because the store has no column for
      // them.
      if (hasChannel(c.index, ch)) {
        ASSERT_FALSE(column.empty());
        EXPECT_DOUBLE_EQ(column[0], expected) << ch;
      }
    }
  }
}

TEST(Recording, ADamagedValueIsNeverAMeasurementAndShowsAsAnErrorCode) {
  EXPECT_FALSE(isMeasurement(kDamagedValue));
  EXPECT_FALSE(countsForStatistics(kDamagedValue));
  // kDamagedValue lies exactly kDamagedValueCode above kAbsentValue, so it reads as that error
  // code.
  EXPECT_EQ(static_cast<int>(kDamagedValue - kAbsentValue), kDamagedValueCode);
}

TEST(Recording, ValidityPredicatesSplitAtTenThousand) {
  struct Case {
    double value;
    bool measurement;
    bool statistics;
  };
  // kAbsentValue passes as a measurement but is kept out of statistics, while 10001.00001 fails
  // both.
  for (const Case c : {Case{23.5, true, true}, Case{-40.0, true, true}, Case{9999.9, true, true},
                       Case{kAbsentValue, true, false}, Case{10001.00001, false, false}}) {
    EXPECT_EQ(isMeasurement(c.value), c.measurement) << c.value;
    EXPECT_EQ(countsForStatistics(c.value), c.statistics) << c.value;
  }
}

TEST(Recording, ALostThermistorCountLeavesTheLastPlausibleOne) {
  Recording rec;
  rec.index = 1;
  // The thermistor handling below applies only to layouts with this ability.
  ASSERT_TRUE(hasAbility(1, kThermistor));
  ValPtrInit(rec.store, rec.index);
  appendRecord(rec, raw({2000}));
  appendRecord(rec, raw({kLost}));
  appendRecord(rec, raw({40}));  // implausible: reads as the last plausible count
  // Neither the lost count nor the implausible 40 replaces the remembered 2000.
  EXPECT_EQ(rec.store.lastThermistorRaw, 2000);
  // The third value is derived from the remembered 2000, like the first. Only the lost record
  // counts as damaged; the implausible one does not.
  EXPECT_DOUBLE_EQ(rec.store.vTemPtr[2], rec.store.vTemPtr[0]);
  EXPECT_EQ(rec.store.damagedRecords, 1);
}

TEST(Recording, RecordsAreTimedFromTheStartByTheInterval) {
  Recording rec;
  rec.index = 5;
  // This is 10 below 2^32, so the second record's time is 0xFFFFFFF6 + 10, which wraps to 0.
  rec.startTime = 0xFFFFFFF6U;
  rec.interval = 10;
  ValPtrInit(rec.store, rec.index);
  for (int i = 0; i < 3; ++i)
    appendRecord(rec, raw({100}));
  // The counter wraps like the logger's.
  EXPECT_EQ(rec.store.rtcPtr[0], 0xFFFFFFF6U);
  EXPECT_EQ(rec.store.rtcPtr[1], 0U);
  EXPECT_EQ(rec.store.rtcPtr[2], 10U);
  EXPECT_EQ(rec.store.loggedLength, 3);
}

}  // namespace
}  // namespace quilm
