// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: downloading and converting from a script, without windows.
//
// The options are read by the C library's getopt_long (model/base/Options.h), then checked
// here against each command's rules, so that every rule can be tested without a port or a
// process; the runs themselves are in CommandRuns.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Archive.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm::cli {

enum class Verb {
  Window,    // no command: the program opens its windows
  Help,      // --help, or COMMAND --help: `helpFor` says which
  Version,   // --version, -V
  Download,  // download --port DEVICE [--baud N] [--out FILE] [--keep-partial] [--dialect D]
  Info,      // info --port DEVICE [--baud N]
  Convert,   // convert FILE --out FILE.csv [--dialect D] [--date-order O] [--lenient]
  Archive,   // archive list | export LOGGER … | import FILE… | verify | sync | audit
  Paths,     // --paths
};

enum class ArchiveAction {
  List,    // one line per logger
  Export,  // one logger's records to a file
  Import,  // data files into the archive
  Verify,  // every kept download hashed again
  Sync,    // downloads kept here sent to the site archive
  Audit,   // the audit trail of one logger or all
};

// Process exit codes; scripts test them, so they never change meaning.
inline constexpr int kExitDone = 0;
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitNoLogger = 3;         // the port opened, no logger answered
inline constexpr int kExitIncomplete = 4;       // fewer records than the logger holds
inline constexpr int kExitNotWritten = 5;       // the output file could not be written
inline constexpr int kExitPortNotOpened = 6;    // the port could not be opened
inline constexpr int kExitNotRead = 7;          // the input file could not be read
inline constexpr int kExitRecordsDoubtful = 8;  // convert: records undated or left out
// The input file ends without a line end and may be cut off; what it holds was written.
inline constexpr int kExitInputCut = 9;
inline constexpr int kExitNoArchive = 10;     // the archive cannot be opened or written
inline constexpr int kExitTampered = 11;      // verify: a kept download differs
inline constexpr int kExitNoSuchLogger = 12;  // export: the archive holds no such logger
inline constexpr int kExitKeptHere = 13;  // kept on this computer only: waits for the site archive
// Further codes the archive's commands add take the next free numbers: 14 onwards.
inline constexpr int kExitInterrupted = 130;  // Ctrl-C (128 + SIGINT); SIGTERM gives 143

enum class OutputKind { DataFile, Spreadsheet };

// The name that stands for standard output (--out) or standard input (a file to read).
inline constexpr std::string_view kStandardStream = "-";

inline constexpr int kDefaultBaud = 9600;

struct CommandLine {
  Verb verb = Verb::Window;
  Verb helpFor = Verb::Window;  // Help: the command whose help is asked; Window: all
  std::string port;             // a device path, or COM1..COM16 by the program's port rules
  int baud = kDefaultBaud;
  std::string input;  // convert: the data file
  std::string out;    // empty for download: a name is made from the logger; "-": stdout
  bool keepPartial = false;
  std::optional<spreadsheet::Dialect> dialect;  // empty: the desktop's locale decides
  std::optional<int> dateOrder;                 // convert: kOrder…; empty: local.ini's
  bool lenient = false;                         // convert: exit 0 all the same
  // archive: what to do, the files to import, the logger to export and its span.
  ArchiveAction archiveAction = ArchiveAction::List;
  std::vector<std::string> files;
  std::string logger;
  std::optional<std::uint32_t> from;
  std::optional<std::uint32_t> to;
  bool verbose = false;  // the libraries' own warnings go to standard error too
  std::string error;     // not empty: the arguments are bad, and this says why
};

// Whether the words (without the program's name) ask for a command rather than windows:
// anything but the window system's own options ("-style fusion") does, so that a misspelt
// option is answered on the command line rather than by opening the windows.
bool wantsCommandLine(std::span<const std::string_view> args);
CommandLine parseCommandLine(std::span<const std::string_view> args);

// The output kind a file name asks for by its extension (.txt or .csv, any case).
std::optional<OutputKind> outputKindOf(std::string_view path);
// What `line` writes to its --out: by the name's extension; on standard output a
// spreadsheet for convert or when --dialect is given, else a data file.
OutputKind outputKindOf(const CommandLine& line);
// The command's word ("download"); empty for the verbs that are none.
std::string_view verbName(Verb verb);
// 1..16 for "COM1".."COM16" (any case); 0 for anything else, which names a device.
int comPortNumber(std::string_view port);

// The whole help (`quilm --help`), or one command's (`quilm download --help`).
std::string helpText(Verb command = Verb::Window);
// The usage lines of a command (all of them for Window), shown after a usage error.
std::string usageText(Verb command);

}  // namespace quilm::cli
