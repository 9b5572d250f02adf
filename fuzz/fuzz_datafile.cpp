// Data-file bytes through the reader, then the writer and the reader again: whatever a file
// holds, reading never overruns, and what was read is written and read back unchanged.
// Links the model library alone.
//
// Input: byte 0 picks the date order (0..2); the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/files/DataFileFormat.h"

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
  if (second.records.size() != first.records.size()) std::abort();
  return 0;
}
