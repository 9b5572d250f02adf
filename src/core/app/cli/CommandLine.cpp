// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app/cli/CommandLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "core/base/Archive.h"
#include "model/archive/TimeBounds.h"
#include "model/base/Options.h"
#include "model/clock/Clock.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm::cli {

namespace {

// The only rates --baud accepts; takeValue searches this table, and its error message spells out
// the same eight values, so the two must change together.
constexpr std::array<int, 8> kBaudRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// Compares byte by byte after std::tolower, casting to unsigned char first because tolower on a
// negative char is undefined; texts of different lengths never match, so "COM" equals "com" or
// "Com" but not "COM1".
bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Compares only the tail, case-insensitively: "DATA.CSV" ends in ".csv", and a text shorter than
// `end` never does.
bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && sameText(text.substr(text.size() - end.size()), end);
}

// The match is exact and case-sensitive, so "Download" is no command; nullopt lets
// parseCommandLine read the first word as a program option or report it as an unknown command.
std::optional<Verb> verbOf(std::string_view word) {
  if (word == "download") return Verb::Download;
  if (word == "info") return Verb::Info;
  if (word == "convert") return Verb::Convert;
  if (word == "archive") return Verb::Archive;
  return std::nullopt;
}

// The ids readOptions reports: 'o', 'h' and 'V' equal their short letters, and long-only options
// take numbers from 1000 so they cannot collide with a letter; kOptKeepPartial is set to 1003
// explicitly, because the implicit run would otherwise continue from 'o'.
enum Opt : int {
  kOptPort = 1000,
  kOptBaud,
  kOptOut = 'o',
  kOptKeepPartial = 1003,
  kOptDialect,
  kOptDateOrder,
  kOptLenient,
  kOptFrom,
  kOptTo,
  kOptVerbose,
  kOptHelp = 'h',
  kOptVersion = 'V',
  kOptPaths = 1100,
};

// Every option of every command: one table, so that an option of another command is
// told as such rather than as unknown.
constexpr std::array<options::Option, 12> kCommandOptions{{
    {"port", 0, true, kOptPort},
    {"baud", 0, true, kOptBaud},
    {"out", 'o', true, kOptOut},
    {"keep-partial", 0, false, kOptKeepPartial},
    {"dialect", 0, true, kOptDialect},
    {"date-order", 0, true, kOptDateOrder},
    {"lenient", 0, false, kOptLenient},
    {"from", 0, true, kOptFrom},
    {"to", 0, true, kOptTo},
    {"verbose", 0, false, kOptVerbose},
    {"help", 'h', false, kOptHelp},
    {"version", 'V', false, kOptVersion},
}};

// Without a command: these alone.
constexpr std::array<options::Option, 3> kProgramOptions{{
    {"help", 'h', false, kOptHelp},
    {"version", 'V', false, kOptVersion},
    {"paths", 0, false, kOptPaths},
}};

// Which options a command takes.
bool accepts(Verb verb, ArchiveAction action, int option) {
  // --help and --verbose suit every command; e.g. --from with archive list gives false. The
  // default also covers kOptVersion and kOptPaths, so no command takes either.
  switch (option) {
    case kOptHelp:
    case kOptVerbose:
      return true;
    case kOptPort:
    case kOptBaud:
      return verb == Verb::Download || verb == Verb::Info;
    case kOptKeepPartial:
      return verb == Verb::Download;
    case kOptOut:
    case kOptDialect:
      return verb == Verb::Download || verb == Verb::Convert ||
             (verb == Verb::Archive && action == ArchiveAction::Export);
    case kOptDateOrder:
    case kOptLenient:
      return verb == Verb::Convert;
    case kOptFrom:
    case kOptTo:
      return verb == Verb::Archive && action == ArchiveAction::Export;
    default:
      return false;
  }
}

// Takes the line by value and returns it with `error` set; callers test a non-empty error, and the
// fields already filled stay in the result.
CommandLine failed(CommandLine line, std::string why) {
  line.error = std::move(why);
  return line;
}

// Like verbOf, an exact lowercase match; "Export" is no action.
std::optional<ArchiveAction> archiveActionOf(std::string_view word) {
  if (word == "list") return ArchiveAction::List;
  if (word == "export") return ArchiveAction::Export;
  if (word == "import") return ArchiveAction::Import;
  if (word == "verify") return ArchiveAction::Verify;
  if (word == "sync") return ArchiveAction::Sync;
  if (word == "audit") return ArchiveAction::Audit;
  return std::nullopt;
}

// Whether the words ask for help before anything else is checked: a command's --help
// answers whatever else is on the line.
bool asksForHelp(std::span<const std::string_view> words) {
  // Scans every word before any option is parsed, so "download --bogus --help" answers with help
  // rather than an error; a word after "--" is an operand, so "--help" there asks for nothing.
  for (const std::string_view word : words) {
    if (word == "--") return false;
    if (word == "--help" || word == "-h") return true;
  }
  return false;
}

// Whether `port` is meant as a port number rather than a device: "COM" and a number.
bool looksLikeComPort(std::string_view port) {
  // Needs more than three characters, a leading "COM" in any case, no '/', and a digit or sign as
  // the fourth character: "COM3", "COM0" and "COM+5" qualify, "COMX" and "/dev/COM1" do not and so
  // are taken as device names.
  return port.size() > 3 && sameText(port.substr(0, 3), "COM") &&
         port.find('/') == std::string_view::npos &&
         (std::isdigit(static_cast<unsigned char>(port[3])) != 0 || port[3] == '-' ||
          port[3] == '+');
}

// One option's value, checked; "" or why it is bad.
std::string takeValue(CommandLine& line, const options::Given& given) {
  // `given.word` is the option as it was written on the line, so each message quotes the user's
  // own spelling.
  const std::string& v = given.value;
  const std::string& word = given.word;
  // Options without a value (keep-partial, lenient, verbose) only set a flag; ids with no case
  // here return "" because accepts has already rejected or handled them.
  switch (given.id) {
    case kOptPort:
      // An empty value, as from "--port=", is refused before any other check.
      if (v.empty()) return word + " needs a value";
      // "COM17" looks like a COM port but comPortNumber gives 0, so it is refused here rather than
      // opened as a device; "COM5" passes and is kept as text.
      if (looksLikeComPort(v) && comPortNumber(v) == 0) {
        return word + " " + v + ": say COM1 to COM16, or a device such as /dev/ttyUSB0";
      }
      line.port = v;
      return "";
    case kOptBaud: {
      if (v.empty()) return word + " needs a value";
      int baud = 0;
      // The whole value must be consumed: "9600x" stops early, "+9600" is refused by from_chars,
      // and a number too large for int reports an error, so all three fail before the table is
      // searched.
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), baud);
      if (ec != std::errc{} || end != v.data() + v.size() ||
          std::find(kBaudRates.begin(), kBaudRates.end(), baud) == kBaudRates.end()) {
        return word + " " + v + ": not one of 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200";
      }
      line.baud = baud;
      return "";
    }
    case kOptOut:
      if (v.empty()) return word + " needs a value";
      line.out = v;
      return "";
    case kOptKeepPartial:
      line.keepPartial = true;
      return "";
    case kOptDialect:
      if (v.empty()) return word + " needs a value";
      // Case-insensitive: "Comma" and "SEMICOLON" are accepted.
      if (sameText(v, "comma")) {
        line.dialect = spreadsheet::Dialect::CommaPoint;
      } else if (sameText(v, "semicolon")) {
        line.dialect = spreadsheet::Dialect::SemicolonComma;
      } else {
        return word + " " + v + ": say comma or semicolon";
      }
      return "";
    case kOptDateOrder:
      if (v.empty()) return word + " needs a value";
      if (sameText(v, "ymd")) {
        // Stores the kOrder constants, which the convert run reads; an unset dateOrder leaves the
        // choice to the run.
        line.dateOrder = kOrderYearMonthDay;
      } else if (sameText(v, "dmy")) {
        line.dateOrder = kOrderDayMonthYear;
      } else if (sameText(v, "mdy")) {
        line.dateOrder = kOrderMonthDayYear;
      } else {
        return word + " " + v + ": say ymd, dmy or mdy";
      }
      return "";
    case kOptLenient:
      line.lenient = true;
      return "";
    case kOptFrom:
    case kOptTo: {
      if (v.empty()) return word + " needs a value";
      const bool start = given.id == kOptFrom;
      // The bound tells counterOfTimeText which end of the span the text marks; nullopt means the
      // text did not parse.
      const auto counter =
          archive::counterOfTimeText(v, start ? archive::Bound::Start : archive::Bound::End);
      if (!counter) {
        return word + " " + v +
               ": say YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS (2000 or later)";
      }
      (start ? line.from : line.to) = counter;
      return "";
    }
    case kOptVerbose:
      line.verbose = true;
      return "";
    default:
      // Ids reaching here change nothing.
      return "";
  }
}

// The checks of --out once every option is read.
std::string checkOut(const CommandLine& line) {
  // An empty --out (download makes its own name) and "-" (standard output) need no extension; e.g.
  // "report.txt" passes for download but fails for convert, and "report" fails for every command.
  if (line.out.empty() || line.out == kStandardStream) return "";
  const std::optional<OutputKind> kind = outputKindOf(line.out);
  if (!kind) return "--out " + line.out + ": the name must end in .txt or .csv";
  if (line.verb == Verb::Convert && *kind != OutputKind::Spreadsheet) {
    return "--out " + line.out + ": convert writes a spreadsheet file (.csv)";
  }
  return "";
}

// The operands of a command: the data file of convert, the files of import, the logger of
// export and audit.
std::string takeOperands(CommandLine& line, const std::vector<std::string>& operands) {
  // Operands are taken in order: convert keeps the first as its input, import collects them all,
  // export and audit keep one logger; a second operand, or any operand for download, info, list,
  // verify or sync, ends in "is not expected".
  const bool archive = line.verb == Verb::Archive;
  const ArchiveAction action = line.archiveAction;
  for (const std::string& word : operands) {
    if (line.verb == Verb::Convert && line.input.empty()) {
      line.input = word;
    } else if (archive && action == ArchiveAction::Import) {
      line.files.push_back(word);
    } else if (archive && (action == ArchiveAction::Export || action == ArchiveAction::Audit) &&
               line.logger.empty()) {
      line.logger = word;
    } else {
      return "\"" + word + "\" is not expected";
    }
  }
  return "";
}

// What a command needs once all is read.
std::string checkComplete(const CommandLine& line, bool portGiven) {
  // Missing pieces are reported before checkOut looks at the extension, so "convert data.txt" says
  // the --out is missing, not that it is bad.
  const std::string command(verbName(line.verb));
  switch (line.verb) {
    case Verb::Download:
    case Verb::Info:
      if (!portGiven) return command + " needs --port DEVICE";
      break;
    case Verb::Convert:
      if (line.input.empty()) return "convert needs the data file";
      if (line.out.empty()) return "convert needs --out FILE.csv";
      break;
    case Verb::Archive:
      if (line.archiveAction == ArchiveAction::Import && line.files.empty()) {
        return "archive import needs one data file or more";
      }
      if (line.archiveAction == ArchiveAction::Export) {
        if (line.logger.empty()) return "archive export needs the logger's identifier";
        if (line.out.empty()) return "archive export needs --out FILE";
        // Compared only when both bounds were given; equal bounds pass.
        if (line.from && line.to && *line.from > *line.to) return "--from is later than --to";
      }
      break;
    default:
      break;
  }
  return checkOut(line);
}

// The words after the command (and the archive's action).
CommandLine parseCommandWords(CommandLine line, std::span<const std::string_view> words) {
  // Reads against the table of every command's options, so an option of another command is
  // recognised and can be refused by name below.
  const options::Read read = options::readOptions(words, kCommandOptions);
  if (!read.error.empty()) return failed(line, read.error);
  // An abbreviated --help ("--he") is found only here.
  if (std::any_of(read.given.begin(), read.given.end(),
                  [](const options::Given& g) { return g.id == kOptHelp; })) {
    line.helpFor = line.verb;
    line.verb = Verb::Help;
    return line;
  }
  // Passed to checkComplete, which needs --port for download and info.
  bool portGiven = false;
  for (const options::Given& given : read.given) {
    // Picks the message: "--version" after a command is unknown; in archive, an option that export
    // takes gives "only archive export takes --from", any other gives unknown; for other commands
    // e.g. "convert takes no --port".
    if (!accepts(line.verb, line.archiveAction, given.id)) {
      if (given.id == kOptVersion) return failed(line, "unknown option " + given.word);
      if (line.verb == Verb::Archive) {
        if (!accepts(line.verb, ArchiveAction::Export, given.id)) {
          return failed(line, "unknown option " + given.word);
        }
        return failed(line, "only archive export takes " + given.word);
      }
      return failed(line, std::string(verbName(line.verb)) + " takes no " + given.word);
    }
    // Values are checked in the order written, and the first bad one is the error reported.
    if (std::string why = takeValue(line, given); !why.empty()) return failed(line, why);
    portGiven = portGiven || given.id == kOptPort;
  }
  // Operands are placed only after every option is read, so takeOperands sees the archive action
  // already set.
  if (std::string why = takeOperands(line, read.operands); !why.empty()) {
    return failed(line, why);
  }
  if (std::string why = checkComplete(line, portGiven); !why.empty()) return failed(line, why);
  return line;
}

// The window system's options, which the windows take (Qt reads them); those marked take
// the next word as their value.
struct WindowOption {
  // The option as Qt spells it, with one leading dash.
  std::string_view name;
  // True when the option may take the next word as its value, unless that value is joined with
  // '='.
  bool takesValue;
};
// Any word not named here (after its '=' part is dropped) makes wantsCommandLine choose the
// command line.
constexpr std::array<WindowOption, 17> kWindowOptions{{
    {"-platform", true},
    {"-platformpluginpath", true},
    {"-platformtheme", true},
    {"-plugin", true},
    {"-qwindowgeometry", true},
    {"-qwindowicon", true},
    {"-qwindowtitle", true},
    {"-session", true},
    {"-display", true},
    {"-geometry", true},
    {"-style", true},
    {"-stylesheet", true},
    {"-reverse", false},
    {"-widgetcount", false},
    {"-nograb", false},
    {"-dograb", false},
    {"-sync", false},
}};

}  // namespace

// No words means windows; e.g. ["-style", "fusion"] skips "fusion" as the value and gives false,
// ["-style=fusion"] needs no skip, ["-reverse", "fusion"] finds "fusion" unknown and gives true,
// and ["download"] gives true at once.
bool wantsCommandLine(std::span<const std::string_view> args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view word = args[i];
    // Only one dash is removed, so "--style" is matched as "-style".
    if (word.starts_with("--")) word.remove_prefix(1);  // Qt takes "--style" as "-style"
    const std::string_view name = word.substr(0, word.find('='));
    const auto it = std::find_if(kWindowOptions.begin(), kWindowOptions.end(),
                                 [name](const WindowOption& o) { return o.name == name; });
    if (it == kWindowOptions.end()) return true;
    // Skips the next word only when no '=' carried the value; a valued option at the very end
    // simply ends the loop.
    if (it->takesValue && name.size() == word.size()) ++i;
  }
  return false;
}

// Only the part after the last '/' or '\' counts, and it must be longer than four characters:
// ".txt" alone or "dir/.csv" gives nullopt, "a.txt" gives DataFile, "OUT.CSV" gives Spreadsheet,
// any other ending nullopt.
std::optional<OutputKind> outputKindOf(std::string_view path) {
  // A bare extension names no file.
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.size() <= 4) return std::nullopt;
  if (endsWith(name, ".txt")) return OutputKind::DataFile;
  if (endsWith(name, ".csv")) return OutputKind::Spreadsheet;
  return std::nullopt;
}

// On "-" the kind cannot come from a name: convert, or any command given --dialect, writes a
// spreadsheet, the rest a data file; an empty or extensionless --out falls back to DataFile.
OutputKind outputKindOf(const CommandLine& line) {
  if (line.out == kStandardStream) {
    return line.verb == Verb::Convert || line.dialect ? OutputKind::Spreadsheet
                                                      : OutputKind::DataFile;
  }
  return outputKindOf(line.out).value_or(OutputKind::DataFile);
}

// Window, Help, Version and Paths give "", which checkComplete never meets because only command
// verbs reach it.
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
      return "";
  }
}

// Only four or five characters pass, then the digits must be all of the rest, have no leading '0'
// and lie in 1..16: "com16" gives 16, "COM17", "COM05", "COM0" and "COM+5" give 0, and "COM-1"
// parses as -1 and fails the range.
int comPortNumber(std::string_view port) {
  if (port.size() < 4 || port.size() > 5 || !sameText(port.substr(0, 3), "COM")) return 0;
  int number = 0;
  const std::string_view digits = port.substr(3);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc{} || end != digits.data() + digits.size() || digits.front() == '0') return 0;
  return number >= 1 && number <= 16 ? number : 0;
}

// No words gives the default line: Verb::Window and no error, which opens the windows.
CommandLine parseCommandLine(std::span<const std::string_view> args) {
  CommandLine line;
  if (args.empty()) return line;
  const std::optional<Verb> verb = verbOf(args.front());
  if (!verb) {
    // A first word that is neither a command nor an option is an unknown command; "-" starts with
    // a dash but is refused here too.
    if (!args.front().starts_with('-') || args.front() == kStandardStream) {
      return failed(line, "unknown command \"" + std::string(args.front()) + "\"");
    }
    // No command: the program's own options alone.
    const options::Read read = options::readOptions(args, kProgramOptions);
    if (!read.error.empty()) return failed(line, read.error);
    // The program options take no operands: "--help foo" fails on "foo".
    if (!read.operands.empty()) {
      return failed(line, "\"" + read.operands.front() + "\" is not expected");
    }
    // Reached when the option reader found no option and no operand.
    if (read.given.empty()) return failed(line, "a command is needed");
    // Any two options conflict, even the same one twice, as in "--help --help".
    if (read.given.size() > 1) {
      return failed(line,
                    read.given.front().word + " and " + read.given[1].word + " do not go together");
    }
    switch (read.given.front().id) {
      case kOptHelp:
        line.verb = Verb::Help;
        break;
      case kOptVersion:
        line.verb = Verb::Version;
        break;
      // kProgramOptions holds three ids, so this is --paths.
      default:
        line.verb = Verb::Paths;
        break;
    }
    return line;
  }
  line.verb = *verb;
  std::span<const std::string_view> words = args.subspan(1);
  // Checked before the archive action, so "archive --help" gives help even though no action is
  // named.
  if (asksForHelp(words)) {
    line.helpFor = line.verb;
    line.verb = Verb::Help;
    return line;
  }
  if (line.verb == Verb::Archive) {
    // The action must be the very next word: "archive --verbose list" fails here, and options are
    // read only after the action.
    const std::optional<ArchiveAction> action =
        words.empty() ? std::nullopt : archiveActionOf(words.front());
    if (!action) return failed(line, "archive needs list, export, import, verify, sync or audit");
    line.archiveAction = *action;
    words = words.subspan(1);
  }
  return parseCommandWords(line, words);
}

}  // namespace quilm::cli
