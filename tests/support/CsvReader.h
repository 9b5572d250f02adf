// SPDX-License-Identifier: GPL-3.0-or-later
// A reader of separated-value text as spreadsheet programs read it (RFC 4180 with a
// chosen separator), for checking written files from the reading side. Deliberately a
// character-by-character state machine, unlike the writer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quilm::testing {

struct CsvTable {
  bool hadByteOrderMark = false;
  bool wellFormed = true;  // false: a quote opened inside a field or never closed
  std::vector<std::vector<std::string>> rows;
};

inline CsvTable readCsv(std::string_view text, char separator) {
  CsvTable table;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    table.hadByteOrderMark = true;
    text.remove_prefix(3);
  }
  enum class State { FieldStart, Plain, Quoted, QuoteInQuoted } state = State::FieldStart;
  std::vector<std::string> row;
  std::string field;
  const auto endField = [&] {
    row.push_back(field);
    field.clear();
  };
  const auto endRow = [&] {
    endField();
    table.rows.push_back(row);
    row.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (state) {
      case State::Quoted:
        if (c == '"') {
          state = State::QuoteInQuoted;
        } else {
          field += c;
        }
        continue;
      case State::QuoteInQuoted:
        if (c == '"') {
          field += '"';
          state = State::Quoted;
          continue;
        }
        state = State::Plain;
        if (c != separator && c != '\r' && c != '\n') table.wellFormed = false;
        break;
      case State::FieldStart:
        if (c == '"') {
          state = State::Quoted;
          continue;
        }
        state = State::Plain;
        break;
      case State::Plain:
        break;
    }
    // Plain text, or the character after a closing quote.
    if (c == separator) {
      endField();
      state = State::FieldStart;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // CR LF ends the row; the LF is taken by the next turn.
    } else if (c == '\n') {
      endRow();
      state = State::FieldStart;
    } else if (c == '"') {
      table.wellFormed = false;
      field += c;
    } else {
      field += c;
    }
  }
  if (state == State::Quoted) table.wellFormed = false;
  if (!field.empty() || !row.empty()) endRow();
  return table;
}

}  // namespace quilm::testing
