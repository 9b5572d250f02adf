// SPDX-License-Identifier: GPL-3.0-or-later
// What a chart draws of one channel of a record store, computed without drawing: the
// line's values with error records filled in, where the error marks go and where the
// channel's name stands. The main chart and every overlay slot draw from this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/device/RecordStore.h"

namespace quilm {

struct SeriesWindow {
  std::size_t first = 0;  // the window's first record, an index into the filled values
  int count = 0;          // records in the window; 0: nothing to draw
};

// Records in a window of `range` records from `offset`, cut at the end of the recording.
int windowLength(int loggedLength, int offset, int range);

// Fills `values` with the records of `channel` (an error record carries the measurement
// before it; leading ones the first measurement) and sets `flags` to 1 for error records,
// 0 for measurements. The line is values[first … first + count), the error marks sit at
// the flagged positions of that window, and the name goes at position 0 beside
// values[first]. A channel the layout lacks, or one without a single measurement, has
// nothing to draw. Both spans must be as long as the store's largest column.
SeriesWindow chartSeries(const RecordStore& store, int channel, int offset, int range,
                         std::span<double> values, std::span<std::uint8_t> flags);

// A temperature in degrees Fahrenheit when `toFahrenheit`, else Celsius, from one in the other
// unit; an error code stays as it is.
double convertedTemperature(double value, bool toFahrenheit);

}  // namespace quilm
