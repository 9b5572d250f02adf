// SPDX-License-Identifier: GPL-3.0-or-later
// A logger's gaps in the archive's tables: what each download said the logger held,
// against the records kept.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "model/archive/KeptRecords.h"
#include "qt/archive/SqlArchive.h"

namespace quilm {

// Appends the start time, interval and expected record count of each of the logger's downloads, in
// no set order. On failure it returns false and leaves the error in `q` for the caller. finish()
// frees `q` for the next statement.
bool SqlArchive::readSessions(QSqlQuery& q, std::int64_t logger,
                              std::vector<archive::LoggerSession>& sessions) {
  q.prepare(QStringLiteral(
      "SELECT start_time, sample_interval, expected_records FROM downloads WHERE logger = ?"));
  q.addBindValue(static_cast<qint64>(logger));
  if (!q.exec()) return false;
  while (q.next()) {
    sessions.push_back({static_cast<std::uint32_t>(q.value(0).toLongLong()), q.value(1).toInt(),
                        q.value(2).toLongLong()});
  }
  q.finish();
  return true;
}

// Returns an empty list on a failed query, with lastError_ set by fail(); an empty list with
// lastError_ clear means no gaps. Record times are read in ascending order for findGaps.
std::vector<archive::Gap> SqlArchive::gaps(std::int64_t logger) {
  lastError_.clear();
  QSqlQuery q(database());
  q.setForwardOnly(true);
  std::vector<archive::LoggerSession> sessions;
  if (!readSessions(q, logger, sessions)) {
    fail(q);
    return {};
  }
  q.prepare(QStringLiteral("SELECT t FROM records WHERE logger = ? ORDER BY t"));
  q.addBindValue(static_cast<qint64>(logger));
  std::vector<std::uint32_t> times;
  if (!q.exec()) {
    fail(q);
    return {};
  }
  while (q.next())
    times.push_back(static_cast<std::uint32_t>(q.value(0).toLongLong()));
  return archive::findGaps(sessions, times);
}

}  // namespace quilm
