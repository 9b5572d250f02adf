// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as a script runs it: the program as a process, without a display,
// against the logger simulator on a pseudo-terminal.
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

// Each model name listed in INSTANTIATE_TEST_SUITE_P below runs this test once, so one body covers
// every channel layout. The fixture supplies the simulator, the temporary folder dir_ and run().
class DownloadEachLayout : public CommandLineEndToEnd,
                           public ::testing::WithParamInterface<const char*> {};

// The data file of a command-line download is the window's, record for record; the
// spreadsheet file of the same download holds the same records.
TEST_P(DownloadEachLayout, SavesWhatTheWindowSaves) {
  const char* model = GetParam();
  // The summary and progress texts checked below spell out 25, so they have to change together
  // with this count.
  constexpr int kRecords = 25;
  // The simulator is started afresh before each of the three downloads, so every download reads
  // the same records from the beginning.
  startLogger(logger(model, kRecords));
  const std::string window = windowDownload();
  // An empty string from windowDownload means the window gave up, and there would be nothing to
  // compare against.
  ASSERT_NE(window, "") << "the window's download did not finish";

  startLogger(logger(model, kRecords));
  const Finished txt = run(downloadArgs(device(), "out.txt"));
  ASSERT_FALSE(txt.crashed) << txt.err;
  ASSERT_EQ(txt.exitCode, cli::kExitDone) << txt.err;
  std::vector<std::string> mine = linesOf(readAll(dir_ / "out.txt"));
  std::vector<std::string> theirs = linesOf(window);
  // Six header lines come before the records, as in the hand-made data files of the exit-code test
  // below. For 25 records that makes 31 lines.
  ASSERT_EQ(mine.size(), 6U + kRecords);
  ASSERT_EQ(theirs.size(), mine.size());
  // Line 2 is the date of saving; the two runs may straddle midnight.
  mine.erase(mine.begin() + 1);
  theirs.erase(theirs.begin() + 1);
  EXPECT_EQ(mine, theirs);
  // The summary goes to standard output and names the identifier, the model and the count. The
  // progress goes to standard error as "done / total".
  EXPECT_NE(txt.out.find("SIM001 " + std::string(model) + ": 25 records, "), std::string::npos)
      << txt.out;
  EXPECT_NE(txt.err.find("25 / 25 records"), std::string::npos) << txt.err;
  // Not a terminal: whole lines, no carriage returns that would pile up in a log file.
  EXPECT_EQ(txt.err.find('\r'), std::string::npos) << txt.err;

  // The records are the logger's: values as sent, times one interval apart.
  const auto read = datafile::readDataFile(readAll(dir_ / "out.txt"), kOrderYearMonthDay, {});
  ASSERT_EQ(read.records.size(), static_cast<std::size_t>(kRecords));
  // hasChannel skips the channels this model lacks. The raw record holds only the channels it has,
  // in order, so column advances only when a channel is present.
  const int index = indexOfModel(model);
  for (int i = 0; i < kRecords; ++i) {
    const auto raw = sim_->rawRecord(i);
    std::size_t column = 0;
    for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
      if (!hasChannel(index, channel)) continue;
      // Raw values are in tenths: for example, 234 is read as 23.4. The tolerance of 0.051 allows
      // for the one-decimal rounding of the file plus floating-point slack.
      EXPECT_NEAR(
          read.records[static_cast<std::size_t>(i)].values[static_cast<std::size_t>(channel)],
          raw[column++] / 10.0, 0.051)
          << "record " << i << " channel " << channel;
    }
    // Times are measured from the first record, so the logger's start need not be known. Record i
    // is expected i × 60 s later: record 3 is 180 s after record 0.
    EXPECT_EQ(read.records[static_cast<std::size_t>(i)].rtc - read.records[0].rtc,
              static_cast<std::uint32_t>(i * 60));
  }

  startLogger(logger(model, kRecords));
  // The same download again, this time to a spreadsheet in the semicolon dialect. Its values are
  // compared with the data file parsed above.
  const Finished csv = run(downloadArgs(device(), "out.csv") << "--dialect"
                                                             << "semicolon");
  ASSERT_EQ(csv.exitCode, cli::kExitDone) << csv.err;
  const auto table = testing::readCsv(readAll(dir_ / "out.csv"), ';');
  // The spreadsheet holds one heading row and then one row per record.
  ASSERT_EQ(table.rows.size(), 1U + kRecords);
  for (int i = 0; i < kRecords; ++i) {
    // The + 1 skips the heading row. Column 1 holds the date and time, the channels start at
    // column 2, and column 0 is not checked.
    const auto& row = table.rows[static_cast<std::size_t>(i) + 1];
    const auto& record = read.records[static_cast<std::size_t>(i)];
    EXPECT_EQ(row[1], spreadsheet::isoDateTime(record.rtc));
    std::size_t column = 2;
    for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
      if (!hasChannel(index, channel)) continue;
      std::string cell = row[column++];
      // The semicolon dialect writes decimal commas. Turning them into points lets std::stod read
      // the number.
      std::replace(cell.begin(), cell.end(), ',', '.');
      // A tolerance of 1e-9 requires the spreadsheet to carry the data file's own value, not a
      // value rounded again.
      EXPECT_NEAR(std::stod(cell), record.values[static_cast<std::size_t>(channel)], 1e-9);
    }
  }
}

// The three models differ in which channels they log, so each one exercises a different column
// layout.
INSTANTIATE_TEST_SUITE_P(Layouts, DownloadEachLayout,
                         ::testing::Values("KB05",    // temperature
                                           "KB04",    // temperature, humidity
                                           "KB13"));  // two temperatures, humidity

TEST_F(CommandLineEndToEnd, InfoPrintsTheLoggersValues) {
  // Every option set here differs from the simulator's defaults, so each value printed by info
  // must come from the logger.
  sim::Options o = logger("KB13", 12);
  o.id = "E2E42";
  o.version = "2.6";
  // 3725 s is 1 h 2 min 5 s, which is why the expected interval reads "01:02:05 (3725 s)".
  o.interval = 3725;
  o.unit = 'F';
  o.faults.writeLocked = true;
  startLogger(o);
  const Finished f = run({"info", "--port", QString::fromStdString(device())});
  ASSERT_EQ(f.exitCode, cli::kExitDone) << f.err;
  std::map<std::string, std::string> values;
  // Every output line must be "key: value". Collecting the lines in a map makes their order
  // irrelevant, but any extra or missing key fails the comparison.
  for (const std::string& line : linesOf(f.out)) {
    const std::size_t colon = line.find(": ");
    ASSERT_NE(colon, std::string::npos) << line;
    values[line.substr(0, colon)] = line.substr(colon + 2);
  }
  SystemClock clock;
  // The expected start time comes from the simulator's own state, converted with the same firmware
  // version that o.version gives the logger.
  const sim::LoggerState state = sim_->state();
  // 36 values are 12 records times the three channels of a KB13.
  const std::map<std::string, std::string> expected{
      {"id", "E2E42"},
      {"model", "KB13"},
      {"firmware", "2.6"},
      {"records", "12"},
      {"values", "36"},
      {"interval", "01:02:05 (3725 s)"},
      {"unit", "F"},
      {"start", spreadsheet::isoDateTime(log2Pc(state.startLog, 2.6F, clock))},
      {"setup lock", "locked"},
  };
  EXPECT_EQ(values, expected);
}

TEST_F(CommandLineEndToEnd, WithoutOutTheFileIsNamedAfterTheLoggerAndTheTime) {
  sim::Options o = logger("KB05", 5);
  // The slash and the dot each become an underscore in the file name, which gives "A_B_7".
  o.id = "A/B.7";  // characters a file name should not carry
  startLogger(o);
  const Finished f = run({"download", "--port", QString::fromStdString(device())});
  ASSERT_EQ(f.exitCode, cli::kExitDone) << f.err;
  std::vector<std::string> names;
  // Only .txt files are collected, and the download must have created exactly one of them in dir_.
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
  ASSERT_EQ(names.size(), 1U);
  // A_B_7-YYYYMMDD-HHMMSS.txt
  EXPECT_EQ(names[0].size(), std::string("A_B_7-20261210-143648.txt").size()) << names[0];
  EXPECT_EQ(names[0].substr(0, 6), "A_B_7-") << names[0];
  // The summary must name the file it chose, since the user did not give one.
  EXPECT_NE(f.out.find(names[0]), std::string::npos) << f.out;
}

// "--out -": the file on standard output, byte for byte the one saved by name, and the
// summary beside it on standard error.
TEST_F(CommandLineEndToEnd, DownloadToStandardOutput) {
  startLogger(logger("KB05", 5));
  // The download saved by name is the reference that the piped output must match byte for byte.
  const Finished named = run(downloadArgs(device(), "named.txt"));
  ASSERT_EQ(named.exitCode, cli::kExitDone) << named.err;
  startLogger(logger("KB05", 5));
  const Finished piped = run(downloadArgs(device(), "-"));
  ASSERT_EQ(piped.exitCode, cli::kExitDone) << piped.err;
  // Standard output must hold the file and nothing else. The summary therefore has to go to
  // standard error, where it is checked next.
  EXPECT_EQ(piped.out, readAll(dir_ / "named.txt"));
  EXPECT_NE(piped.err.find("saved to standard output"), std::string::npos) << piped.err;
}

TEST_F(CommandLineEndToEnd, NoLoggerOrNoPortIsToldApart) {
  sim::Options o = logger("KB13", 10);
  // With silent set, the simulator never answers, so the port opens but no logger replies.
  o.faults.silent = true;
  startLogger(o);
  const QStringList info{"info", "--port", QString::fromStdString(device())};
  // Both info and download must report the missing logger with the same exit code and message.
  for (const QStringList& args : {info, downloadArgs(device(), "x.txt")}) {
    SCOPED_TRACE(args.front().toStdString());
    const Finished f = run(args);
    EXPECT_EQ(f.exitCode, cli::kExitNoLogger) << f.err;
    EXPECT_NE(f.err.find("no logger answered"), std::string::npos) << f.err;
    // Bounded: a few identification requests, not a wait for ever.
    EXPECT_LT(f.ms, 10000);
    // At least two identification requests show that the program asked more than once before
    // giving up.
    EXPECT_GE(sim_->commandCount('I'), 2);
  }
  // A download that found no logger must leave no file behind.
  EXPECT_FALSE(fs::exists(dir_ / "x.txt"));

  // A path that does not exist as the port gets a different exit code from a silent logger, and
  // the message has to name the path.
  const Finished none = run({"info", "--port", QString::fromStdString((dir_ / "none").string())});
  EXPECT_EQ(none.exitCode, cli::kExitPortNotOpened) << none.err;
  EXPECT_NE(none.err.find((dir_ / "none").string()), std::string::npos) << none.err;
}

TEST_F(CommandLineEndToEnd, HangUpMidDownloadSavesWhatCameAsIncomplete) {
  sim::Options o = logger("KB13", 300);
  // The hang-up bounds what can arrive: the file is later checked to hold between 1 and 20 of the
  // 300 records.
  o.faults.hangUpAfter = 20;
  o.baud = 9600;  // paced, so that records arrive before the hang-up discards the rest
  startLogger(o);
  const Finished f = run(downloadArgs(device(), "part.txt"));
  ASSERT_FALSE(f.crashed);
  // An incomplete download still saves what arrived. Its exit code and the "INCOMPLETE" in the
  // summary tell it apart from a full download.
  EXPECT_EQ(f.exitCode, cli::kExitIncomplete) << f.err;
  EXPECT_NE(f.out.find(" of 300 records"), std::string::npos) << f.out;
  EXPECT_NE(f.out.find("INCOMPLETE"), std::string::npos) << f.out;
  const auto read = datafile::readDataFile(readAll(dir_ / "part.txt"), kOrderYearMonthDay, {});
  EXPECT_GT(read.records.size(), 0U);
  EXPECT_LE(read.records.size(), 20U);
}

TEST_F(CommandLineEndToEnd, CtrlCStopsTheLoggerAndKeepsRecordsOnlyWhenAsked) {
  // Both cases expect the same exit code; keep only decides whether the file is written.
  struct Case {
    bool keep;
    int exitCode;
  };
  // Stopped either way, and so the exit status of Ctrl-C; the file only when asked.
  for (const Case c : {Case{false, cli::kExitInterrupted}, Case{true, cli::kExitInterrupted}}) {
    SCOPED_TRACE(c.keep);
    sim::Options o = logger("KB05", 3000);
    o.baud = 9600;  // far more than arrives before the interrupt
    startLogger(o);
    QStringList args = downloadArgs(device(), "stopped.txt");
    if (c.keep) args << "--keep-partial";
    QElapsedTimer sinceDownload;
    bool sent = false;
    // The hook is called repeatedly while the process runs. It waits until the simulator has seen
    // a download request ('D'), starts the timer at the first call after that, and sends SIGINT
    // once 700 ms have passed. This lands the interrupt in the middle of the paced download, and
    // sent stops a second signal.
    const Finished f = run(args, [&](QProcess& p) {
      if (sim_->commandCount('D') == 0 || sent) return;
      if (!sinceDownload.isValid()) sinceDownload.start();
      if (sinceDownload.elapsed() < 700) return;
      ::kill(static_cast<pid_t>(p.processId()), SIGINT);
      sent = true;
    });
    // If the signal was never sent, the download finished first and the checks below would prove
    // nothing.
    ASSERT_TRUE(sent);
    ASSERT_FALSE(f.crashed) << f.err;
    EXPECT_EQ(f.exitCode, c.exitCode) << f.err;
    // The interrupt must make the program send the logger at least one 'Q' command before it
    // exits.
    EXPECT_GE(sim_->commandCount('Q'), 1);
    // What was kept is said: the records are in the archive whether or not a file is.
    EXPECT_NE(f.err.find("Download stopped after "), std::string::npos) << f.err;
    // The message is checked in two pieces because the record count between them varies from run
    // to run.
    EXPECT_NE(f.err.find(" of 3000 records; kept in the archive."), std::string::npos) << f.err;
    EXPECT_EQ(fs::exists(dir_ / "stopped.txt"), c.keep);
    if (c.keep) {
      const auto read =
          datafile::readDataFile(readAll(dir_ / "stopped.txt"), kOrderYearMonthDay, {});
      EXPECT_GT(read.records.size(), 0U);
      EXPECT_LT(read.records.size(), 3000U);
      // The file says what it holds (one value a record for this model), not what the
      // logger had.
      EXPECT_EQ(read.header.eLength, static_cast<std::int32_t>(read.records.size()));
    }
    // Removing the file lets the next case's existence check start from an empty slate.
    fs::remove(dir_ / "stopped.txt");
  }
}

TEST_F(CommandLineEndToEnd, EveryFailureHasItsExitCode) {
  // Plain text with no data-file header, which convert must refuse as "not a data file".
  std::ofstream(dir_ / "notes.txt") << "shopping list\nmilk\n";
  // A minimal valid data file: the header lines and one record, with CRLF line ends.
  std::ofstream(dir_ / "good.txt") << "   #5\r\nDate: x\r\nID= A\r\nSample_Rate= 00:01:00\r\n"
                                      "Total_Records= 1\r\nUnit: C\r\n"
                                      "    1  2026-12-10 14:36:48   20.0 \r\n";
  fs::create_directories(dir_ / "folder.csv");
  fs::create_directories(dir_ / "folder.txt");
  // A named pipe, which convert must refuse as not being a regular file.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.txt").c_str(), 0600), 0);
  // The explicit length of 9 keeps the embedded zero bytes. Splitting the literal stops "\x7F"
  // from taking the following "E" as another hex digit.
  std::ofstream(dir_ / "binary.txt", std::ios::binary) << std::string(
      "\x7F"
      "ELF\x02\x01\x01\0\0",
      9);
  // Cut inside the value of its last record, and a file with old Mac line ends.
  std::ofstream(dir_ / "cut.txt", std::ios::binary)
      << "   #5\r\nDate: x\r\nID= A\r\nSample_Rate= 00:01:00\r\nTotal_Records= 2\r\nUnit: C\r\n"
         "    1  2026-12-10 14:36:48   20.0 \r\n    2  2026-12-10 14:37:48   2";
  // The same single record as good.txt, but with carriage returns alone as line ends.
  std::ofstream(dir_ / "mac.txt", std::ios::binary)
      << "   #5\rDate: x\rID= A\rSample_Rate= 00:01:00\rTotal_Records= 1\rUnit: C\r"
         "    1  2026-12-10 14:36:48   20.0 \r";
  std::ofstream(dir_ / "locked.csv") << "kept";
  // Read-only for owner and group, so writing must fail. The last checks confirm the content is
  // still "kept".
  fs::permissions(dir_ / "locked.csv", fs::perms::owner_read | fs::perms::group_read);
  struct Case {
    QStringList args;
    int exitCode;
    const char* says;
  };
  // Each case gives the arguments, the expected exit code and a part of the standard-error text. A
  // null says means only the exit code is checked.
  const Case cases[] = {
      {{"download"}, cli::kExitBadArguments, "download needs --port"},
      {{"convert", "good.txt", "--out", "out.xlsx"}, cli::kExitBadArguments, ".txt or .csv"},
      {{"frobnicate"}, cli::kExitBadArguments, "unknown command"},
      {{"convert", "missing.txt", "--out", "o.csv"}, cli::kExitNotRead, "cannot read missing.txt"},
      {{"convert", "notes.txt", "--out", "o.csv"}, cli::kExitNotRead, "not a data file"},
      {{"convert", "good.txt", "--out", "folder.csv"}, cli::kExitNotWritten, "folder.csv"},
      {{"convert", "good.txt", "--out", "no/such/dir/o.csv"}, cli::kExitNotWritten, "o.csv"},
      {{"convert", "folder.txt", "--out", "o.csv"}, cli::kExitNotRead, "Is a directory"},
      {{"convert", "pipe.txt", "--out", "o.csv"}, cli::kExitNotRead, "not a regular file"},
      {{"convert", "/dev/zero", "--out", "o.csv"}, cli::kExitNotRead, "not a regular file"},
      {{"convert", "binary.txt", "--out", "o.csv"}, cli::kExitNotRead, "not a data file"},
      {{"convert", "good.txt", "--out", "locked.csv"}, cli::kExitNotWritten, "locked.csv"},
      {{"convert", "cut.txt", "--out", "cut.csv", "--dialect", "comma"},
       cli::kExitInputCut,
       "may be cut off"},
      {{"convert", "mac.txt", "--out", "mac.csv", "--dialect", "comma"}, cli::kExitDone, nullptr},
      {{"--help"}, cli::kExitDone, nullptr},
  };
  // Each case runs as its own process. The relative names resolve in dir_, where the files above
  // were made, as the checks after the loop show.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Finished f = run(c.args);
    ASSERT_FALSE(f.crashed) << f.err;
    EXPECT_EQ(f.exitCode, c.exitCode) << f.err;
    if (c.says != nullptr) {
      EXPECT_NE(f.err.find(c.says), std::string::npos) << f.err;
    }
  }
  // Failed writes must neither replace nor create anything: the folder stays a folder, no failing
  // conversion leaves an o.csv, and locked.csv is unchanged.
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.csv"));
  EXPECT_FALSE(fs::exists(dir_ / "o.csv"));
  EXPECT_EQ(readAll(dir_ / "locked.csv"), "kept");
  // The head and the whole records: of the cut file the first, of the CR-only file its one.
  EXPECT_EQ(testing::readCsv(readAll(dir_ / "cut.csv"), ',').rows.size(), 2U);
  EXPECT_EQ(testing::readCsv(readAll(dir_ / "mac.csv"), ',').rows.size(), 2U);
}

// Commands that cannot succeed say so before they talk to the logger.
TEST_F(CommandLineEndToEnd, ADownloadThatCouldNotBeSavedDoesNotStart) {
  // The simulator runs so that any contact with it would show in the command counts checked after
  // the loop.
  startLogger(logger("KB05", 5));
  std::ofstream(dir_ / "plain") << "a file, not a folder";
  fs::create_directories(dir_ / "folder.txt");
  struct Case {
    const char* out;
    const char* says;
  };
  // A name longer than the file system takes would fail only at the rename at the end.
  const std::string tooLong = std::string(300, 'n') + ".txt";
  // The long name is 304 characters. Only its tail "nnn.txt: File name too long" is looked for,
  // and the end of the message matches it.
  for (const Case c : {Case{"no/such/dir/x.txt", "no/such/dir/x.txt: No such file or directory"},
                       Case{"plain/x.txt", "plain/x.txt: Not a directory"},
                       Case{"folder.txt", "folder.txt: Is a directory"},
                       Case{tooLong.c_str(), "nnn.txt: File name too long"}}) {
    SCOPED_TRACE(c.out);
    const Finished f = run(downloadArgs(device(), c.out));
    ASSERT_FALSE(f.crashed) << f.err;
    // Each output that cannot be written is refused with kExitNotWritten, and the message names
    // the path and the system's reason.
    EXPECT_EQ(f.exitCode, cli::kExitNotWritten) << f.err;
    EXPECT_NE(f.err.find(c.says), std::string::npos) << f.err;
  }
  // None of the four cases may have sent an identification or a download request.
  EXPECT_EQ(sim_->commandCount('I'), 0) << "the logger was not asked";
  EXPECT_EQ(sim_->commandCount('D'), 0);

  // A folder given as the port is no serial device, not a port in use.
  const Finished folder = run({"info", "--port", QString::fromStdString(dir_.string())});
  // A folder given as the port must be reported as not a serial device, and must not be mistaken
  // for a port that is in use.
  EXPECT_EQ(folder.exitCode, cli::kExitPortNotOpened) << folder.err;
  EXPECT_NE(folder.err.find("not a serial device"), std::string::npos) << folder.err;
  EXPECT_EQ(folder.err.find("in use"), std::string::npos) << folder.err;
}

TEST_F(CommandLineEndToEnd, PathsNeedNoDisplay) {
  // The program must answer --paths without a display and print at least a "layout: " line.
  const Finished f = run({"--paths"});
  ASSERT_FALSE(f.crashed) << f.err;
  EXPECT_EQ(f.exitCode, cli::kExitDone) << f.err;
  EXPECT_NE(f.out.find("layout: "), std::string::npos) << f.out;
}

TEST_F(CommandLineEndToEnd, HelpListsTheCommandsAndExitCodes) {
  const Finished f = run({"--help"});
  ASSERT_EQ(f.exitCode, cli::kExitDone);
  // The whole standard output must equal the help text, with nothing added before or after it.
  EXPECT_EQ(f.out, cli::helpText());
}

}  // namespace
}  // namespace quilm
