// SPDX-License-Identifier: GPL-3.0-or-later
// Data-file text for the format's tests: the header lines the writer makes and records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/clock/Clock.h"
#include "model/device/RecordStore.h"
#include "model/files/DataFileFormat.h"

namespace quilm::datafile {

inline constexpr std::uint32_t kNoon = 771769800;  // 2024-06-15 12:30:00
inline constexpr double kAbsent = kAbsentValue;

inline std::string fileOf(const std::vector<std::string>& lines, std::string_view end = "\r\n") {
  std::string out;
  for (const auto& line : lines)
    out.append(line).append(end);
  return out;
}

// The header of a temperature-and-humidity file (index 4), as the writer makes it.
inline std::vector<std::string> headLines(std::string_view first = "   #4") {
  return {std::string(first),      "Date: 2024-06-15", "ID= KB-1",
          "Sample_Rate= 00:01:00", "Total_Records= 4", "Unit: C"};
}

inline std::vector<std::string> withRecords(std::vector<std::string> lines,
                                            const std::vector<std::string>& records) {
  lines.insert(lines.end(), records.begin(), records.end());
  return lines;
}

inline DataFileRead readYmd(std::string_view bytes, const DataFileHeader& previous = {}) {
  return readDataFile(bytes, kOrderYearMonthDay, previous);
}

inline DataFileRecord record(std::uint32_t rtc, double t, double t2 = kAbsent,
                             double rh = kAbsent) {
  return DataFileRecord{rtc, {t, t2, rh}};
}

}  // namespace quilm::datafile
