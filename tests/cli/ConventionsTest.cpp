// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as shell users and scripts expect it, the programs run as processes
// without a display: usage errors, each command's help, the standard streams, write
// errors, and the manual page against every command's help.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Simulator.h"
#include "core/app/cli/CommandLine.h"
#include "model/clock/Clock.h"
#include "model/clock/PcClock.h"
#include "model/device/Catalogue.h"
#include "model/files/DataFileFormat.h"
#include "support/ProgramRun.h"

namespace quilm {
namespace {

using testing::Finished;

class Conventions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Two records of logger CONV-1, model 5 (the temperature alone).
    datafile::DataFileHeader header;
    header.currDeviceId = 5;
    header.eId = "CONV-1";
    header.eSampleRate = 60;
    header.eLength = 2;
    std::vector<datafile::DataFileRecord> rows(2);
    rows[0].rtc = 771769800;  // 2024-06-15 12:30:00
    rows[1].rtc = rows[0].rtc + 60;
    rows[0].values[0] = 20.5;
    rows[1].values[0] = 21.0;
    dataFile_ = datafile::writeDataFile(header, rows, kOrderYearMonthDay, "2024-06-15");
    std::ofstream(path("good.txt").toStdString(), std::ios::binary) << dataFile_;
  }

  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  // Runs `program` with no display of any kind, `input` on its standard input and its
  // standard output into `outFile` when one is given.
  Finished run(const QStringList& args, const QByteArray& input = {}, const QString& outFile = {},
               const char* program = QUILM_PROGRAM) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "QUILM_ARCHIVE"})
      env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QUILM_ARCHIVE_DIR"), path("archive"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir_.path());
    if (!outFile.isEmpty()) process.setStandardOutputFile(outFile);
    process.start(QString::fromUtf8(program), args);
    if (!process.waitForStarted(10'000)) return {};
    process.write(input);
    process.closeWriteChannel();
    return testing::finishedRun(process);
  }

  QTemporaryDir dir_;
  std::string dataFile_;
};

// A misspelt option or a bad value is answered with the usage, never with a window or an
// abort, although there is no display to open one on.
TEST_F(Conventions, UsageErrorsExitTwoWithTheUsageAndNeedNoDisplay) {
  struct Case {
    QStringList args;
    const char* says;   // the one-line message
    const char* usage;  // a line of the usage that follows it
  };
  const Case cases[] = {
      {{"--verison"}, "quilm: unknown option --verison\n", "quilm download --port DEVICE"},
      {{"--no-such-option"}, "unknown option --no-such-option", "quilm --paths"},
      {{"-platform", "offscreen", "-X"}, "unknown option -platform", "quilm --paths"},
      {{"download", "--port"}, "--port needs a value", "quilm download --port DEVICE"},
      {{"download", "--port", "COM17"}, "say COM1 to COM16", "quilm download --port DEVICE"},
      {{"info", "--port", "/dev/null", "--out", "x.txt"}, "info takes no --out", "quilm info"},
      {{"convert", "good.txt", "--out", "o.csv", "--date-order"}, "needs a value", "convert"},
      {{"archive", "list", "--bogus"}, "unknown option --bogus", "quilm archive audit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Finished f = run(c.args);
    EXPECT_EQ(f.exitCode, cli::kExitBadArguments) << f.err;
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.err.rfind("quilm: ", 0), 0U) << f.err;
    EXPECT_NE(f.err.find(c.says), std::string::npos) << f.err;
    EXPECT_NE(f.err.find(c.usage), std::string::npos) << f.err;
  }
  EXPECT_FALSE(QFile::exists(path("o.csv")));
  // The simulator reads its options the same way.
  const Finished sim = run({"--recrods", "5"}, {}, {}, QUILM_SIM_PROGRAM);
  EXPECT_EQ(sim.exitCode, 2) << sim.err;
  EXPECT_NE(sim.err.find("unknown option --recrods"), std::string::npos) << sim.err;
  const Finished simHelp = run({"-h"}, {}, {}, QUILM_SIM_PROGRAM);
  EXPECT_EQ(simHelp.exitCode, 0) << simHelp.err;
  EXPECT_NE(simHelp.out.find("usage: quilm-sim"), std::string::npos);
}

TEST_F(Conventions, EachCommandsHelpGoesToStandardOutput) {
  struct Case {
    QStringList args;
    cli::Verb command;
  };
  const Case cases[] = {
      {{"--help"}, cli::Verb::Window},
      {{"download", "--help"}, cli::Verb::Download},
      {{"info", "-h"}, cli::Verb::Info},
      {{"convert", "--help", "--no-such-option"}, cli::Verb::Convert},
      {{"archive", "--help"}, cli::Verb::Archive},
      {{"archive", "sync", "--help"}, cli::Verb::Archive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Finished f = run(c.args);
    EXPECT_EQ(f.exitCode, cli::kExitDone) << f.err;
    EXPECT_EQ(f.out, cli::helpText(c.command));
    EXPECT_EQ(f.err, "");
  }
}

// "-" is standard input for the file read and standard output for --out; "--" ends the
// options, so that a file may begin with "-".
TEST_F(Conventions, StandardStreamsAndTheEndOfTheOptions) {
  const QByteArray data = QByteArray::fromStdString(dataFile_);
  const Finished converted =
      run({"convert", "-", "--out", "-", "--dialect", "comma", "--lenient"}, data);
  ASSERT_EQ(converted.exitCode, cli::kExitDone) << converted.err;
  EXPECT_NE(converted.out.find("2024-06-15T12:31:00,21.0"), std::string::npos) << converted.out;
  // The report goes where it does not mix with the file.
  EXPECT_NE(converted.err.find("standard input: 2 records written to standard output"),
            std::string::npos)
      << converted.err;

  QFile::copy(path("good.txt"), path("-dash.txt"));
  const Finished imported = run({"archive", "import", "--", "-dash.txt"});
  ASSERT_EQ(imported.exitCode, cli::kExitDone) << imported.err;
  const Finished again = run({"archive", "import", "-"}, data);
  ASSERT_EQ(again.exitCode, cli::kExitDone) << again.err;
  EXPECT_NE(again.out.find("standard input: "), std::string::npos) << again.out;

  const Finished exported = run({"archive", "export", "CONV-1", "--out", "-"});
  ASSERT_EQ(exported.exitCode, cli::kExitDone) << exported.err;
  EXPECT_EQ(exported.out.rfind("   #5", 0), 0U) << exported.out;  // a data file
  EXPECT_NE(exported.out.find("CONV-1"), std::string::npos);

  // The tables for scripts: a header line, then bare values.
  const Finished list = run({"archive", "list"});
  ASSERT_EQ(list.exitCode, cli::kExitDone) << list.err;
  EXPECT_EQ(list.out,
            "logger\tmodel\trecords\tfirst\tlast\tdownloads\tconflicts\tlast_state\tlast_records\t"
            "last_expected\n"
            "CONV-1\t" +
                std::string(modelOfIndex(5)) +
                "\t2\t2024-06-15T12:30:00\t2024-06-15T12:31:00\t1\t0\tcomplete\t2\t2\n");
  const Finished audit = run({"archive", "audit"});
  EXPECT_EQ(audit.out, "time\tworkstation\tuser\tlogger\tcommand\tstate\ttext\n");
}

// A write that fails is an error: standard output on a full device, for every command
// that prints.
TEST_F(Conventions, WriteErrorsAreErrors) {
  const QString full = QStringLiteral("/dev/full");
  ASSERT_TRUE(QFile::exists(full));
  const QStringList cases[] = {
      {"--help"},
      {"--version"},
      {"--paths"},
      {"archive", "--help"},
      {"archive", "list"},
      {"archive", "audit"},
      {"convert", "good.txt", "--out", "-"},
      {"archive", "import", "good.txt"},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const Finished f = run(args, {}, full);
    EXPECT_EQ(f.exitCode, cli::kExitNotWritten) << f.err;
    EXPECT_NE(f.err.find("standard output: No space left on device"), std::string::npos) << f.err;
  }
}

// The manual page names every command, option, environment variable and exit code that
// any command's help names.
TEST_F(Conventions, TheManualPageDocumentsEveryCommandsHelp) {
  std::ifstream manFile(std::string(QUILM_SOURCE_DIR) + "/packaging/quilm.1");
  ASSERT_TRUE(manFile);
  QString man = QString::fromStdString(
      std::string((std::istreambuf_iterator<char>(manFile)), std::istreambuf_iterator<char>()));
  // Its markup: "\-" for a minus, font changes, and a line per macro.
  man.remove(QRegularExpression(QStringLiteral(R"(\\f[BRIP])")));
  man.replace(QStringLiteral("\\-"), QStringLiteral("-"));

  std::set<QString> missing;
  const auto expectInManual = [&](const QString& text) {
    if (!man.contains(text)) missing.insert(text);
  };
  for (const QStringList& args :
       {QStringList{"--help"}, QStringList{"download", "--help"}, QStringList{"info", "--help"},
        QStringList{"convert", "--help"}, QStringList{"archive", "--help"}}) {
    const Finished f = run(args);
    ASSERT_EQ(f.exitCode, cli::kExitDone) << f.err;
    const QString help = QString::fromStdString(f.out);
    const struct {
      const char* pattern;
      const char* inManual;  // how the manual writes what the pattern found
    } kinds[] = {
        {R"((?<![\w-])(--?[A-Za-z][A-Za-z-]*))", "%1"},                // options
        {R"(quilm (download|info|convert|archive \w+))", "quilm %1"},  // commands
        {R"((QUILM_[A-Z_]+))", "%1"},                                  // environment variables
        {R"(\n  (\d+) )", ".TP\n.B %1\n"},                             // exit codes
    };
    for (const auto& kind : kinds) {
      auto matches = QRegularExpression(QString::fromLatin1(kind.pattern)).globalMatch(help);
      while (matches.hasNext()) {
        expectInManual(QString::fromLatin1(kind.inManual).arg(matches.next().captured(1)));
      }
    }
  }
  for (const QString& text : missing)
    ADD_FAILURE() << "the manual page lacks " << text.toStdString();
}

}  // namespace
}  // namespace quilm
