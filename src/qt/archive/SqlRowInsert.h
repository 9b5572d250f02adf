// SPDX-License-Identifier: GPL-3.0-or-later
// Adding many kept records (or conflicts) to the archive's tables at once: on SQLite as
// multi-row INSERTs, on a server as one INSERT of arrays, since each statement there is a
// round trip and a parse of its own.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <string>
#include <vector>

#include "model/archive/KeptRecords.h"
#include "qt/archive/ArchiveSchema.h"

namespace quilm::archive {

// Inserts rows of `prefixColumns` (their values in `prefixes`, numbers or null, one list
// per row) followed by the six value columns of `rows`; a row whose key is there already
// is skipped. Returns "" or why not.
std::string insertRows(QSqlDatabase& db, SqlDialect dialect, const QString& table,
                       const QString& prefixColumns, const std::vector<QVariantList>& prefixes,
                       const std::vector<KeptRecord>& rows);

}  // namespace quilm::archive
