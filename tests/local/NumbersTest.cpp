// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/local/Numbers.h"

namespace quilm {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// One input for parseNumber: its text, the value expected and whether text follows the number.
struct RangeCase {
  std::string what;
  std::string text;
  double expected;
  bool trailing;
};

// gtest prints the description alone when naming a failing case, instead of dumping texts that can
// run to hundreds of zeros.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.what;
}

std::string zeros(std::size_t n) {
  return std::string(n, '0');
}

// Out of range is told by the size of the number, not by the sign of its exponent; the
// values are those strtod gives in the C locale.
std::vector<RangeCase> rangeCases() {
  // For example, "1" followed by 310 zeros then "e-1" is 10^309, above DBL_MAX, so it reads as
  // infinity although its exponent is negative; 10^400 times 10^-400 is 1 and back in range.
  return {
      {"tiny without exponent", "0." + zeros(323) + "1", 0.0, false},
      {"huge with a negative exponent", "1" + zeros(310) + "e-1", kInf, false},
      {"negative huge with a negative exponent", "-1" + zeros(310) + "e-1", -kInf, false},
      {"tiny with a positive exponent", "0." + zeros(400) + "1e50", 0.0, false},
      {"huge with a huge negative exponent", "1" + zeros(400) + "e-90", kInf, false},
      {"back in range", "1" + zeros(400) + "e-400", 1.0, false},
      {"tiny then text", "1e-400x", 0.0, true},
      {"exponent beyond any integer", "1e99999999999999999999999999", kInf, false},
      {"negative exponent beyond any integer", "1e-99999999999999999999999", 0.0, false},
      {"only zeros with a huge exponent", "0.000e99999", 0.0, false},
      {"largest finite", "1.7976931348623157e308", DBL_MAX, false},
      {"rounds down to the largest", "1.7976931348623158e308", DBL_MAX, false},
      {"rounds up past the largest", "1.7976931348623159e308", kInf, false},
      {"smallest subnormal", "4.9406564584124654e-324", std::numeric_limits<double>::denorm_min(),
       false},
      {"rounds up to the smallest subnormal", "3e-324", std::numeric_limits<double>::denorm_min(),
       false},
      {"rounds down to zero", "2e-324", 0.0, false},
      {"hex with a binary exponent", "0x1p3", 8.0, false},
      {"hex integer", "0x10", 16.0, false},
      {"negative hex fraction", "-0X.8", -0.5, false},
      {"hex with a doubled exponent sign stops before the p", "0x2.00p+-9999", 2.0, true},
      {"no hex digit after 0x is zero then text", "0xg", 0.0, true},
      {"hex past the largest", "0x1p1024", kInf, false},
      {"hex with many digits and a negative exponent is still huge", "0x1" + zeros(300) + "p-100",
       kInf, false},
      {"hex below the smallest subnormal", "0x1p-1100", 0.0, false},
      {"hex fraction with a huge exponent is still tiny", "0x0." + zeros(300) + "1p100", 0.0,
       false},
      {"smallest hex subnormal", "0x1p-1074", std::numeric_limits<double>::denorm_min(), false},
  };
}

class NumberRange : public ::testing::TestWithParam<RangeCase> {};

// parseNumber returns the value read from the front of the text and whether characters follow it.
TEST_P(NumberRange, ReadsAsTheCLibraryDoes) {
  const RangeCase& c = GetParam();
  const LeadingNumber n = parseNumber(c.text);
  EXPECT_EQ(n.value, c.expected);
  // EXPECT_EQ counts 0.0 and -0.0 as equal, so the sign is checked on its own; this matters for
  // negative results such as -infinity and -0.5.
  EXPECT_EQ(std::signbit(n.value), std::signbit(c.expected));
  EXPECT_EQ(n.trailing, c.trailing);
}

INSTANTIATE_TEST_SUITE_P(Limits, NumberRange, ::testing::ValuesIn(rangeCases()));

}  // namespace
}  // namespace quilm
