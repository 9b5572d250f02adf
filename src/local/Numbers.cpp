#include "local/Numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace quilm {

namespace {

char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

// Reads the longest number at the start of `s` the way strtod does, but independent of
// the process locale (the windows' run-time may switch LC_NUMERIC to a comma).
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
  auto format = std::chars_format::general;
  if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    const std::string_view hex = body.substr(2);
    if (!hex.empty() && (std::isxdigit(static_cast<unsigned char>(hex[0])) || hex[0] == '.')) {
      body = hex;
      format = std::chars_format::hex;
    }
  }
  double value = 0.0;
  const char* first = body.data();
  const char* last = body.data() + body.size();
  const auto [ptr, ec] = std::from_chars(first, last, value, format);
  if (ptr == first) {
    // No number at all: strtod gives 0.0 and reports the whole text as left over.
    out.trailing = true;
    return out;
  }
  if (ec == std::errc::result_out_of_range) {
    // Too large overflows to infinity, too small underflows to zero, as strtod does.
    const std::string_view text(first, static_cast<std::size_t>(ptr - first));
    const char mark = format == std::chars_format::hex ? 'p' : 'e';
    const auto e =
        std::find_if(text.begin(), text.end(), [mark](char c) { return lower(c) == mark; });
    const bool tiny = e != text.end() && std::next(e) != text.end() && *std::next(e) == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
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
