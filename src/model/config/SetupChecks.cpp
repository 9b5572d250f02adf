// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/config/SetupChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/device/Catalogue.h"
#include "model/sensor/Sensor.h"

namespace quilm {

// The logger keeps limits as 16-bit tenths.
const std::array<float, 6> LimitMaxVal{3276.7F, 3276.7F, 3276.7F, 3276.7F, 3276.7F, 3276.7F};
// Both tables are indexed by alarmRangeSlot, so slot 5 bounds the lower-case f humidity alarm.
// Every slot holds the same bounds: 32767 and -32768 tenths.
const std::array<float, 6> LimitMinVal{-3276.8F, -3276.8F, -3276.8F, -3276.8F, -3276.8F, -3276.8F};

namespace {

// Sample-points codes and the number of points each stands for.
constexpr std::array<int, 6> kPointsOfCode{1000, 2000, 4000, 8000, 12000, 16000};

// Truncation toward zero that stays defined for any double (NaN gives 0).
std::int32_t truncToInt32(double value) {
  // The NaN test must come first. std::clamp returns a NaN unchanged, and converting NaN to an
  // integer is undefined. Clamping keeps the cast defined, so 1e10 becomes 2147483647.
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(value, kLow, kHigh));
}

std::int64_t truncField(double value) {
  if (std::isnan(value)) return 0;
  // Clamping to ±1e12 keeps hours × 3600 at no more than 3.6e15, so the sum in sampleRateSeconds
  // cannot overflow int64.
  constexpr double kLimit = 1.0e12;  // far beyond any interval, far inside int64
  return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

std::int32_t tenths(double limit) {
  // The cut is toward zero: 25.37 gives 253, and -0.05 gives 0.
  return truncToInt32(10.0 * limit);
}

// Whole degrees Fahrenheit to tenths of a degree Celsius, both steps truncated.
std::int32_t fahrenheitToCelsiusTenths(double limit) {
  // For example, 100 F minus 32 is 68, and 68 / 0.18 is 377.7, which gives 377 tenths of a degree
  // Celsius. With 98.6 F, 66.6 becomes 66 first and then 366.
  return truncToInt32(static_cast<double>(truncToInt32(limit - 32.0)) / 0.18);
}

std::int32_t thermistorCount(double limit, char unit) {
  // The limit is narrowed to float, then turned into a resistance in `unit`, and that resistance
  // into a converter count.
  return ohmsToCount(temp2Res(static_cast<float>(limit), unit));
}

}  // namespace

std::vector<SamplePointsItem> samplePointsItems(int index) {
  std::vector<SamplePointsItem> items;
  // Only the table's maxSamplePoints limits the list. A row with 0 there, such as index 0 or 2,
  // gets no items.
  if (index < 0 || index >= kCatalogueSize) return items;
  const int most = catalogueRow(index).maxSamplePoints;
  // The loop walks the codes from largest to smallest. A maximum of 8000 yields 8000, 4000, 2000
  // and 1000, with codes 3, 2, 1 and 0.
  for (int code = static_cast<int>(kPointsOfCode.size()) - 1; code >= 0; --code) {
    const int points = kPointsOfCode[static_cast<std::size_t>(code)];
    if (points <= most) items.push_back({std::to_string(points), code});
  }
  return items;
}

std::span<const int> startModes(int index) {
  if (index < 0 || index >= kCatalogueSize) return {};
  return catalogueRow(index).startModes;
}

std::vector<int> alarmChannels(int index) {
  // LOGGER_TYPE gives 0 (Temp) for an index outside the table. The return after the switch covers
  // a layout value outside the four cases.
  switch (static_cast<Layout>(LOGGER_TYPE(index))) {
    case Layout::Temp:
      return {kChannelTemp};
    case Layout::TempRh:
      return {kChannelTemp, kChannelRh};
    case Layout::TempTemp:
      return {kChannelTemp, kChannelTemp2};
    case Layout::TempTempRh:
      return {kChannelTemp, kChannelTemp2, kChannelRh};
  }
  return {kChannelTemp};
}

bool alarmChannelListFixed(int index) {
  return hasAbility(index, kFixedAlarmChannel);
}

std::vector<char> unitLetters(int index) {
  // With these models, the lower-case letters select the humidity alarm. See alarmRangeSlot.
  if (hasAbility(index, kUnitPicksAlarmChannel)) return {'C', 'F', 'c', 'f'};
  return {'C', 'F'};
}

std::int64_t sampleRateSeconds(double hours, double minutes, double seconds) {
  // Each field is cut on its own: 0.5 h plus 30 min gives 0 + 1800 = 1800 seconds, not 3600.
  return truncField(hours) * 3600 + truncField(minutes) * 60 + truncField(seconds);
}

bool sampleRateValid(std::int64_t seconds) {
  return seconds >= kSampleRateMin && seconds <= kSampleRateMax;
}

int alarmRangeSlot(bool channelListFixed, char unit, int channel) {
  int u = 1;
  if (channelListFixed) {
    // For example, a fixed list with 'f' gives channel 2 and u 1, so slot 5. With 'c' it gives
    // slot 4.
    channel = (unit == 'c' || unit == 'f') ? kChannelRh : kChannelTemp;
    u = (unit == 'c' || unit == 'C') ? 0 : 1;
  } else {
    if (channel < kChannelTemp || channel > kChannelRh) channel = kChannelTemp;
    // Here only 'C' counts as Celsius, so 'c' gives u 1. A channel outside 0..2 falls back to the
    // first temperature.
    u = unit == 'C' ? 0 : 1;
  }
  return u + 2 * channel;
}

int dateTimeWarning(int rtcResult) {
  switch (rtcResult) {
    case 0:
      return 0;
    case -1:
      return 12;
    // Any result other than 0 and -1 counts as a bad time.
    default:
      return 13;
  }
}

void convertLimits(int index, char unit, const std::array<double, 3>& tmpHigh,
                   const std::array<double, 3>& tmpLow, std::array<std::int32_t, 3>& highLimit,
                   std::array<std::int32_t, 3>& lowLimit) {
  constexpr auto t = static_cast<std::size_t>(kChannelTemp);
  constexpr auto rh = static_cast<std::size_t>(kChannelRh);
  // The limits stay as they were for an index outside the table and for an index no model carries.
  if (index < 0 || index >= kCatalogueSize || hasAbility(index, kNoModel)) return;
  // The thermistor model writes only the first temperature channel.
  if (hasAbility(index, kThermistor)) {
    highLimit[t] = thermistorCount(tmpHigh[t], unit);
    lowLimit[t] = thermistorCount(tmpLow[t], unit);
    return;
  }
  if (hasAbility(index, kLimitsInCelsius)) {
    if (unit == 'F' || unit == 'f') {
      highLimit[t] = fahrenheitToCelsiusTenths(tmpHigh[t]);
      lowLimit[t] = fahrenheitToCelsiusTenths(tmpLow[t]);
    } else {
      highLimit[t] = tenths(tmpHigh[t]);
      lowLimit[t] = tenths(tmpLow[t]);
    }
    // Humidity is always sent as tenths, whatever the unit. The second temperature entry is not
    // written in this branch.
    highLimit[rh] = tenths(tmpHigh[rh]);
    lowLimit[rh] = tenths(tmpLow[rh]);
    return;
  }
  // Every entry of both arrays is overwritten here, with tenths of its field.
  for (std::size_t c = 0; c < highLimit.size(); ++c) {
    highLimit[c] = tenths(tmpHigh[c]);
    lowLimit[c] = tenths(tmpLow[c]);
  }
}

std::string fieldText(std::string_view text) {
  // A longer text is cut to its first 11 characters. A shorter one is kept whole.
  return std::string(text.substr(0, static_cast<std::size_t>(kFieldTextMax)));
}

}  // namespace quilm
