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

SchemaUpgrade failed(const QSqlError& error, const char* doing, int version = 0) {
  SchemaUpgrade out;
  out.result = SchemaUpgrade::Result::Failed;
  out.error = error;
  out.doing = QString::fromLatin1(doing);
  out.version = version;
  return out;
}

}  // namespace

SchemaUpgrade upgradeSchema(QSqlDatabase& db, SqlDialect dialect) {
  QSqlQuery q(db);
  if (!q.exec(tableCountQuery(dialect))) return failed(q.lastError(), "cannot read it");
  q.next();
  const bool empty = q.value(0).toInt() == 0;
  int version = 0;
  if (!empty) {
    if (!q.exec(QStringLiteral("SELECT version FROM quilm_schema")) || !q.next()) {
      SchemaUpgrade foreign;
      foreign.result = SchemaUpgrade::Result::Foreign;
      return foreign;
    }
    version = q.value(0).toInt();
  }
  q.finish();
  SchemaUpgrade out;
  out.version = version;
  if (version > kSchemaVersion) {
    out.result = SchemaUpgrade::Result::Newer;
    return out;
  }
  out.result = SchemaUpgrade::Result::Current;
  if (version == kSchemaVersion) return out;
  if (!db.transaction()) return failed(db.lastError(), "cannot write it", version);
  const auto abandon = [&](const QSqlError& error) {
    q.finish();
    db.rollback();
    return failed(error, "cannot bring it up to date", version);
  };
  if (version == 0 &&
      !q.exec(QStringLiteral("CREATE TABLE quilm_schema (version INTEGER NOT NULL)"))) {
    return abandon(q.lastError());
  }
  for (int v = version + 1; v <= kSchemaVersion; ++v) {
    for (const QString& statement : schemaStep(v, dialect)) {
      if (!q.exec(statement)) return abandon(q.lastError());
    }
    q.finish();
    if (QSqlError error; !fillSchemaStep(v, db, error)) return abandon(error);
  }
  const QString stamp = version == 0
                            ? QStringLiteral("INSERT INTO quilm_schema (version) VALUES (%1)")
                            : QStringLiteral("UPDATE quilm_schema SET version = %1");
  if (!q.exec(stamp.arg(kSchemaVersion))) return abandon(q.lastError());
  if (!db.commit()) {
    const QSqlError error = db.lastError();
    db.rollback();
    return failed(error, "cannot write it", version);
  }
  return out;
}

}  // namespace quilm::archive
