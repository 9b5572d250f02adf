// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic behind the statistics window: which records each section takes, the figures
// of a channel's valid values, their histogram and their mean kinetic temperature.
//
// Pure functions of a channel's column and plain parameters; the window only shows results.
// Every figure uses only the valid values of the range: measurements below 10000.0, so
// logger error codes and absent-channel fillers never reach a mean or a bar.
#pragma once

#include <array>
#include <optional>
#include <span>

namespace quilm {

inline constexpr int kStatisticMinValues = 10;  // fewer valid values clear a section
inline constexpr int kHistogramIntervalsMax = 131;
inline constexpr double kHistogramMargin = 1.0;  // the bars reach one unit past the data
inline constexpr double kValidBelow = 10000.0;   // error codes and absent channels lie above
// Activation energy over the gas constant of the mean kinetic temperature: the usual
// 83.144 kJ/mol divided by 8.3144 J/(mol K).
inline constexpr double kKineticActivationKelvin = 10000.0;

// Records first..end-1 of a column.
struct RecordRange {
  int first = 0;
  int end = 0;
  int size() const { return end > first ? end - first : 0; }
};

// The whole-recording section: records 0..loggedLength-1.
RecordRange wholeRecording(int loggedLength);
// The between-cursors section: from the lower cursor's record up to, but not including, the
// higher cursor's record, in either cursor order, clipped to the records stored.
RecordRange betweenCursors(int cursor1X, int cursor2X, int loggedLength);

// A stored value that the statistics use: a finite measurement below 10000.0.
bool isValidMeasurement(double value);

// What a channel's values are measured in, for the mean kinetic temperature.
enum class Quantity {
  Celsius,
  Fahrenheit,
  Humidity,  // no kinetic temperature
  Unknown,   // a temperature in a unit that is neither C nor F: no kinetic temperature
};
// Channel 2 is humidity; channels 0 and 1 are temperatures in the recording's unit (C/c, F/f).
Quantity channelQuantity(int channel, char eUnit);

// Bars of a histogram: `intervals` intervals of equal width between `base` and `top`.
struct HistogramBars {
  int intervals = 0;
  double base = 0.0;
  double top = 0.0;
  std::array<int, kHistogramIntervalsMax> counts{};
  std::array<double, kHistogramIntervalsMax> positions{};  // centre of each interval
  int largest = 0;                                         // the tallest bar, for the y axis
};

// Counts `values` into `intervals` (clamped to 1..131) equal intervals of [base, top]. A
// value on a boundary goes to the interval that starts there; a value at `top` goes to the
// last interval; values outside [base, top] are not counted. The window draws `positions`
// against `counts` as red bars with the x axis from base to top and the y axis from 0 to
// largest + 1.
HistogramBars Histogram(std::span<const double> values, double base, double top, int intervals);

// What one section shows. All zero, with no bars, when the range holds too little data.
struct SectionFigures {
  bool computed = false;  // false: too little data; the window clears the section's histogram
  int count = 0;          // valid values used
  double maximum = 0.0;
  double minimum = 0.0;
  double mean = 0.0;
  double deviation = 0.0;  // population standard deviation (divisor count)
  // In the channel's unit; empty for humidity, an unknown unit, or a value at or below
  // absolute zero.
  std::optional<double> meanKinetic;
  HistogramBars histogram;  // base = minimum - 1, top = maximum + 1
};

// Figures of the valid values of records `range` of `column`, with a histogram of
// `intervals` intervals (the section's interval control, clamped to 1..131). A range needs
// at least 10 valid values; the rest of the records of the range is skipped.
SectionFigures sectionFigures(std::span<const double> column, RecordRange range, int intervals,
                              Quantity quantity);

// The whole-recording section of a channel's column.
SectionFigures WholeChannelStatistic(std::span<const double> column, int loggedLength,
                                     int intervals, Quantity quantity);
// The between-cursors section; it also needs at least 10 records stored in all.
SectionFigures CursorChannelStatistic(std::span<const double> column, int loggedLength,
                                      int cursor1X, int cursor2X, int intervals, Quantity quantity);

// The mean kinetic temperature of the valid values of `values`, in their unit: the constant
// temperature that ages a product as much as the varying one. Empty for no valid value, for
// humidity or an unknown unit, and when a value lies at or below absolute zero.
std::optional<double> meanKineticTemperature(std::span<const double> values, Quantity quantity);

}  // namespace quilm
