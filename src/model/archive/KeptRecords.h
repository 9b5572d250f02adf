// SPDX-License-Identifier: GPL-3.0-or-later
// The records as the archive keeps them, and the rules that fold a download into a
// logger's history: each time is kept once, a time that comes back with other values is a
// conflict, and the times a logger should have recorded but nobody downloaded are gaps.
//
// Everything here is arithmetic on plain values, so that the SQL store only moves rows
// and every rule can be tested without a database.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/files/DataFileFormat.h"

namespace quilm::archive {

// One channel's value: a measurement in hundredths of the unit, a logger error code, or
// nothing (the model has no such channel). Hundredths, not tenths: a reading converted to
// Fahrenheit has two decimals.
struct KeptValue {
  enum class Kind : std::uint8_t { Absent, Measurement, Error };
  Kind kind = Kind::Absent;
  std::int32_t number = 0;  // hundredths for a measurement, the code for an error

  bool operator==(const KeptValue&) const = default;
};

struct KeptRecord {
  std::uint32_t time = 0;             // logger time counter
  std::array<KeptValue, 3> values{};  // by channel: temperature, second temperature, humidity

  bool operator==(const KeptRecord&) const = default;
};

// A stored value of a channel the layout of catalogue index `index` has. In the record
// store a value above 10000 is an error code; 10000.0 itself only comes back from a file
// as error code 0, so on a present channel it is kept as that code.
KeptValue keptValueOf(double stored, bool channelPresent);
// The value the record store holds for it (kAbsentValue for an absent channel).
double storedValueOf(const KeptValue& value);

KeptRecord keptRecordOf(const datafile::DataFileRecord& record, int index);
datafile::DataFileRecord dataFileRecordOf(const KeptRecord& record);

// The text that a download's records hash to: one line per record, "time v v v", where
// a value is "-" (absent), "m<hundredths>" or "e<code>". It does not depend on the locale.
std::string canonicalRecordsText(std::span<const KeptRecord> records);

// What a download adds to a history.
struct MergePlan {
  std::vector<KeptRecord> fresh;      // times the history lacks: kept as records
  std::vector<KeptRecord> conflicts;  // times the history has with other values
  std::size_t same = 0;               // times the history has with the same values
};

// `history` holds the kept records of the logger at the times `incoming` covers (any
// order); `incoming` is the download in its own order. A time that repeats inside the
// download counts against its first appearance.
MergePlan planMerge(std::span<const KeptRecord> history, std::span<const KeptRecord> incoming);

// What one download said the logger held: records timed start + k · interval, k < count.
struct LoggerSession {
  std::uint32_t start = 0;
  std::int32_t interval = 0;
  std::int64_t records = 0;
};

struct Gap {
  std::uint32_t from = 0;  // first missing time
  std::uint32_t to = 0;    // last missing time
  std::int64_t missing = 0;

  bool operator==(const Gap&) const = default;
};

// The times the sessions say a record should be at and `keptTimes` (sorted ascending)
// lacks, as runs. Downloads of one session (same start and interval) overlap: the
// session's longest count holds. A session without an interval expects nothing.
std::vector<Gap> findGaps(std::span<const LoggerSession> sessions,
                          std::span<const std::uint32_t> keptTimes);

}  // namespace quilm::archive
