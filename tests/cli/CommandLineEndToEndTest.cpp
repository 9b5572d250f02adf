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

constexpr int kWindowPort = 2;
constexpr int kRunLimitMs = 30000;  // a guard against a hang, not a speed check

struct Finished {
  int exitCode = -1;
  bool crashed = false;
  std::string out;
  std::string err;
  qint64 ms = 0;
};

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// "2026-12-10T14:36:48" read as an ISO 8601 date and time.
bool parsesAsIsoDateTime(const std::string& text, std::tm& tm) {
  std::istringstream in(text);
  in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
  return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

class CommandLineEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = fs::temp_directory_path() / ("quilm-cli-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    archiveDir_ = dir_ / "archive";
  }

  void TearDown() override {
    sim_.reset();
    ::unsetenv(("QUILM_PORT" + std::to_string(kWindowPort)).c_str());
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Every run of a test plays the same recording: a fixed "now" and the same seed.
  sim::Options logger(const char* model, int records) {
    sim::Options o;
    o.model = model;
    o.records = records;
    o.clock = &simClock_;
    o.baud = 0;
    return o;
  }

  void startLogger(sim::Options options) {
    sim_.reset();
    options.link = (dir_ / "logger").string();
    sim_ = std::make_unique<sim::Simulator>(options);
    std::string error;
    ASSERT_TRUE(sim_->start(error)) << error;
  }

  std::string device() const { return (dir_ / "logger").string(); }

  // Runs the program; `whileRunning` is asked every 20 ms and may act on the process.
  Finished run(
      const QStringList& args,
      const std::function<void(QProcess&)>& whileRunning = [](QProcess&) {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display of any kind: the commands must not need one.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
      env.remove(QString::fromLatin1(name));
    // The archive of each test is its own, never the one of the build folder.
    env.insert(QStringLiteral("QUILM_ARCHIVE_DIR"), QString::fromStdString(archiveDir_.string()));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(dir_.string()));
    QElapsedTimer elapsed;
    elapsed.start();
    process.start(QString::fromUtf8(QUILM_PROGRAM), args);
    Finished f;
    if (!process.waitForStarted(5000)) {
      f.crashed = true;
      return f;
    }
    while (!process.waitForFinished(20)) {
      if (elapsed.elapsed() > kRunLimitMs) {
        process.kill();
        process.waitForFinished();
        f.crashed = true;
        return f;
      }
      whileRunning(process);
    }
    f.ms = elapsed.elapsed();
    f.crashed = process.exitStatus() != QProcess::NormalExit;
    f.exitCode = process.exitCode();
    f.out = process.readAllStandardOutput().toStdString();
    f.err = process.readAllStandardError().toStdString();
    return f;
  }

  // The download as the main window makes it: the real windows, Start pressed once the
  // logger is known; returns the data file of the recording as the window saves it.
  std::string windowDownload() {
    const fs::path home = dir_ / "window";
    fs::create_directories(home);
    const fs::path resources = fs::path(QUILM_SOURCE_DIR) / "resources";
    fs::copy_file(resources / "local.ini", home / "local.ini");
    fs::copy(resources / "lang", home / "lang", fs::copy_options::recursive);
    std::ofstream(home / "Quilm.ini") << "[State 1]\nSettingPortNo = " << kWindowPort
                                      << "\nSettingBaudRate = 9600\nSettingDataBits = 8\n"
                                         "SettingParity = 0\nSettingStopBits = 1\n";
    ::setenv(("QUILM_PORT" + std::to_string(kWindowPort)).c_str(), device().c_str(), 1);
    SystemClock clock;
    auto ui = makeQtUi();
    QtSerial serial(home.string());
    App app(*ui, serial, clock, home.string());
    bool started = false;
    std::string saved;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
      const bool ready = (app.link.gFlag & kFlagControlsSet) != 0;
      if (!started && ready) {
        started = true;
        cStartCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorStart, Event::Commit});
      } else if (started && app.link.fDownloadNow == 0 && sim_->commandCount('D') == 1) {
        saved = dataFileText(app);
        ui->quit();
      } else if (elapsed.elapsed() > kRunLimitMs) {
        ui->quit();
      }
    });
    driver.start(20);
    EXPECT_EQ(runQuilm(app), 0);
    return saved;
  }

  fs::path dir_;
  fs::path archiveDir_;  // the folder of the program's archive
  FixedClock simClock_{LocalTime{2026, 12, 10, 14, 36, 48}};
  std::unique_ptr<sim::Simulator> sim_;
};

QStringList downloadArgs(const std::string& port, const std::string& out) {
  return {"download", "--port", QString::fromStdString(port), "--out", QString::fromStdString(out)};
}

class DownloadEachLayout : public CommandLineEndToEnd,
                           public ::testing::WithParamInterface<const char*> {};

// The data file of a command-line download is the window's, record for record; the
// spreadsheet file of the same download holds the same records.
TEST_P(DownloadEachLayout, SavesWhatTheWindowSaves) {
  const char* model = GetParam();
  constexpr int kRecords = 25;
  startLogger(logger(model, kRecords));
  const std::string window = windowDownload();
  ASSERT_NE(window, "") << "the window's download did not finish";

  startLogger(logger(model, kRecords));
  const Finished txt = run(downloadArgs(device(), "out.txt"));
  ASSERT_FALSE(txt.crashed) << txt.err;
  ASSERT_EQ(txt.exitCode, cli::kExitDone) << txt.err;
  std::vector<std::string> mine = linesOf(readAll(dir_ / "out.txt"));
  std::vector<std::string> theirs = linesOf(window);
  ASSERT_EQ(mine.size(), 6U + kRecords);
  ASSERT_EQ(theirs.size(), mine.size());
  // Line 2 is the date of saving; the two runs may straddle midnight.
  mine.erase(mine.begin() + 1);
  theirs.erase(theirs.begin() + 1);
  EXPECT_EQ(mine, theirs);
  EXPECT_NE(txt.out.find("SIM001 " + std::string(model) + ": 25 records, "), std::string::npos)
      << txt.out;
  EXPECT_NE(txt.err.find("25 / 25 records"), std::string::npos) << txt.err;
  // Not a terminal: whole lines, no carriage returns that would pile up in a log file.
  EXPECT_EQ(txt.err.find('\r'), std::string::npos) << txt.err;

  // The records are the logger's: values as sent, times one interval apart.
  const auto read = datafile::readDataFile(readAll(dir_ / "out.txt"), kOrderYearMonthDay, {});
  ASSERT_EQ(read.records.size(), static_cast<std::size_t>(kRecords));
  const int index = indexOfModel(model);
  for (int i = 0; i < kRecords; ++i) {
    const auto raw = sim_->rawRecord(i);
    std::size_t column = 0;
    for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
      if (!hasChannel(index, channel)) continue;
      EXPECT_NEAR(
          read.records[static_cast<std::size_t>(i)].values[static_cast<std::size_t>(channel)],
          raw[column++] / 10.0, 0.051)
          << "record " << i << " channel " << channel;
    }
    EXPECT_EQ(read.records[static_cast<std::size_t>(i)].rtc - read.records[0].rtc,
              static_cast<std::uint32_t>(i * 60));
  }

  startLogger(logger(model, kRecords));
  const Finished csv = run(downloadArgs(device(), "out.csv") << "--dialect"
                                                             << "semicolon");
  ASSERT_EQ(csv.exitCode, cli::kExitDone) << csv.err;
  const auto table = testing::readCsv(readAll(dir_ / "out.csv"), ';');
  ASSERT_EQ(table.rows.size(), 1U + kRecords);
  for (int i = 0; i < kRecords; ++i) {
    const auto& row = table.rows[static_cast<std::size_t>(i) + 1];
    const auto& record = read.records[static_cast<std::size_t>(i)];
    EXPECT_EQ(row[1], spreadsheet::isoDateTime(record.rtc));
    std::size_t column = 2;
    for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
      if (!hasChannel(index, channel)) continue;
      std::string cell = row[column++];
      std::replace(cell.begin(), cell.end(), ',', '.');
      EXPECT_NEAR(std::stod(cell), record.values[static_cast<std::size_t>(channel)], 1e-9);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DownloadEachLayout,
                         ::testing::Values("KB05",    // temperature
                                           "KB04",    // temperature, humidity
                                           "KB13"));  // two temperatures, humidity

TEST_F(CommandLineEndToEnd, InfoPrintsTheLoggersValues) {
  sim::Options o = logger("KB13", 12);
  o.id = "E2E42";
  o.version = "2.6";
  o.interval = 3725;
  o.unit = 'F';
  o.faults.writeLocked = true;
  startLogger(o);
  const Finished f = run({"info", "--port", QString::fromStdString(device())});
  ASSERT_EQ(f.exitCode, cli::kExitDone) << f.err;
  std::map<std::string, std::string> values;
  for (const std::string& line : linesOf(f.out)) {
    const std::size_t colon = line.find(": ");
    ASSERT_NE(colon, std::string::npos) << line;
    values[line.substr(0, colon)] = line.substr(colon + 2);
  }
  SystemClock clock;
  const sim::LoggerState state = sim_->state();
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
  o.id = "A/B.7";  // characters a file name should not carry
  startLogger(o);
  const Finished f = run({"download", "--port", QString::fromStdString(device())});
  ASSERT_EQ(f.exitCode, cli::kExitDone) << f.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
  ASSERT_EQ(names.size(), 1U);
  // A_B_7-YYYYMMDD-HHMMSS.txt
  EXPECT_EQ(names[0].size(), std::string("A_B_7-20261210-143648.txt").size()) << names[0];
  EXPECT_EQ(names[0].substr(0, 6), "A_B_7-") << names[0];
  EXPECT_NE(f.out.find(names[0]), std::string::npos) << f.out;
}

// "--out -": the file on standard output, byte for byte the one saved by name, and the
// summary beside it on standard error.
TEST_F(CommandLineEndToEnd, DownloadToStandardOutput) {
  startLogger(logger("KB05", 5));
  const Finished named = run(downloadArgs(device(), "named.txt"));
  ASSERT_EQ(named.exitCode, cli::kExitDone) << named.err;
  startLogger(logger("KB05", 5));
  const Finished piped = run(downloadArgs(device(), "-"));
  ASSERT_EQ(piped.exitCode, cli::kExitDone) << piped.err;
  EXPECT_EQ(piped.out, readAll(dir_ / "named.txt"));
  EXPECT_NE(piped.err.find("saved to standard output"), std::string::npos) << piped.err;
}

TEST_F(CommandLineEndToEnd, NoLoggerOrNoPortIsToldApart) {
  sim::Options o = logger("KB13", 10);
  o.faults.silent = true;
  startLogger(o);
  const QStringList info{"info", "--port", QString::fromStdString(device())};
  for (const QStringList& args : {info, downloadArgs(device(), "x.txt")}) {
    SCOPED_TRACE(args.front().toStdString());
    const Finished f = run(args);
    EXPECT_EQ(f.exitCode, cli::kExitNoLogger) << f.err;
    EXPECT_NE(f.err.find("no logger answered"), std::string::npos) << f.err;
    // Bounded: a few identification requests, not a wait for ever.
    EXPECT_LT(f.ms, 10000);
    EXPECT_GE(sim_->commandCount('I'), 2);
  }
  EXPECT_FALSE(fs::exists(dir_ / "x.txt"));

  const Finished none = run({"info", "--port", QString::fromStdString((dir_ / "none").string())});
  EXPECT_EQ(none.exitCode, cli::kExitPortNotOpened) << none.err;
  EXPECT_NE(none.err.find((dir_ / "none").string()), std::string::npos) << none.err;
}

TEST_F(CommandLineEndToEnd, HangUpMidDownloadSavesWhatCameAsIncomplete) {
  sim::Options o = logger("KB13", 300);
  o.faults.hangUpAfter = 20;
  o.baud = 9600;  // paced, so that records arrive before the hang-up discards the rest
  startLogger(o);
  const Finished f = run(downloadArgs(device(), "part.txt"));
  ASSERT_FALSE(f.crashed);
  EXPECT_EQ(f.exitCode, cli::kExitIncomplete) << f.err;
  EXPECT_NE(f.out.find(" of 300 records"), std::string::npos) << f.out;
  EXPECT_NE(f.out.find("INCOMPLETE"), std::string::npos) << f.out;
  const auto read = datafile::readDataFile(readAll(dir_ / "part.txt"), kOrderYearMonthDay, {});
  EXPECT_GT(read.records.size(), 0U);
  EXPECT_LE(read.records.size(), 20U);
}

TEST_F(CommandLineEndToEnd, CtrlCStopsTheLoggerAndKeepsRecordsOnlyWhenAsked) {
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
    const Finished f = run(args, [&](QProcess& p) {
      if (sim_->commandCount('D') == 0 || sent) return;
      if (!sinceDownload.isValid()) sinceDownload.start();
      if (sinceDownload.elapsed() < 700) return;
      ::kill(static_cast<pid_t>(p.processId()), SIGINT);
      sent = true;
    });
    ASSERT_TRUE(sent);
    ASSERT_FALSE(f.crashed) << f.err;
    EXPECT_EQ(f.exitCode, c.exitCode) << f.err;
    EXPECT_GE(sim_->commandCount('Q'), 1);
    // What was kept is said: the records are in the archive whether or not a file is.
    EXPECT_NE(f.err.find("Download stopped after "), std::string::npos) << f.err;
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
    fs::remove(dir_ / "stopped.txt");
  }
}

TEST_F(CommandLineEndToEnd, ConvertWritesASpreadsheetInEitherDialect) {
  // A data file with an error reading, as the window writes it.
  datafile::DataFileHeader header;
  header.currDeviceId = indexOfModel("KB04");
  header.eId = "CONV";
  header.eSampleRate = 600;
  header.eLength = 6;
  std::vector<datafile::DataFileRecord> records(3);
  std::uint32_t start = 0;
  ASSERT_EQ(rtc2CRtc("2026-12-10", "14:36:48", kOrderYearMonthDay, start), 0);
  records[0] = {start, {21.5, kAbsentValue, 45.0}};
  records[1] = {start + 600, {10004.0, kAbsentValue, 46.5}};
  records[2] = {start + 1200, {-3.2, kAbsentValue, 99.9}};
  std::ofstream(dir_ / "in.txt", std::ios::binary)
      << datafile::writeDataFile(header, records, kOrderYearMonthDay, "2026-12-10");

  struct Case {
    const char* dialect;
    char separator;
    char point;
  };
  for (const Case c : {Case{"comma", ',', '.'}, Case{"semicolon", ';', ','}}) {
    SCOPED_TRACE(c.dialect);
    const Finished f = run({"convert", "in.txt", "--out", "out.csv", "--dialect", c.dialect});
    ASSERT_EQ(f.exitCode, cli::kExitDone) << f.err;
    const auto table = testing::readCsv(readAll(dir_ / "out.csv"), c.separator);
    EXPECT_TRUE(table.wellFormed);
    EXPECT_TRUE(table.hadByteOrderMark);
    ASSERT_EQ(table.rows.size(), 4U);
    EXPECT_EQ(table.rows[0],
              (std::vector<std::string>{"Record", "Date and time", "Air temperature (°C)",
                                        "Humidity (%RH)", "Air temperature (errors)",
                                        "Humidity (errors)"}));
    const int expectedMinutes[] = {36, 46, 56};
    const char* temperatures[] = {"21.5", "", "-3.2"};
    for (std::size_t r = 1; r < 4; ++r) {
      const auto& row = table.rows[r];
      ASSERT_EQ(row.size(), 6U);
      std::tm tm{};
      ASSERT_TRUE(parsesAsIsoDateTime(row[1], tm)) << row[1];
      EXPECT_EQ(tm.tm_year + 1900, 2026);
      EXPECT_EQ(tm.tm_mon + 1, 12);
      EXPECT_EQ(tm.tm_mday, 10);
      EXPECT_EQ(tm.tm_hour, 14);
      EXPECT_EQ(tm.tm_min, expectedMinutes[r - 1]);
      std::string temperature = temperatures[r - 1];
      std::replace(temperature.begin(), temperature.end(), '.', c.point);
      EXPECT_EQ(row[2], temperature);
      EXPECT_EQ(row[4], r == 2 ? "E04" : "");
      EXPECT_EQ(row[5], "");
    }
  }
}

TEST_F(CommandLineEndToEnd, EveryFailureHasItsExitCode) {
  std::ofstream(dir_ / "notes.txt") << "shopping list\nmilk\n";
  std::ofstream(dir_ / "good.txt") << "   #5\r\nDate: x\r\nID= A\r\nSample_Rate= 00:01:00\r\n"
                                      "Total_Records= 1\r\nUnit: C\r\n"
                                      "    1  2026-12-10 14:36:48   20.0 \r\n";
  fs::create_directories(dir_ / "folder.csv");
  fs::create_directories(dir_ / "folder.txt");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.txt").c_str(), 0600), 0);
  std::ofstream(dir_ / "binary.txt", std::ios::binary) << std::string(
      "\x7F"
      "ELF\x02\x01\x01\0\0",
      9);
  // Cut inside the value of its last record, and a file with old Mac line ends.
  std::ofstream(dir_ / "cut.txt", std::ios::binary)
      << "   #5\r\nDate: x\r\nID= A\r\nSample_Rate= 00:01:00\r\nTotal_Records= 2\r\nUnit: C\r\n"
         "    1  2026-12-10 14:36:48   20.0 \r\n    2  2026-12-10 14:37:48   2";
  std::ofstream(dir_ / "mac.txt", std::ios::binary)
      << "   #5\rDate: x\rID= A\rSample_Rate= 00:01:00\rTotal_Records= 1\rUnit: C\r"
         "    1  2026-12-10 14:36:48   20.0 \r";
  std::ofstream(dir_ / "locked.csv") << "kept";
  fs::permissions(dir_ / "locked.csv", fs::perms::owner_read | fs::perms::group_read);
  struct Case {
    QStringList args;
    int exitCode;
    const char* says;
  };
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Finished f = run(c.args);
    ASSERT_FALSE(f.crashed) << f.err;
    EXPECT_EQ(f.exitCode, c.exitCode) << f.err;
    if (c.says != nullptr) {
      EXPECT_NE(f.err.find(c.says), std::string::npos) << f.err;
    }
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.csv"));
  EXPECT_FALSE(fs::exists(dir_ / "o.csv"));
  EXPECT_EQ(readAll(dir_ / "locked.csv"), "kept");
  // The head and the whole records: of the cut file the first, of the CR-only file its one.
  EXPECT_EQ(testing::readCsv(readAll(dir_ / "cut.csv"), ',').rows.size(), 2U);
  EXPECT_EQ(testing::readCsv(readAll(dir_ / "mac.csv"), ',').rows.size(), 2U);
}

// Undated records and left-out lines are not a success a script could overlook, unless it
// asks to be lenient; a date order given is the only one tried.
TEST_F(CommandLineEndToEnd, ConvertTellsOfRecordsItCouldNotDate) {
  const std::string head =
      "   #5\r\nDate: x\r\nID= A\r\nSample_Rate= 00:01:00\r\nTotal_Records= 2\r\nUnit: C\r\n";
  std::ofstream(dir_ / "ymd.txt") << head << "    1  2026-12-10 14:36:48   20.0 \r\n"
                                  << "    2  2026-12-10 14:37:48   21.0 \r\n";
  std::ofstream(dir_ / "dmy.txt") << head << "    1  10-12-2026 14:36:48   20.0 \r\n"
                                  << "    2  13-12-2026 14:37:48   21.0 \r\n";
  std::ofstream(dir_ / "mixed.txt") << head << "    1  2026-12-10 14:36:48   20.0 \r\n"
                                    << "    2  13-12-2026 14:37:48   21.0 \r\n";
  std::ofstream(dir_ / "stops.txt") << head << "    1  2026-12-10 14:36:48   20.0 \r\n"
                                    << "a line that is no record\r\n"
                                    << "    3  2026-12-10 14:38:48   22.0 \r\n";
  struct Case {
    QStringList args;
    int exitCode;
    const char* says;      // on standard error; nullptr: nothing is said
    const char* secondAt;  // the second record's time in the spreadsheet file
  };
  const Case cases[] = {
      // The shipped local.ini prefers year-month-day; a day above 12 tells day-month-year.
      {{"convert", "ymd.txt"}, cli::kExitDone, nullptr, "2026-12-10T14:37:48"},
      {{"convert", "dmy.txt"}, cli::kExitDone, "only in the order D-M-Y", "2026-12-13T14:37:48"},
      {{"convert", "ymd.txt", "--date-order", "dmy"},
       cli::kExitRecordsDoubtful,
       "2 records have a date that does not read in the order D-M-Y",
       nullptr},
      {{"convert", "dmy.txt", "--date-order", "dmy"},
       cli::kExitDone,
       nullptr,
       "2026-12-13T14:37:48"},
      {{"convert", "dmy.txt", "--date-order", "ymd"},
       cli::kExitRecordsDoubtful,
       "2 records have a date that does not read in the order Y-M-D",
       nullptr},
      {{"convert", "dmy.txt", "--date-order", "ymd", "--lenient"},
       cli::kExitDone,
       "2 records have a date",
       nullptr},
      {{"convert", "mixed.txt"}, cli::kExitRecordsDoubtful, "1 records have a date", nullptr},
      {{"convert", "stops.txt"}, cli::kExitRecordsDoubtful, "reading stopped at line 8", nullptr},
      {{"convert", "stops.txt", "--lenient"}, cli::kExitDone, "reading stopped at line 8", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    fs::remove(dir_ / "o.csv");
    const Finished f = run(QStringList(c.args) << "--out"
                                               << "o.csv");
    ASSERT_FALSE(f.crashed) << f.err;
    EXPECT_EQ(f.exitCode, c.exitCode) << f.err;
    if (c.says != nullptr) {
      EXPECT_NE(f.err.find(c.says), std::string::npos) << f.err;
    } else {
      EXPECT_EQ(f.err, "");
    }
    // The file is written in every case.
    const auto table = testing::readCsv(readAll(dir_ / "o.csv"), ',');
    ASSERT_GE(table.rows.size(), 2U);
    if (c.secondAt != nullptr) {
      ASSERT_GE(table.rows.size(), 3U);
      EXPECT_EQ(table.rows[2][1], c.secondAt);
    }
  }
}

// Dates that read day first and month first alike: the file's Date: line or its interval
// decides; where neither does, nothing is written and the orders to choose from are named.
TEST_F(CommandLineEndToEnd, ConvertNamesTheDateOrdersWhenTheFileDoesNotTell) {
  const auto file = [&](const char* name, const char* saved) {
    std::ofstream(dir_ / name) << "   #5\r\nDate: " << saved
                               << "\r\nID= A\r\nSample_Rate= 01:00:00\r\nTotal_Records= 1\r\n"
                                  "Unit: C\r\n    1  05-06-2024 23:00:00   20.0 \r\n";
  };
  file("told.txt", "14-12-2026");
  file("untold.txt", "01-02-2026");
  const Finished told = run({"convert", "told.txt", "--out", "told.csv"});
  EXPECT_EQ(told.exitCode, cli::kExitDone) << told.err;
  EXPECT_EQ(testing::readCsv(readAll(dir_ / "told.csv"), ',').rows.at(1).at(1),
            "2024-06-05T23:00:00");
  const Finished untold = run({"convert", "untold.txt", "--out", "untold.csv"});
  EXPECT_EQ(untold.exitCode, cli::kExitRecordsDoubtful);
  EXPECT_NE(untold.err.find("--date-order dmy (D-M-Y), --date-order mdy (M-D-Y)"),
            std::string::npos)
      << untold.err;
  EXPECT_FALSE(fs::exists(dir_ / "untold.csv"));
}

// Commands that cannot succeed say so before they talk to the logger.
TEST_F(CommandLineEndToEnd, ADownloadThatCouldNotBeSavedDoesNotStart) {
  startLogger(logger("KB05", 5));
  std::ofstream(dir_ / "plain") << "a file, not a folder";
  fs::create_directories(dir_ / "folder.txt");
  struct Case {
    const char* out;
    const char* says;
  };
  // A name longer than the file system takes would fail only at the rename at the end.
  const std::string tooLong = std::string(300, 'n') + ".txt";
  for (const Case c : {Case{"no/such/dir/x.txt", "no/such/dir/x.txt: No such file or directory"},
                       Case{"plain/x.txt", "plain/x.txt: Not a directory"},
                       Case{"folder.txt", "folder.txt: Is a directory"},
                       Case{tooLong.c_str(), "nnn.txt: File name too long"}}) {
    SCOPED_TRACE(c.out);
    const Finished f = run(downloadArgs(device(), c.out));
    ASSERT_FALSE(f.crashed) << f.err;
    EXPECT_EQ(f.exitCode, cli::kExitNotWritten) << f.err;
    EXPECT_NE(f.err.find(c.says), std::string::npos) << f.err;
  }
  EXPECT_EQ(sim_->commandCount('I'), 0) << "the logger was not asked";
  EXPECT_EQ(sim_->commandCount('D'), 0);

  // A folder given as the port is no serial device, not a port in use.
  const Finished folder = run({"info", "--port", QString::fromStdString(dir_.string())});
  EXPECT_EQ(folder.exitCode, cli::kExitPortNotOpened) << folder.err;
  EXPECT_NE(folder.err.find("not a serial device"), std::string::npos) << folder.err;
  EXPECT_EQ(folder.err.find("in use"), std::string::npos) << folder.err;
}

TEST_F(CommandLineEndToEnd, PathsNeedNoDisplay) {
  const Finished f = run({"--paths"});
  ASSERT_FALSE(f.crashed) << f.err;
  EXPECT_EQ(f.exitCode, cli::kExitDone) << f.err;
  EXPECT_NE(f.out.find("layout: "), std::string::npos) << f.out;
}

TEST_F(CommandLineEndToEnd, HelpListsTheCommandsAndExitCodes) {
  const Finished f = run({"--help"});
  ASSERT_EQ(f.exitCode, cli::kExitDone);
  EXPECT_EQ(f.out, cli::helpText());
}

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
  EXPECT_EQ(lines[0], "logger\tmodel\trecords\tfirst\tlast\tdownloads\tconflicts");
  EXPECT_EQ(lines[1].rfind("FIRST\tKB05\t20\t2026-12-", 0), 0U) << lines[1];
  EXPECT_NE(lines[1].find("\t2\t0", lines[1].size() - 4), std::string::npos) << lines[1];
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
