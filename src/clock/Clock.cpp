/*
 * Defines the date, time and counter conversions declared in clock/Clock.h; each body ignores its
 * inputs and returns false, zero, -1 or an empty value, except pc2Log and log2Pc, which return the
 * counter unchanged.
 */
#include "clock/Clock.h"

#include "app/App.h"

namespace quilm {

const std::array<std::uint8_t, 24> mMonthTab{};
const std::array<std::uint32_t, 23> cRtc_Limit{};
bool isNumStr(std::string_view) { return false; }
int bRtc2Days(int, int, int) { return 0; }
CalendarTime cRtc2BRtc(std::uint32_t) { return {}; }
int rtc2CRtc(std::string_view, std::string_view, int, std::uint32_t&) { return -1; }
DateTimeText cRtc2Rtc(std::uint32_t, int) { return {}; }
std::string dateStr(const PcClock&, int) { return {}; }
std::string timeStr(const PcClock&) { return {}; }
std::uint32_t nowCounter(const PcClock&) { return 0; }
std::uint32_t pc2Log(std::uint32_t c, float) { return c; }
std::uint32_t log2Pc(std::uint32_t c, float, const PcClock&) { return c; }

}  // namespace quilm
