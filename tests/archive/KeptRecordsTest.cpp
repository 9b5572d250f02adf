// SPDX-License-Identifier: GPL-3.0-or-later
// How downloads fold into a logger's history: values kept exactly, overlaps kept once,
// conflicts kept apart, gaps found.
#include "model/archive/KeptRecords.h"
#include "model/device/RecordStore.h"
#include "model/files/DataFileFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace quilm::archive {
namespace {

using Kind = KeptValue::Kind;

// Measurements are kept as whole hundredths, so m(2350) is the reading 23.50 and m(-550) is -5.50,
// as the cases below show.
constexpr KeptValue m(std::int32_t hundredths) {
  return {Kind::Measurement, hundredths};
}
constexpr KeptValue e(std::int32_t code) {
  return {Kind::Error, code};
}
// A default KeptValue marks a channel with no value; the canonical text writes it as -, which sets
// it apart from both m0 and e0.
constexpr KeptValue kNone{};

// Values go in channel order t1, t2, rh, and any channel left out is kNone, so at(77, m(2100)) is
// a record with only its first channel set.
KeptRecord at(std::uint32_t time, KeptValue t1, KeptValue t2 = kNone, KeptValue rh = kNone) {
  return {time, {t1, t2, rh}};
}

TEST(KeptRecords, StoredValuesKeepTheirMeaningBothWays) {
  struct Case {
    const char* what;
    double stored;
    bool present;
    KeptValue kept;
    double back;
  };
  const Case cases[] = {
      {"downloaded reading with its bias", 23.5 + kValueBias, true, m(2350), 23.5},
      {"negative reading", -5.5 + kValueBias, true, m(-550), -5.5},
      {"Fahrenheit has two decimals", (23.4 + kValueBias) * 1.8 + 32, true, m(7412), 74.12},
      {"error code from a download", 10003.00001, true, e(3), 10003.00001},
      {"error code 0 downloaded", 10000.00001, true, e(0), 10000.00001},
      {"E00 read back from a file", 10000.0, true, e(0), 10000.00001},
      {"damaged value", kDamagedValue, true, e(kDamagedValueCode), kDamagedValue},
      {"channel the model lacks", 10000.0, false, kNone, kAbsentValue},
      {"lacking channel ignores what the column holds", 21.0, false, kNone, kAbsentValue},
  };
  // Each stored double is read into a KeptValue and written back, checked within 1e-9. An error
  // code read from a file as 10000.0 comes back as 10000.00001, the form a download gives. With
  // present false the column is ignored: even 21.0 becomes kNone, which writes back as
  // kAbsentValue.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KeptValue kept = keptValueOf(c.stored, c.present);
    EXPECT_EQ(kept, c.kept);
    EXPECT_NEAR(storedValueOf(kept), c.back, 1e-9);
  }
}

// The second argument picks which columns count. With 4 the middle column is dropped, with 9 the
// last one, and with 10 none. dataFileRecordOf then puts kAbsentValue back into a dropped column.
TEST(KeptRecords, RecordsFollowTheModelsChannels) {
  datafile::DataFileRecord file;
  file.rtc = 77;
  file.values = {21.0, 9.0, 45.5};
  EXPECT_EQ(keptRecordOf(file, 4), at(77, m(2100), kNone, m(4550)));  // temperature, humidity
  EXPECT_EQ(keptRecordOf(file, 9), at(77, m(2100), m(900)));          // two temperatures
  EXPECT_EQ(keptRecordOf(file, 10), at(77, m(2100), m(900), m(4550)));
  const datafile::DataFileRecord back = dataFileRecordOf(keptRecordOf(file, 4));
  EXPECT_EQ(back.rtc, 77U);
  EXPECT_DOUBLE_EQ(back.values[0], 21.0);
  EXPECT_DOUBLE_EQ(back.values[1], kAbsentValue);
  EXPECT_DOUBLE_EQ(back.values[2], 45.5);
}

// Each record becomes one line: its time, then for each channel m or e followed by the number, or
// - for none.
TEST(KeptRecords, CanonicalTextTellsEveryKindApart) {
  const std::vector<KeptRecord> records{at(10, m(-5), e(0), kNone), at(20, m(0))};
  EXPECT_EQ(canonicalRecordsText(records), "10 m-5 e0 -\n20 m0 - -\n");
  // A measurement of 0 and error code 0 must not hash alike.
  EXPECT_NE(canonicalRecordsText(std::vector{at(1, m(0))}),
            canonicalRecordsText(std::vector{at(1, e(0))}));
}

TEST(KeptRecords, MergeKeepsEachTimeOnceAndConflictsApart) {
  struct Case {
    const char* what;
    std::vector<KeptRecord> history;
    std::vector<KeptRecord> incoming;
    std::vector<KeptRecord> fresh;
    std::vector<KeptRecord> conflicts;
    std::size_t same;
  };
  // A time already kept with equal values adds to same. Any other value at that time, an error
  // code in place of a reading included, goes to conflicts and never replaces what is kept. Only a
  // new time goes to fresh. Inside one download, the first record at a time counts as kept for the
  // later ones, so of three records at time 5 the second m(1) is same and m(2) is a conflict.
  const Case cases[] = {
      {"empty history takes all",
       {},
       {at(0, m(1)), at(60, m(2))},
       {at(0, m(1)), at(60, m(2))},
       {},
       0},
      {"overlap with equal values adds only the new end",
       {at(0, m(1)), at(60, m(2))},
       {at(0, m(1)), at(60, m(2)), at(120, m(3))},
       {at(120, m(3))},
       {},
       2},
      {"same time, other value is a conflict, never an overwrite",
       {at(0, m(1)), at(60, m(2))},
       {at(0, m(1)), at(60, m(9))},
       {},
       {at(60, m(9))},
       1},
      {"an error code where a reading was is a conflict",
       {at(0, m(1))},
       {at(0, e(1))},
       {},
       {at(0, e(1))},
       0},
      {"a time repeated inside one download",
       {},
       {at(5, m(1)), at(5, m(1)), at(5, m(2))},
       {at(5, m(1))},
       {at(5, m(2))},
       1},
      {"history in any order", {at(60, m(2)), at(0, m(1))}, {at(0, m(1))}, {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MergePlan plan = planMerge(c.history, c.incoming);
    EXPECT_EQ(plan.fresh, c.fresh);
    EXPECT_EQ(plan.conflicts, c.conflicts);
    EXPECT_EQ(plan.same, c.same);
  }
}

TEST(KeptRecords, GapsAreTheExpectedTimesNobodyDownloaded) {
  struct Case {
    const char* what;
    std::vector<LoggerSession> sessions;
    std::vector<std::uint32_t> kept;
    std::vector<Gap> gaps;
  };
  // A session reads as {first time, interval, count}: {100, 10, 5} expects 100 to 140. With 100
  // and 110 kept, the gap {120, 140, 3} gives its first and last missing time and how many are
  // missing.
  const Case cases[] = {
      {"all there", {{100, 10, 3}}, {100, 110, 120}, {}},
      {"an interrupted download leaves the tail", {{100, 10, 5}}, {100, 110}, {{120, 140, 3}}},
      {"a hole in the middle", {{0, 60, 4}}, {0, 180}, {{60, 120, 2}}},
      {"two downloads of one session: the longer one counts",
       {{0, 60, 2}, {0, 60, 4}},
       {0, 60, 120},
       {{180, 180, 1}}},
      {"a new session after a restart expects nothing between",
       {{0, 60, 2}, {10000, 60, 2}},
       {0, 60, 10000, 10060},
       {}},
      {"no interval expects nothing", {{0, 0, 5}}, {}, {}},
      {"nothing downloaded at all", {{0, 60, 2}}, {}, {{0, 60, 2}}},
      {"times near the end of the counter do not wrap",
       {{UINT32_MAX - 5, 5, 4}},
       {UINT32_MAX - 5},
       {{UINT32_MAX, UINT32_MAX, 1}}},
  };
  // In the last case four times are expected from UINT32_MAX - 5, every 5, but only UINT32_MAX - 5
  // and UINT32_MAX fit the counter, so the one gap is UINT32_MAX alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(findGaps(c.sessions, c.kept), c.gaps);
  }
}

}  // namespace
}  // namespace quilm::archive
