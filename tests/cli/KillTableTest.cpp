// SPDX-License-Identifier: GPL-3.0-or-later
// Downloads ended by a signal at random moments, with real processes: the command line and
// the window program (offscreen, driven as a user would) download from the simulator at
// 9600 baud and are killed with SIGKILL or stopped with SIGTERM. After the next start the
// archive holds every record that arrived before the last batch, each download is marked
// with how it ended, a stop is one audit pair, and verify passes.
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Simulator.h"
#include "core/base/Archive.h"
#include "model/clock/Clock.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

constexpr int kMoments = 10;    // per program and signal
constexpr int kRecords = 3000;  // far more than arrive before any signal
constexpr int kWindowPort = 2;
constexpr qint64 kRunLimitMs = 30000;  // a guard against a hang, not a speed check
// Batches are kept every second. What the logger had sent this long before SIGKILL must
// be in the archive (a tick on a loaded machine comes late); SIGKILL comes later than
// that, so that each case asks for records.
constexpr qint64 kKeptWithinMs = 1800;
constexpr int kKillFromMs = 1800;
constexpr int kKillToMs = 3300;
// SIGTERM stops the download as the Stop button does: records still on the line when the
// logger hears the stop may be dropped.
constexpr int kTermFromMs = 200;
constexpr int kTermToMs = 1500;
constexpr int kOnTheLine = 10;

enum class Program { CommandLine, Window };

struct Ended {
  int signal = 0;
  int keptAtLeast = 0;  // records the archive must hold of this download
  int exitCode = -1;
  bool killed = false;  // ended by the signal itself
  std::string err;
};

struct KeptDownload {
  int state = 0;
  std::int64_t records = 0;
  std::int64_t expected = 0;
};

class KillTable : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quilm-kill-" + std::to_string(::getpid()) + "-" +
                                        (GetParam() == Program::Window ? "window" : "cli"));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "window");
    const fs::path resources = fs::path(QUILM_SOURCE_DIR) / "resources";
    fs::copy_file(resources / "local.ini", dir_ / "window" / "local.ini");
    fs::copy(resources / "lang", dir_ / "window" / "lang", fs::copy_options::recursive);
    std::ofstream(dir_ / "window" / "Quilm.ini")
        << "[State 1]\nSettingPortNo = " << kWindowPort
        << "\nSettingBaudRate = 9600\nSettingDataBits = 8\nSettingParity = 0\n"
           "SettingStopBits = 1\n";
  }

  void TearDown() override {
    QSqlDatabase::removeDatabase(QStringLiteral("kill-table"));
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  QProcessEnvironment environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILM_ARCHIVE_DIR"),
               QString::fromStdString((dir_ / "archive").string()));
    env.insert(QStringLiteral("QUILM_PORT%1").arg(kWindowPort),
               QString::fromStdString((dir_ / "logger").string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
  }

  // One download, ended by `signal` `afterMs` after the logger was asked for its records.
  Ended download(int signal, int afterMs) {
    sim::Options o;
    o.model = "KB05";
    o.records = kRecords;
    o.clock = &clock_;
    o.baud = 9600;
    o.link = (dir_ / "logger").string();
    sim::Simulator logger(o);
    std::string error;
    EXPECT_TRUE(logger.start(error)) << error;

    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(QString::fromStdString(dir_.string()));
    if (GetParam() == Program::Window) {
      process.start(QString::fromUtf8(QUILM_WINDOW_DRIVER),
                    {QString::fromStdString((dir_ / "window").string())});
    } else {
      process.start(
          QString::fromUtf8(QUILM_PROGRAM),
          {QStringLiteral("download"), QStringLiteral("--port"), QString::fromStdString(o.link),
           QStringLiteral("--out"), QStringLiteral("run.txt")});
    }
    Ended run;
    run.signal = signal;
    EXPECT_TRUE(process.waitForStarted(5000));
    QElapsedTimer limit;
    limit.start();
    QElapsedTimer sinceRequest;
    struct Sent {
      qint64 ms;
      int records;
    };
    std::vector<Sent> sent;
    bool signalled = false;
    while (!process.waitForFinished(20)) {
      if (limit.elapsed() > kRunLimitMs) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the program did not end";
        return run;
      }
      if (signalled || logger.commandCount('D') == 0) continue;
      if (!sinceRequest.isValid()) sinceRequest.start();
      const qint64 now = sinceRequest.elapsed();
      sent.push_back({now, logger.recordsSent()});
      if (now < afterMs) continue;
      if (signal == SIGKILL) {
        for (const Sent& s : sent) {
          if (s.ms <= now - kKeptWithinMs) run.keptAtLeast = s.records;
        }
      } else {
        run.keptAtLeast = std::max(0, logger.recordsSent() - kOnTheLine);
      }
      ::kill(static_cast<pid_t>(process.processId()), signal);
      signalled = true;
    }
    EXPECT_TRUE(signalled) << "the download never began";
    run.killed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.err = process.readAllStandardError().toStdString();
    logger.stop();
    return run;
  }

  std::vector<KeptDownload> keptDownloads() {
    std::vector<KeptDownload> out;
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kill-table"));
    db.setDatabaseName(QString::fromStdString((dir_ / "archive" / "archive.sqlite").string()));
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral(
        "SELECT complete, record_count, expected_records FROM downloads ORDER BY id")));
    while (q.next())
      out.push_back({q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toLongLong()});
    EXPECT_TRUE(q.exec(
        QStringLiteral("SELECT confirmed, count(*) FROM audit WHERE command = 'download stop' "
                       "GROUP BY confirmed ORDER BY confirmed")));
    while (q.next())
      stops_[q.value(0).toInt() != 0 ? 1 : 0] = q.value(1).toInt();
    return out;
  }

  fs::path dir_;
  FixedClock clock_{LocalTime{2026, 12, 10, 14, 36, 48}};
  std::array<int, 2> stops_{0, 0};  // audit rows of the stop: sent, confirmed
};

TEST_P(KillTable, EveryRecordBeforeTheLastBatchIsKeptAndTheDownloadMarked) {
  // Random moments, the seed told so that a failing table can be played again.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::vector<Ended> runs;
  for (int k = 0; k < 2 * kMoments; ++k) {
    const bool kill = k % 2 == 0;
    const int afterMs = kill ? std::uniform_int_distribution(kKillFromMs, kKillToMs)(random)
                             : std::uniform_int_distribution(kTermFromMs, kTermToMs)(random);
    SCOPED_TRACE((kill ? "SIGKILL after " : "SIGTERM after ") + std::to_string(afterMs) + " ms");
    runs.push_back(download(kill ? SIGKILL : SIGTERM, afterMs));
    const Ended& run = runs.back();
    if (kill) {
      EXPECT_TRUE(run.killed);
    } else {
      EXPECT_FALSE(run.killed) << run.err;
      EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.err;
    }
    // The start after a SIGKILL closed that download and said so.
    if (k > 0 && runs[static_cast<std::size_t>(k) - 1].signal == SIGKILL) {
      EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
    }
    if (GetParam() == Program::CommandLine && !kill) {
      EXPECT_NE(run.err.find("stopped after"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("kept in the archive"), std::string::npos) << run.err;
    }
  }

  // The next start: verify closes the last download first, then finds nothing changed.
  QProcess verify;
  verify.setProcessEnvironment(environment());
  verify.start(QString::fromUtf8(QUILM_PROGRAM),
               {QStringLiteral("archive"), QStringLiteral("verify")});
  ASSERT_TRUE(verify.waitForFinished(kRunLimitMs));
  EXPECT_EQ(verify.exitCode(), 0) << verify.readAllStandardOutput().toStdString()
                                  << verify.readAllStandardError().toStdString();

  const std::vector<KeptDownload> kept = keptDownloads();
  ASSERT_EQ(kept.size(), runs.size());
  for (std::size_t k = 0; k < runs.size(); ++k) {
    SCOPED_TRACE("download " + std::to_string(k + 1));
    const bool kill = runs[k].signal == SIGKILL;
    EXPECT_EQ(kept[k].state,
              static_cast<int>(kill ? DownloadState::Interrupted : DownloadState::Stopped));
    EXPECT_GE(kept[k].records, runs[k].keptAtLeast);
    EXPECT_LT(kept[k].records, kRecords);
    EXPECT_EQ(kept[k].expected, kRecords);
  }
  // One audit pair for each stop, however often the stop was repeated on the line.
  EXPECT_EQ(stops_[0], kMoments);
  EXPECT_LE(stops_[1], kMoments);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, KillTable,
                         ::testing::Values(Program::CommandLine, Program::Window),
                         [](const ::testing::TestParamInfo<Program>& info) {
                           return info.param == Program::Window ? "Window" : "CommandLine";
                         });

}  // namespace
}  // namespace quilm
