// SPDX-License-Identifier: GPL-3.0-or-later
// The downloads an archive on this computer holds for the site archive.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "qt/archive/SqlArchive.h"

namespace quilm {

std::vector<SqlArchive::Waiting> SqlArchive::waiting(std::size_t limit) {
  lastError_.clear();
  std::vector<Waiting> out;
  QSqlQuery q(database());
  q.setForwardOnly(true);
  // The rowid keeps the order they were kept in.
  q.prepare(QStringLiteral("SELECT origin, download FROM waiting ORDER BY rowid LIMIT ?"));
  q.addBindValue(static_cast<qint64>(std::min<std::size_t>(limit, INT64_MAX)));
  if (!q.exec()) {
    fail(q);
    return out;
  }
  while (q.next())
    out.push_back({q.value(0).toString().toStdString(), q.value(1).toString().toStdString()});
  return out;
}

std::int64_t SqlArchive::waitingCount() {
  QSqlQuery q(database());
  if (!q.exec(QStringLiteral("SELECT count(*) FROM waiting")) || !q.next()) {
    fail(q);
    return -1;
  }
  return q.value(0).toLongLong();
}

bool SqlArchive::forgetWaiting(const std::string& origin) {
  QSqlQuery q(database());
  q.prepare(QStringLiteral("DELETE FROM waiting WHERE origin = ?"));
  q.addBindValue(QString::fromStdString(origin));
  return q.exec() || fail(q);
}

}  // namespace quilm
