// SPDX-License-Identifier: GPL-3.0-or-later
// A span of a logger's history written to a file without passing through the records in
// memory, so that it may be of any length: the archive window's export and the command
// line's `archive export` write the same bytes.
#pragma once

#include <span>
#include <string>

#include "core/base/Archive.h"
#include "model/archive/KeptRecords.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm {

struct App;

enum class SpanFileKind { DataFile, Spreadsheet };

// The records as a spreadsheet in `dialect` (one row per record, as the main window's
// export writes) or as a data file in the date order of the settings; both describe the
// logger as its latest download did.
std::string archiveSpanText(const App& app, const LoggerSummary& logger,
                            std::span<const archive::KeptRecord> records, SpanFileKind kind,
                            spreadsheet::Dialect dialect);

}  // namespace quilm
