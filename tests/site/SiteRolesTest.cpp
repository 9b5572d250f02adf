// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped roles on the tests' own server: a workstation keeps downloads through the
// program's archive code, and the server refuses it changing or deleting what was kept.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PostgresServer.h"
#include "core/base/Archive.h"
#include "qt/archive/ServerOpen.h"
#include "qt/archive/ServerUrl.h"
#include "qt/archive/SqlArchive.h"
#include "support/ArchiveSamples.h"

namespace quilm {
namespace {

using testing::download;
using testing::PostgresServer;

constexpr const char* kWorkstationPassword = "workstation-test";

// The statements of the shipped file, as psql would send them one by one: a `;` at the
// end of a line ends one, except inside a $$ … $$ body.
std::vector<QString> statementsOf(const QString& sql) {
  std::vector<QString> out;
  QString current;
  bool inBody = false;
  for (const QString& line : sql.split(QLatin1Char('\n'))) {
    const QString bare = line.trimmed();
    if (bare.startsWith(QStringLiteral("--")) || (bare.isEmpty() && current.isEmpty())) continue;
    current += line + QLatin1Char('\n');
    if (line.count(QStringLiteral("$$")) % 2 == 1) inBody = !inBody;
    if (!inBody && bare.endsWith(QLatin1Char(';'))) {
      out.push_back(current);
      current.clear();
    }
  }
  return out;
}

// Runs `sql` as the workstation role; "" or the server's words.
std::string runAsWorkstation(PostgresServer& server, const QString& database, const QString& sql) {
  return server.run(database, sql, QStringLiteral("quilm_workstation"),
                    QString::fromLatin1(kWorkstationPassword));
}

TEST(SiteRolesTest, TheWorkstationRoleKeepsDownloadsButCannotChangeOrDeleteThem) {
  std::string why;
  PostgresServer* server = PostgresServer::shared(why);
  if (server == nullptr) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
  const QString database = server->newDatabase();
  // The program makes the tables, as the administrator opening the archive the first time.
  {
    ArchiveOpening made =
        openServerArchive(archive::readServerUrl(server->url(database).toStdString()).url);
    ASSERT_TRUE(made.archive) << made.error;
  }
  QFile file(QStringLiteral(QUILM_SITE_ROLES_SQL));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << QUILM_SITE_ROLES_SQL;
  const std::vector<QString> statements = statementsOf(QString::fromUtf8(file.readAll()));
  ASSERT_FALSE(statements.empty());
  for (const QString& statement : statements)
    ASSERT_EQ(server->run(database, statement), "") << statement.toStdString();
  ASSERT_EQ(server->run(database, QStringLiteral("ALTER ROLE quilm_workstation PASSWORD '%1'")
                                      .arg(QLatin1String(kWorkstationPassword))),
            "");

  // Everything a workstation does through the archive works.
  const archive::ServerUrl workstation =
      archive::readServerUrl(server
                                 ->url(database, QStringLiteral("quilm_workstation"),
                                       QString::fromLatin1(kWorkstationPassword))
                                 .toStdString())
          .url;
  {
    ArchiveOpening opening = openServerArchive(workstation);
    ASSERT_TRUE(opening.archive) << opening.error;
    Archive& site = *opening.archive;
    const KeepOutcome first = site.keep(download("ROLES", 0, 60, {1, 2, 3}));
    ASSERT_EQ(first.status, KeepOutcome::Status::Kept) << first.error;
    // Overlapping, one reading different: a new record and a conflict.
    const KeepOutcome second = site.keep(download("ROLES", 120, 60, {9, 4}));
    ASSERT_EQ(second.status, KeepOutcome::Status::Kept) << second.error;
    AuditEntry entry;
    entry.at = 1'800'000'000;
    entry.workstation = "bench";
    entry.user = "ann";
    entry.index = testing::kOneChannel;
    entry.id = "ROLES";
    entry.command = "clock";
    entry.sent = "c 0";
    EXPECT_TRUE(site.keepAudit(entry)) << site.lastError();
    EXPECT_EQ(site.renameLogger(testing::kOneChannel, "ROLES", "ROLES-2"), "");
    const auto logger = site.findLogger("ROLES-2");
    ASSERT_TRUE(logger);
    EXPECT_EQ(logger->records, 4);
    EXPECT_EQ(logger->downloads, 2);
    EXPECT_EQ(logger->conflicts, 1);
    EXPECT_EQ(site.auditTrail("ROLES").size(), 1U);
    EXPECT_TRUE(site.verify().empty());
  }

  // What was kept cannot be changed or taken away, nor the archive made anew.
  const char* const refused[] = {
      "UPDATE records SET v1 = 0",
      "DELETE FROM records",
      "UPDATE downloads SET user_name = 'someone else'",
      "DELETE FROM downloads",
      "UPDATE conflicts SET v1 = 0",
      "DELETE FROM conflicts",
      "UPDATE audit SET confirmed = 1",
      "UPDATE audit SET chain_sha256 = ''",
      "DELETE FROM audit",
      "DELETE FROM loggers",
      "UPDATE loggers SET id = id + 100",
      "UPDATE quilm_schema SET version = 99",
      "TRUNCATE records",
      "DROP TABLE records",
      "CREATE TABLE records_copy (t BIGINT)",
  };
  for (const char* sql : refused) {
    SCOPED_TRACE(sql);
    const std::string said = runAsWorkstation(*server, database, QString::fromLatin1(sql));
    EXPECT_TRUE(said.find("permission denied") != std::string::npos ||
                said.find("must be owner") != std::string::npos)
        << said;
  }
  ArchiveOpening after = openServerArchive(workstation);
  ASSERT_TRUE(after.archive) << after.error;
  const auto logger = after.archive->findLogger("ROLES-2");
  ASSERT_TRUE(logger);
  EXPECT_EQ(logger->records, 4);
  EXPECT_EQ(after.archive->records(logger->key, 0, UINT32_MAX, 100).size(), 4U);
  EXPECT_TRUE(after.archive->verify().empty());
}

}  // namespace
}  // namespace quilm
