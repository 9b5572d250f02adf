// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes a link of a logger's chain is the SHA-256 of, the same whichever database
// holds the rows: the previous link, the table, the position and each chained column
// as one line. A number is its decimal digits or "null"; a text is its byte length and
// its bytes, so that no text can pass for a column boundary (an empty text and no text
// are alike: the databases do not keep that apart the same way).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quilm::archive {

struct ChainField {
  std::string_view name;
  bool number = false;
  std::optional<std::int64_t> value;  // a number column's value; empty: null
  std::string text;                   // a text column's UTF-8 bytes
};

// "<previous>\n<table>\nchain_seq <seq>\n" then per field "<name> <digits>|null\n" or
// "<name> <byte length> <bytes>\n". `previous` is "" for a chain's first entry.
std::string chainText(std::string_view previous, std::string_view table, std::int64_t seq,
                      std::span<const ChainField> fields);

}  // namespace quilm::archive
