// SPDX-License-Identifier: GPL-3.0-or-later
// quilm archive run as a process: each logger's history kept once, and every failure with
// its exit code.
#include <signal.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Simulator.h"
#include "cli/CommandLineEndToEnd.h"
#include "core/app/Startup.h"
#include "core/app/cli/CommandLine.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/device/Download.h"
#include "core/files/Export.h"
#include "model/clock/Clock.h"
#include "model/clock/PcClock.h"
#include "model/device/Catalogue.h"
#include "model/files/DataFileFormat.h"
#include "model/files/SpreadsheetFormat.h"
#include "qt/app/ui/QtUi.h"
#include "qt/link/serial/QtSerial.h"
#include "support/CsvReader.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;
using testing::CommandLineEndToEnd;
using testing::downloadArgs;
using testing::Finished;
using testing::linesOf;
using testing::readAll;

// Every download is kept: two loggers, the first read twice, make two histories with each
// record once; export, import and verify work on them.
TEST_F(CommandLineEndToEnd, ArchiveKeepsEachLoggersHistoryOnce) {
  sim::Options first = logger("KB05", 20);
  first.id = "FIRST";
  sim::Options second = logger("KB04", 15);
  second.id = "SECOND";
  for (const sim::Options& o : {first, second, first}) {
    startLogger(o);
    const Finished f = run(downloadArgs(device(), "last.txt"));
    ASSERT_EQ(f.exitCode, cli::kExitDone) << f.err;
  }
  sim_.reset();

  const Finished list = run({"archive", "list"});
  ASSERT_EQ(list.exitCode, cli::kExitDone) << list.err;
  // A header line, then bare values: counts as numbers, times in ISO 8601.
  const std::vector<std::string> lines = linesOf(list.out);
  ASSERT_EQ(lines.size(), 3U) << list.out;
  EXPECT_EQ(lines[0],
            "logger\tmodel\trecords\tfirst\tlast\tdownloads\tconflicts\tlast_state\t"
            "last_records\tlast_expected");
  EXPECT_EQ(lines[1].rfind("FIRST\tKB05\t20\t2026-12-", 0), 0U) << lines[1];
  // Two downloads, no conflict; the latest was whole.
  const std::string tail = "\t2\t0\tcomplete\t20\t20";
  EXPECT_EQ(lines[1].substr(lines[1].size() - std::min(lines[1].size(), tail.size())), tail)
      << lines[1];
  EXPECT_EQ(lines[2].rfind("SECOND\tKB04\t15\t", 0), 0U) << lines[2];

  const Finished exported = run({"archive", "export", "SECOND", "--out", "second.csv"});
  ASSERT_EQ(exported.exitCode, cli::kExitDone) << exported.err;
  EXPECT_EQ(linesOf(readAll(dir_ / "second.csv")).size(), 1U + 15U);
  const Finished asData = run({"archive", "export", "SECOND", "--out", "second.txt"});
  ASSERT_EQ(asData.exitCode, cli::kExitDone) << asData.err;

  // The data file the last download saved holds that download's records: it is that
  // download again, not a second one.
  const Finished imported = run({"archive", "import", "last.txt"});
  ASSERT_EQ(imported.exitCode, cli::kExitDone) << imported.err;
  EXPECT_NE(imported.out.find("kept before, nothing changed"), std::string::npos) << imported.out;
  const Finished again = run({"archive", "import", "last.txt"});
  EXPECT_NE(again.out.find("kept before, nothing changed"), std::string::npos) << again.out;
  EXPECT_EQ(run({"archive", "verify"}).exitCode, cli::kExitDone);

  // A value changed by hand in the file is found.
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e"));
    db.setDatabaseName(QString::fromStdString((archiveDir_ / "archive.sqlite").string()));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(
        QStringLiteral("UPDATE records SET v1 = v1 + 10 WHERE t = (SELECT max(t) FROM records)")));
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("e2e"));
  const Finished verify = run({"archive", "verify"});
  EXPECT_EQ(verify.exitCode, cli::kExitTampered) << verify.err;
  EXPECT_NE(verify.out.find("the records differ"), std::string::npos) << verify.out;
}

TEST_F(CommandLineEndToEnd, ArchiveFailuresHaveTheirExitCodes) {
  std::ofstream(dir_ / "notes.txt") << "shopping list\nmilk\n";
  struct Case {
    QStringList args;
    bool archiveBlocked;  // a file stands where the archive's folder should be
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {{"archive", "export", "NOBODY", "--out", "x.csv"},
       false,
       cli::kExitNoSuchLogger,
       "no logger \"NOBODY\""},
      {{"archive", "import", "missing.txt"}, false, cli::kExitNotRead, "missing.txt"},
      {{"archive", "import", "notes.txt"}, false, cli::kExitNotRead, "not a data file"},
      {{"archive", "list"}, true, cli::kExitNoArchive, "cannot be opened"},
      {{"archive", "bogus"}, false, cli::kExitBadArguments, "archive needs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    fs::remove_all(dir_ / "blocked");
    archiveDir_ = dir_ / "archive";
    if (c.archiveBlocked) {
      std::ofstream(dir_ / "blocked") << "a file";
      archiveDir_ = dir_ / "blocked" / "archive";
    }
    const Finished f = run(c.args);
    ASSERT_FALSE(f.crashed) << f.err;
    EXPECT_EQ(f.exitCode, c.exitCode) << f.err;
    EXPECT_NE(f.err.find(c.says), std::string::npos) << f.err;
  }
}

}  // namespace
}  // namespace quilm
