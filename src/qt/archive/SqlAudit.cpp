// SPDX-License-Identifier: GPL-3.0-or-later
// The audit trail in the archive's tables.
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/base/Archive.h"
#include "qt/archive/ArchiveChain.h"
#include "qt/archive/SqlArchive.h"

namespace quilm {

// One transaction: the logger's row is made or found, the entry is appended as the next link of
// that logger's chain, and the logger's chain head moves to it. Any failure rolls back and leaves
// lastError() set.
bool SqlArchive::keepAudit(const AuditEntry& entry) {
  lastError_.clear();
  QSqlDatabase db = database();
  if (!db.transaction()) {
    lastError_ = db.lastError().text().toStdString();
    return false;
  }
  QSqlQuery q(db);
  // fail() reads the query's error before finish() and the rollback.
  const auto abandon = [&] {
    fail(q);
    q.finish();
    db.rollback();
    return false;
  };
  // The logger's row, made when the logger was never downloaded: the entry joins its
  // chain, and on a server the upsert makes workstations adding to it take turns.
  q.prepare(QStringLiteral(
      "INSERT INTO loggers (catalogue_index, identifier, model_code) VALUES (?, ?, '') "
      "ON CONFLICT (catalogue_index, identifier) DO UPDATE SET "
      "catalogue_index = excluded.catalogue_index RETURNING id, chain_length, chain_sha256"));
  q.addBindValue(entry.index);
  q.addBindValue(QString::fromStdString(entry.id));
  if (!q.exec() || !q.next()) return abandon();
  const qint64 logger = q.value(0).toLongLong();
  // The entry takes the next place in the same chain the downloads use. A NULL chain_length reads
  // as 0, giving 1.
  const qint64 seq = q.value(1).toLongLong() + 1;
  const std::string previous = q.value(2).toString().toStdString();
  q.finish();

  // In the order of auditChainColumns().
  const QVariantList chained{
      entry.at != 0 ? static_cast<qint64>(entry.at) : QDateTime::currentSecsSinceEpoch(),
      QString::fromStdString(entry.workstation.empty() ? workstation_ : entry.workstation),
      QString::fromStdString(entry.user.empty() ? user_ : entry.user), entry.index,
      QString::fromStdString(entry.id), QString::fromStdString(entry.command),
      // The command's bytes, one character each, as the reply lines are kept.
      QString::fromLatin1(entry.sent.data(), static_cast<qsizetype>(entry.sent.size())),
      entry.confirmed ? 1 : 0};
  const std::string link =
      archive::chainLink(previous, "audit", seq, archive::auditChainColumns(), chained);
  // There are 11 placeholders: logger, the 8 chained values, chain_seq and chain_sha256.
  q.prepare(QStringLiteral("INSERT INTO audit (logger, %1, chain_seq, chain_sha256) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(archive::chainColumnList(archive::auditChainColumns())));
  q.addBindValue(logger);
  for (const QVariant& v : chained)
    q.addBindValue(v);
  q.addBindValue(seq);
  q.addBindValue(QString::fromStdString(link));
  if (!q.exec()) return abandon();
  // The logger's chain head moves to this entry, so the next download or entry links to it.
  q.prepare(QStringLiteral("UPDATE loggers SET chain_length = ?, chain_sha256 = ? WHERE id = ?"));
  q.addBindValue(seq);
  q.addBindValue(QString::fromStdString(link));
  q.addBindValue(logger);
  if (!q.exec()) return abandon();
  q.finish();
  if (!db.commit()) {
    lastError_ = db.lastError().text().toStdString();
    db.rollback();
    return false;
  }
  return true;
}

// An empty id returns every entry, oldest first by row id.
std::vector<AuditEntry> SqlArchive::auditTrail(const std::string& id) {
  lastError_.clear();
  std::vector<AuditEntry> out;
  QSqlQuery q(database());
  q.setForwardOnly(true);
  q.prepare(QStringLiteral(
                "SELECT at, workstation, user_name, catalogue_index, identifier, command, sent, "
                "confirmed FROM audit %1 ORDER BY id")
                // The entries under this identifier, and those of the logger that has it
                // now from before it was given it.
                .arg(id.empty() ? QString()
                                : QStringLiteral("WHERE identifier = ? OR logger IN "
                                                 "(SELECT id FROM loggers WHERE identifier = ?)")));
  if (!id.empty()) {
    q.addBindValue(QString::fromStdString(id));
    q.addBindValue(QString::fromStdString(id));
  }
  if (!q.exec()) {
    fail(q);
    return out;
  }
  while (q.next()) {
    AuditEntry e;
    e.at = q.value(0).toLongLong();
    e.workstation = q.value(1).toString().toStdString();
    e.user = q.value(2).toString().toStdString();
    e.index = q.value(3).toInt();
    e.id = q.value(4).toString().toStdString();
    e.command = q.value(5).toString().toStdString();
    // toLatin1() undoes the fromLatin1() used when keeping, giving back the bytes that were sent.
    e.sent = q.value(6).toString().toLatin1().toStdString();
    e.confirmed = q.value(7).toInt() != 0;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace quilm
