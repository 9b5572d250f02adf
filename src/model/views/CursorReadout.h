// SPDX-License-Identifier: GPL-3.0-or-later
// The read-out of a record under a chart cursor, and the text of one stored value. Any
// recording's chart shows its records this way.
#pragma once

#include <string>
#include <string_view>

#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"

namespace quilm {

// A measurement with one decimal and its unit word; an error code as "E" and two digits.
std::string BuildValStr(double value, std::string_view unit);

// The stored value of record `index` of `channel`; kAbsentValue where there is none.
double storedValue(const RecordStore& store, int channel, int index);

struct ReadoutWords {
  std::string_view degree;  // unit word of the temperatures
  std::string_view rhUnit;  // unit word of the humidity
  std::string_view date;    // date and time of the record
  std::string_view time;
};

// "#  n T=… [T2=…] [RH=…] date time" for record `index` of a recording of `layout`, cut to
// the 79 characters a read-out holds.
std::string cursorReadout(const RecordStore& store, Layout layout, int index,
                          const ReadoutWords& words);

}  // namespace quilm
