// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet file: the records of a recording as comma- or semicolon-separated text
// that spreadsheet programs open without an import dialog.
//
// One header row (record number, date and time, one column per channel, then one error
// column per channel), then one row per record. Dates are ISO 8601 local time with the
// "T" ("2024-06-15T12:30:00"), which spreadsheets read as a date and time with their
// default import settings whatever their locale. An error code leaves its value cell
// empty, so that formulas over a column see only readings; the code goes to the error
// column of its channel. Every cell holding a comma or a semicolon is quoted, as a
// spreadsheet's default import splits at both. The text is UTF-8 with a byte-order mark,
// so "°C" is not read as two Latin-1 letters.
//
// Pure: bytes in, bytes out, no locale of the process involved.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/device/Recording.h"
#include "model/files/DataFileFormat.h"

namespace quilm::spreadsheet {

// The two ways spreadsheets expect numbers: where the decimal separator is a point the
// list separator is a comma; where it is a comma the list separator is a semicolon.
enum class Dialect : std::uint8_t {
  CommaPoint,      // 23.5,41.0
  SemicolonComma,  // 23,5;41,0
};

// The dialect a desktop with this decimal separator expects.
Dialect dialectForDecimalSeparator(char decimalSeparator);
char fieldSeparator(Dialect dialect);

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kRowEnd = "\r\n";

struct SheetHeads {
  std::string record = "Record";
  std::string dateTime = "Date and time";
  // By channel: temperature, second temperature, humidity; only the model's are used.
  std::array<std::string, 3> channels{"Air temperature (°C)", "External temperature (°C)",
                                      "Humidity (%RH)"};
  // The error column of each channel, by channel as above.
  std::array<std::string, 3> channelErrors{"Air temperature (errors)",
                                           "External temperature (errors)", "Humidity (errors)"};
};

// "name (unit)", or the name alone when the unit is empty.
std::string channelHead(std::string_view name, std::string_view unit);

// A field as it must stand in a row: quoted when it holds a comma or a semicolon (whichever
// the dialect's separator: an import that splits at both must still see one cell), a quote,
// a line break or blanks at either end (which some readers would strip), quotes doubled.
std::string quoteField(std::string_view field);

// "2026-12-10T14:36:48" for a time counter.
std::string isoDateTime(std::uint32_t counter);

// One value cell: a reading with one decimal in the dialect's separator, or "" for an
// error code (a value of 10000.0 or more) or a value that is not a number.
std::string valueCell(double value, Dialect dialect);
// The code text of an error value ("E04"); "" for a reading.
std::string errorCode(double value);

// The whole file: byte-order mark, header row, one row per record with the value cells
// of the layout of catalogue index `index`. Record numbers count from 1.
std::string writeSpreadsheet(const SheetHeads& heads,
                             std::span<const datafile::DataFileRecord> records, int index,
                             Dialect dialect);

// --- From a recording ---

// The records of a recording in the data-file form: one per stored record, kAbsentValue
// for the channels the layout lacks.
std::vector<datafile::DataFileRecord> recordRows(const Recording& recording);
// The data-file header of a recording; `valuesInLogger` is the count the logger's status
// reported (the file keeps it although it is not the number of records).
datafile::DataFileHeader fileHeader(const Recording& recording, std::int32_t valuesInLogger);

}  // namespace quilm::spreadsheet
