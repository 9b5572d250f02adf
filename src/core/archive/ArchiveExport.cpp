// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/archive/ArchiveExport.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/base/App.h"
#include "core/base/Archive.h"
#include "core/files/Export.h"
#include "model/archive/KeptRecords.h"
#include "model/clock/Clock.h"
#include "model/device/Catalogue.h"
#include "model/files/DataFileFormat.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm {

std::string archiveSpanText(const App& app, const LoggerSummary& logger,
                            std::span<const archive::KeptRecord> records, SpanFileKind kind,
                            spreadsheet::Dialect dialect) {
  // Kept records are converted one by one, in order, to data-file records, which both file kinds
  // write.
  std::vector<datafile::DataFileRecord> rows;
  rows.reserve(records.size());
  for (const archive::KeptRecord& r : records)
    rows.push_back(archive::dataFileRecordOf(r));
  // A spreadsheet needs only the column heads for the logger's index and unit; the header below is
  // for the data file alone.
  if (kind == SpanFileKind::Spreadsheet) {
    return spreadsheet::writeSpreadsheet(sheetHeads(app, logger.index, logger.unit), rows,
                                         logger.index, dialect);
  }
  datafile::DataFileHeader header;
  // The header takes the identity, interval and unit from the logger's summary, not from the
  // records.
  header.currDeviceId = logger.index;
  header.eId = logger.id;
  header.eSampleRate = logger.interval;
  header.eUnit = logger.unit;
  // The file says how many values it holds, not what the logger once had.
  header.eLength = static_cast<std::int32_t>(std::min<std::size_t>(
      rows.size() * static_cast<std::size_t>(std::max(1, LOGGER_DATANUM(logger.index))),
      static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
  // The length set above is rows times LOGGER_DATANUM for the index, counted as at least 1. For
  // example, 100 rows at 3 give 300, and the product is capped at the int32 maximum before the
  // cast.
  return datafile::writeDataFile(header, rows, app.local.dateOrder,
                                 dateStr(app.clock, app.local.dateOrder));
}

}  // namespace quilm
