// SPDX-License-Identifier: GPL-3.0-or-later
// The SQLite archive on temporary files: damaged or locked files never lost, spooled
// downloads kept. What both databases do alike is tested on both in
// tests/site/ArchiveBackendsTest.cpp.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/Archive.h"
#include "model/archive/KeptRecords.h"
#include "model/clock/Clock.h"
#include "model/device/RecordStore.h"
#include "model/files/DataFileFormat.h"
#include "model/link/Reply.h"
#include "qt/archive/ArchiveStartup.h"
#include "qt/archive/SqlArchive.h"
#include "support/ArchiveSamples.h"

namespace quilm {
namespace {

using archive::KeptRecord;
using archive::KeptValue;

using testing::download;
using testing::kOneChannel;

// Runs one SQL statement on the file through a connection of its own, as a user with a
// database tool would.
void editByHand(const QString& file, const QString& statement) {
  {
    // The statement runs on a named connection separate from the archive's own. The inner scope
    // destroys db and q before removeDatabase; otherwise Qt reports the connection still in use.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hand"));
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("hand"));
}

class ArchiveStore : public ::testing::Test {
 protected:
  // The archive lives in the fixture's temporary folder and goes when the folder is removed.
  QString file() const { return dir_.filePath(QStringLiteral("archive.sqlite")); }
  // EXPECT rather than ASSERT, because a function returning a value cannot use ASSERT. Callers
  // check the pointer.
  std::unique_ptr<SqlArchive> open() {
    ArchiveOpening opening = openSqliteArchive(file().toStdString());
    EXPECT_TRUE(opening.error.empty()) << opening.error;
    return std::move(opening.archive);
  }
  QTemporaryDir dir_;
};

TEST_F(ArchiveStore, AHistoryFollowsItsLoggerToANewIdentifier) {
  auto archive = open();
  ASSERT_TRUE(archive);
  // Two histories under different identifiers, so a rename can collide with one.
  ASSERT_EQ(archive->keep(download("LAB-7", 0, 60, {1, 2, 3})).status, KeepOutcome::Status::Kept);
  ASSERT_EQ(archive->keep(download("ROOM12", 0, 60, {9})).status, KeepOutcome::Status::Kept);
  // Onto a name another history has: refused, both stay.
  EXPECT_FALSE(archive->renameLogger(kOneChannel, "LAB-7", "ROOM12").empty());
  // The refused rename left LAB-7 with all three of its records.
  EXPECT_EQ(archive->findLogger("LAB-7")->records, 3);

  ASSERT_EQ(archive->renameLogger(kOneChannel, "LAB-7", "ROOM7"), "");
  EXPECT_FALSE(archive->findLogger("LAB-7"));
  // The next download under the new name joins the same history.
  ASSERT_EQ(archive->keep(download("ROOM7", 120, 60, {3, 4})).status, KeepOutcome::Status::Kept);
  const std::optional<LoggerSummary> moved = archive->findLogger("ROOM7");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->records, 4);
  EXPECT_EQ(moved->downloads, 2);
  EXPECT_EQ(archive->countRecords(moved->key, 60, 180), 3);
  EXPECT_EQ(archive->countRecords(moved->key, 0, 0xFFFFFFFFU), 4);
  // Another model's logger of that name is another history.
  EXPECT_EQ(archive->renameLogger(kOneChannel + 1, "ROOM7", "X"), "");
  EXPECT_TRUE(archive->findLogger("ROOM7"));
  // verify returns nothing to report after the rename and the merged download.
  EXPECT_TRUE(archive->verify().empty());
}

TEST_F(ArchiveStore, AKeptArchiveOpensAgainWithItsHistory) {
  {
    auto archive = open();
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->keep(download("R", 0, 60, {1, 2})).status, KeepOutcome::Status::Kept);
  }
  auto archive = open();
  ASSERT_TRUE(archive);
  ASSERT_EQ(archive->loggers().size(), 1U);
  EXPECT_EQ(archive->loggers().front().records, 2);
}

// Each case spoils a kept archive and checks the bytes are never lost. Set-aside cases get a new
// empty archive, with the spoiled file moved aside byte for byte. The newer-version case gets no
// archive, an error, and the file left unchanged.
TEST_F(ArchiveStore, BadFilesAreSetAsideOrReportedNeverOverwritten) {
  struct Case {
    const char* what;
    std::function<void(const QString& file)> spoil;
    bool setAside;        // moved aside and a new archive started
    const char* message;  // part of the reason given; nullptr: any
  };
  const auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  const auto truncateToHalf = [](const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() / 2));
  };
  const Case cases[] = {
      {"a text file",
       [&](const QString& f) { write(f, QByteArray("not an archive at all\n").repeated(100)); },
       true, "not a database"},
      {"a truncated archive", truncateToHalf, true, nullptr},
      {"another program's database",
       [](const QString& f) {
         QFile::remove(f);
         editByHand(f, QStringLiteral("CREATE TABLE other (x)"));
       },
       true, "no Quilm archive"},
      {"a newer version",
       [](const QString& f) {
         editByHand(f, QStringLiteral("UPDATE quilm_schema SET version = 99"));
       },
       false, "newer Quilm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the folder stops earlier cases' set-aside files and archives from affecting this
    // one.
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    {
      auto archive = open();
      ASSERT_TRUE(archive);
      // Two thousand records make a file large enough that halving it removes kept data.
      std::vector<int> many(2000, 215);
      ASSERT_EQ(archive->keep(download("X", 0, 60, many)).status, KeepOutcome::Status::Kept);
    }
    c.spoil(file());
    // The spoiled bytes are read before opening, so the set-aside or untouched file can be
    // compared with them.
    QFile before(file());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray spoilt = before.readAll();
    before.close();

    ArchiveOpening opening = openSqliteArchive(file().toStdString());
    if (c.setAside) {
      ASSERT_TRUE(opening.archive) << opening.error;
      EXPECT_TRUE(opening.archive->loggers().empty());
      // SQLite may find a cut file malformed before the size check finds it short.
      if (c.message != nullptr) {
        EXPECT_NE(opening.setAsideWhy.find(c.message), std::string::npos) << opening.setAsideWhy;
      }
      EXPECT_FALSE(opening.setAsideWhy.empty());
      QFile aside(QString::fromStdString(opening.setAside));
      ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
      EXPECT_EQ(aside.readAll(), spoilt);
    } else {
      EXPECT_FALSE(opening.archive);
      EXPECT_NE(opening.error.find(c.message), std::string::npos) << opening.error;
      QFile after(file());
      ASSERT_TRUE(after.open(QIODevice::ReadOnly));
      EXPECT_EQ(after.readAll(), spoilt);
    }
  }
}

// BEGIN EXCLUSIVE on a second connection holds the file's lock, so opening fails with "another
// program holds it" and nothing is set aside. Once the lock is released and the connection closed
// and removed, the archive opens again.
TEST_F(ArchiveStore, AnArchiveAnotherProgramHoldsIsReportedAndLeftAlone) {
  {
    auto archive = open();
    ASSERT_TRUE(archive);
  }
  QSqlDatabase holder =
      QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
  holder.setDatabaseName(file());
  ASSERT_TRUE(holder.open());
  QSqlQuery hold(holder);
  ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));

  ArchiveOpening opening = openSqliteArchive(file().toStdString());
  EXPECT_FALSE(opening.archive);
  EXPECT_NE(opening.error.find("another program holds it"), std::string::npos) << opening.error;
  EXPECT_TRUE(opening.setAside.empty());

  ASSERT_TRUE(hold.exec(QStringLiteral("ROLLBACK")));
  hold.finish();
  holder.close();
  // The handle is cleared before removeDatabase so no copy of the connection remains in use.
  holder = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("holder"));
  EXPECT_TRUE(open());
}

TEST_F(ArchiveStore, AFolderThatCannotBeWrittenIsReported) {
  // A file where the folder should be: refused for every user, root included.
  {
    // A file at the folder's path makes creating the folder fail whatever the permissions.
    QFile blocker(dir_.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  ArchiveOpening blocked = openSqliteArchive(
      dir_.filePath(QStringLiteral("blocker/archive/archive.sqlite")).toStdString());
  EXPECT_FALSE(blocked.archive);
  EXPECT_NE(blocked.error.find("cannot create the folder"), std::string::npos) << blocked.error;

  const QString folder = dir_.filePath(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // Owner read and execute only. If access still reports the folder writable, the user ignores
  // permissions; the test restores them and skips.
  ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  if (::access(folder.toLocal8Bit().constData(), W_OK) == 0) {
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    GTEST_SKIP() << "running as a user who writes anywhere";
  }
  ArchiveOpening opening =
      openSqliteArchive((folder + QStringLiteral("/archive.sqlite")).toStdString());
  EXPECT_FALSE(opening.archive);
  EXPECT_FALSE(opening.error.empty());
  // Write permission is restored so that the temporary folder can be deleted.
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ArchiveStore, SpooledDownloadsAreKeptAtTheNextStartAndOnlyThenRemoved) {
  const QString spool = dir_.filePath(QStringLiteral("archive-spool"));
  ASSERT_TRUE(QDir().mkpath(spool));
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(spool + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  // One spooled download with a one-minute rate and two records, a reading and an "E03" error,
  // beside an unrelated file.
  write(QStringLiteral("SPOOL-1.txt"),
        "   #5\r\nDate: x\r\nID= SPOOL\r\nSample_Rate= 00:01:00\r\nTotal_Records= 2\r\n"
        "Unit: C\r\n    1  2026-12-10 14:36:00   20.0 \r\n    2  2026-12-10 14:37:00  E03 \r\n");
  write(QStringLiteral("notes.txt"), "shopping list\r\n");
  auto archive = open();
  ASSERT_TRUE(archive);
  // Only the download is kept, so the count is 1. The unrelated file stays in the spool and the
  // kept file is removed.
  EXPECT_EQ(keepSpooledDownloads(*archive, spool.toStdString(), kOrderYearMonthDay), 1);
  // The file that is no download stays for the user to see; the kept one is gone.
  EXPECT_EQ(QDir(spool).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
  const std::vector<LoggerSummary> loggers = archive->loggers();
  ASSERT_EQ(loggers.size(), 1U);
  EXPECT_EQ(loggers[0].id, "SPOOL");
  const std::vector<KeptRecord> records = archive->records(loggers[0].key, 0, UINT32_MAX, 10);
  ASSERT_EQ(records.size(), 2U);
  // The reading 20.0 is held as the integer 2000, and "E03" as an error of kind 3, one minute
  // after it.
  EXPECT_EQ(records[0].values[0], (KeptValue{KeptValue::Kind::Measurement, 2000}));
  EXPECT_EQ(records[1].values[0], (KeptValue{KeptValue::Kind::Error, 3}));
  EXPECT_EQ(records[1].time - records[0].time, 60U);
}

}  // namespace
}  // namespace quilm
