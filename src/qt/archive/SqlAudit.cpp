// The audit trail in the archive's tables.
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "core/archive/Archive.h"
#include "qt/archive/SqlArchive.h"

namespace quilm {

bool SqlArchive::keepAudit(const AuditEntry& entry) {
  lastError_.clear();
  QSqlQuery q(database());
  q.prepare(QStringLiteral(
      "INSERT INTO audit (at, workstation, user_name, catalogue_index, identifier, command, "
      "sent, confirmed) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
  q.addBindValue(entry.at != 0 ? static_cast<qint64>(entry.at)
                               : QDateTime::currentSecsSinceEpoch());
  q.addBindValue(
      QString::fromStdString(entry.workstation.empty() ? workstation_ : entry.workstation));
  q.addBindValue(QString::fromStdString(entry.user.empty() ? user_ : entry.user));
  q.addBindValue(entry.index);
  q.addBindValue(QString::fromStdString(entry.id));
  q.addBindValue(QString::fromStdString(entry.command));
  // The command's bytes, one character each, as the reply lines are kept.
  q.addBindValue(QString::fromLatin1(entry.sent.data(), static_cast<qsizetype>(entry.sent.size())));
  q.addBindValue(entry.confirmed ? 1 : 0);
  return q.exec() || fail(q);
}

std::vector<AuditEntry> SqlArchive::auditTrail(const std::string& id) {
  lastError_.clear();
  std::vector<AuditEntry> out;
  QSqlQuery q(database());
  q.setForwardOnly(true);
  q.prepare(QStringLiteral(
                "SELECT at, workstation, user_name, catalogue_index, identifier, command, sent, "
                "confirmed FROM audit %1 ORDER BY id")
                .arg(id.empty() ? QString() : QStringLiteral("WHERE identifier = ?")));
  if (!id.empty()) q.addBindValue(QString::fromStdString(id));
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
    e.sent = q.value(6).toString().toLatin1().toStdString();
    e.confirmed = q.value(7).toInt() != 0;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace quilm
