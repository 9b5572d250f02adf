// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/views/ChartSeries.h"
#include "model/device/RecordStore.h"

#include <algorithm>

namespace quilm {

double convertedTemperature(double value, bool toFahrenheit) {
  if (!isMeasurement(value)) return value;
  // Non-measurements, i.e. error codes, are returned unchanged by the early return above.
  return toFahrenheit ? value * 1.8 + 32.0 : (value - 32.0) / 1.8;
}

int windowLength(int loggedLength, int offset, int range) {
  // Example: 100 logged, offset 80, range 50 gives 20. An offset past the end gives a negative
  // length, which chartSeries rejects.
  if (loggedLength < offset + range) return loggedLength - offset;
  return range;
}

SeriesWindow chartSeries(const RecordStore& store, int channel, int offset, int range,
                         std::span<double> values, std::span<std::uint8_t> flags) {
  const auto column = channelColumn(store, channel);
  // Records of the channel that exist: the recording, cut to what the column can hold.
  const auto room = std::min({column.size(), values.size(), flags.size()});
  const int count = std::clamp(store.loggedLength, 0, static_cast<int>(room));

  double last = 0.0;
  int lead = 0;
  bool any = false;
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double v = column[k];
    if (isMeasurement(v)) {
      values[k] = v;
      flags[k] = 0;
      last = v;
      any = true;
    } else {
      // An error record repeats the last measurement; lead advances only while every record before
      // it was also an error, so it ends as the count of leading errors.
      values[k] = last;
      flags[k] = 1;
      if (i == lead) ++lead;
    }
  }
  if (!any) return {};
  // With any measurement found, values[lead] is the first one, and it replaces the leading errors,
  // which still hold 0.0.
  std::fill_n(values.begin(), lead, values[static_cast<std::size_t>(lead)]);

  // Cut also to the filled records, so the window never reaches past count.
  const int n = std::min(windowLength(store.loggedLength, offset, range), count - offset);
  if (offset < 0 || n < 1) return {};
  return {static_cast<std::size_t>(offset), n};
}

}  // namespace quilm
