// SPDX-License-Identifier: GPL-3.0-or-later
// The rows an upgrade step works out from what the archive already holds.
#include <QSqlQuery>
#include <QVariant>
#include <vector>

#include "model/archive/KeptRecords.h"
#include "qt/archive/ArchiveChain.h"
#include "qt/archive/ArchiveSchema.h"

namespace quilm::archive {

namespace {

// Version 4: each logger's gaps counted over its whole history, once.
bool countGaps(QSqlDatabase& db, QSqlError& error) {
  // The logger ids are read and the query is finished before the loop, so the same query object
  // can be prepared again for each logger.
  QSqlQuery q(db);
  const auto fail = [&] {
    error = q.lastError();
    return false;
  };
  std::vector<qint64> loggers;
  if (!q.exec(QStringLiteral("SELECT id FROM loggers"))) return fail();
  while (q.next())
    loggers.push_back(q.value(0).toLongLong());
  q.finish();
  q.setForwardOnly(true);
  for (const qint64 logger : loggers) {
    std::vector<LoggerSession> sessions;
    q.prepare(QStringLiteral(
        "SELECT start_time, sample_interval, expected_records FROM downloads WHERE logger = ?"));
    q.addBindValue(logger);
    if (!q.exec()) return fail();
    while (q.next()) {
      // The start time is narrowed to 32 bits to match LoggerSession and the record times.
      sessions.push_back({static_cast<std::uint32_t>(q.value(0).toLongLong()), q.value(1).toInt(),
                          q.value(2).toLongLong()});
    }
    std::vector<std::uint32_t> times;
    // Times are read in ascending order, which is the order they are handed to findGaps.
    q.prepare(QStringLiteral("SELECT t FROM records WHERE logger = ? ORDER BY t"));
    q.addBindValue(logger);
    if (!q.exec()) return fail();
    while (q.next())
      times.push_back(static_cast<std::uint32_t>(q.value(0).toLongLong()));
    q.prepare(QStringLiteral("UPDATE loggers SET gap_count = ? WHERE id = ?"));
    // The stored count is the number of gaps findGaps returns over all of the logger's sessions
    // and records.
    q.addBindValue(static_cast<qint64>(findGaps(sessions, times).size()));
    q.addBindValue(logger);
    if (!q.exec()) return fail();
  }
  return true;
}

}  // namespace

// Called once for each upgrade step. Only versions 4 and kChainVersion compute rows from existing
// data; any other version needs nothing beyond its statements and succeeds.
bool fillSchemaStep(int version, QSqlDatabase& db, QSqlError& error) {
  switch (version) {
    case 4:
      return countGaps(db, error);
    case kChainVersion:
      return chainExistingRows(db, error);
    default:
      return true;
  }
}

}  // namespace quilm::archive
