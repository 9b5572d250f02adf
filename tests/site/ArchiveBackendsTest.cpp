// SPDX-License-Identifier: GPL-3.0-or-later
// One table of archive cases run against both databases: the SQLite file on this computer
// and the site archive on a PostgreSQL server the tests start. Histories keep each record
// once, conflicts are kept, gaps are known, a download is kept whole or not at all, and
// verify finds what was changed by hand.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PostgresServer.h"
#include "core/base/Archive.h"
#include "model/archive/KeptRecords.h"
#include "model/link/Reply.h"
#include "qt/archive/ServerOpen.h"
#include "qt/archive/ServerUrl.h"
#include "qt/archive/Sha256.h"
#include "qt/archive/SqlArchive.h"
#include "support/ArchiveSamples.h"

namespace quilm {
namespace {

using archive::KeptRecord;
using archive::KeptValue;
using testing::download;
using testing::PostgresServer;

// Picks the database that every TEST_P case runs against.
enum class Backend { Sqlite, Postgres };

// The fixture is parameterised, so each TEST_P below runs once for SQLite and once for PostgreSQL.
class ArchiveBackends : public ::testing::TestWithParam<Backend> {
 protected:
  // The PostgreSQL server is shared between cases. If it cannot be started, the case is skipped
  // rather than failed. fresh() then gives the case an empty archive.
  void SetUp() override {
    if (GetParam() == Backend::Postgres) {
      std::string why;
      server_ = PostgresServer::shared(why);
      if (server_ == nullptr) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    }
    fresh();
  }

  // An empty archive for the next case.
  void fresh() {
    // On the server, each call makes a new database. For SQLite, the file is deleted so the next
    // open() creates it anew inside the temporary directory.
    if (server_ != nullptr) {
      database_ = server_->newDatabase();
    } else {
      QFile::remove(file());
    }
  }

  QString file() const { return dir_.filePath(QStringLiteral("archive.sqlite")); }

  // The server URL goes through readServerUrl before opening, as an entered URL would. EXPECT is
  // used rather than ASSERT, so a failed open returns null and the caller's ASSERT stops the test.
  std::unique_ptr<SqlArchive> open() {
    ArchiveOpening opening =
        server_ != nullptr
            ? openServerArchive(archive::readServerUrl(server_->url(database_).toStdString()).url)
            : openSqliteArchive(file().toStdString());
    EXPECT_TRUE(opening.error.empty()) << opening.error;
    return std::move(opening.archive);
  }

  // Runs SQL through a connection of its own, as a person with a database tool would.
  void editByHand(const QString& statement) {
    if (server_ != nullptr) {
      const std::string why = server_->run(database_, statement);
      ASSERT_TRUE(why.empty()) << why;
      return;
    }
    {
      // Uses a named connection of its own. The inner scope destroys the query and database handle
      // before removeDatabase, because Qt warns about removing a connection that is still in use.
      QSqlDatabase db =
          QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hand"));
      db.setDatabaseName(file());
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("hand"));
  }

  // Takes the archive back to the version before each logger's chain, as a Quilm of
  // that version left it: no chain columns, and no logger rows made for audit entries.
  void backBeforeTheChain() {
    // The statements run in the order listed, each through editByHand, so a failure stops the test
    // at that statement. Setting version 4 makes the next open() run its upgrade.
    for (const char* statement : {
             "DROP INDEX downloads_running",
             "ALTER TABLE downloads DROP COLUMN keeper_pid",
             "DROP INDEX downloads_by_chain",
             "DROP INDEX audit_by_chain",
             "DROP INDEX downloads_by_logger_latest",
             "CREATE INDEX downloads_by_logger ON downloads (logger)",
             "ALTER TABLE downloads DROP COLUMN chain_seq",
             "ALTER TABLE downloads DROP COLUMN chain_sha256",
             "ALTER TABLE audit DROP COLUMN logger",
             "ALTER TABLE audit DROP COLUMN chain_seq",
             "ALTER TABLE audit DROP COLUMN chain_sha256",
             "DELETE FROM loggers WHERE download_count = 0",
             "ALTER TABLE loggers DROP COLUMN chain_length",
             "ALTER TABLE loggers DROP COLUMN chain_sha256",
             "UPDATE quilm_schema SET version = 4",
         }) {
      editByHand(QString::fromLatin1(statement));
    }
  }

  // An audit entry of logger `id` at `at`.
  static AuditEntry command(const std::string& id, std::int64_t at, bool confirmed) {
    // Only the logger, the time and the confirmation vary. That is all the chain tests need to
    // tell entries apart.
    return {at, "desk-1", "max", testing::kOneChannel, id, "clock", "C 260101120000", confirmed};
  }

  QTemporaryDir dir_;
  PostgresServer* server_ = nullptr;
  QString database_;
};

TEST_P(ArchiveBackends, HistoriesKeepEachRecordOnceAndEveryConflict) {
  struct Step {
    DownloadToKeep download;
    KeepOutcome::Status status;
    std::size_t fresh, same, conflicts;
  };
  // Each step keeps a download and checks how many records were new, equal to ones already kept,
  // or in conflict. In step three, times 1000–1120 match and 1180 and 1240 are new. In step four,
  // 200 at 1000 matches and 999 at 1060 conflicts with 201.
  const std::vector<Step> steps{
      {download("A", 1000, 60, {200, 201, 202}), KeepOutcome::Status::Kept, 3, 0, 0},
      // Another logger in between: a history of its own.
      {download("B", 1000, 60, {100, 101}), KeepOutcome::Status::Kept, 2, 0, 0},
      // The first logger read again, with more records: the overlap is kept once.
      {download("A", 1000, 60, {200, 201, 202, 203, 204}), KeepOutcome::Status::Kept, 2, 3, 0},
      // The same times with another value: kept apart, the history unchanged.
      {download("A", 1000, 60, {200, 999}), KeepOutcome::Status::Kept, 0, 1, 1},
  };
  auto archive = open();
  ASSERT_TRUE(archive);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.download.id + " with " + std::to_string(s.download.records.size()));
    const KeepOutcome out = archive->keep(s.download);
    EXPECT_EQ(out.status, s.status) << out.error;
    EXPECT_EQ(out.fresh, s.fresh);
    EXPECT_EQ(out.same, s.same);
    EXPECT_EQ(out.conflicts, s.conflicts);
  }

  const std::vector<LoggerSummary> loggers = archive->loggers();
  ASSERT_EQ(loggers.size(), 2U);
  EXPECT_EQ(loggers[0].id, "A");
  EXPECT_EQ(loggers[0].records, 5);
  EXPECT_EQ(loggers[0].downloads, 3);
  EXPECT_EQ(loggers[0].conflicts, 1);
  EXPECT_EQ(loggers[0].first, 1000U);
  // 1240 is 1000 plus four intervals of 60, the last of A's five records.
  EXPECT_EQ(loggers[0].last, 1240U);
  EXPECT_EQ(loggers[0].unit, 'C');
  EXPECT_EQ(loggers[0].interval, 60);
  EXPECT_EQ(loggers[1].id, "B");
  EXPECT_EQ(loggers[1].records, 2);
  ASSERT_TRUE(archive->findLogger("B"));
  EXPECT_EQ(archive->findLogger("B")->key, loggers[1].key);
  EXPECT_FALSE(archive->findLogger("C"));

  // The inclusive range 1000–1120 holds three records. The last argument caps the count, as the
  // call asking for two shows. Value 201 comes back as 2010, and the second value slot is empty.
  const std::vector<KeptRecord> records = archive->records(loggers[0].key, 1000, 1120, 100);
  ASSERT_EQ(records.size(), 3U);
  EXPECT_EQ(records[1].time, 1060U);
  EXPECT_EQ(records[1].values[0], (KeptValue{KeptValue::Kind::Measurement, 2010}));
  EXPECT_EQ(records[1].values[1], KeptValue{});
  EXPECT_EQ(archive->records(loggers[0].key, 0, UINT32_MAX, 2).size(), 2U);

  const std::vector<ArchivedConflict> conflicts = archive->conflicts(loggers[0].key);
  ASSERT_EQ(conflicts.size(), 1U);
  EXPECT_EQ(conflicts[0].record.time, 1060U);
  // The conflicting value is kept apart as 9990, while the history keeps 2010 at 1060.
  EXPECT_EQ(conflicts[0].record.values[0], (KeptValue{KeptValue::Kind::Measurement, 9990}));
  EXPECT_TRUE(archive->verify().empty());
  EXPECT_TRUE(archive->lastError().empty()) << archive->lastError();
}

// The list's count of gaps is kept as downloads arrive; it must say what the records do.
TEST_P(ArchiveBackends, GapsAreWhatNoDownloadBrought) {
  auto archive = open();
  ASSERT_TRUE(archive);
  // Two of five expected records arrived at 0 and 60, so times 120, 180 and 240 are missing as one
  // gap of three.
  DownloadToKeep cut = download("G", 0, 60, {1, 2});
  cut.state = DownloadState::Cut;
  cut.expectedRecords = 5;  // the logger held five, two arrived
  const struct {
    const char* what;
    DownloadToKeep download;
    std::vector<archive::Gap> gaps;
  } steps[] = {
      {"an interrupted download", cut, {{120, 240, 3}}},
      {"one record in the middle splits the gap",
       download("G", 180, 60, {4}),
       {{120, 120, 1}, {240, 240, 1}}},
      {"read again whole: the gaps are filled", download("G", 0, 60, {1, 2, 3, 4, 5}), {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // The middle step fills only 180, which splits the gap in two. The last step fills both
    // remaining gaps.
    ASSERT_EQ(archive->keep(step.download).status, KeepOutcome::Status::Kept);
    const LoggerSummary logger = archive->loggers().front();
    EXPECT_EQ(archive->gaps(logger.key), step.gaps);
    // The gap count stored in the logger list must match what gaps() works out from the records.
    EXPECT_EQ(logger.gaps, static_cast<std::int64_t>(step.gaps.size()));
  }
}

TEST_P(ArchiveBackends, TheSameFileOrDownloadKeptTwiceChangesNothing) {
  auto archive = open();
  ASSERT_TRUE(archive);
  DownloadToKeep file = download("F", 0, 10, {1, 2, 3});
  file.sourceFile = "/data/f.txt";
  file.sourceSha256 = sha256Hex("the file's bytes");
  const KeepOutcome first = archive->keep(file);
  ASSERT_EQ(first.status, KeepOutcome::Status::Kept);
  file.sourceFile = "/elsewhere/copy.txt";
  // Only the path changed. The file is still recognised as already kept, by its hash, and keep
  // returns the first download's id.
  const KeepOutcome again = archive->keep(file);
  EXPECT_EQ(again.status, KeepOutcome::Status::AlreadyKept);
  EXPECT_EQ(again.downloadId, first.downloadId);

  // A download sent again under the key it was given where it was first kept (its answer
  // lost on the way) is kept once.
  const DownloadToKeep sent = download("F", 30, 10, {4, 5});
  // The key identifies the download, so sending it a second time under the same key is recognised.
  // F ends with one download per key and five records: 0, 10, 20, 30 and 40.
  const KeepOutcome once = archive->keepOnce(sent, "workstation-key-1", {});
  ASSERT_EQ(once.status, KeepOutcome::Status::Kept) << once.error;
  const KeepOutcome twice = archive->keepOnce(sent, "workstation-key-1", {});
  EXPECT_EQ(twice.status, KeepOutcome::Status::AlreadyKept);
  EXPECT_EQ(twice.downloadId, once.downloadId);
  EXPECT_EQ(archive->loggers().front().downloads, 2);
  EXPECT_EQ(archive->loggers().front().records, 5);
}

TEST_P(ArchiveBackends, ADownloadIsKeptWholeOrNotAtAll) {
  auto archive = open();
  ASSERT_TRUE(archive);
  ASSERT_EQ(archive->keep(download("W", 0, 60, {1, 2})).status, KeepOutcome::Status::Kept);
  // A write that fails after the first rows went in, as a full disk would.
  if (server_ != nullptr) {
    editByHand(
        QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'disk full'; END $$"));
    editByHand(
        QStringLiteral("CREATE TRIGGER disk_full BEFORE INSERT ON conflicts "
                       "FOR EACH ROW EXECUTE FUNCTION refuse()"));
  } else {
    editByHand(
        QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON conflicts "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  }
  // The error text raised by the trigger must reach out.error, and the first download must stay
  // exactly as it was.
  const KeepOutcome out = archive->keep(download("W", 0, 60, {1, 9, 3, 4}));
  EXPECT_EQ(out.status, KeepOutcome::Status::Failed);
  EXPECT_NE(out.error.find("disk full"), std::string::npos) << out.error;
  const LoggerSummary w = archive->loggers().front();
  EXPECT_EQ(w.records, 2);
  EXPECT_EQ(w.downloads, 1);
  EXPECT_EQ(archive->records(w.key, 0, UINT32_MAX, 100).size(), 2U);
  EXPECT_TRUE(archive->verify().empty());
}

TEST_P(ArchiveBackends, VerifyFindsWhatWasChangedByHand) {
  struct Case {
    const char* what;
    const char* statement;
    const char* finding;
  };
  // Both downloads of V are kept first. The second, {1, 7}, conflicts at 60, so the conflicts
  // table has a row for the second case to edit.
  const Case cases[] = {
      {"a value", "UPDATE records SET v1 = v1 + 1 WHERE t = 60", "records differ"},
      {"a conflict's value", "UPDATE conflicts SET v1 = 5", "records differ"},
      {"a record removed", "DELETE FROM records WHERE t = 120", "3 records were kept, 2 are there"},
      {"a reply line", "UPDATE downloads SET reply_lines = 'd 1\r'", "reply lines differ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    {
      auto archive = open();
      ASSERT_TRUE(archive);
      ASSERT_EQ(archive->keep(download("V", 0, 60, {1, 2, 3})).status, KeepOutcome::Status::Kept);
      ASSERT_EQ(archive->keep(download("V", 0, 60, {1, 7})).status, KeepOutcome::Status::Kept);
      ASSERT_TRUE(archive->verify().empty());
    }
    editByHand(QString::fromLatin1(c.statement));
    auto archive = open();
    ASSERT_TRUE(archive);
    const std::vector<std::string> findings = archive->verify();
    ASSERT_FALSE(findings.empty());
    EXPECT_NE(findings.front().find(c.finding), std::string::npos) << findings.front();
  }
}

// A download kept batch by batch while it runs: every batch is in the history at once, a
// download still running leaves verify satisfied, and one whose program ended is closed
// at the next start with what it holds, marked as interrupted.
TEST_P(ArchiveBackends, ARunningDownloadIsKeptAsItArrivesAndClosedLater) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> batches;
    bool ends;  // false: its program was killed after the last batch
    DownloadState state;
    std::int64_t records, conflicts, gaps;
  };
  // Each logger first holds {5, 6} at its two first times, kept whole before.
  const Case cases[] = {
      {"ends complete", {{5, 6, 7}, {8}}, true, DownloadState::Complete, 4, 0, 0},
      {"stopped", {{5, 6}}, true, DownloadState::Stopped, 2, 0, 1},
      {"killed after a batch", {{5, 6, 7}}, false, DownloadState::Interrupted, 3, 0, 1},
      {"killed before any record", {}, false, DownloadState::Interrupted, 2, 0, 1},
      {"a differing record is a conflict", {{5, 9, 7, 8}}, true, DownloadState::Complete, 4, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    auto archive = open();
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->keep(download("R", 0, 60, {5, 6})).status, KeepOutcome::Status::Kept);
    // Built from a four-record download so that the expected count is 4, then emptied, so that
    // beginKeeping opens the download with no records yet.
    DownloadToKeep head = download("R", 0, 60, {5, 6, 7, 8});
    head.state = DownloadState::Running;
    head.records.clear();
    head.replyLines.clear();
    std::string why;
    const std::int64_t running = archive->beginKeeping(head, why);
    ASSERT_NE(running, 0) << why;
    std::size_t sent = 0;
    for (const std::vector<int>& tenths : c.batches) {
      // Each batch starts at the time after the records already sent. For example, the second
      // batch of "ends complete" starts at 180.
      DownloadToKeep batch = download("R", static_cast<std::uint32_t>(60 * sent), 60, tenths);
      sent += tenths.size();
      ASSERT_TRUE(archive->keepArrived(running, batch.records, batch.replyLines, why)) << why;
      // Kept now, and nothing half-kept for verify to find.
      EXPECT_TRUE(archive->verify().empty());
    }
    LoggerSummary r = archive->loggers().front();
    EXPECT_EQ(r.lastState, DownloadState::Running);
    // The first two times were already in the history, so the count grows only once more than two
    // records have been sent.
    EXPECT_EQ(r.records, std::max<std::int64_t>(2, static_cast<std::int64_t>(sent)));
    // Its own program is alive: nothing to close yet.
    EXPECT_TRUE(archive->closeInterrupted().empty());
    if (c.ends) {
      head.state = c.state;
      ASSERT_EQ(archive->endKeeping(running, head).status, KeepOutcome::Status::Kept);
    } else {
      // No process has id -1, so on the next open the download's keeper counts as gone.
      editByHand(QStringLiteral("UPDATE downloads SET keeper_pid = -1"));  // no such process
      archive.reset();
      archive = open();  // the next start
      const std::vector<InterruptedDownload> closed = archive->closeInterrupted();
      ASSERT_EQ(closed.size(), 1U);
      EXPECT_EQ(closed[0].id, "R");
      EXPECT_EQ(closed[0].records, static_cast<std::int64_t>(sent));
      EXPECT_EQ(closed[0].expected, 4);
    }
    r = archive->loggers().front();
    EXPECT_EQ(r.lastState, c.state);
    EXPECT_EQ(r.lastExpected, 4);
    EXPECT_EQ(r.lastRecords, static_cast<std::int64_t>(sent));
    EXPECT_EQ(r.records, c.records);
    EXPECT_EQ(r.downloads, 2);
    EXPECT_EQ(r.conflicts, c.conflicts);
    // The stored gap count must agree with the gaps worked out from the records, as well as with
    // the table.
    EXPECT_EQ(r.gaps, static_cast<std::int64_t>(archive->gaps(r.key).size()));
    EXPECT_EQ(r.gaps, c.gaps);
    EXPECT_TRUE(archive->verify().empty());
    // Closed: a late batch of it is refused, and said why.
    const DownloadToKeep late = download("R", 600, 60, {1});
    // After it is closed, the running id refuses further batches and fills in why.
    EXPECT_FALSE(archive->keepArrived(running, late.records, late.replyLines, why));
    EXPECT_FALSE(why.empty());
  }
}

TEST_P(ArchiveBackends, AnOlderArchiveIsBroughtUpToDateAndANewerOneRefused) {
  {
    auto archive = open();
    ASSERT_TRUE(archive);
    DownloadToKeep cut = download("U", 0, 60, {1, 2});
    cut.expectedRecords = 4;  // a gap at the end
    ASSERT_EQ(archive->keep(cut).status, KeepOutcome::Status::Kept);
  }
  // Back to version 1, as an archive of the first release is.
  backBeforeTheChain();
  // Dropping gap_count makes the upgrade recount gaps from the kept history: two of four expected
  // records give one gap at the end.
  editByHand(QStringLiteral("ALTER TABLE loggers DROP COLUMN gap_count"));
  editByHand(QStringLiteral("DROP TABLE audit"));
  editByHand(QStringLiteral("DROP TABLE waiting"));
  editByHand(QStringLiteral("DROP INDEX downloads_by_origin"));
  editByHand(QStringLiteral("ALTER TABLE downloads DROP COLUMN origin"));
  editByHand(QStringLiteral("UPDATE quilm_schema SET version = 1"));
  {
    auto archive = open();
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->loggers().front().records, 2);
    EXPECT_EQ(archive->loggers().front().gaps, 1) << "counted over the history kept before";
    // Features added by the upgrade work at once: keeping under a key, an empty waiting list and
    // an empty audit trail.
    EXPECT_EQ(archive->keepOnce(download("U", 120, 60, {3}), "k", {}).status,
              KeepOutcome::Status::Kept);
    EXPECT_EQ(archive->waitingCount(), 0);
    EXPECT_TRUE(archive->auditTrail("").empty());
  }
  // A schema version above the program's own must be refused with no archive and an error naming
  // the newer version.
  editByHand(QStringLiteral("UPDATE quilm_schema SET version = 99"));
  ArchiveOpening newer =
      server_ != nullptr
          ? openServerArchive(archive::readServerUrl(server_->url(database_).toStdString()).url)
          : openSqliteArchive(file().toStdString());
  EXPECT_FALSE(newer.archive);
  EXPECT_NE(newer.error.find("newer Quilm"), std::string::npos) << newer.error;
}

TEST_P(ArchiveBackends, TheAuditTrailKeepsEveryEntryInOrder) {
  auto archive = open();
  ASSERT_TRUE(archive);
  // The keeper fills in the workstation and user for entries that leave them empty.
  archive->setKeeper("bench-2", "erika");
  const AuditEntry entries[] = {
      {1'800'000'000, "", "", 4, "LAB-7", "clock", "C 260101120000", false},
      {1'800'000'001, "", "", 4, "LAB-7", "clock", "C 260101120000", true},
      {1'800'000'005, "desk-1", "max", 5, "COLD-1", "calibration", "R +0.5 \xb0", false},
      {0, "", "", 4, "LAB-7", "setup", "S 600", false},
  };
  for (const AuditEntry& e : entries)
    ASSERT_TRUE(archive->keepAudit(e)) << archive->lastError();

  // Only LAB-7's three entries are returned, in the order they were kept.
  const std::vector<AuditEntry> lab = archive->auditTrail("LAB-7");
  ASSERT_EQ(lab.size(), 3U);
  EXPECT_EQ(lab[0].at, 1'800'000'000);
  EXPECT_EQ(lab[0].workstation, "bench-2");  // the archive's keeper when not given
  EXPECT_EQ(lab[0].user, "erika");
  EXPECT_FALSE(lab[0].confirmed);
  EXPECT_TRUE(lab[1].confirmed);
  EXPECT_EQ(lab[2].command, "setup");
  EXPECT_GT(lab[2].at, 1'700'000'000);  // now, when not given
  const std::vector<AuditEntry> all = archive->auditTrail("");
  ASSERT_EQ(all.size(), 4U);
  EXPECT_EQ(all[2].workstation, "desk-1");
  EXPECT_EQ(all[2].index, 5);
  // The non-ASCII byte must come back unchanged.
  EXPECT_EQ(all[2].sent, "R +0.5 \xb0");  // every byte as sent
}

TEST_P(ArchiveBackends, VerifyNamesEachEntryOfALoggersChainChangedOrMissing) {
  struct Case {
    const char* what;
    const char* statement;
    const char* finding;
  };
  // The chain of logger V: download 1, audit entries 1 and 2, download 2, audit entry 3.
  const Case cases[] = {
      {"a download's value", "UPDATE downloads SET kept_at = kept_at - 60 WHERE id = 1",
       "download 1 of logger \"V\": changed"},
      {"an audit entry's text", "UPDATE audit SET sent = 'C 991231235959' WHERE id = 2",
       "audit entry 2 of logger \"V\": changed"},
      {"a download deleted", "DELETE FROM downloads WHERE id = 1",
       "logger \"V\": entry 1 of its chain missing"},
      {"an audit entry deleted", "DELETE FROM audit WHERE id = 2",
       "logger \"V\": entry 3 of its chain missing"},
      {"the last entry deleted", "DELETE FROM audit WHERE id = 3",
       "logger \"V\": entry 5 of its chain missing"},
      {"a hash changed", "UPDATE downloads SET chain_sha256 = upper(chain_sha256) WHERE id = 2",
       "download 2 of logger \"V\": changed"},
      {"the chain's end changed", "UPDATE loggers SET chain_sha256 = 'x' WHERE identifier = 'V'",
       "logger \"V\": the last hash of its chain was changed"},
      {"an entry added by hand",
       "INSERT INTO audit (at, workstation, user_name, catalogue_index, identifier, command, "
       "sent, confirmed) VALUES (1800000000, 'desk-1', 'max', 5, 'V', 'clock', 'C 0', 1)",
       "audit entry 5 of no logger: it is not in the chain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    {
      auto archive = open();
      ASSERT_TRUE(archive);
      ASSERT_EQ(archive->keep(download("V", 0, 60, {1, 2, 3})).status, KeepOutcome::Status::Kept);
      ASSERT_TRUE(archive->keepAudit(command("V", 1'800'000'000, false)));
      ASSERT_TRUE(archive->keepAudit(command("V", 1'800'000'001, true)));
      ASSERT_EQ(archive->keep(download("V", 0, 60, {1, 7})).status, KeepOutcome::Status::Kept);
      ASSERT_TRUE(archive->keepAudit(command("V", 1'800'000'002, false)));
      // Another logger's chain, untouched by every case.
      ASSERT_TRUE(archive->keepAudit(command("W", 1'800'000'003, false)));
      ASSERT_EQ(archive->verify(), std::vector<std::string>{});
    }
    editByHand(QString::fromLatin1(c.statement));
    auto archive = open();
    ASSERT_TRUE(archive);
    const std::vector<std::string> findings = archive->verify();
    // Exactly one finding is expected: an edit must be reported only for the entry it touched, not
    // for V's later entries or W's chain.
    ASSERT_EQ(findings.size(), 1U) << ::testing::PrintToString(findings);
    EXPECT_NE(findings.front().find(c.finding), std::string::npos) << findings.front();
  }
}

TEST_P(ArchiveBackends, AnArchiveKeptBeforeTheChainIsChainedWhenBroughtUpToDate) {
  {
    auto archive = open();
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->keep(download("OLD", 0, 60, {1, 2})).status, KeepOutcome::Status::Kept);
    ASSERT_TRUE(archive->keepAudit(command("OLD", 1'800'000'000, false)));
    // SET-UP-ONLY has only audit entries. backBeforeTheChain deletes loggers with no downloads, so
    // the upgrade must create that row again.
    ASSERT_TRUE(archive->keepAudit(command("SET-UP-ONLY", 1'800'000'001, false)));
    ASSERT_EQ(archive->keep(download("OLD", 60, 60, {2, 3})).status, KeepOutcome::Status::Kept);
  }
  backBeforeTheChain();
  auto archive = open();
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->verify(), std::vector<std::string>{});
  // A logger known only from its audit entries has a row (and a chain) now.
  ASSERT_TRUE(archive->findLogger("SET-UP-ONLY"));
  EXPECT_EQ(archive->findLogger("SET-UP-ONLY")->downloads, 0);
  // The chains go on from the rows chained by the upgrade.
  ASSERT_EQ(archive->keep(download("OLD", 120, 60, {3, 4})).status, KeepOutcome::Status::Kept);
  ASSERT_TRUE(archive->keepAudit(command("SET-UP-ONLY", 1'800'000'002, true)));
  EXPECT_EQ(archive->verify(), std::vector<std::string>{});
  // Audit id 2 is SET-UP-ONLY's first entry. The edit is made while the archive is open, and
  // verify must still notice it.
  editByHand(QStringLiteral("UPDATE audit SET user_name = 'eve' WHERE id = 2"));
  const std::vector<std::string> findings = archive->verify();
  ASSERT_EQ(findings.size(), 1U) << ::testing::PrintToString(findings);
  EXPECT_NE(findings.front().find("audit entry 2 of logger \"SET-UP-ONLY\": changed"),
            std::string::npos)
      << findings.front();
}

// The name function gives each case a readable suffix, Sqlite or Postgres, instead of a parameter
// index.
INSTANTIATE_TEST_SUITE_P(BothDatabases, ArchiveBackends,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           return info.param == Backend::Sqlite ? std::string("Sqlite")
                                                                : std::string("Postgres");
                         });

}  // namespace
}  // namespace quilm
