// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/files/SpreadsheetFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/clock/Clock.h"
#include "model/device/Catalogue.h"

namespace quilm::spreadsheet {

namespace {

constexpr std::array<int, 3> kChannels{kChannelTemp, kChannelTemp2, kChannelRh};

bool isErrorValue(double value) {
  return value >= kAbsentValue;
}

}  // namespace

Dialect dialectForDecimalSeparator(char decimalSeparator) {
  // A comma as the decimal separator needs semicolons between fields; any other character gives
  // commas and points.
  return decimalSeparator == ',' ? Dialect::SemicolonComma : Dialect::CommaPoint;
}

char fieldSeparator(Dialect dialect) {
  return dialect == Dialect::SemicolonComma ? ';' : ',';
}

std::string channelHead(std::string_view name, std::string_view unit) {
  std::string head(name);
  if (!unit.empty()) head.append(" (").append(unit).append(")");
  return head;
}

// Both separators are checked whatever the dialect, so one quoting rule serves both.
std::string quoteField(std::string_view field) {
  const bool blankAtEnd = !field.empty() && (field.front() == ' ' || field.back() == ' ' ||
                                             field.front() == '\t' || field.back() == '\t');
  // A field is quoted when it has a blank or tab at either end, or holds a separator, a quote or a
  // line break.
  if (!blankAtEnd && field.find_first_of(",;\"\r\n") == std::string_view::npos) {
    return std::string(field);
  }
  std::string quoted = "\"";
  for (const char c : field) {
    // An inner quote is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string isoDateTime(std::uint32_t counter) {
  const CalendarTime t = cRtc2BRtc(counter);
  std::array<char, 64> buf{};
  // 64 bytes hold the text for any int fields, so snprintf never cuts it.
  std::snprintf(buf.data(), buf.size(), "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return buf.data();
}

std::string valueCell(double value, Dialect dialect) {
  // A logger error code has no reading: its cell stays empty and errorCode fills the cell beside
  // it.
  if (!std::isfinite(value) || isErrorValue(value)) return "";
  // Not printf: the program runs under the desktop's locale, which may write a comma.
  // Wide enough for the largest double written out in full.
  std::array<char, 400> buf{};
  const auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 1);
  // On a failed conversion the cell is left empty, never partly written.
  if (ec != std::errc{}) return "";
  std::string text(buf.data(), end);
  // -0.04 rounds to "-0.0", which is written "0.0".
  if (text == "-0.0") text = "0.0";  // a reading just below zero is no negative number
  if (dialect == Dialect::SemicolonComma) {
    // The semicolon dialect writes the same text with a decimal comma: 12.5 becomes "12,5".
    for (char& c : text)
      if (c == '.') c = ',';
  }
  return text;
}

std::string errorCode(double value) {
  if (!std::isfinite(value) || !isErrorValue(value)) return "";
  // Codes come from the logger as small numbers; clamp what no logger sends.
  const double code = std::min(std::floor(value - kAbsentValue), 999999.0);
  std::array<char, 32> buf{};
  std::snprintf(buf.data(), buf.size(), "E%02d", static_cast<int>(code));
  return buf.data();
}

std::string writeSpreadsheet(const SheetHeads& heads,
                             std::span<const datafile::DataFileRecord> records, int index,
                             Dialect dialect) {
  const char sep = fieldSeparator(dialect);
  // The output starts with the byte order mark and each row ends with kRowEnd.
  std::string out(kByteOrderMark);
  const auto appendRow = [&out, sep](std::span<const std::string> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += sep;
      out += quoteField(fields[i]);
    }
    out += kRowEnd;
  };

  std::vector<int> channels;
  // Only channels the model has get columns, always in the order of kChannels.
  for (const int channel : kChannels)
    if (hasChannel(index, channel)) channels.push_back(channel);

  // The head row has the same fields as each record row: number and time, the value heads, then
  // the error heads in the same channel order.
  std::vector<std::string> row{heads.record, heads.dateTime};
  for (const int channel : channels)
    row.push_back(heads.channels[static_cast<std::size_t>(channel)]);
  for (const int channel : channels)
    row.push_back(heads.channelErrors[static_cast<std::size_t>(channel)]);
  appendRow(row);

  for (std::size_t i = 0; i < records.size(); ++i) {
    const datafile::DataFileRecord& record = records[i];
    row.clear();
    // Records are numbered from 1 in file order, whatever their position in the store.
    row.push_back(std::to_string(i + 1));
    row.push_back(isoDateTime(record.rtc));
    for (const int channel : channels)
      row.push_back(valueCell(record.values[static_cast<std::size_t>(channel)], dialect));
    for (const int channel : channels)
      row.push_back(errorCode(record.values[static_cast<std::size_t>(channel)]));
    appendRow(row);
  }
  return out;
}

std::vector<datafile::DataFileRecord> recordRows(const Recording& recording) {
  const RecordStore& store = recording.store;
  // A negative logged length counts as 0, and no row is made past the date column.
  const std::size_t count =
      std::min(static_cast<std::size_t>(std::max(store.loggedLength, 0)), store.rtcPtr.size());
  std::vector<datafile::DataFileRecord> rows(count);
  for (std::size_t i = 0; i < count; ++i) {
    rows[i].rtc = store.rtcPtr[i];
    for (const int channel : kChannels) {
      const std::span<const double> column = channelColumn(store, channel);
      // A channel column shorter than the dates leaves that value as the record's default.
      if (i < column.size()) rows[i].values[static_cast<std::size_t>(channel)] = column[i];
    }
  }
  return rows;
}

datafile::DataFileHeader fileHeader(const Recording& recording, std::int32_t valuesInLogger) {
  datafile::DataFileHeader header;
  header.currDeviceId = recording.index;
  header.eId = recording.id;
  header.eSampleRate = recording.interval;
  // The count of values comes from the caller, so the header can state either what the logger held
  // or what the file holds.
  header.eLength = valuesInLogger;
  header.eUnit = recording.unit;
  return header;
}

}  // namespace quilm::spreadsheet
