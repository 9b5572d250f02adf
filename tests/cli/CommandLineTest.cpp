// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app/cli/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Archive.h"
#include "model/clock/Clock.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm::cli {
namespace {

using spreadsheet::Dialect;

// A shorthand that lets the case tables pass braced lists of words.
CommandLine parse(const std::vector<std::string_view>& args) {
  return parseCommandLine(args);
}

// Options that are not given take these defaults: an empty port, input and out, a baud rate of
// 9600, keepPartial false and no dialect.
TEST(CommandLineParse, AcceptedCommandsCarryTheirOptions) {
  struct Case {
    std::vector<std::string_view> args;
    Verb verb;
    std::string port;
    int baud;
    std::string input;
    std::string out;
    bool keepPartial;
    std::optional<Dialect> dialect;
  };
  // With no arguments the verb is Window. Dialect names ignore case ("Comma"), and semicolon means
  // SemicolonComma.
  const Case cases[] = {
      {{}, Verb::Window, "", 9600, "", "", false, {}},
      {{"--help"}, Verb::Help, "", 9600, "", "", false, {}},
      {{"-h"}, Verb::Help, "", 9600, "", "", false, {}},
      {{"--version"}, Verb::Version, "", 9600, "", "", false, {}},
      {{"download", "--port", "/dev/ttyUSB0"},
       Verb::Download,
       "/dev/ttyUSB0",
       9600,
       "",
       "",
       false,
       {}},
      {{"download", "--port=COM3", "--baud=19200", "--out", "a.csv", "--keep-partial"},
       Verb::Download,
       "COM3",
       19200,
       "",
       "a.csv",
       true,
       {}},
      {{"download", "--out", "x.TXT", "--port", "p", "--dialect", "semicolon"},
       Verb::Download,
       "p",
       9600,
       "",
       "x.TXT",
       false,
       Dialect::SemicolonComma},
      {{"info", "--port", "/dev/pts/3", "--baud", "1200"},
       Verb::Info,
       "/dev/pts/3",
       1200,
       "",
       "",
       false,
       {}},
      {{"convert", "in.txt", "--out", "out.csv"},
       Verb::Convert,
       "",
       9600,
       "in.txt",
       "out.csv",
       false,
       {}},
      {{"convert", "--out=o.CSV", "--dialect=Comma", "my file.txt"},
       Verb::Convert,
       "",
       9600,
       "my file.txt",
       "o.CSV",
       false,
       Dialect::CommaPoint},
      // A later value replaces an earlier one, as most tools do.
      {{"info", "--port", "a", "--port", "b"}, Verb::Info, "b", 9600, "", "", false, {}},
      // "-" is a standard stream; after "--" a word that looks like an option is a file;
      // options abbreviate while unique.
      {{"convert", "-", "--out", "-"}, Verb::Convert, "", 9600, "-", "-", false, {}},
      {{"convert", "--out", "o.csv", "--", "-odd.txt"},
       Verb::Convert,
       "",
       9600,
       "-odd.txt",
       "o.csv",
       false,
       {}},
      {{"download", "--po", "p", "--keep", "-o-", "--dia=comma"},
       Verb::Download,
       "p",
       9600,
       "",
       "-",
       true,
       Dialect::CommaPoint},
      {{"-V"}, Verb::Version, "", 9600, "", "", false, {}},
      // A value may begin with "-".
      {{"convert", "in.txt", "--out", "-x.csv"},
       Verb::Convert,
       "",
       9600,
       "in.txt",
       "-x.csv",
       false,
       {}},
  };
  // The words are joined into one string so that a failure names the case it came from.
  for (const Case& c : cases) {
    std::string shown;
    for (const auto word : c.args)
      shown.append(word).append(" ");
    SCOPED_TRACE(shown);
    const CommandLine line = parse(c.args);
    // An empty error is what marks the line as accepted.
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.verb, c.verb);
    EXPECT_EQ(line.port, c.port);
    EXPECT_EQ(line.baud, c.baud);
    EXPECT_EQ(line.input, c.input);
    EXPECT_EQ(line.out, c.out);
    EXPECT_EQ(line.keepPartial, c.keepPartial);
    EXPECT_EQ(line.dialect, c.dialect);
  }
}

// With no --date-order, dateOrder stays empty. The order names ignore case ("DMY"), and --lenient
// may come anywhere on the line.
TEST(CommandLineParse, ConvertTakesADateOrderAndLeniency) {
  struct Case {
    std::vector<std::string_view> args;
    std::optional<int> dateOrder;
    bool lenient;
  };
  // The first case leaves both options out, so it checks the defaults.
  const Case cases[] = {
      {{"convert", "in.txt", "--out", "o.csv"}, std::nullopt, false},
      {{"convert", "in.txt", "--out", "o.csv", "--date-order", "ymd"}, kOrderYearMonthDay, false},
      {{"convert", "in.txt", "--date-order=DMY", "--out", "o.csv"}, kOrderDayMonthYear, false},
      {{"convert", "--lenient", "in.txt", "--out", "o.csv", "--date-order", "mdy"},
       kOrderMonthDayYear,
       true},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.verb, Verb::Convert);
    EXPECT_EQ(line.dateOrder, c.dateOrder);
    EXPECT_EQ(line.lenient, c.lenient);
  }
}

// Each case checks only a part of the message, usually the option and the value that is echoed
// back.
TEST(CommandLineParse, BadArgumentsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> args;
    const char* says;  // a part of the message
  };
  // Commands are case-sensitive ("Download"). A baud rate must be one of a fixed set, and letters
  // ("96OO"), signs and values too large for any integer are refused. "--d" is ambiguous between
  // --dialect and --date-order. COM ports run from 1 to 16 with no leading zero.
  const Case cases[] = {
      {{"dowload"}, "unknown command \"dowload\""},
      {{"Download", "--port", "p"}, "unknown command \"Download\""},
      {{"download"}, "download needs --port"},
      {{"download", "--port"}, "--port needs a value"},
      {{"download", "--port="}, "--port needs a value"},
      {{"download", "--port", "p", "--baud", "9601"}, "--baud 9601: not one of"},
      {{"download", "--port", "p", "--baud", "96OO"}, "--baud 96OO"},
      {{"download", "--port", "p", "--baud", "-9600"}, "--baud -9600"},
      {{"download", "--port", "p", "--baud", "99999999999999999999"}, "--baud 9999"},
      {{"download", "--port", "p", "--out", "data.xls"}, "must end in .txt or .csv"},
      {{"download", "--port", "p", "--out", ".csv"}, "must end in .txt or .csv"},
      {{"download", "--port", "p", "--out", "dir/.txt"}, "must end in .txt or .csv"},
      {{"download", "--port", "p", "--dialect", "tab"}, "say comma or semicolon"},
      {{"download", "--port", "p", "--keep-partial=yes"}, "--keep-partial takes no value"},
      {{"download", "--port", "p", "--no-such-option"}, "unknown option --no-such-option"},
      {{"download", "--port", "p", "-x"}, "unknown option -x"},
      {{"download", "--port", "p", "--d", "x"}, "unknown option --d"},  // --dialect or --date-order
      {{"download", "--port", "COM17"}, "--port COM17: say COM1 to COM16"},
      {{"info", "--port=com0"}, "--port com0: say COM1 to COM16"},
      {{"info", "--port", "COM01"}, "say COM1 to COM16"},
      {{"download", "--port", "p", "--out"}, "--out needs a value"},
      {{"download", "--port", "p", "-o"}, "-o needs a value"},
      {{"download", "--port", "p", "--", "--out", "x.txt"}, "\"--out\" is not expected"},
      {{"--verison"}, "unknown option --verison"},
      {{"--no-such-option"}, "unknown option --no-such-option"},
      {{"-platform", "offscreen", "--paths"}, "unknown option -platform"},
      {{"--version", "--paths"}, "do not go together"},
      {{"download", "--port", "p", "--version"}, "unknown option --version"},
      {{"-"}, "unknown command \"-\""},
      {{"--"}, "a command is needed"},
      {{"download", "--port", "p", "extra"}, "\"extra\" is not expected"},
      {{"info", "--port", "p", "--out", "a.txt"}, "info takes no --out"},
      {{"info", "--port", "p", "--keep-partial"}, "info takes no --keep-partial"},
      {{"info", "--port", "p", "--dialect", "comma"}, "info takes no --dialect"},
      {{"convert", "--out", "a.csv"}, "convert needs the data file"},
      {{"convert", "in.txt"}, "convert needs --out"},
      {{"convert", "in.txt", "--out", "copy.txt"}, "convert writes a spreadsheet file"},
      {{"convert", "in.txt", "--out", "a.csv", "--port", "p"}, "convert takes no --port"},
      {{"convert", "a.txt", "b.txt", "--out", "a.csv"}, "\"b.txt\" is not expected"},
      {{"--help", "download"}, "\"download\" is not expected"},
      {{"--paths", "x"}, "\"x\" is not expected"},
      {{"convert", "in.txt", "--out", "a.csv", "--date-order", "y-m-d"}, "say ymd, dmy or mdy"},
      {{"convert", "in.txt", "--out", "a.csv", "--date-order"}, "--date-order needs a value"},
      {{"convert", "in.txt", "--out", "a.csv", "--lenient=1"}, "--lenient takes no value"},
      {{"download", "--port", "p", "--date-order", "ymd"}, "download takes no --date-order"},
      {{"info", "--port", "p", "--lenient"}, "info takes no --lenient"},
  };
  // Only a part of each message is required, so the wording around it may change.
  for (const Case& c : cases) {
    std::string shown;
    for (const auto word : c.args)
      shown.append(word).append(" ");
    SCOPED_TRACE(shown);
    const CommandLine line = parse(c.args);
    EXPECT_NE(line.error.find(c.says), std::string::npos) << line.error;
  }
}

// "archive" takes an action word, then that action's own file names, logger identifier and
// options.
TEST(CommandLineParse, ArchiveCommandsCarryTheirWords) {
  struct Case {
    std::vector<std::string_view> args;
    ArchiveAction action;
    std::vector<std::string> files;
    std::string logger;
    std::string out;
    std::optional<std::uint32_t> from;
    std::optional<std::uint32_t> to;
  };
  constexpr std::uint32_t kDay = 86400;
  // "--from=2000-01-02" gives 86400, the day's first second, and "--to 2000-01-02" gives 2 × 86400
  // − 1 = 172799, its last second. So dates count seconds from the start of 2000-01-01, and --to
  // includes the whole day.
  const Case cases[] = {
      {{"archive", "list"}, ArchiveAction::List, {}, "", "", {}, {}},
      {{"archive", "verify"}, ArchiveAction::Verify, {}, "", "", {}, {}},
      {{"archive", "sync"}, ArchiveAction::Sync, {}, "", "", {}, {}},
      {{"archive", "audit"}, ArchiveAction::Audit, {}, "", "", {}, {}},
      {{"archive", "audit", "LAB-7"}, ArchiveAction::Audit, {}, "LAB-7", "", {}, {}},
      {{"archive", "import", "a.txt", "b.txt"},
       ArchiveAction::Import,
       {"a.txt", "b.txt"},
       "",
       "",
       {},
       {}},
      {{"archive", "export", "LOG1", "--out", "x.csv"},
       ArchiveAction::Export,
       {},
       "LOG1",
       "x.csv",
       {},
       {}},
      {{"archive", "export", "--from=2000-01-02", "--to", "2000-01-02", "L", "-o", "y.txt"},
       ArchiveAction::Export,
       {},
       "L",
       "y.txt",
       kDay,
       2 * kDay - 1},
      {{"archive", "export", "--out", "-", "--", "-L-"},
       ArchiveAction::Export,
       {},
       "-L-",
       "-",
       {},
       {}},
      {{"archive", "import", "-", "--", "-a.txt"},
       ArchiveAction::Import,
       {"-", "-a.txt"},
       "",
       "",
       {},
       {}},
  };
  // The last word is enough to tell these cases apart in a failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.args.back()));
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.verb, Verb::Archive);
    EXPECT_EQ(line.archiveAction, c.action);
    EXPECT_EQ(line.files, c.files);
    EXPECT_EQ(line.logger, c.logger);
    EXPECT_EQ(line.out, c.out);
    EXPECT_EQ(line.from, c.from);
    EXPECT_EQ(line.to, c.to);
  }

  struct Wrong {
    std::vector<std::string_view> args;
    const char* says;
  };
  // Options are checked per action: only export takes --out, and --from must not come after --to.
  const Wrong wrongs[] = {
      {{"archive"}, "archive needs list, export, import, verify, sync or audit"},
      {{"archive", "show"}, "archive needs list, export, import, verify, sync or audit"},
      {{"archive", "import"}, "needs one data file or more"},
      {{"archive", "export", "--out", "a.csv"}, "needs the logger's identifier"},
      {{"archive", "export", "L"}, "needs --out FILE"},
      {{"archive", "export", "L", "M", "--out", "a.csv"}, "\"M\" is not expected"},
      {{"archive", "export", "L", "--out", "a.xls"}, "must end in .txt or .csv"},
      {{"archive", "export", "L", "--out", "a.csv", "--from", "yesterday"}, "--from yesterday"},
      {{"archive", "export", "L", "--out", "a.csv", "--from", "2026-02-02", "--to", "2026-02-01"},
       "--from is later than --to"},
      {{"archive", "list", "--out", "a.csv"}, "only archive export takes --out"},
      {{"archive", "verify", "extra"}, "\"extra\" is not expected"},
      {{"archive", "sync", "--out", "x.csv"}, "only archive export takes --out"},
      {{"archive", "import", "--port", "p"}, "unknown option --port"},
      {{"archive", "export", "L", "--out"}, "--out needs a value"},
      {{"archive", "export", "L", "--out", "a.csv", "--to"}, "--to needs a value"},
  };
  for (const Wrong& w : wrongs) {
    SCOPED_TRACE(std::string(w.args.back()));
    // The line is parsed a second time only to show the message when the check fails.
    EXPECT_NE(parse(w.args).error.find(w.says), std::string::npos) << parse(w.args).error;
  }
}

// "COMMAND --help" answers whatever else is on the line, before "--".
TEST(CommandLineParse, EachCommandHasItsHelp) {
  // helpFor is Window for the program's general help, and otherwise the command whose help is
  // asked for.
  struct Case {
    std::vector<std::string_view> args;
    Verb helpFor;
  };
  // "--he" abbreviates --help. The info case carries a bad COM port and an unknown option and
  // still gets help, because help is answered first.
  const Case cases[] = {
      {{"--help"}, Verb::Window},
      {{"-h"}, Verb::Window},
      {{"download", "--help"}, Verb::Download},
      {{"info", "--port", "COM99", "--bogus", "-h"}, Verb::Info},
      {{"convert", "--he"}, Verb::Convert},
      {{"archive", "--help"}, Verb::Archive},
      {{"archive", "export", "-h"}, Verb::Archive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.args.front()));
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.verb, Verb::Help);
    EXPECT_EQ(line.helpFor, c.helpFor);
  }
  // After "--", "--help" is a file name, so the line stays a convert command.
  EXPECT_EQ(parse({"convert", "--", "--help"}).verb, Verb::Convert);
  // The archive's help names each of its commands; a command's help, its own options.
  for (const char* action : {"list", "export", "import", "verify", "audit", "sync"}) {
    EXPECT_NE(helpText(Verb::Archive).find(std::string("quilm archive ") + action),
              std::string::npos)
        << action;
  }
  EXPECT_NE(helpText(Verb::Convert).find("--date-order"), std::string::npos);
  // Convert's help leaves out --port, because convert refuses that option.
  EXPECT_EQ(helpText(Verb::Convert).find("--port"), std::string::npos);
  EXPECT_EQ(usageText(Verb::Info), "Usage:\n  quilm info --port DEVICE [--baud N]\n");
}

// wantsCommandLine decides whether the arguments go to the command line (true) or to the window
// (false).
TEST(CommandLineParse, OnlyOurCommandsLeaveTheWindowsClosed) {
  struct Case {
    std::vector<std::string_view> args;
    bool command;
  };
  // Only an empty line or Qt's own options open the window. Any other word, even a misspelt
  // command or an unknown option, goes to the command line, where it becomes a usage error.
  const Case cases[] = {
      {{}, false},
      {{"--paths"}, true},  // answered without a display, which a window would need
      {{"-platform", "offscreen"}, false},
      {{"download"}, true},
      {{"info", "--port", "x"}, true},
      {{"convert"}, true},
      {{"--help"}, true},
      {{"--version"}, true},
      {{"-style", "fusion"}, false},
      {{"Download"}, true},  // a misspelt command is refused as one
      {{"data.txt"}, true},
      // Qt's own options, in each of the forms Qt reads.
      {{"-style=fusion", "-reverse"}, false},
      {{"--platform", "offscreen", "-qwindowtitle", "Q"}, false},
      // Anything else is a usage error, never a window.
      {{"--verison"}, true},
      {{"-V"}, true},
      {{"--no-such-option"}, true},
      {{"-platform", "offscreen", "--verison"}, true},
      {{"-"}, true},
  };
  for (const Case& c : cases) {
    // The first word identifies the case in a failure.
    EXPECT_EQ(wantsCommandLine(c.args), c.command) << (c.args.empty() ? "" : c.args[0]);
  }
}

TEST(CommandLineNames, OutputKindAndPortNumber) {
  // The kind comes from the last extension, whatever its case. A name with no dot, a second
  // extension after it, or a trailing slash gives no kind.
  EXPECT_EQ(outputKindOf("a.txt"), OutputKind::DataFile);
  EXPECT_EQ(outputKindOf("/tmp/x.y/A.Csv"), OutputKind::Spreadsheet);
  EXPECT_EQ(outputKindOf("a.txt.bak"), std::nullopt);
  EXPECT_EQ(outputKindOf("csv"), std::nullopt);
  EXPECT_EQ(outputKindOf("dir.csv/"), std::nullopt);

  struct Case {
    const char* port;
    int number;
  };
  // Only COM1 to COM16 give a number, with the prefix in any case and the digits without a sign or
  // leading zero. Anything else gives 0.
  const Case cases[] = {{"COM1", 1},  {"com16", 16}, {"COM17", 0}, {"COM0", 0},
                        {"COM01", 0}, {"COM", 0},    {"COM1x", 0}, {"/dev/ttyS0", 0},
                        {"COM-1", 0}, {"COM+1", 0},  {"", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(comPortNumber(c.port), c.number) << c.port;
}

// The help text and the manual page both document every command, option and exit code.
TEST(CommandLineHelp, DocumentsEveryCommandAndExitCode) {
  // The manual page is read from the source tree's packaging folder.
  std::ifstream manFile(std::string(QUILM_SOURCE_DIR) + "/packaging/quilm.1");
  ASSERT_TRUE(manFile) << "packaging/quilm.1";
  std::string man((std::istreambuf_iterator<char>(manFile)), std::istreambuf_iterator<char>());
  // The manual writes "-" as "\-" so that it is not set as a hyphen.
  for (std::size_t at = man.find("\\-"); at != std::string::npos; at = man.find("\\-", at))
    man.erase(at, 1);
  // The manual's markup: ".B download" and ".BI \-\-port " DEVICE".
  for (const char* markup : {"\\fB", "\\fR", "\\fI", "\\fP"}) {
    // Each font escape is three characters long. Searching again from the same position catches
    // escapes that follow one another.
    for (std::size_t at = man.find(markup); at != std::string::npos; at = man.find(markup, at))
      man.erase(at, 3);
  }
  const std::string help = helpText();
  struct Document {
    const char* name;
    // A reference, so the help and the manual are not copied.
    const std::string& text;
  };
  for (const Document doc : {Document{"help", help}, Document{"manual", man}}) {
    SCOPED_TRACE(doc.name);
    // Every command, option, dialect, date order and environment variable must appear in both the
    // help and the manual.
    for (const char* word : {"download",
                             "info",
                             "convert",
                             "--port",
                             "--baud",
                             "--out",
                             "--keep-partial",
                             "--dialect",
                             "comma",
                             "semicolon",
                             "--date-order",
                             "ymd",
                             "dmy",
                             "mdy",
                             "--lenient",
                             "--paths",
                             "--help",
                             "--version",
                             "archive list",
                             "archive export LOGGER",
                             "archive import FILE",
                             "archive verify",
                             "archive audit",
                             "archive sync",
                             "--from",
                             "--to",
                             "--verbose",
                             "QUILM_ARCHIVE",
                             "QUILM_ARCHIVE_DIR",
                             "QUILM_TRANSCRIPT"}) {
      EXPECT_NE(doc.text.find(word), std::string::npos) << word;
    }
  }
  // Besides the named codes, two exit statuses of the form 128 plus a signal number must be
  // documented.
  for (const int code :
       {kExitDone, kExitBadArguments, kExitNoLogger, kExitIncomplete, kExitNotWritten,
        kExitPortNotOpened, kExitNotRead, kExitRecordsDoubtful, kExitInputCut, kExitNoArchive,
        kExitTampered, kExitNoSuchLogger, kExitKeptHere, kExitInterrupted, 128 + 15, 128 + 1}) {
    // In the help, a code starts an indented line and is followed by a space, so "1" cannot match
    // inside "10".
    EXPECT_NE(help.find("\n  " + std::to_string(code) + " "), std::string::npos) << code;
    // An exit code is a tagged paragraph of its own in the manual.
    EXPECT_NE(man.find(".TP\n.B " + std::to_string(code) + "\n"), std::string::npos) << code;
  }
}

}  // namespace
}  // namespace quilm::cli
