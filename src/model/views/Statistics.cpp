// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/views/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quilm {

namespace {

// Offset between Celsius and Kelvin.
constexpr double kZeroCelsiusInKelvin = 273.15;

// The records of `range` that the column holds; an inverted or outside range gives none.
std::span<const double> recordsOf(std::span<const double> column, RecordRange range) {
  // Example: range {-5, 3} over 10 records gives [0, 3); range {8, 4} gives an empty span, as end
  // is clamped up to first.
  const auto size = static_cast<long long>(column.size());
  const long long first = std::clamp<long long>(range.first, 0, size);
  const long long end = std::clamp<long long>(range.end, first, size);
  return column.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first));
}

// Interval of x, or -1 when x is not counted. The boundaries are compared exactly as
// base + k * w, so a value on one goes to the interval that starts there even when the
// division lands just below it, and everything up to `top` finds an interval even when
// base + intervals * w rounds below `top`.
int intervalOf(double x, double base, double top, double width, int intervals) {
  // The negated comparison also rejects NaN; values outside [base, top] are not counted.
  if (!(x >= base && x <= top)) return -1;
  // A zero, negative or non-finite width puts every counted value into interval 0.
  if (!(width > 0.0) || !std::isfinite(width)) return 0;  // top == base: one point
  const double estimate = std::floor((x - base) / width);
  // The estimate is clamped before the int conversion, so a huge quotient cannot make it
  // undefined.
  int k = static_cast<int>(std::clamp(estimate, 0.0, static_cast<double>(intervals - 1)));
  // These two loops move the estimate until base + k * width <= x < base + (k + 1) * width, with
  // the last interval also taking everything up to top.
  while (k + 1 < intervals && x >= base + (k + 1) * width)
    ++k;
  while (k > 0 && x < base + k * width)
    --k;
  return k;
}

HistogramBars emptyBars(double base, double top, int intervals) {
  HistogramBars bars;
  // Intervals are kept within 1 ... kHistogramIntervalsMax before anything is indexed by them.
  bars.intervals = std::clamp(intervals, 1, kHistogramIntervalsMax);
  bars.base = base;
  bars.top = top;
  const double width = (top - base) / bars.intervals;
  for (int k = 0; k < bars.intervals; ++k)
    bars.positions[static_cast<std::size_t>(k)] = base + (k + 0.5) * width;
  return bars;
}

void count(HistogramBars& bars, double x) {
  // The width is derived the same way as in emptyBars, so counting and positions share boundaries.
  const double width = (bars.top - bars.base) / bars.intervals;
  const int k = intervalOf(x, bars.base, bars.top, width, bars.intervals);
  if (k < 0) return;
  int& bar = bars.counts[static_cast<std::size_t>(k)];
  ++bar;
  // largest is the tallest bar's count so far.
  bars.largest = std::max(bars.largest, bar);
}

double toKelvin(double value, Quantity quantity) {
  // Fahrenheit is first made Celsius: 212 F becomes 100 C, then 373.15 K.
  const double celsius = quantity == Quantity::Fahrenheit ? (value - 32.0) / 1.8 : value;
  return celsius + kZeroCelsiusInKelvin;
}

double fromKelvin(double kelvin, Quantity quantity) {
  const double celsius = kelvin - kZeroCelsiusInKelvin;
  return quantity == Quantity::Fahrenheit ? celsius * 1.8 + 32.0 : celsius;
}

// The kinetic mean of the valid values, `warmest` being the largest of them. The mean of
// exp(-E/T) is taken relative to the warmest value's term, so that cold values cannot
// underflow the sum to zero.
std::optional<double> kineticMean(std::span<const double> values, double warmest,
                                  Quantity quantity) {
  // Only temperatures have a kinetic mean; humidity and an unknown unit give none.
  if (quantity != Quantity::Celsius && quantity != Quantity::Fahrenheit) return std::nullopt;
  const double warmestKelvin = toKelvin(warmest, quantity);
  if (!(warmestKelvin > 0.0)) return std::nullopt;
  // Each term is exp(-E/T) divided by exp(-E/Tmax), which is at most 1 for the warmest value and
  // keeps the sum from underflowing; adding warmestExponent back after the log undoes the
  // division.
  const double warmestExponent = -kKineticActivationKelvin / warmestKelvin;
  double sum = 0.0;
  int n = 0;
  for (const double value : values) {
    if (!isValidMeasurement(value)) continue;
    const double kelvin = toKelvin(value, quantity);
    // One value at or below absolute zero voids the whole mean.
    if (!(kelvin > 0.0)) return std::nullopt;
    sum += std::exp(-kKineticActivationKelvin / kelvin - warmestExponent);
    ++n;
  }
  if (n == 0) return std::nullopt;
  const double logMean = warmestExponent + std::log(sum / n);
  // Kinetic temperature is -E divided by the log of the mean term. Example: n equal values T give
  // sum / n = 1, logMean = -E/T, and T again.
  return fromKelvin(-kKineticActivationKelvin / logMean, quantity);
}

}  // namespace

RecordRange wholeRecording(int loggedLength) {
  // A negative length gives an empty range.
  return {0, std::max(loggedLength, 0)};
}

RecordRange betweenCursors(int cursor1X, int cursor2X, int loggedLength) {
  // Cursors may come in either order: 50 and 10 with 30 logged give {10, 30}; 40 and 50 give {40,
  // 40}, which is empty.
  const int lo = std::max(std::min(cursor1X, cursor2X), 0);
  const int hi = std::min(std::max(cursor1X, cursor2X), std::max(loggedLength, 0));
  return {lo, std::max(hi, lo)};
}

bool isValidMeasurement(double value) {
  // Non-finite values and values at or above kValidBelow are not measurements.
  return std::isfinite(value) && value < kValidBelow;
}

Quantity channelQuantity(int channel, char eUnit) {
  // Channel 2 is humidity whatever the unit letter.
  if (channel == 2) return Quantity::Humidity;
  if (eUnit == 'C' || eUnit == 'c') return Quantity::Celsius;
  if (eUnit == 'F' || eUnit == 'f') return Quantity::Fahrenheit;
  return Quantity::Unknown;
}

HistogramBars Histogram(std::span<const double> values, double base, double top, int intervals) {
  HistogramBars bars = emptyBars(base, top, intervals);
  for (const double x : values)
    count(bars, x);
  return bars;
}

SectionFigures sectionFigures(std::span<const double> column, RecordRange range, int intervals,
                              Quantity quantity) {
  const auto records = recordsOf(column, range);
  SectionFigures figures;
  double sum = 0.0;
  double maximum = -std::numeric_limits<double>::infinity();
  double minimum = std::numeric_limits<double>::infinity();
  int n = 0;
  for (const double value : records) {
    if (!isValidMeasurement(value)) continue;
    sum += value;
    maximum = std::max(maximum, value);
    minimum = std::min(minimum, value);
    ++n;
  }
  // Below the minimum count, figures stay default, with computed false.
  if (n < kStatisticMinValues) return figures;

  const double mean = sum / n;
  double squares = 0.0;
  // A second pass over the same valid values; dividing by n below gives the population deviation.
  for (const double value : records)
    if (isValidMeasurement(value)) squares += (value - mean) * (value - mean);

  figures.computed = true;
  figures.count = n;
  figures.maximum = maximum;
  figures.minimum = minimum;
  figures.mean = mean;
  figures.deviation = std::sqrt(squares / n);
  // The maximum found above serves as the warmest value for the kinetic mean.
  figures.meanKinetic = kineticMean(records, maximum, quantity);
  // The margin on both sides keeps the minimum and maximum inside the histogram's range.
  figures.histogram = emptyBars(minimum - kHistogramMargin, maximum + kHistogramMargin, intervals);
  for (const double value : records)
    if (isValidMeasurement(value)) count(figures.histogram, value);
  return figures;
}

SectionFigures WholeChannelStatistic(std::span<const double> column, int loggedLength,
                                     int intervals, Quantity quantity) {
  return sectionFigures(column, wholeRecording(loggedLength), intervals, quantity);
}

SectionFigures CursorChannelStatistic(std::span<const double> column, int loggedLength,
                                      int cursor1X, int cursor2X, int intervals,
                                      Quantity quantity) {
  // Too short a recording is refused before the cursors are looked at; sectionFigures still checks
  // the number of valid values between them.
  if (loggedLength < kStatisticMinValues) return {};
  return sectionFigures(column, betweenCursors(cursor1X, cursor2X, loggedLength), intervals,
                        quantity);
}

std::optional<double> meanKineticTemperature(std::span<const double> values, Quantity quantity) {
  double warmest = -std::numeric_limits<double>::infinity();
  for (const double value : values)
    if (isValidMeasurement(value)) warmest = std::max(warmest, value);
  // Without any valid value the warmest stays at minus infinity, and there is no mean.
  if (!std::isfinite(warmest)) return std::nullopt;
  return kineticMean(values, warmest, quantity);
}

}  // namespace quilm
