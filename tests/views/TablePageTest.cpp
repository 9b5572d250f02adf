// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/device/Catalogue.h"
#include "model/views/TablePage.h"

namespace quilm {
namespace {

// Stored values carry the logger's +0.00001 bias.
constexpr double kBias = 0.00001;
constexpr double kCleared = 0.0000001;  // what a cleared store holds past the records

struct PageCase {
  int cursor1X;
  int loggedLength;
  int start;
  int filledRows;
};

class TablePageFollowsCursor : public ::testing::TestWithParam<PageCase> {};

TEST_P(TablePageFollowsCursor, StartsAtTheHundredBelowCursor1AndClipsToTheRecords) {
  const auto& c = GetParam();
  const TablePageSpan page = tablePage(c.cursor1X, c.loggedLength);
  EXPECT_EQ(page.start, c.start);
  EXPECT_EQ(tablePageStart(c.cursor1X), c.start);
  EXPECT_EQ(page.filledRows, c.filledRows);
}

INSTANTIATE_TEST_SUITE_P(
    Cursors, TablePageFollowsCursor,
    ::testing::Values(
        // Row 1 of the page for cursor 1234 shows record number 1201.
        PageCase{1234, 16000, 1200, 1000}, PageCase{1234, 1250, 1200, 50},
        PageCase{1199, 16000, 1100, 1000}, PageCase{99, 16000, 0, 1000},
        PageCase{14999, 16000, 14900, 1000}, PageCase{14900, 16000, 14900, 1000},
        // From 15000 on the page would reach past index 15999: it stays at 15000.
        PageCase{15000, 16000, 15000, 1000}, PageCase{15500, 16000, 15000, 1000},
        PageCase{15999, 16000, 15000, 1000}, PageCase{INT_MAX, 16000, 15000, 1000},
        // 250 records: rows 251 to 1000 show only their number.
        PageCase{0, 250, 0, 250},
        // An empty store, or a cursor past the records, fills no row.
        PageCase{0, 0, 0, 0}, PageCase{5000, 250, 5000, 0}, PageCase{0, -3, 0, 0},
        // A two-channel store holds 8000 records; the last page is still at 15000.
        PageCase{15500, 8000, 15000, 0},
        // A cursor left of the first record shows the first page.
        PageCase{-1, 250, 0, 250}, PageCase{INT_MIN, 250, 0, 250}));

struct LayoutCase {
  Layout layout;
  std::vector<int> channels;  // channel-list values in order
  int columnsShown;
  std::array<int, 3> columnOfChannel;  // table column of channels 0, 1, 2; 0 when absent
};

class TableLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TableLayout, OffersTheLayoutsChannelsInTheirColumns) {
  const auto& c = GetParam();
  const auto channels = layoutChannels(c.layout);
  EXPECT_EQ(std::vector<int>(channels.begin(), channels.end()), c.channels);
  EXPECT_EQ(tableColumnsShown(c.layout), c.columnsShown);
  for (int channel = 0; channel < 3; ++channel) {
    const int column = c.columnOfChannel[static_cast<std::size_t>(channel)];
    EXPECT_EQ(tableColumnOf(c.layout, channel), column) << "channel " << channel;
    EXPECT_EQ(layoutHasChannel(c.layout, channel), column != 0) << "channel " << channel;
  }
  for (const int outside : {-1, 3, 99}) {
    EXPECT_FALSE(layoutHasChannel(c.layout, outside));
    EXPECT_EQ(tableColumnOf(c.layout, outside), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TableLayout,
                         ::testing::Values(LayoutCase{Layout::Temp, {0}, 4, {4, 0, 0}},
                                           // Temperature and humidity: the humidity takes column 5.
                                           LayoutCase{Layout::TempRh, {0, 2}, 5, {4, 0, 5}},
                                           LayoutCase{Layout::TempTemp, {0, 1}, 5, {4, 5, 0}},
                                           LayoutCase{Layout::TempTempRh, {0, 1, 2}, 6, {4, 5, 6}},
                                           // A layout code outside the four offers nothing to read.
                                           LayoutCase{static_cast<Layout>(7), {}, 3, {0, 0, 0}}));

struct CellCase {
  double value;
  std::string text;
};

class TableCellText : public ::testing::TestWithParam<CellCase> {};

TEST_P(TableCellText, ShowsOneDecimalOrTheErrorCode) {
  TabCell cell;
  cell.fill('#');
  const std::string_view text = BuildTabValStr(cell, GetParam().value);
  EXPECT_EQ(std::string(text), GetParam().text);
  // The window hands the buffer itself to the table, so it must end where the text does.
  EXPECT_EQ(std::strlen(cell.data()), text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Values, TableCellText,
    ::testing::Values(CellCase{23.26, "23.3"}, CellCase{-5.04, "-5.0"},
                      CellCase{23.5 + kBias, "23.5"}, CellCase{-5.5 + kBias, "-5.5"},
                      CellCase{kCleared, "0.0"}, CellCase{9999.9, "9999.9"},
                      // 10000.0 itself is the absent-channel filler, not an error code.
                      CellCase{10000.0, "10000.0"}, CellCase{10001.0 + kBias, "E01"},
                      CellCase{10012.0 + kBias, "E12"}, CellCase{10123.0 + kBias, "E123"},
                      // Nothing a cell cannot hold is cut into a misleading number.
                      CellCase{-123456789.0, "*****"}, CellCase{-12345678.0, "-12345678.0"},
                      CellCase{1e300, "E2147483647"},
                      CellCase{std::numeric_limits<double>::quiet_NaN(), "nan"}));

struct RoundCase {
  double typed;
  double limit;
};

class MarkLimitRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(MarkLimitRounding, RoundsToOneDecimalHalvesAwayFromZero) {
  EXPECT_DOUBLE_EQ(FloatValProcess(GetParam().typed), GetParam().limit);
}

INSTANTIATE_TEST_SUITE_P(Limits, MarkLimitRounding,
                         ::testing::Values(RoundCase{25.04, 25.0}, RoundCase{25.06, 25.1},
                                           RoundCase{-3.26, -3.3}, RoundCase{-3.24, -3.2},
                                           RoundCase{0.05, 0.1}, RoundCase{-0.05, -0.1},
                                           RoundCase{30.0, 30.0}, RoundCase{0.0, 0.0},
                                           RoundCase{-0.04, 0.0},
                                           RoundCase{1e12 + 0.06, 1e12 + 0.1}));

struct MarkCase {
  const char* name;
  MarkRule rule;
  std::vector<double> marked;
  std::vector<double> unmarked;
};

MarkRule rule(double high, double low, bool highOn, bool lowOn, bool errors, MarkCondition c) {
  return MarkRule{high, low, highOn, lowOn, errors, c};
}

constexpr auto kAnd = MarkCondition::And;
constexpr auto kOr = MarkCondition::Or;

class MarkingRule : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkingRule, MarksExactlyTheValuesTheLimitsSelect) {
  const auto& c = GetParam();
  for (const double v : c.marked)
    EXPECT_TRUE(isMarked(v, c.rule)) << v;
  for (const double v : c.unmarked)
    EXPECT_FALSE(isMarked(v, c.rule)) << v;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MarkingRule,
    ::testing::Values(
        // OR: at or above the high limit, or at or below the low one.
        MarkCase{"OrOutsideTheBand",
                 rule(30.0, 10.0, true, true, false, kOr),
                 {30.0 + kBias, 10.0 + kBias, 45.3 + kBias, -7.0 + kBias},
                 {29.9 + kBias, 10.1 + kBias, 20.0 + kBias, 10001.0 + kBias}},
        // AND with the high limit at or below the low one: the band between them.
        MarkCase{"AndInsideTheBand",
                 rule(10.0, 30.0, true, true, false, kAnd),
                 {10.0 + kBias, 30.0 + kBias, 20.0 + kBias},
                 {9.9 + kBias, 30.1 + kBias, 10001.0 + kBias}},
        MarkCase{"AndWithHighAboveLowMarksNothing",
                 rule(30.0, 10.0, true, true, false, kAnd),
                 {},
                 {30.0 + kBias, 10.0 + kBias, 20.0 + kBias, 45.0 + kBias, -7.0 + kBias}},
        // One limit on: AND and OR agree.
        MarkCase{"AndHighOnly",
                 rule(30.0, 10.0, true, false, false, kAnd),
                 {30.0 + kBias},
                 {29.9 + kBias, 5.0 + kBias}},
        MarkCase{"OrLowOnly",
                 rule(30.0, 10.0, false, true, false, kOr),
                 {10.0 + kBias},
                 {10.1 + kBias, 35.0 + kBias}},
        // Errors box on, limits off: only error codes, under both conditions.
        MarkCase{"ErrorsOnlyAnd",
                 rule(30.0, 10.0, false, false, true, kAnd),
                 {10001.0 + kBias, 10012.0 + kBias},
                 {35.0 + kBias, 5.0 + kBias, 20.0 + kBias}},
        MarkCase{"ErrorsOnlyOr",
                 rule(30.0, 10.0, false, false, true, kOr),
                 {10001.0 + kBias},
                 {35.0 + kBias, 5.0 + kBias}},
        // An error code is judged by the box alone, never by the limits.
        MarkCase{"ErrorCodeIsNoHighValue",
                 rule(30.0, 10.0, true, true, false, kOr),
                 {},
                 {10001.0 + kBias, 10099.0 + kBias}},
        MarkCase{"ErrorCodeMarkedDespiteAnd",
                 rule(30.0, 10.0, true, true, true, kAnd),
                 {10001.0 + kBias},
                 {20.0 + kBias}},
        // Thermistor values carry no bias: a value on a limit is still at or beyond it.
        MarkCase{"UnbiasedValuesOnTheLimits",
                 rule(25.0, 10.0, true, true, false, kOr),
                 {25.0, 10.0},
                 {24.9, 10.1}},
        MarkCase{"NothingEnabled",
                 rule(30.0, 10.0, false, false, false, kAnd),
                 {},
                 {35.0 + kBias, 5.0 + kBias, 10001.0 + kBias}},
        MarkCase{"NothingEnabledOr",
                 rule(30.0, 10.0, false, false, false, kOr),
                 {},
                 {35.0 + kBias, 5.0 + kBias, 10001.0 + kBias}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarkRuleOfGo, UsesTheRoundedLimitsWhateverWasTyped) {
  // A typed 25.06 marks from 25.1 on; the numeric still shows 25.06.
  const MarkRule r = markRuleOfGo(25.06, -3.26, 1, 1, 1, 0);
  EXPECT_DOUBLE_EQ(r.high, 25.1);
  EXPECT_DOUBLE_EQ(r.low, -3.3);
  EXPECT_EQ(r.condition, MarkCondition::Or);
  EXPECT_TRUE(r.highEnabled);
  EXPECT_TRUE(r.lowEnabled);
  EXPECT_FALSE(r.errorsMarked);
  EXPECT_TRUE(isMarked(25.1 + kBias, r));
  EXPECT_FALSE(isMarked(25.06 + kBias, r));
  EXPECT_TRUE(isMarked(-3.3 + kBias, r));
  EXPECT_FALSE(isMarked(-3.26 + kBias, r));

  EXPECT_EQ(markRuleOfGo(0, 0, 0, 0, 0, 1).condition, MarkCondition::And);
  EXPECT_TRUE(markRuleOfGo(0, 0, 0, 0, 0, 1).errorsMarked);
}

// High limit 30 with OR: 35 is a marked record, 20 an unmarked one.
std::vector<double> columnOfPattern(const std::string& pattern) {
  std::vector<double> column;
  for (const char c : pattern)
    column.push_back(c == '1' ? 35.0 + kBias : 20.0 + kBias);
  return column;
}

struct CountCase {
  std::string pattern;
  int counter;
  int usage;
};

class MarkCounter : public ::testing::TestWithParam<CountCase> {};

TEST_P(MarkCounter, CountsRunsAndMarkedRecords) {
  const auto column = columnOfPattern(GetParam().pattern);
  const MarkCounts counts = markedCounts(column, static_cast<int>(column.size()),
                                         rule(30.0, 10.0, true, false, false, kOr));
  EXPECT_EQ(counts.counter, GetParam().counter);
  EXPECT_EQ(counts.usage, GetParam().usage);
}

INSTANTIATE_TEST_SUITE_P(Patterns, MarkCounter,
                         ::testing::Values(CountCase{"01101", 2, 3}, CountCase{"110", 1, 2},
                                           CountCase{"", 0, 0}, CountCase{"00000", 0, 0},
                                           CountCase{"11111", 1, 5}, CountCase{"10101", 3, 3},
                                           CountCase{"0", 0, 0}, CountCase{"1", 1, 1}));

TEST(MarkCounter, CountsOnlyTheRecordsStored) {
  const MarkRule lowOn = rule(30.0, 10.0, false, true, false, kOr);
  // Past the records a cleared store holds 0.0000001, which a low limit would mark.
  std::vector<double> column(8000, kCleared);
  for (int i = 0; i < 100; ++i)
    column[static_cast<std::size_t>(i)] = 20.0 + kBias;
  column[50] = 5.0 + kBias;
  EXPECT_EQ(markedCounts(column, 100, lowOn).usage, 1);
  EXPECT_EQ(markedCounts(column, 100, lowOn).counter, 1);
  // A record count larger than the column reads nothing outside it.
  EXPECT_EQ(markedCounts(std::span(column).first(60), 100, lowOn).usage, 1);
  EXPECT_EQ(markedCounts(column, -5, lowOn).usage, 0);
  // A channel the layout lacks has an empty column: Counter and Usage 0.
  const MarkCounts missing = markedCounts({}, 100, lowOn);
  EXPECT_EQ(missing.counter, 0);
  EXPECT_EQ(missing.usage, 0);
}

TEST(MarkedRows, FollowTheRecordsFromPageToPage) {
  const MarkRule lowOn = rule(30.0, 10.0, false, true, false, kOr);
  std::vector<double> column(8000, kCleared);
  const int loggedLength = 1250;
  for (int i = 0; i < loggedLength; ++i)
    column[static_cast<std::size_t>(i)] = 20.0 + kBias;
  for (const int i : {1199, 1200, 1249})
    column[static_cast<std::size_t>(i)] = 5.0 + kBias;

  const auto page1200 = markedRows(column, loggedLength, tablePageStart(1234), lowOn);
  EXPECT_EQ(page1200.count(), 2u);  // the cleared values past record 1250 stay unmarked
  EXPECT_TRUE(page1200.test(0));
  EXPECT_TRUE(page1200.test(49));

  // One page earlier the same records sit 100 rows further down, and 1199 comes in view.
  const auto page1100 = markedRows(column, loggedLength, tablePageStart(1100), lowOn);
  EXPECT_EQ(page1100.count(), 3u);
  EXPECT_TRUE(page1100.test(99));
  EXPECT_TRUE(page1100.test(100));
  EXPECT_TRUE(page1100.test(149));
  EXPECT_TRUE(markedRows(column, loggedLength, 0, lowOn).none());

  // Pages past the records, or past the column, mark nothing.
  EXPECT_TRUE(markedRows(column, loggedLength, 15000, lowOn).none());
  EXPECT_TRUE(markedRows(column, 16000, 15000, lowOn).none());
  EXPECT_TRUE(markedRows({}, loggedLength, 0, lowOn).none());
  EXPECT_TRUE(markedRows(column, loggedLength, -100, lowOn).none());
}

TEST(MarkedRows, AFullPageOfErrorsIsMarkedToItsLastRow) {
  const std::vector<double> column(16000, 10003.0 + kBias);
  const auto rows =
      markedRows(column, 16000, tablePageStart(15500), rule(30.0, 10.0, false, false, true, kAnd));
  EXPECT_TRUE(rows.all());
}

}  // namespace
}  // namespace quilm
