// SPDX-License-Identifier: GPL-3.0-or-later
// The site archive on a server the tests start: workstations keeping the same logger at
// once, the server away and back, and addresses, passwords and roles that do not work.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PostgresServer.h"
#include "core/base/Archive.h"
#include "model/link/Reply.h"
#include "qt/archive/ServerOpen.h"
#include "qt/archive/ServerUrl.h"
#include "qt/archive/SiteArchive.h"
#include "qt/archive/SqlArchive.h"
#include "support/ArchiveSamples.h"

namespace quilm {
namespace {

using testing::download;
using testing::PostgresServer;

// Each test gets a new database on the shared server and a temporary folder of its own for the
// local SQLite archive.
class SiteArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    server_ = PostgresServer::shared(why);
    if (server_ == nullptr) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    database_ = server_->newDatabase();
  }
  void TearDown() override {
    if (server_ != nullptr) server_->start();  // back for the next test, whatever happened
  }

  // Parses the server address through the program's own reader, so the tests connect exactly as
  // the program would.
  archive::ServerUrl url() const {
    return archive::readServerUrl(server_->url(database_).toStdString()).url;
  }
  // Opens, or makes, archive.sqlite in the test folder; every call in one test opens the same
  // file.
  std::unique_ptr<SqlArchive> local() {
    ArchiveOpening opening =
        openSqliteArchive(dir_.filePath(QStringLiteral("archive.sqlite")).toStdString());
    EXPECT_TRUE(opening.archive) << opening.error;
    return std::move(opening.archive);
  }
  // What the server holds of logger `id`: records and downloads.
  std::pair<std::int64_t, std::int64_t> onServer(const std::string& id) {
    // A separate connection, so the counts come from the server and not from the SiteArchive under
    // test. Returns -1, -1 when it cannot open, and 0, 0 when the logger is unknown.
    ArchiveOpening opening = openServerArchive(url());
    EXPECT_TRUE(opening.archive) << opening.error;
    if (!opening.archive) return {-1, -1};
    const auto logger = opening.archive->findLogger(id);
    if (!logger) return {0, 0};
    EXPECT_TRUE(opening.archive->verify().empty());
    return {logger->records, logger->downloads};
  }

  PostgresServer* server_ = nullptr;
  QString database_;
  QTemporaryDir dir_;
};

TEST_F(SiteArchiveTest, TheServerAwayLosesNothingAndEachRecordArrivesOnce) {
  SiteArchive site(url(), local());
  ASSERT_TRUE(site.connect()) << site.siteProblem();
  // The first keep happens while the server is up, so nothing is left waiting.
  const KeepOutcome first = site.keep(download("AWAY", 0, 60, {1, 2, 3}));
  ASSERT_EQ(first.status, KeepOutcome::Status::Kept) << first.error;
  EXPECT_EQ(first.waitingForSite, 0);

  // If an assertion ends the test before the restart below, TearDown starts the server again.
  ASSERT_TRUE(server_->stop());
  // Two downloads while the server is away, overlapping what it holds and each other.
  const KeepOutcome second = site.keep(download("AWAY", 0, 60, {1, 2, 3, 4, 5}));
  EXPECT_EQ(second.status, KeepOutcome::Status::Kept) << second.error;
  // waitingForSite counts downloads not yet on the server: 1 after this keep and 2 after the next.
  EXPECT_EQ(second.waitingForSite, 1);
  EXPECT_FALSE(second.siteProblem.empty());
  const KeepOutcome third = site.keep(download("AWAY", 180, 60, {4, 5, 6, 7}));
  EXPECT_EQ(third.waitingForSite, 2);
  // With the server down, sendWaiting sends nothing, keeps both downloads waiting and reports a
  // problem.
  const SiteSync away = site.sendWaiting();
  EXPECT_EQ(away.sent, 0);
  EXPECT_EQ(away.waiting, 2);
  EXPECT_FALSE(away.problem.empty());
  // Meanwhile this computer's archive shows what was kept.
  ASSERT_TRUE(site.findLogger("AWAY"));
  // The local archive already holds the union of the three downloads; overlapping records count
  // once.
  EXPECT_EQ(site.findLogger("AWAY")->records, 7);

  // The command line finds the server still away, and says so.
  const auto sync = [&] {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILM_ARCHIVE"), server_->url(database_));
    env.insert(QStringLiteral("QUILM_ARCHIVE_DIR"), dir_.path());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QUILM_PROGRAM), {QStringLiteral("archive"), QStringLiteral("sync")});
    EXPECT_TRUE(p.waitForFinished(60000));
    return std::make_pair(p.exitCode(), p.readAll().toStdString());
  };
  const auto [awayCode, awaySaid] = sync();
  EXPECT_EQ(awayCode, 10) << awaySaid;
  EXPECT_NE(awaySaid.find("cannot connect"), std::string::npos) << awaySaid;

  ASSERT_TRUE(server_->start());
  const auto [backCode, backSaid] = sync();
  EXPECT_EQ(backCode, 0) << backSaid;
  EXPECT_NE(backSaid.find("2 downloads sent to the site archive, 0 waiting"), std::string::npos)
      << backSaid;
  // The sync process already sent both and recorded that in the shared local archive, so this
  // SiteArchive finds nothing left to send.
  const SiteSync again = site.sendWaiting();
  EXPECT_EQ(again.sent, 0) << again.problem;
  EXPECT_EQ(again.waiting, 0);
  // Seven records from three downloads: nothing was lost while the server was away, and nothing
  // was doubled by the two senders.
  EXPECT_EQ(onServer("AWAY"), (std::pair<std::int64_t, std::int64_t>{7, 3}));
}

TEST_F(SiteArchiveTest, ACutConnectionKeepsTheDownloadHereUntilItCanBeSent) {
  SiteArchive site(url(), local());
  ASSERT_TRUE(site.connect()) << site.siteProblem();
  // The server ends every other session, as a restart or a broken network would.
  ASSERT_EQ(server_->run(QStringLiteral("postgres"),
                         QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                        "WHERE datname = '%1'")
                             .arg(database_)),
            "");
  const KeepOutcome cut = site.keep(download("CUT", 0, 60, {1, 2}));
  EXPECT_EQ(cut.status, KeepOutcome::Status::Kept) << cut.error;
  // Kept here and waiting, or (a driver that reconnects) on the server: never lost.
  const KeepOutcome next = site.keep(download("CUT", 60, 60, {2, 3}));
  EXPECT_EQ(next.status, KeepOutcome::Status::Kept) << next.error;
  // Whichever path the keep took, nothing waits afterwards, and the four values of the two
  // downloads make three distinct records on the server.
  EXPECT_EQ(site.sendWaiting().waiting, 0);
  EXPECT_EQ(onServer("CUT").first, 3);
}

TEST_F(SiteArchiveTest, BadAddressesAndRefusalsAreToldAndTheDownloadIsKeptHere) {
  // CREATE ROLE without LOGIN makes a role that cannot log in, which the third case uses.
  ASSERT_EQ(server_->run(database_, QStringLiteral("CREATE ROLE nologin PASSWORD 'x'")), "");
  // A database with a table of its own and no archive tables, for the 'not a Quilm archive' case;
  // the end of the test checks it was left unchanged.
  ASSERT_EQ(
      server_->run(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE foreign_tables")),
      "");
  ASSERT_EQ(server_->run(QStringLiteral("foreign_tables"),
                         QStringLiteral("CREATE TABLE invoices (id INTEGER)")),
            "");
  // An archive a newer Quilm wrote.
  const QString newer = server_->newDatabase();
  {
    // Opening as the superuser creates the archive tables; the schema version is then raised to
    // 99, which the last case expects to be refused with 'newer Quilm'.
    ArchiveOpening made =
        openServerArchive(archive::readServerUrl(server_->url(newer).toStdString()).url);
    ASSERT_TRUE(made.archive) << made.error;
  }
  ASSERT_EQ(server_->run(newer, QStringLiteral("UPDATE quilm_schema SET version = 99")), "");
  struct Case {
    const char* what;
    QString url;
    const char* message;
  };
  // Each case pairs an address with a fragment its refusal must contain; PostgreSQL reports an
  // unknown role with the same words as a wrong password.
  const Case cases[] = {
      {"a wrong password", server_->url(database_, QStringLiteral("quilm"), QStringLiteral("no")),
       "password authentication failed"},
      {"an unknown role", server_->url(database_, QStringLiteral("nobody_here")),
       "password authentication failed"},
      {"a role that may not log in",
       server_->url(database_, QStringLiteral("nologin"), QStringLiteral("x")),
       "not permitted to log in"},
      {"no such database", server_->url(QStringLiteral("missing")), "does not exist"},
      {"no server at that socket",
       QStringLiteral("postgresql://quilm:quilm-test@/x?host=/nonexistent-folder"), "connect"},
      {"a database of something else", server_->url(QStringLiteral("foreign_tables")),
       "not a Quilm archive"},
      {"an archive of a newer version", server_->url(newer), "newer Quilm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const archive::ServerUrlRead read = archive::readServerUrl(c.url.toStdString());
    ASSERT_TRUE(read.ok) << read.error;
    SiteArchive site(read.url, local());
    EXPECT_FALSE(site.connect());
    EXPECT_NE(site.siteProblem().find(c.message), std::string::npos) << site.siteProblem();
    // Most of these addresses carry the default password, and no refusal text may show it.
    EXPECT_EQ(site.siteProblem().find("quilm-test"), std::string::npos) << "password shown";
    const KeepOutcome kept = site.keep(download("BAD", 0, 60, {1}));
    // Even when the site refuses, the download is kept locally and left waiting.
    EXPECT_EQ(kept.status, KeepOutcome::Status::Kept) << kept.error;
    // GE, not EQ: local() opens the same SQLite file in every case, so the BAD downloads of
    // earlier cases are still waiting.
    EXPECT_GE(kept.waitingForSite, 1);
    EXPECT_FALSE(kept.siteProblem.empty());
  }
  // The foreign database was left as it was.
  EXPECT_EQ(
      server_->run(QStringLiteral("foreign_tables"), QStringLiteral("SELECT 1 FROM invoices")), "");
}

// Runs `quilm archive import` on each file against the site archive.
QProcess* importer(const QString& url, const QString& localDir, const QStringList& files) {
  // The caller takes ownership, as the test does with unique_ptr; merged channels put all the
  // output into a failure message.
  auto* p = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QUILM_ARCHIVE"), url);
  env.insert(QStringLiteral("QUILM_ARCHIVE_DIR"), localDir);
  p->setProcessEnvironment(env);
  p->setProcessChannelMode(QProcess::MergedChannels);
  p->start(QStringLiteral(QUILM_PROGRAM),
           QStringList{QStringLiteral("archive"), QStringLiteral("import")} + files);
  return p;
}

TEST_F(SiteArchiveTest, TwoWorkstationsKeepingTheSameLoggerAtOnceKeepEachRecordOnce) {
  // Ten overlapping data files of one logger: each 300 records, each starting 100 later.
  QStringList first;
  QStringList second;
  // Even-numbered files go to the first workstation and odd-numbered ones to the second, so the
  // two import overlapping ranges at once.
  for (int f = 0; f < 10; ++f) {
    QByteArray text =
        "   #5\r\nDate: x\r\nID= TWO\r\nSample_Rate= 00:01:00\r\n"
        "Total_Records= 300\r\nUnit: C\r\n";
    for (int k = 0; k < 300; ++k) {
      // Minutes start at f·100, so file 3 covers 300 to 599. Day is 1 + minute/1440, hour
      // minute/60 mod 24, and minute minute mod 60: minute 1439 is 2026-12-01 23:59, and 1440
      // starts the 2nd. The reading depends only on the minute, so overlapping files agree.
      const int minute = f * 100 + k;
      text += QStringLiteral("%1  2026-12-%2 %3:%4:00   20.%5 \r\n")
                  .arg(k + 1, 5)
                  .arg(1 + minute / 1440, 2, 10, QLatin1Char('0'))
                  .arg(minute / 60 % 24, 2, 10, QLatin1Char('0'))
                  .arg(minute % 60, 2, 10, QLatin1Char('0'))
                  .arg(minute % 10)
                  .toLatin1();
    }
    const QString path = dir_.filePath(QStringLiteral("f%1.txt").arg(f));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    (f % 2 == 0 ? first : second) << path;
  }
  const QString url = server_->url(database_);
  ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("ws1"))));
  ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("ws2"))));
  // Both processes run at once, each with its own local folder, so the only thing they share is
  // the server.
  std::unique_ptr<QProcess> a(importer(url, dir_.filePath(QStringLiteral("ws1")), first));
  std::unique_ptr<QProcess> b(importer(url, dir_.filePath(QStringLiteral("ws2")), second));
  for (QProcess* p : {a.get(), b.get()}) {
    // Two minutes per process, longer than the other limits, for five files of 300 records each.
    ASSERT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
  }
  // Records 0 … 1199 minutes, each once; no conflicts, nothing waiting on either computer.
  ArchiveOpening opening = openServerArchive(archive::readServerUrl(url.toStdString()).url);
  ASSERT_TRUE(opening.archive) << opening.error;
  const auto logger = opening.archive->findLogger("TWO");
  ASSERT_TRUE(logger);
  // The last file starts at 900 and ends at 1199, so the union is 1200 minutes; readings that
  // agree in the overlaps give no conflicts.
  EXPECT_EQ(logger->records, 1200);
  EXPECT_EQ(logger->downloads, 10);
  EXPECT_EQ(logger->conflicts, 0);
  // A limit of 5000 is above 1200, so this counts every stored row, checking the summary count
  // against the records themselves.
  EXPECT_EQ(opening.archive->records(logger->key, 0, UINT32_MAX, 5000).size(), 1200U);
  EXPECT_TRUE(opening.archive->verify().empty());
}

}  // namespace
}  // namespace quilm
