// SPDX-License-Identifier: GPL-3.0-or-later
// Data-file bytes through the reader, then the writer and the reader again: whatever a file
// holds, reading never overruns, and what was read is written and read back the same: the
// header, every record's time, and every value to the file's one decimal (an error code
// as its code; only a value too wide for a line becomes the damage mark). What was read
// back survives another round unchanged. Links the model library alone.
//
// Input: byte 0 picks the date order (0..2); the rest is the file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/device/RecordStore.h"
#include "model/files/DataFileFormat.h"

namespace {

using namespace quilm;

// Whether `after` is what a file gives back for `before`.
bool sameAfterWriting(double before, double after) {
  const double damageMark = kAbsentValue + kDamagedValueCode;
  if (after == damageMark && !(std::fabs(before) < 1e11)) return true;
  if (before > kAbsentValue) return after == kAbsentValue + std::trunc(before - kAbsentValue);
  return std::fabs(after - before) <= 0.05 + std::fabs(before) * 1e-15;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quilm::datafile;
  if (size == 0) return 0;
  const int dateOrder = data[0] % 3;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  (void)FileNamePrintOut(bytes);

  const DataFileRead first = readDataFile(bytes, dateOrder, DataFileHeader{});
  if (first.status != DataFileStatus::Read) return 0;
  const std::string written = writeDataFile(first.header, first.records, dateOrder, "today");
  const DataFileRead second = readDataFile(written, dateOrder, DataFileHeader{});
  if (second.status != DataFileStatus::Read) std::abort();
  // A written file is whole: nothing cut, left out, undated or missing.
  if (second.endsWithoutLineEnd || second.stopLine != 0 || second.linesPastCapacity != 0 ||
      second.undatedRecords != 0 || second.recordsMissingValues != 0) {
    std::abort();
  }
  if (second.header != first.header) std::abort();
  if (second.records.size() != first.records.size()) std::abort();
  for (std::size_t i = 0; i < first.records.size(); ++i) {
    const DataFileRecord& a = first.records[i];
    const DataFileRecord& b = second.records[i];
    if (a.rtc != b.rtc) std::abort();
    for (std::size_t channel = 0; channel < a.values.size(); ++channel) {
      if (!sameAfterWriting(a.values[channel], b.values[channel])) std::abort();
    }
  }
  // What was read back is what a file holds exactly (an E00 has become the absent value):
  // once more through the writer and the reader, nothing changes.
  const DataFileRead third =
      readDataFile(writeDataFile(second.header, second.records, dateOrder, "today"), dateOrder,
                   DataFileHeader{});
  if (third.header != second.header || third.records != second.records) std::abort();
  return 0;
}
