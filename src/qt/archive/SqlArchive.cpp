// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/archive/SqlArchive.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/base/Archive.h"
#include "model/archive/GapCount.h"
#include "model/archive/KeptRecords.h"
#include "model/files/DataFileFormat.h"
#include "model/link/Reply.h"
#include "qt/archive/ArchiveChain.h"
#include "qt/archive/Sha256.h"
#include "qt/archive/SqlRowInsert.h"
#include "qt/archive/SqlValues.h"

namespace quilm {

using archive::distinctInTimeOrder;
using archive::KeptRecord;
using archive::KeptValue;
using archive::kValueNames;
using archive::recordsHash;
using archive::replyText;
using archive::text;
using archive::valuesAt;
using archive::whyNot;

namespace {

// A null QVariant typed as qint64, so the bound parameter is a typed SQL NULL in the integer
// columns that take it.
QVariant nullNumber() {
  return QVariant(QMetaType::fromType<qint64>());
}

}  // namespace

// The order here must match downloadChainColumns(): keepOnce both binds these values and hashes
// them into the chain link. The keeping time is the moment of the call, in seconds. The unit is
// stored as a one-character string.
QVariantList SqlArchive::describedColumns(const DownloadToKeep& d) const {
  return {
      QDateTime::currentSecsSinceEpoch(),
      text(workstation_),
      text(user_),
      text(d.modelCode),
      text(d.firmware),
      QString(QChar::fromLatin1(d.unit)),
      d.interval,
      static_cast<qint64>(d.startTime),
      d.valuesHeld,
      static_cast<qint64>(d.expectedRecords),
  };
}

SqlArchive::SqlArchive(QString connection, std::string location, archive::SqlDialect dialect)
    : connection_(std::move(connection)), location_(std::move(location)), dialect_(dialect) {}

// The inner scope drops this copy of the connection before removeDatabase(), which Qt refuses
// while a QSqlDatabase for it is still alive.
SqlArchive::~SqlArchive() {
  {
    QSqlDatabase db = database();
    db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
}

void SqlArchive::setKeeper(std::string workstation, std::string user) {
  workstation_ = std::move(workstation);
  user_ = std::move(user);
}

QSqlDatabase SqlArchive::database() const {
  // Passing false looks the connection up without opening it again.
  return QSqlDatabase::database(connection_, false);
}

// Falls back to a fixed message when the driver gives no text. Returns false so callers can report
// and stop in one step.
bool SqlArchive::fail(const QSqlQuery& query) {
  lastError_ = query.lastError().text().toStdString();
  if (lastError_.empty()) lastError_ = "the archive did not answer";
  return false;
}

// Without an origin or a waiting payload, only the source file's hash and the records' hash can
// find the download kept before.
KeepOutcome SqlArchive::keep(const DownloadToKeep& d) {
  return keepOnce(d, {}, {});
}

// The whole keeping runs in one transaction, and every early return rolls it back. If the
// transaction cannot begin, or the commit fails, only `error` is set and the status is left as
// `out` began.
KeepOutcome SqlArchive::keepOnce(const DownloadToKeep& d, const std::string& origin,
                                 const std::string& waitingPayload) {
  KeepOutcome out;
  QSqlDatabase db = database();
  if (!db.transaction()) {
    out.error = db.lastError().text().toStdString();
    return out;
  }
  // Returns a copy of `out` marked Failed, after the rollback.
  const auto abandonWith = [&](std::string why) {
    out.status = KeepOutcome::Status::Failed;
    out.error = std::move(why);
    db.rollback();
    return out;
  };
  const auto abandon = [&](const QSqlQuery& query) { return abandonWith(whyNot(query)); };

  QSqlQuery q(db);
  q.setForwardOnly(true);
  // The logger, made when it is new. Its row is written either way: on a server that
  // locks it until this transaction ends, so that workstations keeping downloads of the
  // same logger at once take turns, each seeing what the one before kept.
  q.prepare(QStringLiteral(
      "INSERT INTO loggers (catalogue_index, identifier, model_code) VALUES (?, ?, ?) "
      "ON CONFLICT (catalogue_index, identifier) DO UPDATE SET "
      "catalogue_index = excluded.catalogue_index "
      "RETURNING id, first_time, last_time, chain_length, chain_sha256"));
  q.addBindValue(d.index);
  q.addBindValue(text(d.id));
  q.addBindValue(text(d.modelCode));
  // DO UPDATE, not DO NOTHING, so that RETURNING yields the existing row as well as a new one.
  if (!q.exec() || !q.next()) return abandon(q);
  const qint64 logger = q.value(0).toLongLong();
  std::optional<qint64> firstTime;
  std::optional<qint64> lastTime;
  if (!q.value(1).isNull()) firstTime = q.value(1).toLongLong();
  if (!q.value(2).isNull()) lastTime = q.value(2).toLongLong();
  // A NULL chain_length reads as 0, so the first link of a logger's chain gets 1.
  const qint64 chainSeq = q.value(3).toLongLong() + 1;
  const std::string chainPrevious = q.value(4).toString().toStdString();
  q.finish();

  // The same file imported again, or the same download sent again.
  const std::pair<const char*, const std::string*> sameAs[] = {{"source_sha256", &d.sourceSha256},
                                                               {"origin", &origin}};
  // Keys that are empty are skipped. The first match ends the keeping as AlreadyKept with the
  // download kept before, and the rollback undoes the logger upsert.
  for (const auto& [column, key] : sameAs) {
    if (key->empty()) continue;
    // The spliced column name comes only from the fixed array above, never from the data.
    q.prepare(QStringLiteral("SELECT id FROM downloads WHERE %1 = ?").arg(QLatin1String(column)));
    q.addBindValue(text(*key));
    if (!q.exec()) return abandon(q);
    if (q.next()) {
      out.status = KeepOutcome::Status::AlreadyKept;
      out.downloadId = q.value(0).toLongLong();
      q.finish();
      db.rollback();
      return out;
    }
    q.finish();
  }

  std::vector<KeptRecord> incoming;
  incoming.reserve(d.records.size());
  for (const datafile::DataFileRecord& r : d.records)
    incoming.push_back(archive::keptRecordOf(r, d.index));
  // The records in time order without repeats. The hash over these is what a later file of the
  // same records will match.
  const std::vector<KeptRecord> distinct = distinctInTimeOrder(incoming);
  const std::string distinctHash = recordsHash(distinct);
  // A file that holds exactly the records of a download kept before (the data file that
  // download saved) is that download again.
  if (!d.sourceSha256.empty() && !distinct.empty()) {
    q.prepare(QStringLiteral("SELECT id FROM downloads WHERE logger = ? AND records_sha256 = ?"));
    q.addBindValue(logger);
    q.addBindValue(text(distinctHash));
    if (!q.exec()) return abandon(q);
    if (q.next()) {
      out.status = KeepOutcome::Status::AlreadyKept;
      out.downloadId = q.value(0).toLongLong();
      q.finish();
      db.rollback();
      return out;
    }
    q.finish();
  }

  // The sessions before this download: its own is added to them.
  std::vector<archive::LoggerSession> sessions;
  // The sessions are read before this download's row exists, so they hold only the downloads
  // before it.
  if (!readSessions(q, logger, sessions)) return abandon(q);

  // There are 23 placeholders: logger, reply_lines, the 19 chained values, chain_seq and
  // chain_sha256. A new chained column needs one more.
  q.prepare(
      QStringLiteral("INSERT INTO downloads (logger, reply_lines, %1, chain_seq, chain_sha256) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                     "RETURNING id")
          .arg(archive::chainColumnList(archive::downloadChainColumns())));
  const QString replies = replyText(d.replyLines);
  const QVariant noTime = nullNumber();
  // In the order of downloadChainColumns().
  QVariantList chained = describedColumns(d);
  // The first and last times are NULL when no records arrived, and an empty origin is stored as
  // NULL.
  chained << QVariantList{
      static_cast<int>(d.state),
      static_cast<qint64>(distinct.size()),
      distinct.empty() ? noTime : QVariant(static_cast<qint64>(distinct.front().time)),
      distinct.empty() ? noTime : QVariant(static_cast<qint64>(distinct.back().time)),
      text(archive::replyHash(replies)),
      text(distinctHash),
      text(d.sourceFile),
      text(d.sourceSha256),
      origin.empty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text(origin))};
  // The link chains the previous link, the table, the sequence and these exact values. The same
  // values are bound, so a later check can recompute it from the row.
  const std::string link = archive::chainLink(chainPrevious, "downloads", chainSeq,
                                              archive::downloadChainColumns(), chained);
  q.addBindValue(logger);
  q.addBindValue(replies);
  for (const QVariant& v : chained)
    q.addBindValue(v);
  q.addBindValue(chainSeq);
  q.addBindValue(text(link));
  if (!q.exec() || !q.next()) return abandon(q);
  const qint64 download = q.value(0).toLongLong();
  q.finish();

  const archive::LoggerSession session{d.startTime, d.interval, d.expectedRecords};
  Folded folded;
  // The fresh records and conflicts go in under the new download's id. Any failure undoes the
  // download row as well.
  if (std::string why = foldRecords(q, logger, download, sessions, session, incoming, folded);
      !why.empty()) {
    return abandonWith(std::move(why));
  }

  // The logger's span only widens. For example, a stored span of 100..500 and records at 50..300
  // give 50..500.
  if (!distinct.empty()) {
    const auto front = static_cast<qint64>(distinct.front().time);
    const auto back = static_cast<qint64>(distinct.back().time);
    firstTime = firstTime ? std::min(*firstTime, front) : front;
    lastTime = lastTime ? std::max(*lastTime, back) : back;
  }
  // An empty model code keeps the stored one. record_count grows by the fresh records only, not by
  // the same ones or the conflicts.
  q.prepare(QStringLiteral(
      "UPDATE loggers SET model_code = CASE WHEN ? = '' THEN model_code ELSE ? END, "
      "record_count = record_count + ?, first_time = ?, "
      "last_time = ?, download_count = download_count + 1, conflict_count = conflict_count + ?, "
      "gap_count = gap_count + ?, chain_length = ?, chain_sha256 = ? WHERE id = ?"));
  q.addBindValue(text(d.modelCode));  // an imported file names no model code
  q.addBindValue(text(d.modelCode));
  q.addBindValue(static_cast<qint64>(folded.fresh));
  q.addBindValue(firstTime ? QVariant(*firstTime) : noTime);
  q.addBindValue(lastTime ? QVariant(*lastTime) : noTime);
  q.addBindValue(static_cast<qint64>(folded.conflicts));
  q.addBindValue(static_cast<qint64>(folded.gapChange));
  q.addBindValue(chainSeq);
  q.addBindValue(text(link));
  q.addBindValue(logger);
  if (!q.exec()) return abandon(q);
  q.finish();

  // Noted in the same transaction, so the download is never kept without its waiting row, or the
  // row without the download.
  if (!waitingPayload.empty()) {
    q.prepare(QStringLiteral("INSERT INTO waiting (origin, download) VALUES (?, ?)"));
    q.addBindValue(text(origin));
    q.addBindValue(text(waitingPayload));
    if (!q.exec()) return abandon(q);
    q.finish();
  }

  if (!db.commit()) {
    out.error = db.lastError().text().toStdString();
    db.rollback();
    return out;
  }
  out.status = KeepOutcome::Status::Kept;
  out.downloadId = download;
  out.fresh = folded.fresh;
  out.same = folded.same;
  out.conflicts = folded.conflicts;
  return out;
}

// Only the fresh records and the conflicts are inserted. `out` is filled only when both inserts
// succeed, and the caller rolls back on a reason.
std::string SqlArchive::foldRecords(QSqlQuery& q, qint64 logger, qint64 download,
                                    std::span<const archive::LoggerSession> sessions,
                                    const archive::LoggerSession& session,
                                    std::span<const KeptRecord> incoming, Folded& out) {
  std::vector<std::uint32_t> times;
  times.reserve(incoming.size());
  for (const KeptRecord& r : incoming)
    times.push_back(r.time);
  std::sort(times.begin(), times.end());
  // The incoming times, sorted, with repeats removed.
  times.erase(std::unique(times.begin(), times.end()), times.end());

  // The gaps can change only near the records and the times the session now expects: the
  // history is read there too.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> span =
      archive::gapWindow({sessions, session, times});
  // The window takes in both the gap window and the record times. For example, a gap window of
  // 1000..2000 with records at 500..1500 reads the history over 500..2000. With neither, no
  // history is read.
  if (!times.empty()) {
    span =
        span ? std::pair{std::min(span->first, times.front()), std::max(span->second, times.back())}
             : std::pair{times.front(), times.back()};
  }
  std::vector<KeptRecord> history;
  std::vector<std::uint32_t> historyTimes;
  if (span) {
    q.prepare(QStringLiteral(
                  "SELECT t, %1 FROM records WHERE logger = ? AND t >= ? AND t <= ? ORDER BY t")
                  .arg(kValueNames));
    q.addBindValue(logger);
    q.addBindValue(static_cast<qint64>(span->first));
    q.addBindValue(static_cast<qint64>(span->second));
    if (!q.exec()) return whyNot(q);
    while (q.next()) {
      history.push_back({static_cast<std::uint32_t>(q.value(0).toLongLong()), valuesAt(q, 1)});
      historyTimes.push_back(history.back().time);
    }
    q.finish();
  }
  // The plan sorts each incoming record by the history: fresh, the same as kept (only counted), or
  // conflicting.
  const archive::MergePlan plan = archive::planMerge(history, incoming);
  std::vector<std::uint32_t> freshTimes;
  freshTimes.reserve(plan.fresh.size());
  for (const KeptRecord& r : plan.fresh)
    freshTimes.push_back(r.time);
  std::sort(freshTimes.begin(), freshTimes.end());
  // The gap change counts only the fresh times against the history read in the window.
  out.gapChange = archive::gapRunChange({sessions, session, freshTimes}, historyTimes);

  QSqlDatabase db = database();
  // Fresh records and conflicts are kept alike: under the logger, their time and this download.
  const auto insertKeyed = [&](const QString& table, const std::vector<KeptRecord>& rows) {
    std::vector<QVariantList> keys;
    keys.reserve(rows.size());
    for (const KeptRecord& r : rows)
      keys.push_back({logger, static_cast<qint64>(r.time), download});
    return archive::insertRows(db, dialect_, table, QStringLiteral("logger, t, download"), keys,
                               rows);
  };
  if (std::string why = insertKeyed(QStringLiteral("records"), plan.fresh); !why.empty())
    return why;
  if (std::string why = insertKeyed(QStringLiteral("conflicts"), plan.conflicts); !why.empty())
    return why;
  out.fresh = plan.fresh.size();
  out.same = plan.same;
  out.conflicts = plan.conflicts.size();
  return {};
}

// `condition` is spliced into the SQL as it is. When it is non-empty it must hold exactly one
// placeholder, which `id` fills. Each subquery takes the logger's download with the highest id.
std::vector<LoggerSummary> SqlArchive::loggersWhere(const QString& condition, const QString& id) {
  lastError_.clear();
  QSqlQuery q(database());
  q.setForwardOnly(true);
  q.prepare(QStringLiteral(
                "SELECT id, catalogue_index, identifier, model_code, record_count, first_time, "
                "last_time, download_count, conflict_count, gap_count, "
                "(SELECT unit FROM downloads d WHERE d.logger = loggers.id ORDER BY d.id DESC "
                "LIMIT 1), "
                "(SELECT sample_interval FROM downloads d WHERE d.logger = loggers.id ORDER BY "
                "d.id DESC LIMIT 1), "
                "(SELECT complete FROM downloads d WHERE d.logger = loggers.id ORDER BY "
                "d.id DESC LIMIT 1), "
                "(SELECT record_count FROM downloads d WHERE d.logger = loggers.id ORDER BY "
                "d.id DESC LIMIT 1), "
                "(SELECT expected_records FROM downloads d WHERE d.logger = loggers.id ORDER BY "
                "d.id DESC LIMIT 1) "
                "FROM loggers %1 ORDER BY identifier, catalogue_index, id")
                .arg(condition));
  if (!condition.isEmpty()) q.addBindValue(id);
  std::vector<LoggerSummary> out;
  if (!q.exec()) {
    fail(q);
    return out;
  }
  while (q.next()) {
    LoggerSummary s;
    s.key = q.value(0).toLongLong();
    s.index = q.value(1).toInt();
    s.id = q.value(2).toString().toStdString();
    s.modelCode = q.value(3).toString().toStdString();
    s.records = q.value(4).toLongLong();
    if (!q.value(5).isNull()) s.first = static_cast<std::uint32_t>(q.value(5).toLongLong());
    if (!q.value(6).isNull()) s.last = static_cast<std::uint32_t>(q.value(6).toLongLong());
    s.downloads = q.value(7).toLongLong();
    s.conflicts = q.value(8).toLongLong();
    s.gaps = q.value(9).toLongLong();
    const QString unit = q.value(10).toString();
    // An empty unit leaves `s.unit` as it was.
    if (!unit.isEmpty()) s.unit = unit.at(0).toLatin1();
    s.interval = q.value(11).toInt();
    // A NULL complete leaves lastState unset.
    if (!q.value(12).isNull()) s.lastState = downloadStateOf(q.value(12).toLongLong());
    s.lastRecords = q.value(13).toLongLong();
    s.lastExpected = q.value(14).toLongLong();
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<LoggerSummary> SqlArchive::loggers() {
  return loggersWhere({}, {});
}

// Several loggers may share an identifier under different catalogue indexes. The one with the
// latest last time wins, and a logger with no records counts as time 0. On a tie, max_element
// keeps the first, the lowest catalogue index.
std::optional<LoggerSummary> SqlArchive::findLogger(const std::string& id) {
  std::vector<LoggerSummary> found = loggersWhere(QStringLiteral("WHERE identifier = ?"), text(id));
  if (found.empty()) return std::nullopt;
  // The one downloaded last.
  return *std::max_element(found.begin(), found.end(),
                           [](const LoggerSummary& a, const LoggerSummary& b) {
                             return a.last.value_or(0) < b.last.value_or(0);
                           });
}

std::vector<KeptRecord> SqlArchive::records(std::int64_t logger, std::uint32_t from,
                                            std::uint32_t to, std::size_t limit) {
  lastError_.clear();
  std::vector<KeptRecord> out;
  QSqlQuery q(database());
  q.setForwardOnly(true);
  q.prepare(
      QStringLiteral(
          "SELECT t, %1 FROM records WHERE logger = ? AND t >= ? AND t <= ? ORDER BY t LIMIT ?")
          .arg(kValueNames));
  q.addBindValue(static_cast<qint64>(logger));
  q.addBindValue(static_cast<qint64>(from));
  q.addBindValue(static_cast<qint64>(to));
  // The limit is bound as qint64, so a size_t beyond INT64_MAX is clamped.
  q.addBindValue(static_cast<qint64>(std::min<std::size_t>(limit, INT64_MAX)));
  if (!q.exec()) {
    fail(q);
    return out;
  }
  while (q.next())
    out.push_back({static_cast<std::uint32_t>(q.value(0).toLongLong()), valuesAt(q, 1)});
  return out;
}

std::int64_t SqlArchive::countRecords(std::int64_t logger, std::uint32_t from, std::uint32_t to) {
  lastError_.clear();
  QSqlQuery q(database());
  q.setForwardOnly(true);
  q.prepare(QStringLiteral("SELECT COUNT(*) FROM records WHERE logger = ? AND t >= ? AND t <= ?"));
  q.addBindValue(static_cast<qint64>(logger));
  q.addBindValue(static_cast<qint64>(from));
  q.addBindValue(static_cast<qint64>(to));
  // Also returns 0 on failure: only lastError() tells the two apart.
  if (!q.exec() || !q.next()) {
    fail(q);
    return 0;
  }
  return q.value(0).toLongLong();
}

std::string SqlArchive::renameLogger(int index, const std::string& from, const std::string& to) {
  lastError_.clear();
  // Equal names return "" without touching the database. A name that matches nothing updates no
  // row and also returns "".
  if (from == to) return {};
  QSqlQuery q(database());
  q.prepare(QStringLiteral(
      "UPDATE loggers SET identifier = ? WHERE catalogue_index = ? AND identifier = ?"));
  q.addBindValue(text(to));
  q.addBindValue(index);
  q.addBindValue(text(from));
  // A history of that name already (the unique key refuses): both stay as they are.
  if (!q.exec()) return whyNot(q);
  return {};
}

std::vector<ArchivedConflict> SqlArchive::conflicts(std::int64_t logger) {
  lastError_.clear();
  std::vector<ArchivedConflict> out;
  QSqlQuery q(database());
  q.setForwardOnly(true);
  q.prepare(QStringLiteral("SELECT download, t, %1 FROM conflicts WHERE logger = ? "
                           "ORDER BY t, download")
                .arg(kValueNames));
  q.addBindValue(static_cast<qint64>(logger));
  if (!q.exec()) {
    fail(q);
    return out;
  }
  while (q.next()) {
    out.push_back({q.value(0).toLongLong(),
                   {static_cast<std::uint32_t>(q.value(1).toLongLong()), valuesAt(q, 2)}});
  }
  return out;
}

// Each download is checked against its stored reply hash, its record count and its records hash,
// and then every chain. A read failure returns what was found so far, with lastError() set.
std::vector<std::string> SqlArchive::verify() {
  lastError_.clear();
  std::vector<std::string> findings;
  QSqlDatabase db = database();
  QSqlQuery downloads(db);
  // The server's driver streams a forward-only result row by row and drops the rest when
  // another query runs on the connection, as the ones below do: there it is read whole.
  downloads.setForwardOnly(dialect_ == archive::SqlDialect::Sqlite);
  if (!downloads.exec(QStringLiteral(
          "SELECT d.id, d.logger, l.identifier, d.sample_interval, d.record_count, d.first_time, "
          "d.last_time, d.reply_lines, d.reply_sha256, d.records_sha256 FROM downloads d "
          "JOIN loggers l ON l.id = d.logger "
          "WHERE d.complete <> -1 OR d.chain_seq IS NOT NULL ORDER BY d.id"))) {
    fail(downloads);
    return findings;
  }
  QSqlQuery kept(db);
  kept.setForwardOnly(true);
  QSqlQuery own(db);
  own.setForwardOnly(true);
  while (downloads.next()) {
    const qint64 id = downloads.value(0).toLongLong();
    const qint64 logger = downloads.value(1).toLongLong();
    const std::string name = "download " + std::to_string(id) + " of logger \"" +
                             downloads.value(2).toString().toStdString() + "\"";
    const qint64 interval = downloads.value(3).toLongLong();
    const qint64 count = downloads.value(4).toLongLong();
    // The reply lines are hashed again and compared with the hash stored when they were kept.
    if (archive::replyHash(downloads.value(7).toString()) !=
        downloads.value(8).toString().toStdString()) {
      findings.push_back(name + ": the reply lines differ from those received");
    }
    // Its records as the tables hold them now.
    std::vector<KeptRecord> rebuilt;
    // A download with no records is not rebuilt: the empty vector matches its count of 0.
    if (count > 0 &&
        !archive::rebuildRecords(own, kept, id, logger, interval, downloads.value(5).toLongLong(),
                                 downloads.value(6).toLongLong(), rebuilt)) {
      // Reports whichever query holds the error.
      fail(own.lastError().isValid() ? own : kept);
      return findings;
    }
    // The records hash is compared only when the counts agree, so each download gets at most one
    // finding about its records.
    if (static_cast<qint64>(rebuilt.size()) != count) {
      findings.push_back(name + ": " + std::to_string(count) + " records were kept, " +
                         std::to_string(rebuilt.size()) + " are there");
    } else if (recordsHash(rebuilt) != downloads.value(9).toString().toStdString()) {
      findings.push_back(name + ": the records differ from those kept");
    }
  }
  // The chain findings follow those of the downloads.
  verifyChains(findings);
  return findings;
}

}  // namespace quilm
