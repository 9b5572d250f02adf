// SPDX-License-Identifier: GPL-3.0-or-later
// The logged-data text file: six header lines, then one line per record.
//
// Writing and reading work on bytes only, so that the save and open commands, the group
// window and tests share one reader and one writer, and the format stays independent of
// the desktop's locale (values always carry a decimal point).
//
// The files travel between machines: lines are written with CR LF so that the file also
// opens in the old program, and read with LF, CR LF or CR alone. A last line without its
// end is read as far as it is complete, and the reading says the file may be cut.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/device/RecordStore.h"

namespace quilm::datafile {

// What the reader keeps of a line and of its words; longer text is cut, never overflows.
inline constexpr std::size_t kLineLimit = 78;
inline constexpr std::size_t kIdWordLimit = 11;
inline constexpr std::size_t kDateTimeWordLimit = 11;
inline constexpr std::size_t kValueWordLimit = 19;
// The widest value word the writer writes: three of them after the number, date and time
// still fit the line limit.
inline constexpr std::size_t kWrittenValueWordLimit = 15;
// A value whose word would be wider is written as kDamagedValueCode, the error mark a
// download gives a garbled value.

// Catalogue indexes that a file may name.
inline constexpr int kFirstFileIndex = 1;
inline constexpr int kLastFileIndex = 24;

inline constexpr std::string_view kLineEnd = "\r\n";

struct DataFileHeader {
  int currDeviceId = 1;
  std::string eId;
  std::int32_t eSampleRate = 0;
  std::int32_t eLength = 0;  // values in the logger's memory, not record lines
  char eUnit = 'C';

  bool operator==(const DataFileHeader&) const = default;
};

struct DataFileRecord {
  std::uint32_t rtc = 0;  // time counter
  // By channel: 0 temperature, 1 second temperature, 2 humidity; kAbsentValue if absent.
  std::array<double, 3> values{kAbsentValue, kAbsentValue, kAbsentValue};

  bool operator==(const DataFileRecord&) const = default;
};

// --- Writing ---

// One value cell: " %5.1f " for a measurement, " E%02d " for an error code (above
// 10000.0), always with a decimal point; " E99 " for a value too wide for its cell.
std::string BuildFileValStr(double value);
// Header lines 1 to 6; `today` is the date text of line 2.
void appendHeader(std::string& out, const DataFileHeader& header, std::string_view today);
// The line of the record at 0-based store position `position`, with the cells of the
// layout of catalogue index `index`.
void appendRecordLine(std::string& out, std::size_t position, const DataFileRecord& record,
                      int index, int dateOrder);
// The whole file: header, then the records in store order.
std::string writeDataFile(const DataFileHeader& header, std::span<const DataFileRecord> records,
                          int dateOrder, std::string_view today);

// --- Reading ---

// A value word: "E" n is the error code 10000 + n; otherwise the number the word begins
// with, or 0.0 when it begins with none (infinities and NaN count as none).
double GetFileVal(std::string_view word);

enum class DataFileStatus : std::uint8_t {
  Read,             // header and records below
  IndexOutOfRange,  // line 1 names no catalogue index 1..24; nothing else was read
  NotADataFile,     // no record, and line 1 names no model (or the bytes are no text)
};

struct DataFileRead {
  DataFileStatus status = DataFileStatus::Read;
  std::string indexWord;  // the first word of line 1 (cut to 15 characters), for messages
  DataFileHeader header;  // lines that do not parse keep the values passed in
  std::vector<DataFileRecord> records;  // in file order, at most the layout's capacity
  std::size_t linesPastCapacity = 0;    // record lines that found no room
  int dateOrder = 0;                    // the date order the records were read in
  bool otherDateOrder = false;          // not the one asked for: only this one read them all
  // More than one date order reads every date and nothing in the file tells which: the
  // orders to choose from, in which the file must be read again (the records above are read
  // in `dateOrder`, their dates invented). Empty when the file decided.
  std::vector<int> ambiguousOrders;
  std::size_t undatedRecords = 0;        // date or time did not convert under the date order
  std::size_t firstUndatedLine = 0;      // 1-based line number of the first of those
  std::size_t recordsMissingValues = 0;  // fewer value words than the layout has channels
  // 1-based line that ended the reading although text followed; 0 when the reading
  // reached the end of the file (blank lines at the end do not count).
  std::size_t stopLine = 0;
  // The last line has no line end: the file may have been cut while it was written or
  // copied, and a word cut at the end was left out.
  bool endsWithoutLineEnd = false;
  // The identifier as the file writes it (the ID line after its first word, blanks at the
  // ends removed) when it is longer than a logger's identifier can be and was cut to
  // header.eId; empty when it was not cut.
  std::string idAsWritten;
};

// Whether a reading whose dates do not all convert in the order asked for tries the others.
enum class OtherDateOrders : std::uint8_t { Try, Never };

// Reads a data file. Header lines that do not parse leave the values of `previous`, but
// for the identifier: a file without one has none.
// The file does not name the date order it was written in; the dates tell. The records are
// read in the one order that dates them all (a four-digit year first, or a day above 12,
// tells). Where several do, the file decides: its `Date:` line (written in the same order),
// then its records' interval (the order in which consecutive records lie one interval apart).
// Where that leaves several, `dateOrder` if it is one of them; otherwise the file is read in
// `dateOrder` and `ambiguousOrders` names the orders to choose from. Records whose date or
// time does not convert get the time of the record before plus the interval (0 for the first).
DataFileRead readDataFile(std::string_view bytes, int dateOrder, const DataFileHeader& previous,
                          OtherDateOrders others = OtherDateOrders::Try);

// --- Paths ---

// A path shortened for display to at most 36 characters (UTF-8 characters, not bytes).
// Splits at '/' and at '\', which paths from old preference files carry.
std::string FileNamePrintOut(std::string_view path);

}  // namespace quilm::datafile
