// SPDX-License-Identifier: GPL-3.0-or-later
// The store of downloaded (or opened) records and the operations on it.
//
// One fixed block: a time column of 16000 counters and a value area of 16000 doubles,
// shared among the channels of the current layout (16000, 8000 or 5333 records).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quilm {

inline constexpr int kStoreBytes = 192000;
inline constexpr int kStoreRecords = 16000;
inline constexpr double kValueBias = 0.00001;
inline constexpr double kAbsentValue = 10000.0;
inline constexpr double kClearedValue = 0.0000001;
// The error code a record gets for a value that did not arrive whole (missing or no
// number): it shows as "E99", an error mark, and never as a reading.
inline constexpr int kDamagedValueCode = 99;
inline constexpr double kDamagedValue = kAbsentValue + kDamagedValueCode + kValueBias;

struct RecordStore {
  RecordStore();
  // The columns point into the store's own block: a copy would point into the original.
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  std::vector<std::uint32_t> rtc;  // 16000 time counters (64000 bytes)
  std::vector<double> values;      // 16000 doubles (128000 bytes), partitioned below
  // Columns into `values` for the current layout; empty for an absent channel.
  std::span<std::uint32_t> rtcPtr;
  std::span<double> vTemPtr;
  std::span<double> vTem2Ptr;
  std::span<double> vRhPtr;
  std::int32_t loggedLength = 0;
  std::int32_t lastThermistorRaw = 0;  // last plausible converter count
  std::int32_t droppedRecords = 0;     // records of this download that found no room
  std::int32_t damagedRecords = 0;     // records of this download with a value not whole
};

// A stored value is a measurement (drawn, shown, listed) up to 10000.0; above it is an
// error code. 10000.0 itself is only read back from files as error code 0.
constexpr bool isMeasurement(double value) {
  return value <= kAbsentValue;
}
// Extremes and statistics leave out 10000.0 as well.
constexpr bool countsForStatistics(double value) {
  return value < kAbsentValue;
}

// Column `channel` (0 temperature, 1 second temperature, 2 humidity); empty if absent.
std::span<double> channelColumn(RecordStore& store, int channel);
std::span<const double> channelColumn(const RecordStore& store, int channel);

// Divides the value area for the layout of catalogue index `index`.
void ValPtrInit(RecordStore& store, int index);
// Empties every column and forgets the download's dropped and damaged counts.
void clearLoggedData(RecordStore& store);

}  // namespace quilm
