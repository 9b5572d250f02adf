// SPDX-License-Identifier: GPL-3.0-or-later
// Thermistor and calibration arithmetic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quilm {

inline constexpr double Rp = 511000.0;
inline constexpr double Rp100 = 5110.0;

extern const std::array<float, 6> coef;
extern const std::array<std::int32_t, 27> resTable;

struct Calibration {
  std::array<std::int32_t, 5> tempCaliData{};
  std::string rhCaliZstr;  // at most 11 characters
  std::string rhCaliSstr;
};

float res2Temp(std::int32_t ohms, char unit);
std::int32_t temp2Res(float temperature, char unit);
// Converter count of the thermistor divider to ohms, and ohms to the rounded count.
std::int32_t countToOhms(std::int32_t count);
std::int32_t ohmsToCount(std::int32_t ohms);

void CalcTempCaliArray(std::array<std::int32_t, 5>& values);
// The five calibration values that the window's three inputs give (whole numbers,
// clamped to 32 bits; the outer two derived).
std::array<std::int32_t, 5> tempCaliFromInputs(double value1, double value2, double value3);
// 0 when `text` is only digits and points with an optional leading minus, else 1.
int JudgeValStr(std::string_view text);

// Longest text a humidity-calibration number may have: the logger keeps 11 characters.
inline constexpr std::size_t kRhCaliTextMax = 11;
// Whether two typed humidity-calibration numbers may be written to the logger: both made
// of digits and points only (JudgeValStr), both holding a number, the first (zero offset)
// at most 0.0 and the second (span) within 2.0 ... 15.0.
bool rhCaliInputAccepted(std::string_view zero, std::string_view span);

}  // namespace quilm
