// SPDX-License-Identifier: GPL-3.0-or-later
// What the archive commands say and how they end, for the failures a script must tell
// apart: a file that holds more than its model's memory, an identifier cut to fit, a file
// that names no logger, and the site archive away.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "core/app/cli/CommandLine.h"
#include "model/clock/Clock.h"
#include "model/files/DataFileFormat.h"
#include "support/ProgramRun.h"

namespace quilm {
namespace {

constexpr int kOneChannel = 5;               // the temperature alone: 16000 records
constexpr int kThreeChannel = 13;            // two temperatures and the humidity: 5333 records
constexpr std::uint32_t kStart = 771769800;  // 2024-06-15 12:30:00
// A server that is not there: a socket folder that does not exist.
const QString kSiteAway = QStringLiteral("postgresql://quilm@/quilm?host=/nonexistent-quilm");

using testing::Finished;

class ArchiveMessages : public ::testing::Test {
 protected:
  QString path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name));
  }

  // A data file of a logger of catalogue index `index` with `records` one-minute records.
  void writeFile(const std::string& name, int index, const std::string& id, int records) const {
    datafile::DataFileHeader header;
    header.currDeviceId = index;
    header.eId = id;
    header.eSampleRate = 60;
    header.eLength = records;
    std::vector<datafile::DataFileRecord> rows(static_cast<std::size_t>(records));
    for (int k = 0; k < records; ++k) {
      auto& row = rows[static_cast<std::size_t>(k)];
      row.rtc = kStart + static_cast<std::uint32_t>(k) * 60;
      row.values = {20.0 + (k % 50) / 10.0, 21.0, 55.0};
    }
    const std::string text =
        datafile::writeDataFile(header, rows, kOrderYearMonthDay, "2024-06-15");
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
  }

  Finished quilm(const QStringList& args, bool siteAway) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "QUILM_ARCHIVE"})
      env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QUILM_ARCHIVE_DIR"), path("archive"));
    if (siteAway) env.insert(QStringLiteral("QUILM_ARCHIVE"), kSiteAway);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir_.path());
    process.start(QString::fromUtf8(QUILM_PROGRAM), args);
    return testing::finishedRun(process);
  }

  QTemporaryDir dir_;
};

TEST_F(ArchiveMessages, EachFailureIsSaidWithItsExitCode) {
  writeFile("kept.txt", kOneChannel, "KEPT-1", 10);
  writeFile("too-many.txt", kThreeChannel, "BIG-1", 6000);
  writeFile("long-id.txt", kOneChannel, "FREEZER-ROOM-1", 5);
  writeFile("no-id.txt", kOneChannel, "", 5);
  struct Step {
    const char* what;
    QStringList args;
    bool siteAway;
    int exitCode;
    const char* says;    // on standard error; "" to say nothing there
    const char* prints;  // on standard output
  };
  const Step steps[] = {
      {"a plain import", {"archive", "import", "kept.txt"}, false, cli::kExitDone, "", "kept"},
      {"more records than the model holds: refused whole",
       {"archive", "import", "too-many.txt"},
       false,
       cli::kExitNotRead,
       "6000 records, more than the 5333",
       ""},
      {"an identifier cut to fit is named both ways",
       {"archive", "import", "long-id.txt"},
       false,
       cli::kExitDone,
       "\"FREEZER-ROOM-1\" is longer than a logger's; it was kept as \"FREEZER-ROO\"",
       "kept"},
      {"a file naming no logger is kept without an identifier",
       {"archive", "import", "no-id.txt"},
       false,
       cli::kExitDone,
       "",
       "kept"},
      {"the list with the site away is answered here",
       {"archive", "list"},
       true,
       cli::kExitDone,
       "answered from this computer's archive",
       "KEPT-1\t"},
      {"a span with the site away is answered here",
       {"archive", "export", "KEPT-1", "--out", "kept.csv"},
       true,
       cli::kExitDone,
       "answered from this computer's archive",
       "10 records written"},
      {"an import with the site away waits here, with its own exit code",
       {"archive", "import", "kept-again.txt"},
       true,
       cli::kExitKeptHere,
       "downloads waiting for the site archive",
       "kept"},
      {"verify with the site away cannot answer",
       {"archive", "verify"},
       true,
       cli::kExitNoArchive,
       "",
       ""},
  };
  writeFile("kept-again.txt", kOneChannel, "LATER-1", 3);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const Finished f = quilm(s.args, s.siteAway);
    EXPECT_EQ(f.exitCode, s.exitCode) << f.err;
    if (*s.says != '\0') {
      EXPECT_NE(f.err.find(s.says), std::string::npos) << f.err;
    }
    EXPECT_NE(f.out.find(s.prints), std::string::npos) << f.out;
  }
  // Nothing of the refused file, the cut identifier as it was kept, and the file without
  // one under none.
  const Finished list = quilm({"archive", "list"}, false);
  EXPECT_EQ(list.out.find("BIG-1"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("FREEZER-ROO\t"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("\n\tKB05\t"), std::string::npos) << list.out;  // no identifier
}

}  // namespace
}  // namespace quilm
