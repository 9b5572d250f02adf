// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/files/RecordingFile.h"

#include <utility>

#include "model/files/SpreadsheetFormat.h"

namespace quilm::datafile {

DataFileHeader headerOf(const Recording& rec) {
  // The count of values in the header is the one the logger reported, not the number of records in
  // the store.
  return spreadsheet::fileHeader(rec, rec.loggerValues);
}

std::string writeRecording(const Recording& rec, int dateOrder, std::string_view today,
                           std::optional<std::int32_t> valuesInFile) {
  DataFileHeader header = headerOf(rec);
  if (valuesInFile) header.eLength = *valuesInFile;
  const auto rows = spreadsheet::recordRows(rec);
  return writeDataFile(header, rows, dateOrder, today);
}

void takeFileRecording(Recording& rec, const DataFileRead& read, std::string path) {
  rec.index = read.header.currDeviceId;
  rec.unit = read.header.eUnit;
  rec.interval = read.header.eSampleRate;
  rec.id = read.header.eId;
  rec.loggerValues = read.header.eLength;
  // A file without records starts at counter 0.
  rec.startTime = read.records.empty() ? 0 : read.records.front().rtc;
  rec.file = std::move(path);
  // A file carries no model code or firmware, so those of an earlier logger are cleared.
  rec.modelCode.clear();
  rec.firmware.clear();

  RecordStore& store = rec.store;
  // The store is laid out for the new index assigned above, then emptied, before any record is
  // copied into it.
  ValPtrInit(store, rec.index);
  clearLoggedData(store);
  store.loggedLength = 0;
  for (const DataFileRecord& record : read.records) {
    const auto k = static_cast<std::size_t>(store.loggedLength);
    // Records past the store's date column are dropped, so `loggedLength` never exceeds it.
    if (k >= store.rtcPtr.size()) break;
    store.rtcPtr[k] = record.rtc;
    for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
      const auto column = channelColumn(store, channel);
      // A channel the layout gives no column, or a shorter one, gets no value for that record.
      if (k < column.size()) column[k] = record.values[static_cast<std::size_t>(channel)];
    }
    ++store.loggedLength;
  }
}

}  // namespace quilm::datafile
