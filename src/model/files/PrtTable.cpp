// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/files/PrtTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>

#include "model/clock/Clock.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"
#include "model/views/TablePage.h"

namespace quilm::report {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// An integer as scanf's %d reads it: blanks, an optional sign, digits. A number too large
// for an int is held at the int's limit rather than wrapping. None without a digit.
std::optional<int> scanInt(std::string_view& text) {
  // Consumes nothing from `text` when no digit follows, so the caller sees the answer unchanged.
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
  long long value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    // Holding the running value at INT_MAX+1 stops a long digit string overflowing the long long,
    // and keeps one step past INT_MAX so "-2147483648" still reaches INT_MIN.
    value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  // Only what was read is removed: "  -12-30" returns -12 and leaves "-30".
  text.remove_prefix(i);
  if (negative) return static_cast<int>(std::max<long long>(-value, INT_MIN));
  return static_cast<int>(std::min<long long>(value, INT_MAX));
}

// "%<width>d", zero-padded when asked; the sign stays in front of the zeros.
void appendInt(std::string& out, long long value, std::size_t width, char pad) {
  // 24 characters hold any long long, so to_chars cannot run out of room.
  std::array<char, 24> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  std::string_view text(buf.data(), static_cast<std::size_t>(end - buf.data()));
  // With zero padding the minus sign is written first and counts toward the width: -5 at width 3
  // gives "-05", not "0-5".
  if (pad == '0' && value < 0) {
    out.push_back('-');
    text.remove_prefix(1);
    width = width > 0 ? width - 1 : 0;
  }
  if (text.size() < width) out.append(width - text.size(), pad);
  out.append(text);
}

// "%<width>.<precision>f" in the C locale: the report reads the same on every desktop.
void appendFixed(std::string& out, double value, std::size_t width, int precision) {
  std::array<char, 400> buf{};  // the widest double in fixed notation has 309 digits
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                       std::chars_format::fixed, precision);
  const std::string_view text(buf.data(), static_cast<std::size_t>(end - buf.data()));
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text);
}

void appendRightAligned(std::string& out, std::string_view text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text);
}

// Each head fills five columns the way the printed titles have always looked.
std::string_view headCell(std::string_view head) {
  if (head == "Air") return " Air ";
  if (head == "Ext.") return "Ext. ";
  if (head == "RH%") return " RH% ";
  if (head == "T1") return " T1  ";
  if (head == "T2") return " T2  ";
  return head;
}

// The head of a channel by its kind, for an index whose catalogue row names none.
std::string_view layoutHead(int channel) {
  switch (channel) {
    case kChannelTemp2:
      return "Ext.";
    case kChannelRh:
      return "RH%";
    default:
      return "Air";
  }
}

Layout layoutOf(int index) {
  return static_cast<Layout>(LOGGER_TYPE(index));
}

std::span<const double> columnOf(const ReportColumns& columns, int channel) {
  switch (channel) {
    case kChannelTemp:
      return columns.temp;
    case kChannelTemp2:
      return columns.temp2;
    case kChannelRh:
      return columns.rh;
    default:
      return {};
  }
}

// Index 2 names no model, yet a data file may carry it: its heads are those of its
// temperature-and-humidity layout.
constexpr int kLayoutOnlyIndex = 2;

}  // namespace

// "5" gives 5..5, "0-10" gives 1..10, "5-100" with 40 in memory gives 5..40, and "3-" gives 3..0,
// which prints titles only.
std::optional<RecordRange> parseRecordRange(std::string_view answer, int recordsInMemory) {
  std::string_view rest = answer;
  const std::optional<int> first = scanInt(rest);
  if (!first) return std::nullopt;
  int last = *first;
  if (!rest.empty() && rest.front() == '-') {
    rest.remove_prefix(1);
    // A dash with no number after it ends the range at 0, so nothing past the titles prints.
    last = scanInt(rest).value_or(0);
  } else if (*first == 0) {
    return std::nullopt;
  }
  // A negative count in memory counts as 0, so every range then ends at 0.
  return RecordRange{std::max(*first, 1), std::min(last, std::max(recordsInMemory, 0))};
}

std::string titleLine1(const ReportTitle& title) {
  std::string line;
  if (!title.eId.empty()) {
    line.append(" ID=").append(title.eId).append(" \t\t\t\t\t\t");
  } else {
    line.append(" File: ").append(title.fileDisplay).append(";\t\t");
  }
  line.append(title.printDate).append(" ").append(title.printTime).append("\n");
  return line;
}

std::string titleLine2(const ReportTitle& title) {
  const std::int32_t rate = title.eSampleRate;
  std::string line = "\tSample Rate=";
  // Hours, minutes and seconds of the interval: 3725 seconds prints "01:02:05".
  appendInt(line, rate / 3600, 2, '0');
  line.push_back(':');
  appendInt(line, (rate % 3600) / 60, 2, '0');
  line.push_back(':');
  appendInt(line, rate % 60, 2, '0');
  line.append("\tUnit=").push_back(title.eUnit);
  line.append("\t ");
  appendInt(line, title.records, 0, ' ');
  line.append(" Records\n\n");
  return line;
}

Pages paginate(int linesPerPage, int headLines, int footLines, int records) {
  Pages pages;
  // 60 lines a page, 6 head lines and 2 foot lines give 52 records a page; 105 records then need 3
  // pages. A head and foot that fill the page still leave one record.
  pages.recordsPerPage = std::max(1, linesPerPage - headLines - footLines);
  pages.count =
      std::max(1, (std::max(records, 0) + pages.recordsPerPage - 1) / pages.recordsPerPage);
  return pages;
}

std::string pageFoot(std::string_view pageWord, std::string_view ofWord, int page, int pages) {
  // The leading "\n" and the closing '\n' are the two lines counted by kPageFootLines.
  std::string foot = "\n ";
  foot.append(pageWord).push_back(' ');
  appendInt(foot, page, 0, ' ');
  foot.append(" ").append(ofWord).push_back(' ');
  appendInt(foot, pages, 0, ' ');
  foot.push_back('\n');
  return foot;
}

int printedLines(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::optional<ColumnTitles> columnTitles(int index) {
  // Any index outside 1..kCatalogueSize-1 has no heads.
  if (index < 1 || index >= kCatalogueSize) return std::nullopt;
  ColumnTitles titles{" INDEX\t   DATE\t\t  TIME\t\t", " =====\t==========\t========"};
  int columns = 0;
  if (index == kLayoutOnlyIndex) {
    for (const int channel : layoutChannels(layoutOf(index))) {
      titles.heads.append(columns++ > 0 ? "\t" : "").append(headCell(layoutHead(channel)));
    }
  } else {
    // Heads are asked for in column order until the catalogue returns an empty one; `columns`
    // counts both the heads taken and the column asked for next.
    for (std::string_view head; !(head = channelHead(index, columns)).empty();) {
      titles.heads.append(columns++ > 0 ? "\t" : "").append(headCell(head));
    }
  }
  if (columns == 0) return std::nullopt;
  // One five-character underline per head, each after a tab, matching the five-column heads.
  for (int k = 0; k < columns; ++k)
    titles.underline.append("\t=====");
  titles.heads.append("\n");
  titles.underline.append("\n");
  return titles;
}

std::string BuildPrnValStr(double value) {
  std::string cell = "\t";
  // A value exactly at kAbsentValue is not a code and prints as a number.
  if (value > kAbsentValue) {
    // The integer part of the code, whatever its size: no conversion to int that could
    // overflow on a corrupt value.
    cell.append("  E");
    const std::size_t digits = cell.size();
    appendFixed(cell, std::trunc(value - kAbsentValue), 0, 0);
    // Zeros go straight after "E" up to two digits: code 3 gives "E03", code 123 stays "E123".
    if (cell.size() - digits < 2) cell.insert(digits, 2 - (cell.size() - digits), '0');
  } else {
    // Five columns with one decimal: 7.0 prints "  7.0".
    appendFixed(cell, value, 5, 1);
  }
  return cell;
}

int recordsAvailable(const ReportColumns& columns, int index, int loggedLength) {
  // The date column and every column of the layout must hold a record; a channel without a column
  // gives an empty span and so no records at all.
  std::size_t available = columns.rtc.size();
  for (const int channel : layoutChannels(layoutOf(index))) {
    available = std::min(available, columnOf(columns, channel).size());
  }
  // A negative logged length counts as 0.
  return static_cast<int>(
      std::min<std::size_t>(available, static_cast<std::size_t>(std::max(loggedLength, 0))));
}

std::optional<std::string> recordLine(const ReportColumns& columns, int record, int index,
                                      int dateOrder) {
  // INT_MAX lifts the logged-length cap, so the check rests only on the column sizes; every column
  // indexed below therefore holds `position`.
  if (record < 1 || record > recordsAvailable(columns, index, INT_MAX)) return std::nullopt;
  const auto position = static_cast<std::size_t>(record - 1);
  const DateTimeText when = cRtc2Rtc(columns.rtc[position], dateOrder);
  std::string line = " ";
  appendInt(line, record, 5, ' ');
  line.push_back('\t');
  appendRightAligned(line, when.date, 10);
  line.push_back('\t');
  appendRightAligned(line, when.time, 8);
  for (const int channel : layoutChannels(layoutOf(index))) {
    line.append(BuildPrnValStr(columnOf(columns, channel)[position]));
  }
  line.push_back('\n');
  return line;
}

int printedWidth(std::string_view text) {
  int widest = 0;
  int column = 0;
  for (const char c : text) {
    if (c == '\n') {
      column = 0;
    } else if (c == '\t') {
      // A tab moves to the next multiple of kTabColumns: column 3 goes to 8, column 8 to 16.
      column = (column / kTabColumns + 1) * kTabColumns;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;  // one column per character, not per byte of UTF-8
    }
    // Taken after every character, so the widest line counts even when the text does not end with
    // '\n'.
    widest = std::max(widest, column);
  }
  return widest;
}

}  // namespace quilm::report
