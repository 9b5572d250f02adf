// The number readers against the C library: the same value and the same end as strtod in
// the C locale, except that a hexadecimal number reads as its leading "0".
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/local/Numbers.h"

namespace {

// strtod of `text`, but with hexadecimal forms cut off after their leading zero.
struct Reference {
  double value;
  std::size_t used;
};

Reference reference(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0)
    ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::string cut = text;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    cut.resize(i + 1);
  }
  char* end = nullptr;
  const double value = std::strtod(cut.c_str(), &end);
  return {value, static_cast<std::size_t>(end - cut.c_str())};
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
