// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/local/Numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

namespace quilm {

namespace {

constexpr std::int64_t kExponentCap = std::int64_t{1} << 40;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The exponent after `text[i]`'s letter, capped so that no count of digits overflows it;
// `i` ends past the digits.
std::int64_t cappedExponent(std::string_view text, std::size_t& i) {
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t exponent = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    exponent = std::min(kExponentCap, exponent * 10 + (text[i] - '0'));
  }
  return negative ? -exponent : exponent;
}

// The length of the hexadecimal number (without its "0x") that `text` begins with, as
// strtod reads it: digits with at most one point, then a binary exponent only when a
// digit follows its letter and sign. from_chars alone takes "1p+-3" for an exponent.
std::size_t hexNumberLength(std::string_view text) {
  std::size_t i = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] == '.' && !point) {
      point = true;
    } else if (!isHexDigit(text[i])) {
      break;
    }
  }
  if (i >= text.size() || (text[i] != 'p' && text[i] != 'P')) return i;
  std::size_t e = i + 1;
  if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
  if (e >= text.size() || !isDigit(text[e])) return i;
  while (e < text.size() && isDigit(text[e]))
    ++e;
  return e;
}

// Whether the number `text` ("123.45e-6", or in hexadecimal "1f.8p-3" without its "0x", as
// from_chars matched it) is at least one in size. from_chars leaves the value alone when it
// is out of range, and only the order of magnitude tells overflow from underflow: "1000e-1"
// is large, "0.001e2" small, whatever the exponent's sign. A hexadecimal digit is four
// binary places and its exponent counts powers of two; the order is then known to within
// four places, which is plenty, as out of range lies a thousand places away from one.
bool atLeastOne(std::string_view text, bool hex) {
  const char exponentLetter = hex ? 'p' : 'e';
  const std::int64_t placesPerDigit = hex ? 4 : 1;
  std::int64_t order = 0;  // the place of the first significant digit
  bool significant = false;
  bool fraction = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      fraction = true;
    } else if (!(hex ? isHexDigit(c) : isDigit(c))) {
      break;
    } else if (!fraction) {
      if (significant) {
        order += placesPerDigit;
      } else if (c != '0') {
        significant = true;
      }
    } else if (!significant) {
      order -= placesPerDigit;
      significant = c != '0';
    }
  }
  if (!significant) return false;
  std::int64_t exponent = 0;
  if (i < text.size() && std::tolower(static_cast<unsigned char>(text[i])) == exponentLetter) {
    ++i;
    exponent = cappedExponent(text, i);
  }
  return order + exponent >= 0;
}

}  // namespace

// Reads the longest number at the start of `s` the way strtod does in the C locale, but
// independent of the process locale (the windows' run-time may switch LC_NUMERIC to a
// comma), hexadecimal forms ("0x1.8p3") included.
LeadingNumber parseNumber(std::string_view s) {
  LeadingNumber out;
  std::string_view body = s;
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // from_chars takes no sign of its own here: the sign was taken off above.
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    out.trailing = true;
    return out;
  }
  double value = 0.0;
  const char* first = body.data();
  const char* last = body.data() + body.size();
  // "0x" followed by no hexadecimal number is the number 0 and the text "x…", as for strtod.
  const bool hex =
      body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X') &&
      (isHexDigit(body[2]) || (body[2] == '.' && body.size() > 3 && isHexDigit(body[3])));
  const char* numberEnd = last;
  if (hex) {
    first += 2;
    numberEnd =
        first + hexNumberLength(std::string_view(first, static_cast<std::size_t>(last - first)));
  }
  const auto [ptr, ec] = std::from_chars(first, numberEnd, value,
                                         hex ? std::chars_format::hex : std::chars_format::general);
  if (ptr == first) {
    // No number at all: strtod gives 0.0 and reports the whole text as left over.
    out.trailing = true;
    return out;
  }
  if (ec == std::errc::result_out_of_range) {
    const std::string_view text(first, static_cast<std::size_t>(ptr - first));
    value = atLeastOne(text, hex) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  out.value = negative ? -value : value;
  out.trailing = ptr != last;
  return out;
}

double leadingNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
    text.remove_prefix(1);
  }
  return parseNumber(text).value;
}

}  // namespace quilm
