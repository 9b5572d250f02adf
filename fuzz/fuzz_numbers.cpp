// SPDX-License-Identifier: GPL-3.0-or-later
// The number readers against the C library: the same value and the same end as strtod in
// the C locale, hexadecimal forms included.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/local/Numbers.h"

namespace {

struct Reference {
  double value;
  std::size_t used;
};

// strtod of `text` up to its first zero byte, as a C string ends there.
Reference reference(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return {value, static_cast<std::size_t>(end - text.c_str())};
}

bool same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Reference expected = reference(text);

  if (!same(quilm::leadingNumber(text), expected.value)) std::abort();

  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) == 0) {
    const quilm::LeadingNumber n = quilm::parseNumber(text);
    if (!same(n.value, expected.value)) std::abort();
    const bool trailing = expected.used == 0 || expected.used != size;
    if (n.trailing != trailing) std::abort();
  }
  return 0;
}
