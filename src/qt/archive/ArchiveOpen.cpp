// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the archive file: making it, upgrading it, and setting a damaged one aside.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

#include "qt/archive/Keeper.h"
#include "qt/archive/SqlArchive.h"

namespace quilm {

namespace {

using archive::SqlDialect;

// SQLite's result codes for a file that is no database or is damaged, and for one that
// another program holds.
const QString kSqliteCorrupt = QStringLiteral("11");
const QString kSqliteNotADatabase = QStringLiteral("26");
const QString kSqliteBusy = QStringLiteral("5");
const QString kSqliteLocked = QStringLiteral("6");
// Long enough for another Quilm to finish keeping a download, short enough that a
// program that holds the file for good is reported soon.
constexpr int kBusyTimeoutMs = 2000;

const std::string kForeign = "it holds no Quilm archive";

QString newConnectionName() {
  static std::atomic<int> made{0};
  return QStringLiteral("quilm-archive-%1").arg(++made);
}

std::string newerVersionText(int version) {
  return "it was written by a newer Quilm (archive version " + std::to_string(version) +
         ", this one knows up to " + std::to_string(archive::kSchemaVersion) + ")";
}

enum class Verdict { Open, Damaged, Refused };

struct Attempt {
  Verdict verdict = Verdict::Refused;
  std::string why;
};

Attempt judge(const QSqlError& error, const std::string& doing) {
  const QString code = error.nativeErrorCode();
  const std::string text = error.text().toStdString();
  if (code == kSqliteCorrupt || code == kSqliteNotADatabase) {
    return {Verdict::Damaged, text};
  }
  if (code == kSqliteBusy || code == kSqliteLocked) {
    return {Verdict::Refused, "another program holds it (" + text + ")"};
  }
  return {Verdict::Refused, doing + ": " + text};
}

// Brings the file's schema up to date, in one transaction.
Attempt upgrade(QSqlDatabase& db) {
  const archive::SchemaUpgrade found = archive::upgradeSchema(db, SqlDialect::Sqlite);
  switch (found.result) {
    case archive::SchemaUpgrade::Result::Current:
      return {Verdict::Open, {}};
    case archive::SchemaUpgrade::Result::Foreign:
      // Tables of something else: not ours to change.
      return {Verdict::Damaged, kForeign};
    case archive::SchemaUpgrade::Result::Newer:
      return {Verdict::Refused, newerVersionText(found.version)};
    case archive::SchemaUpgrade::Result::Failed:
      break;
  }
  return judge(found.error, found.doing.toStdString());
}

// A file shorter than the pages its header counts lost its end.
bool truncated(QSqlDatabase& db, qint64 fileSize) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("PRAGMA page_size")) || !q.next()) return false;
  const qint64 pageSize = q.value(0).toLongLong();
  if (!q.exec(QStringLiteral("PRAGMA page_count")) || !q.next()) return false;
  return q.value(0).toLongLong() * pageSize > fileSize;
}

Attempt tryOpen(const QString& connection, const QString& path) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
  if (!db.isValid()) {
    return {Verdict::Refused, "the SQLite driver of Qt is not installed (libqt6sql6-sqlite)"};
  }
  db.setDatabaseName(path);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
  if (!db.open()) return judge(db.lastError(), "cannot open it");
  const QFileInfo file(path);
  if (file.size() > 0 && truncated(db, file.size())) {
    return {Verdict::Damaged, "the file is shorter than its contents say (cut off)"};
  }
  return upgrade(db);
}

void forget(const QString& connection) {
  {
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(connection);
}

// SQLite's own judgement of the file: "" when `PRAGMA quick_check` finds it sound, else
// what it found. A file that looked damaged to a reader may be one another program is
// writing at that moment; only SQLite's word sets a file aside.
std::string sqliteFindsDamage(const QString& path) {
  const QString connection = newConnectionName();
  std::string found;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_READONLY").arg(kBusyTimeoutMs));
    if (!db.open()) {
      found = judge(db.lastError(), "").verdict == Verdict::Damaged
                  ? db.lastError().text().toStdString()
                  : std::string{};
    } else {
      QSqlQuery q(db);
      if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
        if (judge(q.lastError(), "").verdict == Verdict::Damaged) {
          found = q.lastError().text().toStdString();
        }
      } else if (q.next() && q.value(0).toString() != QStringLiteral("ok")) {
        found = q.value(0).toString().toStdString();
      }
    }
  }
  forget(connection);
  return found;
}

// Moves the file (and a journal beside it) to a free name beside it; returns the new path
// or "" when it cannot be moved.
QString setAside(const QString& path) {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString target = path + QStringLiteral(".damaged-") + stamp;
  for (int n = 2; QFileInfo::exists(target); ++n)
    target = path + QStringLiteral(".damaged-") + stamp + QStringLiteral("-%1").arg(n);
  if (!QFile::rename(path, target)) return {};
  for (const QString& companion : {QStringLiteral("-journal"), QStringLiteral("-wal")}) {
    if (QFileInfo::exists(path + companion)) QFile::rename(path + companion, target + companion);
  }
  return target;
}

}  // namespace

ArchiveOpening openSqliteArchive(const std::string& path) {
  ArchiveOpening opening;
  const QString file = QString::fromStdString(path);
  const QString folder = QFileInfo(file).absolutePath();
  if (!QDir().mkpath(folder)) {
    opening.error = "cannot create the folder " + folder.toStdString();
    return opening;
  }
  QString connection = newConnectionName();
  Attempt attempt = tryOpen(connection, file);
  // A file SQLite finds sound is opened again (another program may have been writing it),
  // never set aside; tables of something else are set aside as they are.
  if (attempt.verdict == Verdict::Damaged && attempt.why != kForeign &&
      sqliteFindsDamage(file).empty()) {
    forget(connection);
    connection = newConnectionName();
    attempt = tryOpen(connection, file);
    if (attempt.verdict == Verdict::Damaged && attempt.why != kForeign &&
        sqliteFindsDamage(file).empty()) {
      attempt = {Verdict::Refused, attempt.why + " (SQLite finds the file itself sound)"};
    }
  }
  if (attempt.verdict == Verdict::Damaged) {
    forget(connection);
    const QString aside = setAside(file);
    if (aside.isEmpty()) {
      opening.error = attempt.why + "; it could not be moved aside, so it was left alone";
      return opening;
    }
    opening.setAside = aside.toStdString();
    opening.setAsideWhy = attempt.why;
    connection = newConnectionName();
    attempt = tryOpen(connection, file);
  }
  if (attempt.verdict != Verdict::Open) {
    forget(connection);
    opening.error = attempt.why;
    return opening;
  }
  opening.archive = std::make_unique<SqlArchive>(connection, path, SqlDialect::Sqlite);
  opening.archive->setKeeper(workstationName(), accountName());
  return opening;
}

}  // namespace quilm
