// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/link/Tokenizer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quilm {

namespace {

// Reads a decimal number the way C atol does (leading white space, optional sign, digits up
// to the first other character), saturating at the limits of a 32-bit value: ten digits may
// not fit, and the logger must not be able to make us overflow.
std::int64_t atolValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::int64_t value = 0;
  constexpr std::int64_t kCap = std::int64_t{1} << 40;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(kCap, value * 10 + (text[i] - '0'));
  }
  return negative ? -value : value;
}

std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void RxBuffer::assign(std::string_view line) {
  const std::size_t n = std::min<std::size_t>(line.size(), kRxLineMax);
  std::copy_n(line.begin(), n, rxBuf.begin());
  // Reading past the end of a line keeps finding its end.
  std::fill(rxBuf.begin() + static_cast<std::ptrdiff_t>(n), rxBuf.begin() + n + 3, '\0');
  rxLen = static_cast<int>(n);
}

bool delimits(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0';
}

int hex2Dec(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

bool lookupCommand(std::string_view token, std::string_view keyword) {
  return token.size() <= keyword.size() && keyword.substr(0, token.size()) == token;
}

std::optional<std::string_view> Tokenizer::nextToken(bool restart) {
  if (restart) {
    pos_ = 0;
    endOfLine_ = false;
  }
  // The line never reaches beyond its length, whatever rxLen claims.
  const std::size_t limit =
      static_cast<std::size_t>(std::clamp(buf_.rxLen, 0, static_cast<int>(kRxLineMax)));
  // Once the end is met the line is over, even when a zero byte came in mid-line.
  if (endOfLine_ || pos_ >= limit) {
    endOfLine_ = true;
    return std::nullopt;
  }
  const std::size_t start = pos_;
  while (pos_ - start < static_cast<std::size_t>(kTokenMax) && pos_ < limit &&
         !delimits(buf_.rxBuf[pos_])) {
    ++pos_;
  }
  const bool atEnd = pos_ >= limit || buf_.rxBuf[pos_] == '\0';
  if (atEnd) endOfLine_ = true;
  if (pos_ == start) {
    // On a delimiter: step over it; two delimiters in a row give an empty token.
    if (pos_ < limit) ++pos_;
    return std::nullopt;
  }
  // Terminate the token in place: over its delimiter, or over the 11th character of a
  // longer run, which is thereby lost.
  const std::size_t length = pos_ - start;
  buf_.rxBuf[pos_] = '\0';
  if (pos_ < limit) ++pos_;
  return std::string_view(buf_.rxBuf.data() + start, length);
}

char Tokenizer::isCommand(bool restart) {
  const auto token = nextToken(restart);
  if (!token) return 0;
  for (const char keyword : {'>', 'i', 'm', 'd', 'r', 't'}) {
    if (token->size() == 1 && lookupCommand(*token, std::string_view(&keyword, 1))) {
      return keyword;
    }
  }
  return 0;
}

std::int32_t numberValue(std::optional<std::string_view> token) {
  if (!token || token->empty()) return 0;
  if ((*token)[0] == 'E') return clamp32(100000 + 10 * atolValue(token->substr(1)));
  return clamp32(atolValue(*token));
}

std::int32_t sampleRateValue(std::optional<std::string_view> token) {
  if (!token || token->empty()) return 0;
  const std::string_view t = *token;
  if (t.size() >= 2 && t[0] == '-' && t[1] == '-') return 0x8000;
  if (t[0] == '\v') return 0x7FFF;
  if (t[0] == 'E') return clamp32(0x7FFF - atolValue(t.substr(1)));
  const std::int32_t n = clamp32(atolValue(t));
  return n <= 0 ? clamp32(std::int64_t{n} + 65536) : n;
}

std::int32_t Tokenizer::isNumber() {
  return numberValue(nextToken());
}

std::int32_t Tokenizer::isHexNumber() {
  const auto token = nextToken();
  if (!token) return 0;
  std::int32_t value = 0;
  for (const char c : token->substr(0, 4))
    value = value * 16 + hex2Dec(c);
  return value;
}

std::string Tokenizer::isString() {
  const auto token = nextToken();
  return token ? std::string(*token) : std::string{};
}

char Tokenizer::isCharacter() {
  const auto token = nextToken();
  return token ? (*token)[0] : '\0';
}

}  // namespace quilm
