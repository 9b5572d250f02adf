// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/views/CursorReadout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace quilm {

namespace {

// The read-out length promised in the header; cursorReadout cuts to it.
constexpr std::size_t kReadoutMax = 79;

}  // namespace

std::string BuildValStr(double value, std::string_view unit) {
  char buf[64];
  // NaN goes through printf, which writes it as text such as "nan"; a measurement prints
  // right-aligned in five characters, e.g. " 23.4".
  if (isMeasurement(value) || std::isnan(value)) {
    // Measurements are tenths; anything wider than the buffer is no measurement.
    const int n = std::snprintf(buf, sizeof buf, "%5.1f", value);
    // An encoding error or a value too wide for the buffer shows as asterisks.
    if (n < 0 || n >= static_cast<int>(sizeof buf)) return "*****" + std::string(unit) + " ";
    return buf + std::string(unit) + " ";
  }
  // The error number is the value's distance above kAbsentValue, truncated and capped at INT_MAX
  // so the int conversion stays defined; kAbsentValue + 3 prints "E03 " with no unit.
  const double code = std::min(std::trunc(value - kAbsentValue), static_cast<double>(INT_MAX));
  std::snprintf(buf, sizeof buf, "E%02d ", static_cast<int>(code));
  return buf;
}

double storedValue(const RecordStore& store, int channel, int index) {
  const auto column = channelColumn(store, channel);
  // A negative index or one past the column gives kAbsentValue, which BuildValStr prints as an
  // error code.
  if (index < 0 || static_cast<std::size_t>(index) >= column.size()) return kAbsentValue;
  return column[static_cast<std::size_t>(index)];
}

std::string cursorReadout(const RecordStore& store, Layout layout, int index,
                          const ReadoutWords& words) {
  const bool twoTemps = layoutHasChannel(layout, kChannelTemp2);
  const bool humidity = layoutHasChannel(layout, kChannelRh);

  char head[32];
  // Records are numbered from 1 in a five-wide field; the first temperature is labelled T1 only
  // when a second one follows.
  std::snprintf(head, sizeof head, twoTemps ? "#%5d T1=" : "#%5d T=", index + 1);
  std::string out = head + BuildValStr(storedValue(store, kChannelTemp, index), words.degree);
  if (twoTemps) {
    out += " T2=" + BuildValStr(storedValue(store, kChannelTemp2, index), words.degree);
  }
  if (humidity) out += " RH=" + BuildValStr(storedValue(store, kChannelRh, index), words.rhUnit);
  out += ' ';
  out += words.date;
  out += ' ';
  out += words.time;
  // The date and time come last, so they are what the cut removes first.
  if (out.size() > kReadoutMax) out.resize(kReadoutMax);
  return out;
}

}  // namespace quilm
