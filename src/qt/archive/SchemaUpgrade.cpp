// SPDX-License-Identifier: GPL-3.0-or-later
// Bringing an archive up to date, the same on both databases: only the question "is it
// empty" is asked differently.
#include <QSqlQuery>
#include <QVariant>

#include "qt/archive/ArchiveSchema.h"

namespace quilm::archive {

namespace {

QString tableCountQuery(SqlDialect dialect) {
  return dialect == SqlDialect::Sqlite ? QStringLiteral("SELECT count(*) FROM sqlite_master")
                                       : QStringLiteral(
                                             "SELECT count(*) FROM information_schema.tables "
                                             "WHERE table_schema = current_schema()");
}

// The server's advisory lock that making or upgrading an archive takes.
constexpr qint64 kUpgradeLock = 0x5155494c4d;  // "QUILM"

SchemaUpgrade failed(const QSqlError& error, const char* doing, int version = 0) {
  SchemaUpgrade out;
  out.result = SchemaUpgrade::Result::Failed;
  out.error = error;
  out.doing = QString::fromLatin1(doing);
  out.version = version;
  return out;
}

// The version the database holds: 0 when it is empty; Foreign when its tables are of
// something else.
SchemaUpgrade readVersion(QSqlQuery& q, SqlDialect dialect) {
  SchemaUpgrade out;
  if (!q.exec(tableCountQuery(dialect))) return failed(q.lastError(), "cannot read it");
  q.next();
  const bool empty = q.value(0).toInt() == 0;
  if (!empty) {
    if (!q.exec(QStringLiteral("SELECT version FROM quilm_schema")) || !q.next()) {
      out.result = SchemaUpgrade::Result::Foreign;
      return out;
    }
    out.version = q.value(0).toInt();
  }
  q.finish();
  out.result =
      out.version > kSchemaVersion ? SchemaUpgrade::Result::Newer : SchemaUpgrade::Result::Current;
  return out;
}

// Takes the database for this program alone until the transaction ends: SQLite's
// exclusive transaction (others wait their busy timeout), the server's advisory lock of
// the archive's own number (a connection opening the archive waits for it).
bool beginExclusive(QSqlDatabase& db, QSqlQuery& q, SqlDialect dialect) {
  if (dialect == SqlDialect::Sqlite) return q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
  if (!db.transaction()) return false;
  if (q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kUpgradeLock))) return true;
  db.rollback();
  return false;
}

}  // namespace

SchemaUpgrade upgradeSchema(QSqlDatabase& db, SqlDialect dialect) {
  QSqlQuery q(db);
  // Asked first without a lock: an archive that is up to date is opened at once.
  SchemaUpgrade seen = readVersion(q, dialect);
  if (seen.result != SchemaUpgrade::Result::Current || seen.version == kSchemaVersion) {
    return seen;
  }
  // Several programs may open a new or old archive at once: one makes or upgrades it, the
  // others wait for it and then find it current.
  if (!beginExclusive(db, q, dialect)) {
    const QSqlError error = q.lastError().isValid() ? q.lastError() : db.lastError();
    return failed(error, "cannot write it", seen.version);
  }
  const auto abandon = [&](const QSqlError& error, int version) {
    q.finish();
    db.rollback();
    return failed(error, "cannot bring it up to date", version);
  };
  SchemaUpgrade out = readVersion(q, dialect);
  if (out.result == SchemaUpgrade::Result::Failed) return abandon(out.error, 0);
  if (out.result != SchemaUpgrade::Result::Current || out.version == kSchemaVersion) {
    q.finish();
    db.rollback();
    return out;
  }
  const int version = out.version;
  if (version == 0 &&
      !q.exec(QStringLiteral("CREATE TABLE quilm_schema (version INTEGER NOT NULL)"))) {
    return abandon(q.lastError(), version);
  }
  for (int v = version + 1; v <= kSchemaVersion; ++v) {
    for (const QString& statement : schemaStep(v, dialect)) {
      if (!q.exec(statement)) return abandon(q.lastError(), version);
    }
    q.finish();
    if (QSqlError error; !fillSchemaStep(v, db, error)) return abandon(error, version);
  }
  const QString stamp = version == 0
                            ? QStringLiteral("INSERT INTO quilm_schema (version) VALUES (%1)")
                            : QStringLiteral("UPDATE quilm_schema SET version = %1");
  if (!q.exec(stamp.arg(kSchemaVersion))) return abandon(q.lastError(), version);
  if (!db.commit()) {
    const QSqlError error = db.lastError();
    db.rollback();
    return failed(error, "cannot write it", version);
  }
  return out;
}

}  // namespace quilm::archive
