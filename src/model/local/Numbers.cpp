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

// Whether the decimal number `text` ("123.45e-6" and the like, as from_chars matched it) is
// at least one in size. from_chars leaves the value alone when it is out of range, and
// only the order of magnitude tells overflow from underflow: "1000e-1" is large, "0.001e2"
// small, whatever the exponent's sign.
bool atLeastOne(std::string_view text) {
  std::int64_t order = 0;  // the power of ten of the first significant digit
  bool significant = false;
  bool fraction = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      fraction = true;
    } else if (!isDigit(c)) {
      break;
    } else if (!fraction) {
      if (significant) {
        ++order;
      } else if (c != '0') {
        significant = true;
      }
    } else if (!significant) {
      --order;
      significant = c != '0';
    }
  }
  if (!significant) return false;
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < text.size() && isDigit(text[i]); ++i) {
      exponent = std::min(kExponentCap, exponent * 10 + (text[i] - '0'));
    }
    if (negative) exponent = -exponent;
  }
  return order + exponent >= 0;
}

}  // namespace

// Reads the longest number at the start of `s` the way strtod does in the C locale, but
// independent of the process locale (the windows' run-time may switch LC_NUMERIC to a
// comma). Hexadecimal forms are not numbers in our files: "0x10" reads as 0 with text after.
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
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ptr == first) {
    // No number at all: strtod gives 0.0 and reports the whole text as left over.
    out.trailing = true;
    return out;
  }
  if (ec == std::errc::result_out_of_range) {
    const std::string_view text(first, static_cast<std::size_t>(ptr - first));
    value = atLeastOne(text) ? std::numeric_limits<double>::infinity() : 0.0;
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
