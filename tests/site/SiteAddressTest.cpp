// SPDX-License-Identifier: GPL-3.0-or-later
// The program reaching the site archive by every address form libpq reads: several hosts
// tried in turn, and a service of the user's service file; the drivers' own warnings kept
// off standard error unless asked for.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>

#include "PostgresServer.h"
#include "model/clock/Clock.h"
#include "model/files/DataFileFormat.h"

namespace quilm {
namespace {

using testing::PostgresServer;

struct Finished {
  int exitCode = -1;
  std::string out, err;
};

class SiteAddress : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    server_ = PostgresServer::shared(why);
    if (server_ == nullptr) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    database_ = server_->newDatabase();
    // The archive's tables, made by the first program that opens it.
    ASSERT_EQ(quilm({"archive", "list"}, server_->url(database_)).exitCode, 0);
  }
  void TearDown() override {
    if (server_ != nullptr) server_->start();
  }

  Finished quilm(const QStringList& args, const QString& address) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
      env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QUILM_ARCHIVE"), address);
    env.insert(QStringLiteral("QUILM_ARCHIVE_DIR"), dir_.path());
    env.insert(QStringLiteral("PGSERVICEFILE"), dir_.filePath(QStringLiteral("pg_service.conf")));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUILM_PROGRAM), args);
    Finished f;
    if (!process.waitForFinished(60'000)) return f;
    f.exitCode = process.exitCode();
    f.out = process.readAllStandardOutput().toStdString();
    f.err = process.readAllStandardError().toStdString();
    return f;
  }

  // A data file of one record of logger `id`.
  QString dataFile(const std::string& id) const {
    datafile::DataFileHeader header;
    header.currDeviceId = 5;
    header.eId = id;
    header.eSampleRate = 60;
    header.eLength = 1;
    std::vector<datafile::DataFileRecord> rows(1);
    rows[0].rtc = 771769800;
    const std::string text =
        datafile::writeDataFile(header, rows, kOrderYearMonthDay, "2024-06-15");
    const QString path = dir_.filePath(QString::fromStdString(id + ".txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path;
  }

  PostgresServer* server_ = nullptr;
  QString database_;
  QTemporaryDir dir_;
};

TEST_F(SiteAddress, EveryFormLibpqReadsReachesTheServer) {
  const QString socket = server_->socketDir();
  QFile service(dir_.filePath(QStringLiteral("pg_service.conf")));
  ASSERT_TRUE(service.open(QIODevice::WriteOnly));
  service.write(QStringLiteral("[quilm-lab]\nhost=%1\ndbname=%2\nuser=quilm\npassword=quilm-test\n")
                    .arg(socket, database_)
                    .toUtf8());
  service.close();
  const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(socket));
  const QString addresses[] = {
      // The first host has no server: libpq goes on to the next.
      QStringLiteral("postgresql://quilm:quilm-test@/%1?host=/nonexistent-folder,%2")
          .arg(database_, socket),
      QStringLiteral("postgresql://quilm:quilm-test@%2Fnonexistent-folder:5432,%1:5432/%2")
          .arg(encoded, database_),
      QStringLiteral("host=/nonexistent-folder,%1 dbname=%2 user=quilm password=quilm-test")
          .arg(socket, database_),
      QStringLiteral("service=quilm-lab"),
  };
  for (const QString& address : addresses) {
    SCOPED_TRACE(address.toStdString());
    const Finished f = quilm({"archive", "list"}, address);
    EXPECT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.out,
              "logger\tmodel\trecords\tfirst\tlast\tdownloads\tconflicts\tlast_state\t"
              "last_records\tlast_expected\n");
    EXPECT_EQ(f.err, "");
  }
  // Every host away: the list comes from this computer's archive, and the note says so with
  // the address, never with its password.
  const Finished away =
      quilm({"archive", "list"},
            QStringLiteral("postgresql://quilm:quilm-test@/x?host=/nonexistent-a,/nonexistent-b"));
  EXPECT_EQ(away.exitCode, 0) << away.err;
  EXPECT_NE(away.err.find("postgresql://quilm@/x?host=/nonexistent-a,/nonexistent-b"),
            std::string::npos)
      << away.err;
  EXPECT_EQ(away.err.find("quilm-test"), std::string::npos) << away.err;
}

// The server's own warnings reach the program through libpq; they are not the command's
// messages.
TEST_F(SiteAddress, TheServersWarningsStayOffStandardErrorUnlessVerbose) {
  // A trigger an administrator left behind: it warns at every download kept.
  ASSERT_EQ(server_->run(database_,
                         QStringLiteral("CREATE FUNCTION noisy() RETURNS trigger LANGUAGE plpgsql "
                                        "AS $$ BEGIN RAISE WARNING 'noise from the server'; "
                                        "RETURN NEW; END $$")),
            "");
  ASSERT_EQ(server_->run(database_, QStringLiteral("CREATE TRIGGER noisy AFTER INSERT ON downloads "
                                                   "FOR EACH ROW EXECUTE FUNCTION noisy()")),
            "");
  const QString url = server_->url(database_);
  const Finished quiet = quilm({"archive", "import", dataFile("QUIET-1")}, url);
  EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  const Finished verbose = quilm({"archive", "import", "--verbose", dataFile("LOUD-1")}, url);
  EXPECT_EQ(verbose.exitCode, 0) << verbose.err;
  EXPECT_NE(verbose.err.find("noise from the server"), std::string::npos) << verbose.err;
}

}  // namespace
}  // namespace quilm
