// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's tables and how an older archive is brought up to date.
//
// The statements are plain SQL that SQLite and PostgreSQL both read; the few words that
// differ (the automatic key, the table form of the records) come from the dialect. Each
// version is a list of statements applied in one transaction with the version row, so an
// archive is at one version or the next, never between.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <vector>

namespace quilm::archive {

enum class SqlDialect { Sqlite, Postgres };

// The version this program writes; an archive of a later version is refused.
inline constexpr int kSchemaVersion = 6;
// The version that chains the kept rows: its step also links the rows kept before.
inline constexpr int kChainVersion = 5;

// The statements that take an archive from version `version - 1` to `version`
// (1 ≤ version ≤ kSchemaVersion).
QStringList schemaStep(int version, SqlDialect dialect);

// What a step needs beyond its statements: the rows it works out from those already
// there, in the same transaction. False, with `error`, when that failed.
bool fillSchemaStep(int version, QSqlDatabase& db, QSqlError& error);

// What bringing an open database up to date found.
struct SchemaUpgrade {
  enum class Result { Current, Foreign, Newer, Failed };
  Result result = Result::Failed;
  int version = 0;  // the version found
  QSqlError error;  // Failed: what the database said
  QString doing;    // Failed: what was being done
};

// Reads the version (none: a new, empty database) and applies the missing steps and the
// new version in one transaction. Tables of something else are Foreign and left alone.
SchemaUpgrade upgradeSchema(QSqlDatabase& db, SqlDialect dialect);

}  // namespace quilm::archive
