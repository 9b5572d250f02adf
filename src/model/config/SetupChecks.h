// SPDX-License-Identifier: GPL-3.0-or-later
// What the logger-setup window offers for each model, and the checks and conversions of
// what the user entered there. Plain values only: the callbacks of LoggerSetup and
// ClockIdSleep move them between the window, the lp... parameters and the requests.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quilm {

// The date, time and identifier texts travel in 12-byte buffers.
inline constexpr int kFieldTextMax = 11;

inline constexpr int kSampleRateMin = 1;
inline constexpr int kSampleRateMax = 43200;  // twelve hours

// The start-mode code of a start at the given date and time.
inline constexpr int kStartAtDate = 0;

// Accepted range of the alarm fields, by unit u (0 Celsius, 1 otherwise) + 2 x channel.
extern const std::array<float, 6> LimitMaxVal;
extern const std::array<float, 6> LimitMinVal;

struct SamplePointsItem {
  std::string label;  // the number of points
  int code;           // what the setup command carries
};

// Largest first; empty for a model that cannot be set up.
std::vector<SamplePointsItem> samplePointsItems(int index);
// Start-mode codes in list order; empty for a model that cannot be set up.
std::span<const int> startModes(int index);
// Channel numbers (0 first temperature, 1 second, 2 humidity) the alarm list offers.
std::vector<int> alarmChannels(int index);
// Models whose alarm-channel list is disabled: one channel, or the unit picks it.
bool alarmChannelListFixed(int index);
// Unit letters in list order: C and F, and for a model whose unit picks the alarm
// channel also c and f (the humidity alarm).
std::vector<char> unitLetters(int index);

// The sample interval of the three fields in seconds; fractions are cut off.
std::int64_t sampleRateSeconds(double hours, double minutes, double seconds);
bool sampleRateValid(std::int64_t seconds);

// Which entry of LimitMaxVal/LimitMinVal bounds the alarm fields. With the channel list
// disabled the unit letter says the channel; otherwise `channel` is the list's value.
int alarmRangeSlot(bool channelListFixed, char unit, int channel);

// The number of the warning for a result of rtc2CRtc: 0 when the text was valid, 12 for
// a bad date, 13 for a bad time.
int dateTimeWarning(int rtcResult);

// The limits of `tmpHigh`/`tmpLow` (in the unit shown) in the logger's integer form:
// tenths of the unit, tenths of a degree Celsius from whole degrees Fahrenheit where the
// model keeps its limits in Celsius, converter counts for the thermistor model. Channels
// the model does not take keep what `highLimit`/`lowLimit` held.
void convertLimits(int index, char unit, const std::array<double, 3>& tmpHigh,
                   const std::array<double, 3>& tmpLow, std::array<std::int32_t, 3>& highLimit,
                   std::array<std::int32_t, 3>& lowLimit);

// A text as its 12-byte buffer keeps it.
std::string fieldText(std::string_view text);

}  // namespace quilm
