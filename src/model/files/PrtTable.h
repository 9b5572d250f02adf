// SPDX-License-Identifier: GPL-3.0-or-later
// The printed report of a record range: its texts, built from plain values so that the
// report can be checked without a printer, a window or the program state.
//
// Each text is one piece handed to the printer in turn; '\n' ends a printed line and '\t'
// moves to the next tab stop (every eight columns), which is how the columns line up.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quilm::report {

// The prompt's answer may hold at most this many characters.
inline constexpr int kRangeAnswerMax = 20;
// Tab stops of the report, in columns.
inline constexpr int kTabColumns = 8;

// Records to print, 1-based and inclusive. A range whose first record lies past its last
// prints the titles only.
struct RecordRange {
  int first = 1;
  int last = 0;
};

// The range typed into the prompt: "F-L" for records F to L, or one number F for record F
// alone. Numbers past the `recordsInMemory` end at the last record in memory; a first
// record of 0 or below starts at record 1. No range (nothing to print, nothing to say)
// for an answer that does not begin with a number, or whose number is 0 without a range.
std::optional<RecordRange> parseRecordRange(std::string_view answer, int recordsInMemory);

// What the title lines show.
struct ReportTitle {
  std::string_view eId;          // the logger's identifier; empty: the file is named instead
  std::string_view fileDisplay;  // the shortened path of that file
  std::int32_t eSampleRate = 0;  // seconds between records
  char eUnit = 'C';
  std::int32_t records = 0;    // records in memory (not values, not the lines printed)
  std::string_view printDate;  // in the preferred date order, like the record lines
  std::string_view printTime;  // HH:MM:SS
};

// Title line 1: the identifier, or the file when there is none, and the time of printing.
std::string titleLine1(const ReportTitle& title);
// Title line 2: interval, unit and the number of records, then an empty line.
std::string titleLine2(const ReportTitle& title);

// How the record lines fall onto pages of `linesPerPage` lines when every page begins with
// the `headLines` lines of the titles and ends with `footLines` lines that number it. At
// least one record goes on a page, and a report without records still has one page.
struct Pages {
  int recordsPerPage = 1;
  int count = 1;
};
Pages paginate(int linesPerPage, int headLines, int footLines, int records);
// The last line of a page: an empty line, then "Page 2 of 5" in the words given.
std::string pageFoot(std::string_view pageWord, std::string_view ofWord, int page, int pages);
inline constexpr int kPageFootLines = 2;
// Lines a text takes when printed: its line ends.
int printedLines(std::string_view text);

// The column heads and their underline for catalogue index `index`; none for an index
// without channels of its own.
struct ColumnTitles {
  std::string heads;
  std::string underline;
};
std::optional<ColumnTitles> columnTitles(int index);

// One report cell: a tab, then the value in five columns with one decimal, or for a logger
// error code (above 10000.0) two blanks and "E" with the code's two digits at least.
std::string BuildPrnValStr(double value);

// The columns of the record store the report reads.
struct ReportColumns {
  std::span<const std::uint32_t> rtc;
  std::span<const double> temp;
  std::span<const double> temp2;
  std::span<const double> rh;
};

// Records of `columns` that every column of `index`'s layout holds, at most `loggedLength`.
int recordsAvailable(const ReportColumns& columns, int index, int loggedLength);

// The line of record `record` (1-based): number, date and time in `dateOrder`, then one cell
// per channel of `index`'s layout. None for a record outside the columns.
std::optional<std::string> recordLine(const ReportColumns& columns, int record, int index,
                                      int dateOrder);

// Columns a text takes when printed, its tabs expanded: the widest of its lines.
int printedWidth(std::string_view text);

}  // namespace quilm::report
