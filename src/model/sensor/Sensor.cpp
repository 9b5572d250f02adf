// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sensor/Sensor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "model/local/Numbers.h"

namespace quilm {

// Steinhart-Hart coefficients A, B, C of the thermistor; the last three are unused.
const std::array<float, 6> coef{0.00075105F, 0.00021704F, 1.0266e-07F, 0.0F, 0.0F, 0.0F};

// Thermistor resistance in ohms at -40 C and every 5 C up to 90 C.
const std::array<std::int32_t, 27> resTable{
    2616314, 1898399, 1395564, 1033169, 774386, 583760, 444891, 341378, 264480,
    205946,  161850,  127771,  101745,  81514,  65712,  53220,  43389,  35522,
    29267,   24209,   20143,   16823,   14113,  11883,  10057,  8544,   7286};

namespace {

constexpr float kTableStart = -40.0F;  // temperature of resTable[0]
constexpr int kTableStep = 5;
constexpr int kLastInterval = static_cast<int>(std::tuple_size_v<decltype(resTable)>) - 2;
constexpr int kFullDivider = 5110;  // count of an open divider: Rp100

// Truncation toward zero that stays defined for any double.
std::int64_t truncToInt64(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9.0e18;
  return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

std::int32_t clampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// q(x): x in single precision, plus 0.5, truncated toward zero.
std::int64_t roundedQuotient(std::int64_t numerator, int denominator) {
  const float x = static_cast<float>(numerator) / static_cast<float>(denominator);
  return truncToInt64(static_cast<double>(x) + 0.5);
}

}  // namespace

float res2Temp(std::int32_t ohms, char unit) {
  // No resistance is at or below zero; keep the logarithm finite.
  const float x = static_cast<float>(std::log(static_cast<double>(std::max(ohms, 1))));
  const float kelvin = 1.0F / (coef[0] + coef[1] * x + coef[2] * x * x * x);
  const double celsius = static_cast<double>(kelvin) - 273.15;
  switch (unit) {
    case 'K':
    case 'k':
      return kelvin;
    case 'F':
    case 'f':
      return static_cast<float>(1.8 * celsius + 32.0);
    default:
      return static_cast<float>(celsius);
  }
}

// Outside the table (at or below -45 C, from 90 C up) the temperature is clamped: below,
// to -45 C, the far end of the first interval's extrapolation; above, to 90 C, the last
// entry. No index outside resTable is ever read.
std::int32_t temp2Res(float temperature, char unit) {
  float t = temperature;
  if (unit == 'F' || unit == 'f') t = static_cast<float>((temperature - 32.0F) / 1.8);
  float fromStart = t - kTableStart;
  constexpr float kLowest = -static_cast<float>(kTableStep);
  constexpr float kHighest = static_cast<float>(kTableStep * (kLastInterval + 1));
  if (!(fromStart >= kLowest)) fromStart = kLowest;  // also catches NaN
  if (fromStart > kHighest) fromStart = kHighest;

  const int k = std::clamp(static_cast<int>(fromStart) / kTableStep, 0, kLastInterval);
  const auto ku = static_cast<std::size_t>(k);
  const float d = static_cast<float>(kTableStep * (k + 1)) - fromStart;
  if (static_cast<double>(d) < 0.05) return resTable[ku + 1];
  const float span = static_cast<float>(resTable[ku] - resTable[ku + 1]);
  const float step = d * span / static_cast<float>(kTableStep);
  return clampToInt32(truncToInt64(static_cast<double>(step) + 0.5 + resTable[ku + 1]));
}

// A count at or above the full divider means an open thermistor: the largest resistance.
std::int32_t countToOhms(std::int32_t count) {
  if (count <= 0) return 0;
  if (count >= kFullDivider) return std::numeric_limits<std::int32_t>::max();
  const double v = count;
  const std::int64_t hundreds =
      truncToInt64(static_cast<double>(truncToInt64(v * Rp100)) / (Rp100 - v));
  return clampToInt32(hundreds * 100);
}

std::int32_t ohmsToCount(std::int32_t ohms) {
  const double r = std::max(ohms, 0);
  return clampToInt32(truncToInt64((Rp * r / (r + Rp) + 50.0) / 100.0));
}

void CalcTempCaliArray(std::array<std::int32_t, 5>& values) {
  const std::int64_t v1 = values[1];
  const std::int64_t v2 = values[2];
  const std::int64_t v3 = values[3];
  values[4] = clampToInt32(v2 + roundedQuotient(120 * (v3 - v2), 45));
  values[0] = clampToInt32(v1 + roundedQuotient(-30 * (v2 - v1), 35));
}

std::array<std::int32_t, 5> tempCaliFromInputs(double value1, double value2, double value3) {
  std::array<std::int32_t, 5> values{};
  values[1] = clampToInt32(truncToInt64(value1));
  values[2] = clampToInt32(truncToInt64(value2));
  values[3] = clampToInt32(truncToInt64(value3));
  CalcTempCaliArray(values);
  return values;
}

int JudgeValStr(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool ok = (c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0);
    if (!ok) return 1;
  }
  return 0;
}

namespace {

// A text that JudgeValStr accepted holds a number only when a digit follows the optional
// minus directly or after one point: "-", "." and "..5" read as nothing at all, and their
// value, taken as 0, would otherwise pass as a zero offset.
bool holdsNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

}  // namespace

bool rhCaliInputAccepted(std::string_view zero, std::string_view span) {
  if (JudgeValStr(zero) != 0 || JudgeValStr(span) != 0) return false;
  if (!holdsNumber(zero) || !holdsNumber(span)) return false;
  const double zeroValue = leadingNumber(zero);
  const double spanValue = leadingNumber(span);
  return zeroValue <= 0.0 && spanValue >= 2.0 && spanValue <= 15.0;
}

}  // namespace quilm
