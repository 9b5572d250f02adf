#include "core/app/cli/CommandLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "core/base/Archive.h"
#include "model/archive/TimeBounds.h"
#include "model/clock/Clock.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm::cli {

namespace {

constexpr std::array<int, 8> kBaudRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && sameText(text.substr(text.size() - end.size()), end);
}

std::optional<Verb> verbOf(std::string_view word) {
  if (word == "download") return Verb::Download;
  if (word == "info") return Verb::Info;
  if (word == "convert") return Verb::Convert;
  if (word == "archive") return Verb::Archive;
  if (word == "--help" || word == "-h" || word == "help") return Verb::Help;
  if (word == "--version") return Verb::Version;
  if (word == "--paths") return Verb::Paths;
  return std::nullopt;
}

// Which options a command takes.
struct Accepts {
  bool port = false;
  bool baud = false;
  bool out = false;
  bool keepPartial = false;
  bool dialect = false;
  bool input = false;
  bool dateOrder = false;
  bool lenient = false;
};

Accepts acceptsOf(Verb verb) {
  switch (verb) {
    case Verb::Download:
      return {.port = true, .baud = true, .out = true, .keepPartial = true, .dialect = true};
    case Verb::Info:
      return {.port = true, .baud = true};
    case Verb::Convert:
      return {.out = true, .dialect = true, .input = true, .dateOrder = true, .lenient = true};
    case Verb::Archive:
      return {.out = true, .dialect = true};
    default:
      return {};
  }
}

std::string_view verbName(Verb verb) {
  switch (verb) {
    case Verb::Download:
      return "download";
    case Verb::Info:
      return "info";
    case Verb::Convert:
      return "convert";
    case Verb::Archive:
      return "archive";
    default:
      return "quilm";
  }
}

CommandLine failed(CommandLine line, std::string why) {
  line.error = std::move(why);
  return line;
}

std::optional<ArchiveAction> archiveActionOf(std::string_view word) {
  if (word == "list") return ArchiveAction::List;
  if (word == "export") return ArchiveAction::Export;
  if (word == "import") return ArchiveAction::Import;
  if (word == "verify") return ArchiveAction::Verify;
  if (word == "sync") return ArchiveAction::Sync;
  if (word == "audit") return ArchiveAction::Audit;
  return std::nullopt;
}

// "--name=value" as the option's name and its attached value; any other word as itself.
std::pair<std::string_view, std::optional<std::string_view>> splitOption(std::string_view word) {
  if (word.starts_with("--")) {
    if (const std::size_t eq = word.find('='); eq != std::string_view::npos) {
      return {word.substr(0, eq), word.substr(eq + 1)};
    }
  }
  return {word, std::nullopt};
}

// The words after "archive ACTION": the export's logger and span, the import's files.
CommandLine parseArchiveWords(CommandLine line, std::span<const std::string_view> words) {
  const ArchiveAction action = line.archiveAction;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto split = splitOption(words[i]);
    const std::string_view word = split.first;
    const std::optional<std::string_view> attached = split.second;
    const auto value = [&]() -> std::optional<std::string_view> {
      if (attached) return attached;
      if (i + 1 >= words.size()) return std::nullopt;
      return words[++i];
    };
    const bool exporting = action == ArchiveAction::Export;
    if (word == "--from" || word == "--to") {
      if (!exporting) return failed(line, "only archive export takes " + std::string(word));
      const auto v = value();
      if (!v || v->empty()) return failed(line, std::string(word) + " needs a value");
      const bool start = word == "--from";
      const auto counter =
          archive::counterOfTimeText(*v, start ? archive::Bound::Start : archive::Bound::End);
      if (!counter) {
        return failed(line, std::string(word) + " " + std::string(*v) +
                                ": say YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS "
                                "(2000 or later)");
      }
      (start ? line.from : line.to) = counter;
    } else if (word == "--out" || word == "-o") {
      if (!exporting) return failed(line, "only archive export takes " + std::string(word));
      const auto v = value();
      if (!v || v->empty()) return failed(line, std::string(word) + " needs a value");
      line.out = std::string(*v);
    } else if (word == "--dialect") {
      if (!exporting) return failed(line, "only archive export takes --dialect");
      const auto v = value();
      if (!v || v->empty()) return failed(line, "--dialect needs a value");
      if (sameText(*v, "comma")) {
        line.dialect = spreadsheet::Dialect::CommaPoint;
      } else if (sameText(*v, "semicolon")) {
        line.dialect = spreadsheet::Dialect::SemicolonComma;
      } else {
        return failed(line, "--dialect " + std::string(*v) + ": say comma or semicolon");
      }
    } else if (word.starts_with("-") && word.size() > 1) {
      return failed(line, "unknown option " + std::string(word));
    } else if (action == ArchiveAction::Import) {
      line.files.emplace_back(word);
    } else if ((exporting || action == ArchiveAction::Audit) && line.logger.empty()) {
      line.logger = std::string(word);
    } else {
      return failed(line, "\"" + std::string(word) + "\" is not expected");
    }
  }
  if (action == ArchiveAction::Import && line.files.empty()) {
    return failed(line, "archive import needs one data file or more");
  }
  if (action == ArchiveAction::Export) {
    if (line.logger.empty()) return failed(line, "archive export needs the logger's identifier");
    if (line.out.empty()) return failed(line, "archive export needs --out FILE");
    if (!outputKindOf(line.out)) {
      return failed(line, "--out " + line.out + ": the name must end in .txt or .csv");
    }
    if (line.from && line.to && *line.from > *line.to) {
      return failed(line, "--from is later than --to");
    }
  }
  return line;
}

}  // namespace

bool wantsCommandLine(std::span<const std::string_view> args) {
  // The windows take no words of their own, only the window system's options ("-style"),
  // so a misspelt command is answered as one rather than by opening the windows.
  if (args.empty()) return false;
  return verbOf(args.front()).has_value() || !args.front().starts_with('-');
}

std::optional<OutputKind> outputKindOf(std::string_view path) {
  // A bare extension names no file.
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.size() <= 4) return std::nullopt;
  if (endsWith(name, ".txt")) return OutputKind::DataFile;
  if (endsWith(name, ".csv")) return OutputKind::Spreadsheet;
  return std::nullopt;
}

int comPortNumber(std::string_view port) {
  if (port.size() < 4 || port.size() > 5 || !sameText(port.substr(0, 3), "COM")) return 0;
  int number = 0;
  const std::string_view digits = port.substr(3);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc{} || end != digits.data() + digits.size() || digits.front() == '0') return 0;
  return number >= 1 && number <= 16 ? number : 0;
}

CommandLine parseCommandLine(std::span<const std::string_view> args) {
  CommandLine line;
  if (args.empty()) return line;
  const std::optional<Verb> verb = verbOf(args.front());
  if (!verb) return failed(line, "unknown command \"" + std::string(args.front()) + "\"");
  line.verb = *verb;
  if (line.verb == Verb::Help || line.verb == Verb::Version || line.verb == Verb::Paths) {
    if (args.size() > 1) return failed(line, "\"" + std::string(args[1]) + "\" is not expected");
    return line;
  }
  if (line.verb == Verb::Archive) {
    const std::optional<ArchiveAction> action =
        args.size() > 1 ? archiveActionOf(args[1]) : std::nullopt;
    if (!action) return failed(line, "archive needs list, export, import, verify, sync or audit");
    line.archiveAction = *action;
    return parseArchiveWords(line, args.subspan(2));
  }
  const Accepts accepts = acceptsOf(line.verb);
  const std::string command(verbName(line.verb));

  bool portGiven = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const auto split = splitOption(args[i]);
    const std::string_view word = split.first;
    const std::optional<std::string_view> attached = split.second;
    // The value of an option: after "=" or the next word.
    const auto value = [&](std::string_view option) -> std::optional<std::string_view> {
      if (attached) return attached;
      if (i + 1 >= args.size()) return std::nullopt;
      (void)option;
      return args[++i];
    };
    const auto missing = [&](std::string_view option) {
      return failed(line, std::string(option) + " needs a value");
    };
    const auto notFor = [&](std::string_view option) {
      return failed(line, command + " takes no " + std::string(option));
    };

    if (word == "--port") {
      if (!accepts.port) return notFor(word);
      const auto v = value(word);
      if (!v || v->empty()) return missing(word);
      line.port = std::string(*v);
      portGiven = true;
    } else if (word == "--baud") {
      if (!accepts.baud) return notFor(word);
      const auto v = value(word);
      if (!v || v->empty()) return missing(word);
      int baud = 0;
      const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), baud);
      if (ec != std::errc{} || end != v->data() + v->size() ||
          std::find(kBaudRates.begin(), kBaudRates.end(), baud) == kBaudRates.end()) {
        return failed(line, "--baud " + std::string(*v) +
                                ": not one of 1200, 2400, 4800, 9600, 19200, 38400, 57600, "
                                "115200");
      }
      line.baud = baud;
    } else if (word == "--out" || word == "-o") {
      if (!accepts.out) return notFor(word);
      const auto v = value(word);
      if (!v || v->empty()) return missing(word);
      line.out = std::string(*v);
    } else if (word == "--keep-partial") {
      if (!accepts.keepPartial) return notFor(word);
      if (attached) return failed(line, "--keep-partial takes no value");
      line.keepPartial = true;
    } else if (word == "--dialect") {
      if (!accepts.dialect) return notFor(word);
      const auto v = value(word);
      if (!v || v->empty()) return missing(word);
      if (sameText(*v, "comma")) {
        line.dialect = spreadsheet::Dialect::CommaPoint;
      } else if (sameText(*v, "semicolon")) {
        line.dialect = spreadsheet::Dialect::SemicolonComma;
      } else {
        return failed(line, "--dialect " + std::string(*v) + ": say comma or semicolon");
      }
    } else if (word == "--date-order") {
      if (!accepts.dateOrder) return notFor(word);
      const auto v = value(word);
      if (!v || v->empty()) return missing(word);
      if (sameText(*v, "ymd")) {
        line.dateOrder = kOrderYearMonthDay;
      } else if (sameText(*v, "dmy")) {
        line.dateOrder = kOrderDayMonthYear;
      } else if (sameText(*v, "mdy")) {
        line.dateOrder = kOrderMonthDayYear;
      } else {
        return failed(line, "--date-order " + std::string(*v) + ": say ymd, dmy or mdy");
      }
    } else if (word == "--lenient") {
      if (!accepts.lenient) return notFor(word);
      if (attached) return failed(line, "--lenient takes no value");
      line.lenient = true;
    } else if (word.starts_with("-") && word.size() > 1) {
      return failed(line, "unknown option " + std::string(word));
    } else if (accepts.input && line.input.empty()) {
      line.input = std::string(word);
    } else {
      return failed(line, "\"" + std::string(word) + "\" is not expected");
    }
  }

  if (accepts.port && !portGiven) return failed(line, command + " needs --port DEVICE");
  if (accepts.input && line.input.empty()) return failed(line, "convert needs the data file");
  if (line.verb == Verb::Convert && line.out.empty()) {
    return failed(line, "convert needs --out FILE.csv");
  }
  if (!line.out.empty()) {
    const std::optional<OutputKind> kind = outputKindOf(line.out);
    if (!kind) return failed(line, "--out " + line.out + ": the name must end in .txt or .csv");
    if (line.verb == Verb::Convert && *kind != OutputKind::Spreadsheet) {
      return failed(line, "--out " + line.out + ": convert writes a spreadsheet file (.csv)");
    }
  }
  return line;
}

std::string helpText() {
  return R"(Usage:
  quilm                      open the program's windows
  quilm download --port DEVICE [--baud N] [--out FILE] [--keep-partial]
                 [--dialect comma|semicolon]
      Identify the logger, read its status and download every record. FILE ending
      in .txt is saved as a data file (as the window saves it), .csv as a
      spreadsheet file. Without --out the name is made of the logger's identifier
      and the time: ID-YYYYMMDD-HHMMSS.txt in the current folder. Progress goes to
      standard error, one summary line to standard output. Ctrl-C, SIGTERM and
      SIGHUP act as the Stop button: the logger is told to stop and what arrived
      is kept in the archive as stopped; a file is written only with
      --keep-partial.
  quilm info --port DEVICE [--baud N]
      Print the logger's identifier, model, firmware version, records stored,
      interval, unit, start time and setup lock as "key: value" lines.
  quilm convert FILE.txt --out FILE.csv [--dialect comma|semicolon]
                [--date-order ymd|dmy|mdy] [--lenient]
      Write a data file as a spreadsheet file. Its dates are read in the date
      order given (year-month-day, day-month-year or month-day-year), by default
      in the order of local.ini; without --date-order, dates that do not fit that
      order but fit exactly one other are read in that one, and this is said.
      Records whose date does not read, or that are left out, make the exit code
      8 unless --lenient is given.
  quilm archive list
      One line per logger in the archive: identifier, model, records, first and
      last record time, downloads, conflicts, and how its latest download ended
      (complete, stopped, cut, interrupted) with its records and those expected.
  quilm archive export LOGGER [--from T] [--to T] [--dialect comma|semicolon]
                 --out FILE
      Write the kept records of the logger with identifier LOGGER, in time order,
      to FILE: .csv as a spreadsheet file, .txt as a data file. T is YYYY-MM-DD,
      YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS; a date alone bounds whole days.
  quilm archive import FILE...
      Keep data files in the archive. A file kept before changes nothing.
  quilm archive verify
      Hash every kept download again and follow each logger's chain of hashes
      through its downloads and audit entries; name each entry that differs from
      what was kept or is missing.
  quilm archive audit [LOGGER]
      The audit trail, one line per entry, tab-separated: time (UTC), workstation,
      user, logger, command, "sent" or "confirmed", and the command's text; of
      the logger with identifier LOGGER, or of every logger.
  quilm archive sync
      Send the downloads kept on this computer while the site archive was away.
      The site archive is named by QUILM_ARCHIVE or by Url in the section [Archive]
      of Quilm.ini, as postgresql://USER@HOST/DATABASE or, on this computer's
      socket, postgresql://USER@/DATABASE?host=/run/postgresql; the other archive
      commands then work on it.
  quilm --paths
      Print where the program reads its shipped files and writes its settings.
  quilm --help | --version

DEVICE is a device such as /dev/ttyUSB0, or COM1..COM16 as set in the program.
N is the line speed, 9600 unless given. Spreadsheet files are UTF-8 with a byte-order
mark; the dialect "comma" separates fields with commas and writes decimal points,
"semicolon" separates with semicolons and writes decimal commas. Without --dialect
the desktop's locale decides.

Exit codes:
  0    done
  2    bad arguments
  3    no logger answered
  4    download incomplete: what arrived was saved all the same
  5    the output file could not be written
  6    the port could not be opened
  7    the input file could not be read (archive import: at least one)
  8    convert: some records had no readable date (they are timed from the
       record before) or were left out; the file was written all the same
  9    convert: the input file ends without a line end and may be cut off; what
       it holds was converted all the same
  10   the archive cannot be opened or written (sync: downloads still wait)
  11   archive verify found a kept download or audit entry changed or missing
  12   archive export: the archive holds no logger of that identifier
  13   kept on this computer only: the site archive could not take the import or
       download, which waits here to be sent
  129  ended by SIGHUP: the download was stopped and what arrived kept in the
       archive; the file is written only with --keep-partial
  130  ended by Ctrl-C (SIGINT), as for 129
  143  ended by SIGTERM, as for 129
)";
}

}  // namespace quilm::cli
