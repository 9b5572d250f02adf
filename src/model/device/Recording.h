// SPDX-License-Identifier: GPL-3.0-or-later
// A recording: records and what they were taken with. The download, a data file read
// back and each group slot are one each, so that dividing, appending, drawing and the
// cursor read-outs are the same code for all of them.
//
// A recording is the only description of its records. It takes that description when the
// records begin (from the logger at a download, from the header when a file is read) and
// keeps it: a logger identifying later describes the logger, never records already in
// memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"

namespace quilm {

struct Recording {
  RecordStore store;
  int index = 1;                  // catalogue index of the model that recorded it
  char unit = 'C';                // temperature unit of the values: 'C' or 'F'
  std::int32_t interval = 0;      // seconds between records
  std::uint32_t startTime = 0;    // logger counter of the first record
  std::string id;                 // logger identifier
  std::int32_t loggerValues = 0;  // values the logger held when it was downloaded
  std::string file;               // the data file the records were read from; empty for a download
  // The logger's model code and firmware version, as it gave them when the download began;
  // empty for a file, which does not say.
  std::string modelCode;
  std::string firmware;
};

// A download begins: the recording takes the identified logger's description, divides its
// store for the logger's layout and empties it.
void beginRecording(Recording& rec, const DeviceState& logger);

// One data record as it arrived: raw values (tenths, or converter counts) in record
// order, and whether each arrived whole.
struct RawRecord {
  std::array<std::int32_t, 3> values{};
  std::array<bool, 3> whole{true, true, true};
};

struct Appended {
  bool stored = false;  // false: no room left for the layout; counted as dropped
  bool damaged = false;
  // The converted values by channel (temperature, second temperature, humidity);
  // kAbsentValue for a channel the layout lacks.
  std::array<double, 3> values{kAbsentValue, kAbsentValue, kAbsentValue};
};

// Appends `raw` as the next record: converts by the model's abilities and the unit,
// stores a value that did not arrive whole as kDamagedValue, and times the record from
// the start and the interval.
Appended appendRecord(Recording& rec, const RawRecord& raw);

}  // namespace quilm
