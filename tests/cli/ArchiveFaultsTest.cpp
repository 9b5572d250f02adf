// SPDX-License-Identifier: GPL-3.0-or-later
// The archive under faults that come from outside the program, made real: another program
// holding the archive file, and a disk that fills up. Each is told, and nothing kept
// before is lost or damaged.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "core/app/cli/CommandLine.h"
#include "model/clock/Clock.h"
#include "model/files/DataFileFormat.h"
#include "support/ProgramRun.h"

namespace quilm {
namespace {

constexpr int kOneChannel = 5;               // a model with the temperature alone
constexpr std::uint32_t kStart = 771769800;  // 2024-06-15 12:30:00

using testing::Finished;

// Each test gets its own temporary folder as the program's working directory, and quilm keeps its
// archive in that folder's archive subfolder.
class ArchiveFaults : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  // A data file of logger FAULT-1 with `records` one-minute records from kStart on.
  void writeDataFile(const char* name, int records, std::uint32_t start = kStart) const {
    // The header gives exactly `records` records. The values run 20.0, 20.1 up to 24.9 and start
    // again at k = 50, so a long file is not one repeated value.
    datafile::DataFileHeader header;
    header.currDeviceId = kOneChannel;
    header.eId = "FAULT-1";
    header.eSampleRate = 60;
    header.eLength = records;
    std::vector<datafile::DataFileRecord> rows(static_cast<std::size_t>(records));
    for (int k = 0; k < records; ++k) {
      // With start at kStart + 20 * 60, a second file begins just after the 20 one-minute records
      // of the first, so the two do not overlap.
      rows[static_cast<std::size_t>(k)].rtc = start + static_cast<std::uint32_t>(k) * 60;
      rows[static_cast<std::size_t>(k)].values[0] = 20.0 + (k % 50) / 10.0;
    }
    const std::string text =
        datafile::writeDataFile(header, rows, kOrderYearMonthDay, "2024-06-15");
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
  }

  QProcessEnvironment environment(const QString& archiveDir) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the display variables and QUILM_ARCHIVE removed, the program runs with no display and
    // with no site archive address taken from the caller. QUILM_ARCHIVE_DIR points it at the given
    // folder.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "QUILM_ARCHIVE"})
      env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QUILM_ARCHIVE_DIR"), archiveDir);
    return env;
  }

  // run starts any program, quilm or one that starts quilm, in the test's folder, and
  // testing::finishedRun gathers its exit code and output as a Finished.
  Finished run(const QString& program, const QStringList& args, const QString& archiveDir) const {
    QProcess process;
    process.setProcessEnvironment(environment(archiveDir));
    process.setWorkingDirectory(dir_.path());
    process.start(program, args);
    return testing::finishedRun(process);
  }

  Finished quilm(const QStringList& args) const {
    return run(QString::fromUtf8(QUILM_PROGRAM), args, path("archive"));
  }

  QTemporaryDir dir_;
};

QByteArray bytesOf(const QString& file) {
  QFile f(file);
  // A missing or unreadable file gives an empty array, which the first test refuses as a snapshot
  // of the archive.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(ArchiveFaults, AnArchiveAnotherProgramHoldsIsToldAndLeftAsItWas) {
  const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (sqlite.isEmpty()) GTEST_SKIP() << "the sqlite3 program is not installed (scripts/deps)";
  writeDataFile("first.txt", 20);
  writeDataFile("later.txt", 20, kStart + 20 * 60);
  ASSERT_EQ(quilm({"archive", "import", "first.txt"}).exitCode, cli::kExitDone);
  const QString archive = path("archive/archive.sqlite");
  const QByteArray before = bytesOf(archive);
  ASSERT_FALSE(before.isEmpty());

  // A user looking into the archive with SQLite's own shell, in a write transaction.
  QProcess holder;
  // The shell reads statements from its standard input and runs them in order, so once it prints
  // held the exclusive transaction has begun.
  holder.start(sqlite, {archive});
  ASSERT_TRUE(holder.waitForStarted());
  holder.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
  QByteArray said;
  // Output may arrive in pieces, so it is gathered until the marker shows, with each wait allowed
  // ten seconds.
  while (!said.contains("held") && holder.waitForReadyRead(10'000))
    said += holder.readAllStandardOutput();
  ASSERT_TRUE(said.contains("held")) << holder.readAllStandardError().toStdString();

  // Both a command that writes and one that only reads must end with kExitNoArchive and name the
  // other holder while the lock stands.
  for (const QStringList& args :
       {QStringList{"archive", "import", "later.txt"}, QStringList{"archive", "list"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const Finished f = quilm(args);
    EXPECT_EQ(f.exitCode, cli::kExitNoArchive) << f.err;
    EXPECT_NE(f.err.find("another program holds it"), std::string::npos) << f.err;
  }
  // Closing its input ends the shell and its connection. That ends the open transaction and frees
  // the archive for the steps below.
  holder.closeWriteChannel();
  ASSERT_TRUE(holder.waitForFinished());

  // Not set aside, not rewritten; what the user asked for can be done now.
  EXPECT_EQ(bytesOf(archive), before);
  EXPECT_EQ(QDir(path("archive")).entryList(QDir::Files).filter(QStringLiteral("damaged")),
            QStringList{});
  EXPECT_EQ(quilm({"archive", "import", "later.txt"}).exitCode, cli::kExitDone);
  const Finished list = quilm({"archive", "list"});
  EXPECT_NE(list.out.find("FAULT-1"), std::string::npos) << list.out;
  // 40 is the 20 records of each file, the second following the first.
  EXPECT_NE(list.out.find("40"), std::string::npos) << list.out;
}

// The archive's folder on a small file system of its own (a private mount, so no root is
// needed where user namespaces are allowed): the first file fits, the second cannot.
TEST_F(ArchiveFaults, AFullDiskIsToldAndWhatWasKeptStaysWhole) {
  writeDataFile("small.txt", 20);
  writeDataFile("large.txt", 16000, kStart + 20 * 60);
  const QByteArray large = bytesOf(path("large.txt"));
  // The script mounts a 192k tmpfs on its first argument, exiting with 97 if it cannot. It then
  // runs the four steps with the archive on that mount and prints exit= with each step's code.
  const QString script = QStringLiteral(
      "mount -t tmpfs -o size=192k tmpfs \"$1\" || exit 97\n"
      "export QUILM_ARCHIVE_DIR=\"$1/archive\"\n"
      "for step in 'import small.txt' 'import large.txt' 'list' 'verify'; do\n"
      "  \"$2\" archive $step; echo \"exit=$?\"\n"
      "done\n");
  QDir().mkpath(path("small-disk"));
  const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
  if (unshare.isEmpty()) GTEST_SKIP() << "no unshare program";
  // unshare maps the user to root in new user and mount namespaces, so only the script sees the
  // mount. The sh after the script is its $0, the folder its $1 and the program its $2. The
  // archive folder given to run goes unused, since the script sets its own.
  const Finished f = run(unshare,
                         {"--map-root-user", "--mount", "sh", "-c", script, "sh",
                          path("small-disk"), QString::fromUtf8(QUILM_PROGRAM)},
                         path("unused"));
  // Either the mount was refused or the script never ran; both mean this system cannot host the
  // test.
  if (f.exitCode == 97 || f.out.find("exit=") == std::string::npos) {
    GTEST_SKIP() << "a private mount is not allowed here: " << f.err;
  }
  std::vector<int> codes;
  // Each exit= marker is followed by a code, and at + 5 steps over the marker's five characters.
  for (std::size_t at = f.out.find("exit="); at != std::string::npos;
       at = f.out.find("exit=", at + 1)) {
    codes.push_back(std::stoi(f.out.substr(at + 5)));
  }
  // The small import fits, the large one meets the full disk, and list and verify still succeed on
  // what was kept.
  ASSERT_EQ(codes.size(), 4U) << f.out << f.err;
  EXPECT_EQ(codes[0], cli::kExitDone) << f.err;
  EXPECT_EQ(codes[1], cli::kExitNoArchive) << "the large file cannot fit: " << f.err;
  EXPECT_NE(f.err.find("full"), std::string::npos) << f.err;
  EXPECT_EQ(codes[2], cli::kExitDone) << f.err;
  EXPECT_NE(f.out.find("FAULT-1"), std::string::npos) << f.out;
  EXPECT_EQ(codes[3], cli::kExitDone) << "what was kept before is whole: " << f.out << f.err;
  EXPECT_EQ(bytesOf(path("large.txt")), large) << "the file the user had is untouched";
}

}  // namespace
}  // namespace quilm
