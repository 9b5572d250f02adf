// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/cli/CommandRuns.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Scheduler.h"
#include "core/app/Startup.h"
#include "core/app/cli/CommandLine.h"
#include "core/app/ui/MemoryUi.h"
#include "core/archive/KeepDownload.h"
#include "core/base/App.h"
#include "core/base/Archive.h"
#include "core/base/Paths.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/config/LoggerSetup.h"
#include "core/device/Download.h"
#include "core/files/Export.h"
#include "core/group/Group.h"
#include "core/link/Link.h"
#include "core/link/PortSettings.h"
#include "core/link/serial/TranscriptSerial.h"
#include "model/base/FileIo.h"
#include "model/clock/Clock.h"
#include "model/clock/PcClock.h"
#include "model/files/DataFileFormat.h"
#include "model/files/SpreadsheetFormat.h"
#include "model/local/Ini.h"
#include "qt/app/cli/ArchiveRuns.h"
#include "qt/app/cli/Output.h"
#include "qt/archive/ArchiveStartup.h"
#include "qt/base/SignalStop.h"
#include "qt/link/serial/QtSerial.h"

namespace quilm::cli {

namespace {

// A device named by its path gets this port number; the port rules let the environment
// name its device.
constexpr int kDevicePort = 16;
// A logger answers an identification request within half a second; a few retries cover
// a cable that is still settling.
constexpr int kIdentifyWaitMs = 3000;
constexpr int kStatusWaitMs = 5000;
constexpr int kPlainProgressMs = 1000;

// SIGINT, SIGTERM and SIGHUP: the next tick sees them and acts as the Stop button; a
// second one of the same kind ends the program at once.
class InterruptCatcher {
 public:
  InterruptCatcher() : stop_([](int) {}) {}
  static bool caught() { return SignalStop::caught() != 0; }
  // What the shell expects of a program a signal ended: 130 for Ctrl-C, 143 for SIGTERM.
  static int exitStatus() { return SignalStop::exitStatus(SignalStop::caught()); }

 private:
  SignalStop stop_;
};

spreadsheet::Dialect dialectOf(const CommandLine& line) {
  if (line.dialect) return *line.dialect;
  const QString point = QLocale::system().decimalPoint();
  return spreadsheet::dialectForDecimalSeparator(point.isEmpty() ? '.' : point.at(0).toLatin1());
}

// The program as the windows run it, on a user interface in memory.
class Session {
 public:
  explicit Session(const QuilmPaths& paths)
      : serialPort_(paths.settingsDir), app_(ui_, serialPort(), clock_, paths) {
    // The settings window is what opens the saved port at start; without it the start-up
    // leaves the port to us.
    ui_.failLoading(PanelId::Setting);
    Windows& win = app_.win;
    for (const auto& [panel, handle] : kWindowHandles) {
      if (panel != PanelId::Setting && panel != PanelId::MenuBar)
        win.*handle = ui_.loadPanel(panel);
    }
    const IniReadOnce readOnce;  // the steps below look into Quilm.ini several times
    lpInit(app_);
    SetLoggerDisable(app_);
    linkInit(app_);
    getDefaultMSetting(app_);
    // What the windows would show in message boxes at start (local.ini or the language
    // file missing or damaged) still concerns the user.
    for (const MemoryUi::Popup& popup : ui_.popups())
      say("warning: " + popup.title + ": " + popup.text);
    ui_.clearPopups();
  }

  App& app() { return app_; }
  MemoryUi& ui() { return ui_; }

  // Opens the port; returns 0 or an exit code after saying why.
  int open(const CommandLine& line) {
    int number = comPortNumber(line.port);
    if (number == 0) {
      number = kDevicePort;
      ::setenv(("QUILM_PORT" + std::to_string(number)).c_str(), line.port.c_str(), 1);
    }
    app_.port.portNo = number;
    app_.port.baudRate = line.baud;
    if (const int result = openLinkPort(app_); result < 0) {
      say(line.port + ": " + app_.serial.errorString(result));
      return kExitPortNotOpened;
    }
    return kExitDone;
  }

  // Runs the event loop with the scheduler's tick until `done` holds or `limitMs` (0: no
  // limit) has passed; `everyTick` runs after each tick. Returns whether `done` held.
  bool runUntil(
      const std::function<bool()>& done, int limitMs,
      const std::function<void()>& everyTick = [] {}) {
    if (done()) return true;
    QEventLoop loop;
    QTimer timer;
    bool reached = false;
    int elapsedMs = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      timeTickCallBack(app_, UiEvent{PanelId::Monitor, Ctl::MonitorTimer, Event::TimerTick});
      everyTick();
      elapsedMs += kTickMilliseconds;
      if (done()) {
        reached = true;
        loop.quit();
      } else if (limitMs > 0 && elapsedMs >= limitMs) {
        loop.quit();
      }
    });
    timer.start(kTickMilliseconds);
    loop.exec();
    return reached;
  }

  // Identification, status and the setup-lock query, as before the first button press.
  // Returns 0 or an exit code after saying why.
  int meetLogger(const CommandLine& line) {
    const auto has = [this](std::uint8_t bits) { return (app_.link.gFlag & bits) == bits; };
    if (!runUntil([&] { return has(kFlagIdentified) || InterruptCatcher::caught(); },
                  kIdentifyWaitMs) ||
        InterruptCatcher::caught()) {
      if (InterruptCatcher::caught()) return InterruptCatcher::exitStatus();
      say("no logger answered on " + line.port);
      return kExitNoLogger;
    }
    if (!runUntil([&] { return has(kFlagControlsSet) || InterruptCatcher::caught(); },
                  kStatusWaitMs) ||
        InterruptCatcher::caught()) {
      if (InterruptCatcher::caught()) return InterruptCatcher::exitStatus();
      say("the logger on " + line.port + " gave its name but not its status");
      return kExitNoLogger;
    }
    return kExitDone;
  }

  void close() { app_.serial.close(app_.port.portNo); }

 private:
  Serial& serialPort() {
    // QUILM_TRANSCRIPT=<file> records the dialogue, as for the windows.
    if (const char* path = std::getenv("QUILM_TRANSCRIPT"); path != nullptr && *path != '\0') {
      transcript_ = std::make_unique<TranscriptSerial>(serialPort_, path);
      if (transcript_->ok()) return *transcript_;
      say(std::string("cannot write the transcript file ") + path);
    }
    return serialPort_;
  }

  MemoryUi ui_;
  QtSerial serialPort_;
  std::unique_ptr<TranscriptSerial> transcript_;
  SystemClock clock_;
  App app_;
};

int expectedRecords(const App& app) {
  return app.dev.eLength / std::max(1, LOGGER_DATANUM(app.dev.currDeviceId));
}

std::string defaultOutName(const App& app) {
  std::string id;
  for (const char c : app.download.id) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       c == '-' || c == '_';
    id += plain ? c : '_';
  }
  if (id.empty()) id = "logger";
  const LocalTime t = app.clock.now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d.txt", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return id + stamp;
}

// Records so far / expected on standard error: in place on a terminal, else a line now
// and then.
class Progress {
 public:
  Progress() : terminal_(::isatty(STDERR_FILENO) != 0) {}
  // Called once a tick, and once with `last` at the end.
  void show(int got, int expected, bool last = false) {
    sinceLineMs_ += kTickMilliseconds;
    if (got == shown_ && !(last && terminal_)) return;
    if (terminal_) {
      std::fprintf(stderr, "\r%d / %d records", got, expected);
      if (last) std::fputc('\n', stderr);
    } else {
      if (!last && sinceLineMs_ < kPlainProgressMs) return;
      sinceLineMs_ = 0;
      std::fprintf(stderr, "%d / %d records\n", got, expected);
    }
    shown_ = got;
    std::fflush(stderr);
  }

 private:
  bool terminal_;
  int shown_ = -1;
  int sinceLineMs_ = 0;
};

// `complete`: every record the logger holds arrived. A data file of fewer says in its
// Total_Records line the values it holds, counted as the logger counts them.
int save(const App& app, const CommandLine& line, const std::string& path, bool complete) {
  const bool sheet = outputKindOf(line) == OutputKind::Spreadsheet;
  const spreadsheet::Dialect dialect = dialectOf(line);
  std::optional<std::int32_t> total;
  if (!complete) total = app.store.loggedLength * LOGGER_DATANUM(app.download.index);
  const std::string bytes = sheet ? spreadsheetText(app, dialect) : dataFileText(app, total);
  if (const std::string why = writeOutput(path, bytes); !why.empty()) {
    say((path == kStandardStream ? std::string("standard output") : path) + ": " + why);
    return kExitNotWritten;
  }
  return kExitDone;
}

// Why no file could be made in `folder`; "" when one can. A file is made and removed
// again, which tells a missing or read-only folder whatever the permission bits claim
// (the administrator passes those).
std::string cannotWriteIn(const std::filesystem::path& folder) {
  const std::filesystem::path trial = folder / (".quilm-write-check-" + std::to_string(::getpid()));
  const int fd = ::open(trial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(trial.c_str());
  return "";
}

// Why the file at `path` could not be written when the download ends; "" when it can. A
// download may take minutes, so this is found out before it starts.
std::string cannotWrite(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  const fs::file_status status = fs::status(target, ec);
  if (fs::is_directory(status)) return std::strerror(EISDIR);
  if (fs::exists(status) && !fs::is_regular_file(status)) return "not a plain file";
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (std::string why = cannotWriteIn(folder); !why.empty()) return why;
  // The file is made under a short temporary name and renamed at the end: a name too long
  // for the folder's file system would fail only then.
  const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const long pathMax = ::pathconf(folder.c_str(), _PC_PATH_MAX);
  if ((nameMax > 0 && target.filename().native().size() > static_cast<std::size_t>(nameMax)) ||
      (pathMax > 0 && path.size() >= static_cast<std::size_t>(pathMax))) {
    return std::strerror(ENAMETOOLONG);
  }
  return "";
}

int runDownload(const CommandLine& line, Session& session) {
  InterruptCatcher catcher;
  App& app = session.app();
  // Without --out the file is named after the logger, in the current folder.
  const bool toStandardOutput = line.out == kStandardStream;
  if (const std::string why = line.out.empty()   ? cannotWriteIn(".")
                              : toStandardOutput ? std::string()
                                                 : cannotWrite(line.out);
      !why.empty()) {
    say((line.out.empty() ? std::string("the current folder") : line.out) + ": " + why);
    return kExitNotWritten;
  }
  if (const int code = session.open(line); code != kExitDone) return code;
  if (const int code = session.meetLogger(line); code != kExitDone) return code;

  // The download is kept in the archive the moment it ends, as in the windows.
  const auto archive = startArchive(app);
  if (!app.archive.openProblem.empty()) {
    say("the archive cannot be opened, the download goes to the spool folder: " +
        app.archive.openProblem);
  }
  closeInterruptedDownloads(app);
  for (const InterruptedDownload& d : app.archive.interrupted) {
    say((d.id.empty() ? std::string("-") : d.id) + ": " +
        partialText(app, DownloadState::Interrupted, d.records, d.expected) + "; " +
        orDefault(app.tx.wArchiveKeptPartial, "kept in the archive."));
  }
  if (app.archive.keepSpooled) app.archive.keepSpooled(app);

  cStartCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorStart, Event::Commit});
  Progress progress;
  bool stopAsked = false;
  session.runUntil([&] { return app.link.fDownloadNow == 0; }, 0,
                   [&] {
                     if (InterruptCatcher::caught() && !stopAsked) {
                       stopAsked = true;
                       // The Stop button: the logger is told to stop, records still under way are
                       // dropped.
                       stopForSignal(app);
                     }
                     progress.show(app.store.loggedLength, expectedRecords(app));
                   });
  // Let the stop requests go out while the logger may still be sending.
  if (stopAsked) {
    session.runUntil([&] { return app.link.keyEnd == 0 && app.link.sendCmdChar == 0; },
                     kStopTicks * kTickMilliseconds * 2);
  }
  session.close();
  const int got = app.store.loggedLength;
  const int expected = expectedRecords(app);
  progress.show(got, expected, true);
  const std::string archiveTitle = orDefault(app.tx.wArchive, "Archive");
  for (const MemoryUi::Popup& popup : session.ui().popups()) {
    if (popup.title == archiveTitle) say(popup.text);
  }

  const bool complete = !stopAsked && got >= expected;
  if (stopAsked) {
    // What was kept, said plainly: the archive holds it whether or not a file is written.
    std::string kept = partialText(app, DownloadState::Stopped, got, expected) + "; ";
    kept += app.archive.lastDownloadKept
                ? orDefault(app.tx.wArchiveKeptPartial, "kept in the archive.")
                : std::string("not kept in the archive.");
    if (!line.keepPartial) kept += " No file written (--keep-partial writes one).";
    say(kept);
    if (!line.keepPartial) return InterruptCatcher::exitStatus();
  }
  const std::string out = line.out.empty() ? defaultOutName(app) : line.out;
  if (const int code = save(app, line, out, complete); code != kExitDone) return code;

  std::string summary = app.download.id.empty() ? "-" : app.download.id;
  summary += " " + (app.dev.eDeviceName.empty() ? std::string("?") : app.dev.eDeviceName);
  summary +=
      ": " + std::to_string(got) + (complete ? "" : " of " + std::to_string(expected)) + " records";
  if (got > 0) {
    summary += ", " + spreadsheet::isoDateTime(app.store.rtcPtr[0]) + " to " +
               spreadsheet::isoDateTime(app.store.rtcPtr[static_cast<std::size_t>(got - 1)]);
  }
  summary += complete ? ", saved to " : ", INCOMPLETE, saved to ";
  summary += toStandardOutput ? std::string("standard output") : out;
  report(summary, toStandardOutput);
  if (stopAsked) return InterruptCatcher::exitStatus();
  if (!complete) return kExitIncomplete;
  return app.archive.lastKeptHereOnly ? kExitKeptHere : kExitDone;
}

std::string intervalText(std::int32_t seconds) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d (%d s)", seconds / 3600, seconds % 3600 / 60,
                seconds % 60, seconds);
  return buf;
}

int runInfo(const CommandLine& line, Session& session) {
  InterruptCatcher catcher;
  App& app = session.app();
  if (const int code = session.open(line); code != kExitDone) return code;
  const int code = session.meetLogger(line);
  session.close();
  if (code != kExitDone) return code;
  const DeviceState& d = app.dev;
  char version[32];
  std::snprintf(version, sizeof version, "%g", static_cast<double>(d.eVersion));
  const std::vector<std::pair<const char*, std::string>> lines{
      {"id", d.eId},
      {"model", d.eDeviceName},
      {"firmware", version},
      {"records", std::to_string(expectedRecords(app))},
      {"values", std::to_string(d.eLength)},
      {"interval", intervalText(d.eSampleRate)},
      {"unit", std::string(1, d.eUnit)},
      {"start", spreadsheet::isoDateTime(d.eSampleTime)},
      // The window's setup controls tell: a locked logger keeps them disabled.
      {"setup lock", session.ui().dimmed(Ctl::SetLoggerOk) ? "locked" : "unlocked"},
  };
  for (const auto& [key, value] : lines)
    printOut(std::string(key) + ": " + value + "\n");
  return kExitDone;
}

int runConvert(const CommandLine& line, Session& session) {
  App& app = session.app();
  std::string bytes;
  const std::string input = inputName(line.input);
  if (const int why = readInput(line.input, bytes); why != 0) {
    say("cannot read " + input + ": " + readFailureReason(why));
    return kExitNotRead;
  }
  // A date order given is the one the user knows the file to have: no other is tried.
  const int dateOrder = line.dateOrder.value_or(app.local.dateOrder);
  const datafile::DataFileRead read = datafile::readDataFile(
      bytes, dateOrder, datafile::DataFileHeader{},
      line.dateOrder ? datafile::OtherDateOrders::Never : datafile::OtherDateOrders::Try);
  // The window reads any text as a file of model 1; a conversion of a file that names no
  // model and holds no record is more likely a wrong file than an empty recording.
  const bool namesNoModel = !read.indexWord.starts_with('#') && read.records.empty();
  if (read.status != datafile::DataFileStatus::Read || namesNoModel) {
    say(input + ": not a data file (line 1 names no logger model: \"" + read.indexWord + "\")");
    return kExitNotRead;
  }
  const std::string orderName(dateOrderName(dateOrder));
  if (!read.ambiguousOrders.empty()) {
    // Nothing is invented without the user's word: the orders to choose from are named.
    std::string orders;
    for (const int order : read.ambiguousOrders) {
      static constexpr const char* kWord[] = {"mdy", "dmy", "ymd"};
      orders += (orders.empty() ? "" : ", ") + std::string("--date-order ") +
                kWord[std::clamp(order, 0, 2)] + " (" + std::string(dateOrderName(order)) + ")";
    }
    say(line.input +
        ": the dates read in more than one date order and the file does not tell "
        "which; choose one: " +
        orders);
    return kExitRecordsDoubtful;
  }
  if (read.otherDateOrder) {
    say(input + ": the dates do not read in the order " + orderName + " but only in the order " +
        std::string(dateOrderName(read.dateOrder)) + ", and were read in it");
  }
  if (read.undatedRecords > 0) {
    say(input + ": " + std::to_string(read.undatedRecords) +
        " records have a date that does not read in the order " + orderName + " (first on line " +
        std::to_string(read.firstUndatedLine) + "); they are timed from the record before");
  }
  if (read.linesPastCapacity > 0) {
    say(input + ": " + std::to_string(read.linesPastCapacity) +
        " record lines beyond what the model holds were left out");
  }
  if (read.stopLine > 0) {
    say(input + ": reading stopped at line " + std::to_string(read.stopLine) +
        "; the lines after it were left out");
  }
  if (read.endsWithoutLineEnd) {
    say(input +
        ": the file ends without a line end and may be cut off; its last line was read as far "
        "as it is whole");
  }
  const bool doubtful = read.undatedRecords > 0 || read.linesPastCapacity > 0 || read.stopLine > 0;

  const std::vector<datafile::DataFileRecord>& records = read.records;
  const int index = read.header.currDeviceId;
  Recording& rec = app.download;
  rec.index = index;
  rec.unit = read.header.eUnit;
  rec.id = read.header.eId;
  const std::string text =
      spreadsheet::writeSpreadsheet(sheetHeads(app), records, index, dialectOf(line));
  const bool toStandardOutput = line.out == kStandardStream;
  if (const std::string why = writeOutput(line.out, text); !why.empty()) {
    say((toStandardOutput ? std::string("standard output") : line.out) + ": " + why);
    return kExitNotWritten;
  }
  std::fprintf(toStandardOutput ? stderr : stdout, "%s: %zu records written to %s\n", input.c_str(),
               records.size(), toStandardOutput ? "standard output" : line.out.c_str());
  if (read.endsWithoutLineEnd) return kExitInputCut;
  return doubtful && !line.lenient ? kExitRecordsDoubtful : kExitDone;
}

// The libraries' own warnings (the SQL drivers' notices when a server goes away, …) are
// not the command's messages: they go to standard error only with --verbose.
void quietLibraries(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg || type == QtCriticalMsg) {
    std::fprintf(stderr, "quilm: %s\n", text.toLocal8Bit().constData());
  }
}

int runCommand(const CommandLine& line, int argc, char** argv) {
  if (!line.error.empty()) {
    say(line.error);
    std::fputs(usageText(line.verb == Verb::Help ? line.helpFor : line.verb).c_str(), stderr);
    const Verb command = line.verb == Verb::Help ? line.helpFor : line.verb;
    const std::string_view name = verbName(command);
    std::fprintf(stderr, "Try 'quilm%s%.*s --help' for more.\n", command == Verb::Window ? "" : " ",
                 static_cast<int>(name.size()), name.data());
    return kExitBadArguments;
  }
  if (line.verb == Verb::Help) {
    printOut(helpText(line.helpFor));
    return kExitDone;
  }
  if (line.verb == Verb::Version) {
    printOut("quilm " QUILM_VERSION "\n");
    return kExitDone;
  }
  if (!line.verbose) qInstallMessageHandler(quietLibraries);

  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quilm"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QUILM_VERSION));
  QuilmPaths paths =
      findPaths(QCoreApplication::applicationDirPath().toStdString(),
                QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString(),
                isRegularFile);
  placeArchive(paths);
  if (line.verb == Verb::Paths) {
    printOut(describePaths(paths));
    return kExitDone;
  }
  Session session(paths);
  switch (line.verb) {
    case Verb::Download:
      return runDownload(line, session);
    case Verb::Info:
      return runInfo(line, session);
    case Verb::Convert:
      return runConvert(line, session);
    case Verb::Archive:
      return runArchive(line, session.app(), dialectOf(line));
    default:
      return kExitBadArguments;
  }
}

}  // namespace

int commandLineMain(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  const CommandLine line = parseCommandLine(args);
  return finishOutput(runCommand(line, argc, argv));
}

}  // namespace quilm::cli
