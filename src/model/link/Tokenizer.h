// SPDX-License-Identifier: GPL-3.0-or-later
// Splits one reply line into tokens, in place, the way the logger's replies are read.
//
// A token is a run of at most 10 characters that are not delimiters (space, tab, line
// feed, carriage return, NUL). Two delimiters in a row give an empty token (none) between
// them; in a longer run the 11th character is lost and the rest becomes the next token.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quilm {

inline constexpr int kRxLineMax = 1024;
inline constexpr int kRxBufSize = 1028;
inline constexpr int kTokenMax = 10;

struct RxBuffer {
  std::array<char, kRxBufSize> rxBuf{};
  int rxLen = 0;

  // Puts `line` (cut to 1024 bytes) into rxBuf with three zero bytes behind it.
  void assign(std::string_view line);
};

bool delimits(char c);
int hex2Dec(char c);
// 1 when the token's characters, over the token's own length, equal the keyword's.
bool lookupCommand(std::string_view token, std::string_view keyword);

class Tokenizer {
 public:
  explicit Tokenizer(RxBuffer& buffer) : buf_(buffer) {}

  // Next token, or nullopt for none. `restart` begins at the start of the line.
  std::optional<std::string_view> nextToken(bool restart = false);
  // '>', 'i', 'm', 'd', 'r', 't' for a keyword token, 0 for none or any other token.
  char isCommand(bool restart = false);
  std::int32_t isNumber();
  std::int32_t isHexNumber();
  std::string isString();
  char isCharacter();
  bool endOfLine() const { return endOfLine_; }

 private:
  RxBuffer& buf_;
  std::size_t pos_ = 0;
  bool endOfLine_ = false;
};

// The value of a number token as the parser reads it: "E"n is an error code,
// 100000 + 10 n; anything else as C atol reads it. No token reads as 0.
std::int32_t numberValue(std::optional<std::string_view> token);
// The sample-interval token of the status reply.
std::int32_t sampleRateValue(std::optional<std::string_view> token);

}  // namespace quilm
