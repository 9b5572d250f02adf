// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "model/views/Statistics.h"

namespace quilm {
namespace {

// Offset added to values as stored, so a logger error code is 10001 plus it.
constexpr double kBias = 0.00001;
constexpr double kError = 10001.0 + kBias;  // a logger error code as stored
constexpr double kAbsent = 10000.0;         // the absent-channel filler

// Sums only the first `intervals` counts, the bars actually used.
int totalCount(const HistogramBars& bars) {
  return std::accumulate(bars.counts.begin(), bars.counts.begin() + bars.intervals, 0);
}

struct RangeCase {
  int cursor1X;
  int cursor2X;
  int loggedLength;
  int first;
  int end;
};

class CursorSectionRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(CursorSectionRange, TakesTheLowerCursorUpToButNotTheHigherOne) {
  const auto& c = GetParam();
  const RecordRange range = betweenCursors(c.cursor1X, c.cursor2X, c.loggedLength);
  EXPECT_EQ(range.first, c.first);
  EXPECT_EQ(range.end, c.end);
}

// First is the lower cursor raised to 0. End is the higher cursor cut to loggedLength but never
// below first, so 300/400 over 200 records gives the empty range 300..300.
INSTANTIATE_TEST_SUITE_P(
    Cursors, CursorSectionRange,
    ::testing::Values(RangeCase{100, 40, 200, 40, 100}, RangeCase{40, 100, 200, 40, 100},
                      RangeCase{50, 50, 200, 50, 50},
                      // Clipped to the records stored.
                      RangeCase{40, 300, 200, 40, 200}, RangeCase{300, 400, 200, 300, 300},
                      RangeCase{-5, 20, 200, 0, 20}, RangeCase{0, 20, 0, 0, 0}));

// Size is end minus first, floored at 0: a negative length and the reversed range 30..10 both give
// 0.
TEST(RecordRange, HasNoNegativeSize) {
  EXPECT_EQ(wholeRecording(250).size(), 250);
  EXPECT_EQ(wholeRecording(-1).size(), 0);
  EXPECT_EQ((RecordRange{30, 10}).size(), 0);
}

std::vector<double> oneToTen() {
  return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
}

TEST(SectionFigures, OfOneToTen) {
  const auto values = oneToTen();
  // Arguments are the column, the number of records, the interval count and the quantity; humidity
  // gives no kinetic temperature.
  const SectionFigures f = WholeChannelStatistic(values, 10, 11, Quantity::Humidity);
  ASSERT_TRUE(f.computed);
  EXPECT_EQ(f.count, 10);
  EXPECT_DOUBLE_EQ(f.maximum, 10.0);
  EXPECT_DOUBLE_EQ(f.minimum, 1.0);
  EXPECT_DOUBLE_EQ(f.mean, 5.5);
  // Population deviation: divisor n, sqrt(8.25), not the sample's sqrt(9.1667).
  EXPECT_NEAR(f.deviation, 2.8723, 5e-5);
  EXPECT_DOUBLE_EQ(f.deviation, std::sqrt(8.25));
  EXPECT_FALSE(f.meanKinetic.has_value());

  // 11 intervals from 0 to 11: centres 0.5..10.5; nothing below 1, one value in each other.
  const HistogramBars& h = f.histogram;
  EXPECT_EQ(h.intervals, 11);
  EXPECT_DOUBLE_EQ(h.base, 0.0);
  EXPECT_DOUBLE_EQ(h.top, 11.0);
  EXPECT_EQ(h.largest, 1);  // y axis 0 to 2
  for (std::size_t k = 0; k < 11; ++k) {
    EXPECT_DOUBLE_EQ(h.positions[k], static_cast<double>(k) + 0.5) << k;
    EXPECT_EQ(h.counts[k], k == 0 ? 0 : 1) << k;
  }
}

// Each valid value is followed by an error code and an absent filler: 30 entries, 10 of them
// valid.
TEST(SectionFigures, SkipErrorCodesAndAbsentFillers) {
  std::vector<double> values;
  for (const double v : oneToTen()) {
    values.push_back(v);
    values.push_back(kError);
    values.push_back(kAbsent);
  }
  // The whole column is records, so only the value filters keep the count at 10.
  const SectionFigures f =
      WholeChannelStatistic(values, static_cast<int>(values.size()), 11, Quantity::Celsius);
  ASSERT_TRUE(f.computed);
  EXPECT_EQ(f.count, 10);
  EXPECT_DOUBLE_EQ(f.maximum, 10.0);
  EXPECT_DOUBLE_EQ(f.mean, 5.5);
  EXPECT_DOUBLE_EQ(f.deviation, std::sqrt(8.25));
  EXPECT_EQ(totalCount(f.histogram), 10);
}

struct TooLittleCase {
  const char* name;
  std::vector<double> column;
  int loggedLength;
  bool computed;
};

class SectionNeedsTenValues : public ::testing::TestWithParam<TooLittleCase> {};

// A section with fewer than ten valid values reports every figure as zero and has no bars.
TEST_P(SectionNeedsTenValues, ClearsTheSectionBelowTen) {
  const auto& c = GetParam();
  const SectionFigures f = WholeChannelStatistic(c.column, c.loggedLength, 11, Quantity::Celsius);
  EXPECT_EQ(f.computed, c.computed);
  if (f.computed) return;
  EXPECT_EQ(f.count, 0);
  EXPECT_EQ(f.maximum, 0.0);
  EXPECT_EQ(f.minimum, 0.0);
  EXPECT_EQ(f.mean, 0.0);
  EXPECT_EQ(f.deviation, 0.0);
  EXPECT_FALSE(f.meanKinetic.has_value());
  EXPECT_EQ(f.histogram.intervals, 0);  // no bars
}

// Eleven error codes at indices 5 to 15 leave nine valid values out of twenty.
std::vector<double> twentyWithErrorsFrom5To15() {
  std::vector<double> v(20);
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = i >= 5 && i <= 15 ? kError : 20.0 + kBias;
  return v;
}

// A column shorter than loggedLength takes only what it holds, so the empty column is not
// computed. A NaN among ten values leaves nine.
INSTANTIATE_TEST_SUITE_P(
    Ranges, SectionNeedsTenValues,
    ::testing::Values(TooLittleCase{"Nine", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, false},
                      TooLittleCase{"Ten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, true},
                      // The column holds ten, but only nine are records.
                      TooLittleCase{"NineRecordsOfTen", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 9, false},
                      TooLittleCase{"NineLeftBesideErrors", twentyWithErrorsFrom5To15(), 20, false},
                      TooLittleCase{"OnlyErrors", std::vector<double>(50, kError), 50, false},
                      TooLittleCase{"MissingChannel", {}, 100, false},
                      TooLittleCase{"NotANumberIsNoMeasurement",
                                    {1, 2, 3, 4, 5, 6, 7, 8, 9, std::nan("")},
                                    10,
                                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each value equals its index, so the minimum 40 and the maximum 99 show exactly which records are
// taken.
TEST(CursorSection, TakesSixtyRecordsBetweenCursors100And40) {
  std::vector<double> values(200);
  std::iota(values.begin(), values.end(), 0.0);
  for (const auto& [c1, c2] : {std::pair{100, 40}, std::pair{40, 100}}) {
    const SectionFigures f = CursorChannelStatistic(values, 200, c1, c2, 10, Quantity::Celsius);
    ASSERT_TRUE(f.computed);
    EXPECT_EQ(f.count, 60);
    EXPECT_DOUBLE_EQ(f.minimum, 40.0);
    EXPECT_DOUBLE_EQ(f.maximum, 99.0);  // the higher cursor's record is left out
    EXPECT_EQ(totalCount(f.histogram), 60);
  }
  // Equal cursors take no records, so nothing is computed.
  EXPECT_FALSE(CursorChannelStatistic(values, 200, 70, 70, 10, Quantity::Celsius).computed);
  // The cursors may stand past the records: the range stops at the last one.
  EXPECT_EQ(CursorChannelStatistic(values, 150, 120, 900, 10, Quantity::Celsius).count, 30);
}

// Cursors 0..10 take ten records only when ten are logged; with nine logged the range stops at
// nine, below the minimum.
TEST(CursorSection, NeedsTenRecordsStored) {
  const auto values = oneToTen();
  EXPECT_TRUE(CursorChannelStatistic(values, 10, 0, 10, 5, Quantity::Celsius).computed);
  EXPECT_FALSE(CursorChannelStatistic(values, 9, 0, 10, 5, Quantity::Celsius).computed);
}

// The interval count is clamped to 1..131, and all ten values are counted whatever count is used.
TEST(SectionHistogram, IntervalCountStaysWithin1To131) {
  const auto values = oneToTen();
  for (const auto& [asked, used] :
       {std::pair{0, 1}, std::pair{-4, 1}, std::pair{1, 1}, std::pair{131, 131},
        std::pair{132, 131}, std::pair{5000, 131}}) {
    const SectionFigures f = WholeChannelStatistic(values, 10, asked, Quantity::Celsius);
    EXPECT_EQ(f.histogram.intervals, used) << asked;
    EXPECT_EQ(totalCount(f.histogram), 10) << asked;
  }
}

// Values lying exactly on the boundaries base + k * w of a histogram.
struct EdgeCase {
  double minimum;
  double maximum;
  int intervals;
};

class HistogramEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(HistogramEdges, ABoundaryValueGoesToTheIntervalStartingThereAndNoFurther) {
  const auto& c = GetParam();
  // Base and top lie one unit beyond the data, as with the 0 to 11 span chosen for the values 1 to
  // 10.
  const double base = c.minimum - 1.0;
  const double top = c.maximum + 1.0;
  // Boundaries are base + k × width; each one, and the double just below it, must land in the
  // interval the test expects.
  const double width = (top - base) / c.intervals;
  std::vector<double> values;
  std::vector<int> expected(static_cast<std::size_t>(c.intervals), 0);
  for (int k = 0; k < c.intervals; ++k) {
    const double boundary = base + k * width;
    values.push_back(boundary);
    ++expected[static_cast<std::size_t>(k)];
    if (k == 0) continue;
    // The next value below a boundary still belongs to the interval before it.
    values.push_back(std::nextafter(boundary, -HUGE_VAL));
    ++expected[static_cast<std::size_t>(k - 1)];
  }
  values.push_back(top);  // the top belongs to the last interval
  ++expected.back();

  const HistogramBars bars = Histogram(values, base, top, c.intervals);
  ASSERT_EQ(bars.intervals, c.intervals);
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(bars.counts[k], expected[k]) << "interval " << k;
}

// 41 evenly spaced values from minimum to maximum must all be counted, none lost at either end.
TEST_P(HistogramEdges, TheSectionCountsEveryValidValue) {
  const auto& c = GetParam();
  std::vector<double> values;
  for (int i = 0; i <= 40; ++i)
    values.push_back(c.minimum + (c.maximum - c.minimum) * i / 40);
  const SectionFigures f = WholeChannelStatistic(values, static_cast<int>(values.size()),
                                                 c.intervals, Quantity::Celsius);
  ASSERT_TRUE(f.computed);
  EXPECT_EQ(totalCount(f.histogram), 41);
}

INSTANTIATE_TEST_SUITE_P(Ranges, HistogramEdges,
                         // Ranges where dividing by the width puts a boundary value one interval
                         // too low, or the value just below a boundary one interval too high.
                         ::testing::Values(EdgeCase{-5.0, -3.8, 48}, EdgeCase{-5.0, -3.7, 52},
                                           EdgeCase{-5.0, -4.9, 21}, EdgeCase{-5.0, -4.9, 25},
                                           EdgeCase{-5.0, -4.9, 29}, EdgeCase{-5.0, -4.6, 35},
                                           EdgeCase{-5.0, -4.5, 77}, EdgeCase{1.0, 10.0, 11},
                                           EdgeCase{1.0, 10.0, 131}, EdgeCase{-40.0, 85.0, 131},
                                           EdgeCase{0.3, 7.7, 1}));

// Over 0..11 with 11 unit bars, -0.5, 11.5 and NaN are left out. 0 falls in bar 0, 5 in bar 5 and
// the top, 11, in bar 10.
TEST(Histogram, LeavesOutValuesOutsideItsRange) {
  const std::vector<double> values{-0.5, 0.0, 5.0, 11.0, 11.5, std::nan("")};
  const HistogramBars bars = Histogram(values, 0.0, 11.0, 11);
  EXPECT_EQ(totalCount(bars), 3);
  EXPECT_EQ(bars.counts[0], 1);
  EXPECT_EQ(bars.counts[5], 1);
  EXPECT_EQ(bars.counts[10], 1);
}

TEST(Histogram, ValuesTooLargeForTheMarginStillLandInABar) {
  // At this magnitude min - 1 and max + 1 round back to the values themselves.
  const std::vector<double> values(12, -1e17);
  // Twelve equal values all fall in one bar, which is also the largest.
  const SectionFigures f = WholeChannelStatistic(values, 12, 20, Quantity::Humidity);
  ASSERT_TRUE(f.computed);
  EXPECT_EQ(totalCount(f.histogram), 12);
  EXPECT_EQ(f.histogram.largest, 12);
}

struct KineticCase {
  const char* name;
  std::vector<double> values;
  Quantity quantity;
  std::optional<double> expected;
};

class MeanKinetic : public ::testing::TestWithParam<KineticCase> {};

TEST_P(MeanKinetic, WeighsWarmValuesMoreThanTheMean) {
  const auto& c = GetParam();
  // Temperatures are converted to kelvin. A value at or below absolute zero, or no valid value at
  // all, gives no result; so does a quantity that is not a temperature.
  const auto mkt = meanKineticTemperature(c.values, c.quantity);
  ASSERT_EQ(mkt.has_value(), c.expected.has_value());
  if (mkt) {
    // The expected values are checked to within 1e-9.
    EXPECT_NEAR(*mkt, *c.expected, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, MeanKinetic,
    ::testing::Values(
        // Half at 20 and half at 30 degrees Celsius age like 26.26, not the mean 25.
        KineticCase{"Celsius", {20, 30, 20, 30}, Quantity::Celsius, 26.25988691600344},
        KineticCase{"Spread", {0, 10, 20, 30, 40}, Quantity::Celsius, 28.65392228259674},
        // The same temperatures in Fahrenheit, computed in kelvin.
        KineticCase{"Fahrenheit", {68, 86}, Quantity::Fahrenheit, 79.2677964488062},
        // A constant temperature is its own kinetic mean, also where exp(-E/T) underflows.
        KineticCase{"Constant", {25, 25, 25}, Quantity::Celsius, 25.0},
        KineticCase{"DeepCold", {-260, -260}, Quantity::Celsius, -260.0},
        KineticCase{
            "ErrorsLeftOut", {20, kError, 30, kAbsent}, Quantity::Celsius, 26.25988691600344},
        KineticCase{"Humidity", {40, 50}, Quantity::Humidity, std::nullopt},
        KineticCase{"UnknownUnit", {20, 30}, Quantity::Unknown, std::nullopt},
        KineticCase{"AbsoluteZero", {20, -273.15}, Quantity::Celsius, std::nullopt},
        KineticCase{"BelowAbsoluteZero", {-500, 20}, Quantity::Fahrenheit, std::nullopt},
        KineticCase{"NoValue", {kError}, Quantity::Celsius, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeanKinetic, SectionsShowItForTemperaturesOnly) {
  std::vector<double> values;
  for (int i = 0; i < 10; ++i)
    values.push_back(i % 2 == 0 ? 20.0 : 30.0);
  // Channel 0 with 'C' is Celsius, so the section carries a kinetic mean. Channel 2 is humidity
  // and carries none.
  const auto celsius = WholeChannelStatistic(values, 10, 10, channelQuantity(0, 'C'));
  ASSERT_TRUE(celsius.meanKinetic.has_value());
  EXPECT_NEAR(*celsius.meanKinetic, 26.25988691600344, 1e-9);
  EXPECT_FALSE(WholeChannelStatistic(values, 10, 10, channelQuantity(2, 'C')).meanKinetic);
}

struct QuantityCase {
  int channel;
  char unit;
  Quantity quantity;
};

class ChannelQuantity : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(ChannelQuantity, FollowsTheChannelAndTheUnit) {
  EXPECT_EQ(channelQuantity(GetParam().channel, GetParam().unit), GetParam().quantity);
}

// Channels 0 and 1 follow the unit letter without regard to case; channel 2 is humidity whatever
// the unit; 'K' or an empty letter gives Unknown.
INSTANTIATE_TEST_SUITE_P(Channels, ChannelQuantity,
                         ::testing::Values(QuantityCase{0, 'C', Quantity::Celsius},
                                           QuantityCase{1, 'c', Quantity::Celsius},
                                           QuantityCase{0, 'F', Quantity::Fahrenheit},
                                           QuantityCase{1, 'f', Quantity::Fahrenheit},
                                           QuantityCase{2, 'F', Quantity::Humidity},
                                           QuantityCase{0, 'K', Quantity::Unknown},
                                           QuantityCase{0, '\0', Quantity::Unknown}));

}  // namespace
}  // namespace quilm
