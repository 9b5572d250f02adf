// SPDX-License-Identifier: GPL-3.0-or-later
// A download kept while it runs: its row is made marked running, its records are folded
// into the history batch by batch, and its end settles the row (counts, hashes, the link
// in its logger's chain) from what the tables hold, so that a download cut off at any
// moment is closed later exactly as one that ended.
#include <unistd.h>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>

#include "core/base/Archive.h"
#include "model/archive/KeptRecords.h"
#include "qt/archive/ArchiveChain.h"
#include "qt/archive/SqlArchive.h"
#include "qt/archive/SqlValues.h"

namespace quilm {

using archive::KeptRecord;
using archive::text;
using archive::whyNot;

namespace {

// The value of downloads.complete for a download still being kept.
constexpr int kRunning = static_cast<int>(DownloadState::Running);

// Absent values are bound as a NULL typed as qint64.
QVariant nullable(const std::optional<qint64>& value) {
  return value ? QVariant(*value) : QVariant(QMetaType::fromType<qint64>());
}

std::optional<qint64> optionalAt(const QSqlQuery& q, int column) {
  if (q.value(column).isNull()) return std::nullopt;
  return q.value(column).toLongLong();
}

// The program that keeps a running download has ended: no process of that number is left
// on this computer.
bool keeperEnded(qint64 pid) {
  // A pid of zero or below (none recorded) counts as ended.
  if (pid <= 0) return true;
  // A download this process keeps is never taken as ended.
  if (pid == static_cast<qint64>(::getpid())) return false;
  // Signal 0 only tests for the process. Only ESRCH counts as ended, so a process that exists but
  // may not be signalled (EPERM) still counts as alive.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

// An empty origin makes the origin column NULL.
std::int64_t SqlArchive::beginKeeping(const DownloadToKeep& head, std::string& why) {
  return beginKeepingAs(head, {}, why);
}

// In one transaction it upserts the logger, reads the earlier sessions, inserts the download row
// marked running with this process's pid, folds the expected records in as a gap, and updates the
// logger's counts. Returns the new download id, or 0 with `why` set and everything rolled back.
std::int64_t SqlArchive::beginKeepingAs(const DownloadToKeep& d, const std::string& origin,
                                        std::string& why) {
  why.clear();
  QSqlDatabase db = database();
  if (!db.transaction()) {
    why = db.lastError().text().toStdString();
    return 0;
  }
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // `why` is never left empty on failure, and the query is finished before the rollback.
  const auto abandon = [&](std::string reason) -> std::int64_t {
    why = reason.empty() ? std::string("the archive did not answer") : std::move(reason);
    q.finish();
    db.rollback();
    return 0;
  };
  // The DO UPDATE sets a column to itself so that RETURNING gives the id of an existing logger
  // too.
  q.prepare(QStringLiteral(
      "INSERT INTO loggers (catalogue_index, identifier, model_code) VALUES (?, ?, ?) "
      "ON CONFLICT (catalogue_index, identifier) DO UPDATE SET "
      "catalogue_index = excluded.catalogue_index RETURNING id"));
  q.addBindValue(d.index);
  q.addBindValue(text(d.id));
  q.addBindValue(text(d.modelCode));
  // A statement that runs but returns no row also counts as failure.
  if (!q.exec() || !q.next()) return abandon(whyNot(q));
  const qint64 logger = q.value(0).toLongLong();
  q.finish();
  std::vector<archive::LoggerSession> sessions;
  // Read before the new row exists, so the sessions are only earlier downloads; the new one goes
  // to foldRecords separately.
  if (!readSessions(q, logger, sessions)) return abandon(whyNot(q));

  // There are 22 marks: three for logger, reply_lines and keeper_pid, then one per column of
  // downloadChainColumns(), whose count must stay 19.
  q.prepare(QStringLiteral("INSERT INTO downloads (logger, reply_lines, keeper_pid, %1) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?) RETURNING id")
                .arg(archive::chainColumnList(archive::downloadChainColumns())));
  const QVariant noTime(QMetaType::fromType<qint64>());
  // An empty text, not a null one: the columns are NOT NULL.
  const QString none = QStringLiteral("");
  // In the order of downloadChainColumns(); the counts and hashes are settled at the end.
  QVariantList columns = describedColumns(d);
  // After the described columns come the running state, a zero, two null times, four empty texts,
  // and the origin or a null text.
  columns << QVariantList{
      kRunning,
      qint64{0},
      noTime,
      noTime,
      none,
      none,
      none,
      none,
      origin.empty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text(origin))};
  q.addBindValue(logger);
  q.addBindValue(none);
  // The pid that closeInterrupted later tests with keeperEnded.
  q.addBindValue(static_cast<qint64>(::getpid()));
  for (const QVariant& v : columns)
    q.addBindValue(v);
  if (!q.exec() || !q.next()) return abandon(whyNot(q));
  const qint64 download = q.value(0).toLongLong();
  q.finish();

  // The records the logger says it holds are expected from now on: until they arrive they
  // are a gap.
  Folded folded;
  if (std::string reason = foldRecords(q, logger, download, sessions,
                                       {d.startTime, d.interval, d.expectedRecords}, {}, folded);
      !reason.empty()) {
    return abandon(std::move(reason));
  }
  // The CASE keeps the stored model code when the new one is empty; each ? takes one value, so it
  // is bound twice. download_count goes up here, at the start of keeping.
  q.prepare(QStringLiteral(
      "UPDATE loggers SET model_code = CASE WHEN ? = '' THEN model_code ELSE ? END, "
      "download_count = download_count + 1, gap_count = gap_count + ? WHERE id = ?"));
  q.addBindValue(text(d.modelCode));
  q.addBindValue(text(d.modelCode));
  q.addBindValue(static_cast<qint64>(folded.gapChange));
  q.addBindValue(logger);
  if (!q.exec()) return abandon(whyNot(q));
  q.finish();
  if (!db.commit()) {
    why = db.lastError().text().toStdString();
    db.rollback();
    return 0;
  }
  return download;
}

// Keeps one batch in one transaction. It checks the download is still running, takes the logger
// row, folds the records in, appends the reply lines, widens both time ranges and adds the counts.
// On any failure it returns false with `why` set, and none of the batch is kept.
bool SqlArchive::keepArrived(std::int64_t download,
                             const std::vector<datafile::DataFileRecord>& records,
                             const std::vector<std::string>& replyLines, std::string& why) {
  why.clear();
  QSqlDatabase db = database();
  if (!db.transaction()) {
    why = db.lastError().text().toStdString();
    return false;
  }
  QSqlQuery q(db);
  q.setForwardOnly(true);
  const auto abandon = [&](std::string reason) {
    why = reason.empty() ? std::string("the archive did not answer") : std::move(reason);
    q.finish();
    db.rollback();
    return false;
  };
  q.prepare(
      QStringLiteral("SELECT logger, complete, first_time, last_time FROM downloads "
                     "WHERE id = ?"));
  q.addBindValue(static_cast<qint64>(download));
  if (!q.exec()) return abandon(whyNot(q));
  // No row, or one no longer running (settled by another program, for example), refuses the batch.
  if (!q.next() || q.value(1).toInt() != kRunning) {
    return abandon("the download is no longer being kept (closed by another program)");
  }
  const qint64 logger = q.value(0).toLongLong();
  std::optional<qint64> downloadFirst = optionalAt(q, 2);
  std::optional<qint64> downloadLast = optionalAt(q, 3);
  q.finish();
  // The logger's row first: on a server that makes workstations take turns on it.
  q.prepare(
      QStringLiteral("UPDATE loggers SET catalogue_index = catalogue_index WHERE id = ? "
                     "RETURNING catalogue_index, first_time, last_time"));
  q.addBindValue(logger);
  if (!q.exec() || !q.next()) return abandon(whyNot(q));
  const int index = q.value(0).toInt();
  std::optional<qint64> firstTime = optionalAt(q, 1);
  std::optional<qint64> lastTime = optionalAt(q, 2);
  q.finish();

  std::vector<KeptRecord> incoming;
  incoming.reserve(records.size());
  for (const datafile::DataFileRecord& r : records)
    incoming.push_back(archive::keptRecordOf(r, index));
  // Its own session is among them already: only the records change the gaps now.
  std::vector<archive::LoggerSession> sessions;
  if (!readSessions(q, logger, sessions)) return abandon(whyNot(q));
  Folded folded;
  if (std::string reason = foldRecords(q, logger, download, sessions, {}, incoming, folded);
      !reason.empty()) {
    return abandon(std::move(reason));
  }
  // The download's record_count grows by the batch's distinct times, while the logger's grows by
  // what foldRecords found new. settleRunning later replaces the download's count.
  const std::vector<KeptRecord> distinct = archive::distinctInTimeOrder(incoming);
  if (!distinct.empty()) {
    const auto front = static_cast<qint64>(distinct.front().time);
    const auto back = static_cast<qint64>(distinct.back().time);
    // For example, a stored range 100 to 200 with a batch of 150 to 260 gives 100 to 260. An empty
    // batch leaves nulls as they are.
    const auto widen = [&](std::optional<qint64>& first, std::optional<qint64>& last) {
      first = first ? std::min(*first, front) : front;
      last = last ? std::max(*last, back) : back;
    };
    widen(downloadFirst, downloadLast);
    widen(firstTime, lastTime);
  }
  // `||` appends the batch's reply text to the lines already kept.
  q.prepare(QStringLiteral(
      "UPDATE downloads SET reply_lines = reply_lines || CAST(? AS TEXT), "
      "record_count = record_count + ?, first_time = ?, last_time = ? WHERE id = ?"));
  q.addBindValue(archive::replyText(replyLines));
  q.addBindValue(static_cast<qint64>(distinct.size()));
  q.addBindValue(nullable(downloadFirst));
  q.addBindValue(nullable(downloadLast));
  q.addBindValue(static_cast<qint64>(download));
  if (!q.exec()) return abandon(whyNot(q));
  // Conflicts and gap changes come from foldRecords, so the logger's totals follow what the tables
  // hold.
  q.prepare(QStringLiteral(
      "UPDATE loggers SET record_count = record_count + ?, first_time = ?, last_time = ?, "
      "conflict_count = conflict_count + ?, gap_count = gap_count + ? WHERE id = ?"));
  q.addBindValue(static_cast<qint64>(folded.fresh));
  q.addBindValue(nullable(firstTime));
  q.addBindValue(nullable(lastTime));
  q.addBindValue(static_cast<qint64>(folded.conflicts));
  q.addBindValue(static_cast<qint64>(folded.gapChange));
  q.addBindValue(logger);
  if (!q.exec()) return abandon(whyNot(q));
  q.finish();
  if (!db.commit()) {
    why = db.lastError().text().toStdString();
    db.rollback();
    return false;
  }
  return true;
}

// Runs inside the caller's transaction. It takes the logger row for the chain's length and head,
// rebuilds the records, writes the final state, count and hashes, and only then reads the chained
// columns back to link the download at the next position. Returns "" or why not.
std::string SqlArchive::settleRunning(QSqlQuery& q, qint64 download, DownloadState state) {
  q.prepare(
      QStringLiteral("SELECT logger, complete, sample_interval, first_time, last_time, "
                     "reply_lines FROM downloads WHERE id = ?"));
  q.addBindValue(download);
  if (!q.exec()) return whyNot(q);
  if (!q.next() || q.value(1).toInt() != kRunning) {
    return "the download is no longer being kept (closed by another program)";
  }
  const qint64 logger = q.value(0).toLongLong();
  const qint64 interval = q.value(2).toLongLong();
  const std::optional<qint64> first = optionalAt(q, 3);
  const std::optional<qint64> last = optionalAt(q, 4);
  const std::string replySha = archive::replyHash(q.value(5).toString());
  q.finish();
  q.prepare(
      QStringLiteral("UPDATE loggers SET catalogue_index = catalogue_index WHERE id = ? "
                     "RETURNING chain_length, chain_sha256"));
  q.addBindValue(logger);
  if (!q.exec() || !q.next()) return whyNot(q);
  // For example, chain_length 4 makes this download entry 5, linked after the current head.
  const qint64 chainSeq = q.value(0).toLongLong() + 1;
  const std::string chainPrevious = q.value(1).toString().toStdString();
  q.finish();

  // Its records as verify will read them back.
  std::vector<KeptRecord> rebuilt;
  // Without a time range nothing is rebuilt, so record_count becomes 0 and the records hash is
  // taken over an empty list.
  if (first && last) {
    // A second query is handed to rebuildRecords; the error reported is the one from whichever
    // query holds one.
    QSqlQuery own(database());
    own.setForwardOnly(true);
    if (!archive::rebuildRecords(own, q, download, logger, interval, *first, *last, rebuilt)) {
      return whyNot(own.lastError().isValid() ? own : q);
    }
  }
  // record_count is replaced by the rebuilt count, overriding the running total from keepArrived.
  q.prepare(
      QStringLiteral("UPDATE downloads SET complete = ?, record_count = ?, "
                     "reply_sha256 = ?, records_sha256 = ? WHERE id = ?"));
  q.addBindValue(static_cast<int>(state));
  q.addBindValue(static_cast<qint64>(rebuilt.size()));
  q.addBindValue(text(replySha));
  q.addBindValue(text(archive::recordsHash(rebuilt)));
  q.addBindValue(download);
  if (!q.exec()) return whyNot(q);
  const std::span<const archive::ChainedColumn> columns = archive::downloadChainColumns();
  // The link is made from the stored values, the same ones verifyChains reads, after this row's
  // final values are written.
  q.prepare(QStringLiteral("SELECT %1 FROM downloads WHERE id = ?")
                .arg(archive::chainColumnList(columns)));
  q.addBindValue(download);
  if (!q.exec() || !q.next()) return whyNot(q);
  QVariantList values;
  for (int k = 0; k < static_cast<int>(columns.size()); ++k)
    values << q.value(k);
  q.finish();
  const std::string link =
      archive::chainLink(chainPrevious, "downloads", chainSeq, columns, values);
  q.prepare(QStringLiteral("UPDATE downloads SET chain_seq = ?, chain_sha256 = ? WHERE id = ?"));
  q.addBindValue(chainSeq);
  q.addBindValue(text(link));
  q.addBindValue(download);
  if (!q.exec()) return whyNot(q);
  // The logger's head becomes this link, so the next download or audit entry links after it.
  q.prepare(QStringLiteral("UPDATE loggers SET chain_length = ?, chain_sha256 = ? WHERE id = ?"));
  q.addBindValue(chainSeq);
  q.addBindValue(text(link));
  q.addBindValue(logger);
  if (!q.exec()) return whyNot(q);
  q.finish();
  return {};
}

// Only the state of `whole` is used.
KeepOutcome SqlArchive::endKeeping(std::int64_t download, const DownloadToKeep& whole) {
  return endKeepingWaiting(download, whole.state, {});
}

// Settles the download and, when the payload is not empty, adds a waiting row, both in one
// transaction. `status` becomes Kept only after the commit.
KeepOutcome SqlArchive::endKeepingWaiting(std::int64_t download, DownloadState state,
                                          const std::string& waitingPayload) {
  KeepOutcome out;
  QSqlDatabase db = database();
  if (!db.transaction()) {
    out.error = db.lastError().text().toStdString();
    return out;
  }
  QSqlQuery q(db);
  q.setForwardOnly(true);
  std::string why = settleRunning(q, download, state);
  if (why.empty() && !waitingPayload.empty()) {
    q.prepare(QStringLiteral(
        "INSERT INTO waiting (origin, download) SELECT origin, ? FROM downloads WHERE id = ?"));
    q.addBindValue(text(waitingPayload));
    q.addBindValue(static_cast<qint64>(download));
    if (!q.exec()) why = whyNot(q);
  }
  if (!why.empty()) {
    q.finish();
    db.rollback();
    out.error = std::move(why);
    return out;
  }
  if (!db.commit()) {
    out.error = db.lastError().text().toStdString();
    db.rollback();
    return out;
  }
  out.status = KeepOutcome::Status::Kept;
  out.downloadId = download;
  return out;
}

// Finds this workstation's running downloads whose keeper process is gone and settles each as
// Interrupted. Returns those closed; a failed one is skipped and leaves its error in lastError_.
std::vector<InterruptedDownload> SqlArchive::closeInterrupted() {
  lastError_.clear();
  std::vector<InterruptedDownload> found;
  std::vector<qint64> keepers;
  {
    QSqlQuery q(database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT d.id, l.identifier, d.keeper_pid, d.expected_records FROM downloads d "
        "JOIN loggers l ON l.id = d.logger WHERE d.complete = ? AND d.workstation = ? "
        "ORDER BY d.id"));
    q.addBindValue(kRunning);
    q.addBindValue(text(workstation_));
    if (!q.exec()) {
      fail(q);
      return {};
    }
    while (q.next()) {
      // Downloads whose keeper still runs are left open.
      if (!keeperEnded(q.value(2).toLongLong())) continue;
      InterruptedDownload d;
      d.downloadId = q.value(0).toLongLong();
      d.id = q.value(1).toString().toStdString();
      d.expected = q.value(3).toLongLong();
      found.push_back(std::move(d));
    }
  }
  std::vector<InterruptedDownload> closed;
  for (InterruptedDownload& d : found) {
    const KeepOutcome out = endKeepingWaiting(d.downloadId, DownloadState::Interrupted, {});
    if (out.status != KeepOutcome::Status::Kept) {
      lastError_ = out.error;
      continue;
    }
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT record_count FROM downloads WHERE id = ?"));
    q.addBindValue(static_cast<qint64>(d.downloadId));
    // The count read after settling is the rebuilt one; if the read fails, `records` keeps its
    // default.
    if (q.exec() && q.next()) d.records = q.value(0).toLongLong();
    closed.push_back(std::move(d));
  }
  return closed;
}

// Rebuilds what is needed to keep a download again from its row and the records tables, or returns
// nullopt with lastError_ set.
std::optional<DownloadToKeep> SqlArchive::keptDownload(std::int64_t download) {
  lastError_.clear();
  QSqlQuery q(database());
  q.setForwardOnly(true);
  q.prepare(QStringLiteral(
      "SELECT l.catalogue_index, l.identifier, d.model_code, d.firmware, d.unit, "
      "d.sample_interval, d.start_time, d.values_held, d.expected_records, d.complete, "
      "d.first_time, d.last_time, d.reply_lines, d.logger, d.source_file, d.source_sha256 "
      "FROM downloads d JOIN loggers l ON l.id = d.logger WHERE d.id = ?"));
  q.addBindValue(static_cast<qint64>(download));
  if (!q.exec() || !q.next()) {
    // Tells a failed query from a missing download.
    lastError_ = q.lastError().isValid() ? whyNot(q) : "no such download";
    return std::nullopt;
  }
  DownloadToKeep d;
  d.index = q.value(0).toInt();
  d.id = q.value(1).toString().toStdString();
  d.modelCode = q.value(2).toString().toStdString();
  d.firmware = q.value(3).toString().toStdString();
  const QString unit = q.value(4).toString();
  // An empty unit reads as 'C'.
  d.unit = unit.isEmpty() ? 'C' : unit.at(0).toLatin1();
  d.interval = q.value(5).toInt();
  d.startTime = static_cast<std::uint32_t>(q.value(6).toLongLong());
  d.valuesHeld = q.value(7).toInt();
  d.expectedRecords = q.value(8).toLongLong();
  d.state = downloadStateOf(q.value(9).toLongLong());
  const std::optional<qint64> first = optionalAt(q, 10);
  const std::optional<qint64> last = optionalAt(q, 11);
  const QByteArray replies = q.value(12).toString().toLatin1();
  const qint64 logger = q.value(13).toLongLong();
  d.sourceFile = q.value(14).toString().toStdString();
  d.sourceSha256 = q.value(15).toString().toStdString();
  q.finish();
  std::string line;
  // Each line is taken at its closing '\r'; for example, "a\rb\r" gives "a" and "b".
  for (const char c : replies) {
    if (c == '\r') {
      d.replyLines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  // Without a time range the download holds no records.
  if (first && last) {
    std::vector<KeptRecord> rebuilt;
    QSqlQuery own(database());
    own.setForwardOnly(true);
    if (!archive::rebuildRecords(own, q, download, logger, d.interval, *first, *last, rebuilt)) {
      fail(own.lastError().isValid() ? own : q);
      return std::nullopt;
    }
    for (const KeptRecord& r : rebuilt)
      d.records.push_back(archive::dataFileRecordOf(r));
  }
  return d;
}

// Adds a waiting row only for a download with a non-null origin; otherwise no row is inserted and
// the call still succeeds.
bool SqlArchive::noteWaiting(std::int64_t download, const std::string& payload) {
  QSqlQuery q(database());
  q.prepare(QStringLiteral(
      "INSERT INTO waiting (origin, download) SELECT origin, ? FROM downloads WHERE id = ? "
      "AND origin IS NOT NULL"));
  q.addBindValue(text(payload));
  q.addBindValue(static_cast<qint64>(download));
  // On failure the result is whatever fail(q) returns.
  return q.exec() || fail(q);
}

}  // namespace quilm
