// SPDX-License-Identifier: GPL-3.0-or-later
// Four programs opening one archive that does not exist yet, at the same moment, on both
// databases: one makes it while the others wait for it, each keeps its file, and no
// healthy file is ever set aside as damaged.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PostgresServer.h"
#include "model/clock/Clock.h"
#include "model/files/DataFileFormat.h"

namespace quilm {
namespace {

using testing::PostgresServer;

// How many importer processes race in each round; SetUp writes one data file per program, so
// files_ holds this many paths, indexed by k.
constexpr int kPrograms = 4;
// Each round uses a new archive folder and, on PostgreSQL, a new database, so the race to create
// the archive runs from scratch this many times.
constexpr int kRounds = 3;
constexpr int kRunLimitMs = 60000;  // a guard against a hang, not a speed check

enum class Backend { Sqlite, Postgres };

// On Sqlite, server_ stays null, and environment() reads that to decide whether to point
// QUILM_ARCHIVE at a server.
class CreationRace : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Postgres) {
      std::string why;
      server_ = PostgresServer::shared(why);
      // GTEST_SKIP ends SetUp early, so no data files are written and the test body does not run.
      if (server_ == nullptr) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    }
    // One data file of a logger of its own for each program.
    for (int k = 0; k < kPrograms; ++k) {
      // Each file gets a logger id of its own, RACE-0 to RACE-3, which the list check at the end
      // of each round looks for.
      datafile::DataFileHeader header{5, "RACE-" + std::to_string(k), 60, 5, 'C'};
      std::vector<datafile::DataFileRecord> records(5);
      for (std::size_t r = 0; r < records.size(); ++r) {
        records[r].rtc = 1000 + static_cast<std::uint32_t>(r) * 60;
        // Readings differ per program and per record: for k = 2, record 3 has rtc 1000 + 3·60 =
        // 1180 and reads 20 + 2 + 0.3 = 22.3.
        records[r].values[0] = 20.0 + k + static_cast<double>(r) / 10.0;
      }
      const std::string path = dir_.filePath(QStringLiteral("race-%1.txt").arg(k)).toStdString();
      std::ofstream(path, std::ios::binary)
          << datafile::writeDataFile(header, records, kOrderYearMonthDay, "2026-12-10");
      files_.push_back(path);
    }
  }

  QProcessEnvironment environment(const QString& archiveDir, const QString& database) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILM_ARCHIVE_DIR"), archiveDir);
    // With a server, the address names this round's database. Without one, QUILM_ARCHIVE is
    // removed so that a value inherited from the caller's environment cannot reach the programs.
    if (server_ != nullptr) {
      env.insert(QStringLiteral("QUILM_ARCHIVE"), server_->url(database));
    } else {
      env.remove(QStringLiteral("QUILM_ARCHIVE"));
    }
    return env;
  }

  QTemporaryDir dir_;
  PostgresServer* server_ = nullptr;
  std::vector<std::string> files_;
};

TEST_P(CreationRace, FourProgramsOpeningOneNewArchiveAllSucceed) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    const QString archiveDir = dir_.filePath(QStringLiteral("archive-%1").arg(round));
    // Sqlite rounds pass an empty database name, which environment() ignores because server_ is
    // null.
    const QString database = server_ != nullptr ? server_->newDatabase() : QString();
    const QProcessEnvironment env = environment(archiveDir, database);
    std::array<std::unique_ptr<QProcess>, kPrograms> programs;
    for (int k = 0; k < kPrograms; ++k) {
      auto& p = programs[static_cast<std::size_t>(k)];
      p = std::make_unique<QProcess>();
      p->setProcessEnvironment(env);
      // All four processes start before any is waited on, so they open the archive that does not
      // exist yet at the same time.
      p->start(QString::fromUtf8(QUILM_PROGRAM),
               {QStringLiteral("archive"), QStringLiteral("import"),
                QString::fromStdString(files_[static_cast<std::size_t>(k)])});
    }
    for (auto& p : programs) {
      // ASSERT ends the test at the first program that does not finish within the limit.
      ASSERT_TRUE(p->waitForFinished(kRunLimitMs));
      EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    // Nothing set aside, and every file kept.
    EXPECT_TRUE(QDir(archiveDir).entryList({QStringLiteral("*.damaged-*")}, QDir::Files).isEmpty());
    // A fifth run lists the archive after every importer has ended; each logger id followed by a
    // tab must appear in its output.
    QProcess list;
    list.setProcessEnvironment(env);
    list.start(QString::fromUtf8(QUILM_PROGRAM),
               {QStringLiteral("archive"), QStringLiteral("list")});
    ASSERT_TRUE(list.waitForFinished(kRunLimitMs));
    EXPECT_EQ(list.exitCode(), 0) << list.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(list.readAllStandardOutput());
    for (int k = 0; k < kPrograms; ++k)
      EXPECT_TRUE(out.contains(QStringLiteral("RACE-%1\t").arg(k))) << out.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, CreationRace,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           // Names the two instances Sqlite and Postgres instead of numeric
                           // indices.
                           return info.param == Backend::Postgres ? "Postgres" : "Sqlite";
                         });

}  // namespace
}  // namespace quilm
