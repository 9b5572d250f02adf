// SPDX-License-Identifier: GPL-3.0-or-later
// The help of the command line: the whole of it, each command's, and the usage lines a
// usage error repeats. The manual page (packaging/quilm.1) says the same; a test holds
// every option and command of these texts against it.
#include <array>
#include <string>
#include <string_view>

#include "core/app/cli/CommandLine.h"

namespace quilm::cli {

namespace {

// One command's part of the help: helpText prints both usage and about, while usageText prints
// only usage, so a usage error repeats the synopsis without the description.
struct Section {
  Verb verb;
  std::string_view usage;  // its lines of the synopsis
  std::string_view about;  // what it does
};

// The order here is the order in which the commands appear in the full help: download, info,
// convert, archive. Each raw string ends in a line end, so the pieces can be joined one after
// another without adding separators. The verb ties each entry to the command whose help shows only
// that entry.
constexpr std::array<Section, 4> kSections{{
    {Verb::Download,
     R"(  quilm download --port DEVICE [--baud N] [--out FILE|-] [--keep-partial]
                 [--dialect comma|semicolon]
)",
     R"(      Identify the logger, read its status and download every record. FILE ending
      in .txt is saved as a data file (as the window saves it), .csv as a
      spreadsheet file. Without --out the name is made of the logger's identifier
      and the time: ID-YYYYMMDD-HHMMSS.txt in the current folder. With --out - the
      file goes to standard output: a data file, or a spreadsheet file when
      --dialect is given. Whether the file can be written is checked before the
      download starts. Progress goes to standard error, one summary line to
      standard output (to standard error with --out -). Ctrl-C, SIGTERM and SIGHUP
      act as the Stop button: the logger is told to stop and what arrived is kept
      in the archive as stopped; a file is written only with --keep-partial.
)"},
    {Verb::Info,
     R"(  quilm info --port DEVICE [--baud N]
)",
     R"(      Print the logger's identifier, model, firmware version, records stored,
      interval, unit, start time and setup lock as "key: value" lines.
)"},
    {Verb::Convert,
     R"(  quilm convert FILE.txt|- --out FILE.csv|- [--dialect comma|semicolon]
                [--date-order ymd|dmy|mdy] [--lenient]
)",
     R"(      Write a data file (- reads standard input) as a spreadsheet file (- writes
      standard output). Its dates are read in the date order given (year-month-day,
      day-month-year or month-day-year), by default in the order of local.ini;
      without --date-order, dates that do not fit that order but fit exactly one
      other are read in that one, and this is said. Records whose date does not
      read, or that are left out, make the exit code 8 unless --lenient is given.
)"},
    {Verb::Archive,
     R"(  quilm archive list
  quilm archive export LOGGER [--from T] [--to T] [--dialect comma|semicolon]
                 --out FILE|-
  quilm archive import FILE...|-
  quilm archive verify
  quilm archive audit [LOGGER]
  quilm archive sync
)",
     R"(      list: one line per logger in the archive, after a header line, tab-separated:
      identifier, model code, records, first and last record time (ISO 8601),
      downloads, conflicts, and how the latest download ended (complete, stopped,
      cut, interrupted) with the records it kept and those expected.
      export: write the kept records of the logger with identifier LOGGER, in time
      order, to FILE: .csv as a spreadsheet file, .txt as a data file; - writes a
      data file to standard output, or a spreadsheet file when --dialect is given.
      T is YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS; a date alone bounds
      whole days.
      import: keep data files in the archive (- reads one from standard input). A
      file kept before changes nothing.
      verify: hash every kept download again and follow each logger's chain of
      hashes through its downloads and audit entries; name each entry that differs
      from what was kept or is missing.
      audit: the audit trail, after a header line, one line per entry,
      tab-separated: time (UTC, ISO 8601), workstation, user, logger, command,
      "sent" or "confirmed", and the command's text; of the logger with identifier
      LOGGER, or of every logger.
      sync: send the downloads kept on this computer while the site archive was
      away.
      The archive is the file archive.sqlite (quilm --paths names it). A site
      archive on a PostgreSQL server is named by QUILM_ARCHIVE or by Url in the
      section [Archive] of Quilm.ini, as a libpq address: a URI such as
      postgresql://USER@HOST/DATABASE (several hosts as HOST1:PORT1,HOST2:PORT2;
      this computer's socket as postgresql://USER@/DATABASE?host=/run/postgresql)
      or name=value pairs such as "service=quilm"; the archive commands then work
      on it.
)"},
}};

// Opens only the full help, which is helpText with Verb::Window; usageText writes its own one-line
// form of the first line instead, leaving out the description line under it.
constexpr std::string_view kProgramUsage =
    R"(  quilm [-style STYLE] [-platform NAME]
      Open the program's windows (the window system's options are Qt's).
)";

// Closes the command list of the full help, after every section; the usage form has its own single
// line in usageText instead of this text.
constexpr std::string_view kOwnOptionsUsage =
    R"(  quilm --paths
      Print where the program reads its shipped files and writes its settings.
  quilm --help | -h | --version | -V
)";

// This text and the two after it each start with a line end, so each is set off by a blank line
// from what comes before it; all three follow every help text, whether it covers one command or
// all of them.
constexpr std::string_view kNotes =
    R"(
DEVICE is a device such as /dev/ttyUSB0, or COM1..COM16 as set in the program.
N is the line speed, 9600 unless given. Spreadsheet files are UTF-8 with a byte-order
mark; the dialect "comma" separates fields with commas and writes decimal points,
"semicolon" separates with semicolons and writes decimal commas. Without --dialect
the desktop's locale decides.

Every command also takes:
  --verbose    let the libraries' own warnings (the database drivers') through to
               standard error
  --help, -h   print the command's help and exit
  --           end the options: every word after it is a file or a logger
)";

constexpr std::string_view kEnvironment =
    R"(
Environment:
  QUILM_PORT<n>      the device that COM<n> opens, e.g. QUILM_PORT1=/dev/ttyUSB0
  QUILM_ARCHIVE      the site archive's address (before Url in Quilm.ini)
  QUILM_ARCHIVE_DIR  the folder of archive.sqlite and its spool folder
  QUILM_TRANSCRIPT   a file recording every byte sent to and received from the
                     logger
)";

// The exit codes a caller of any command can test; since they close every help text, each
// command's help lists all of them, not only its own.
constexpr std::string_view kExitCodes =
    R"(
Exit codes:
  0    done
  2    bad arguments
  3    no logger answered
  4    download incomplete: what arrived was saved all the same
  5    the output could not be written (a file, or standard output)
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

}  // namespace

// Builds the help for one command, or for the whole program when command is Verb::Window, which
// takes every section. For Verb::Info the result is "Usage:\n", the info synopsis and its
// description, then the notes, environment and exit codes. For Verb::Window it is the program
// line, all four sections in table order, the own options, then the same three closing texts. A
// verb that is neither Window nor in kSections gets no section, only "Usage:\n" and the closing
// texts.
std::string helpText(Verb command) {
  std::string text = "Usage:\n";
  if (command == Verb::Window) text += kProgramUsage;
  for (const Section& section : kSections) {
    if (command != Verb::Window && command != section.verb) continue;
    text.append(section.usage).append(section.about);
  }
  if (command == Verb::Window) text += kOwnOptionsUsage;
  text.append(kNotes).append(kEnvironment).append(kExitCodes);
  return text;
}

// Builds the shorter text a usage error shows: the same synopsis lines as helpText, without the
// descriptions, notes, environment or exit codes. For Verb::Convert it is "Usage:\n" followed by
// the two convert lines. For Verb::Window it is the program line, every section's synopsis and the
// own-options line. The text ends with the last synopsis line's own line end.
std::string usageText(Verb command) {
  std::string text = "Usage:\n";
  if (command == Verb::Window) text += "  quilm [-style STYLE] [-platform NAME]\n";
  for (const Section& section : kSections) {
    if (command == Verb::Window || command == section.verb) text += section.usage;
  }
  // A single line stands for the own options here, naming only the long forms, so the description
  // of --paths in kOwnOptionsUsage is not repeated.
  if (command == Verb::Window) text += "  quilm --paths | --help | --version\n";
  return text;
}

}  // namespace quilm::cli
