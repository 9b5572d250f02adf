// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/views/TablePage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quilm {

namespace {

// layoutChannels returns spans over these arrays, so they must stay at namespace scope and outlive
// every caller's span. Each list is also the order of the value columns.
constexpr std::array<int, 1> kChannelsTemp{0};
constexpr std::array<int, 2> kChannelsTempRh{0, 2};
constexpr std::array<int, 2> kChannelsTempTemp{0, 1};
constexpr std::array<int, 3> kChannelsTempTempRh{0, 1, 2};

// Records 0..count-1 of the column: never more than the column holds, none for a negative
// count.
std::span<const double> recordedPart(std::span<const double> column, int loggedLength) {
  // A negative length is raised to 0 before the unsigned cast, which would otherwise turn it into
  // a huge count. The min with column.size() keeps first() within bounds, and an empty column
  // gives an empty span.
  const auto count = static_cast<std::size_t>(std::max(loggedLength, 0));
  return column.first(std::min(count, column.size()));
}

}  // namespace

int tablePageStart(int cursor1X) {
  // Integer division rounds down to a multiple of 100, so cursor 1234 gives 1200. The cursor is
  // raised to 0 first because division truncates toward zero, and -150 would otherwise give -100.
  const int start = std::max(cursor1X, 0) / kTablePageStep * kTablePageStep;
  // Written as a comparison with the last start so that a cursor near INT_MAX cannot overflow.
  return start >= kTableLastPageStart ? kTableLastPageStart : start;
}

TablePageSpan tablePage(int cursor1X, int loggedLength) {
  TablePageSpan page;
  page.start = tablePageStart(cursor1X);
  // Start 1200 with 1700 records stored gives 500 filled rows. Start 1200 with 1000 records gives
  // 0 rather than a negative count. The result never exceeds 1000.
  page.filledRows = std::clamp(loggedLength - page.start, 0, kTablePageLength);
  return page;
}

std::span<const int> layoutChannels(Layout layout) {
  switch (layout) {
    case Layout::Temp:
      return kChannelsTemp;
    case Layout::TempRh:
      return kChannelsTempRh;
    case Layout::TempTemp:
      return kChannelsTempTemp;
    case Layout::TempTempRh:
      return kChannelsTempTempRh;
  }
  // Reached only for a Layout value outside the four cases. The empty span makes tableColumnOf
  // return 0 and tableColumnsShown return 3.
  return {};
}

int tableColumnOf(Layout layout, int channel) {
  // The list order is also the column order: the humidity follows the temperatures.
  const auto channels = layoutChannels(layout);
  const auto it = std::find(channels.begin(), channels.end(), channel);
  if (it == channels.end()) return 0;
  // The position in the list is added to 4: in TempRh, channel 2 sits at index 1 and so lands in
  // column 5.
  return kTableFirstValueColumn + static_cast<int>(it - channels.begin());
}

int tableColumnsShown(Layout layout) {
  // Three leading columns plus one per channel, so TempTempRh gives 3 + 3 = 6.
  return kTableFirstValueColumn - 1 + static_cast<int>(layoutChannels(layout).size());
}

std::string_view BuildTabValStr(TabCell& cell, double value) {
  int n = 0;
  // NaN is sent to the measurement branch so that it never reaches the integer conversion of the
  // error branch. A value of exactly 10000.0 is printed as a measurement; only values above it are
  // codes.
  if (value <= kErrorCodeBase || std::isnan(value)) {
    n = std::snprintf(cell.data(), cell.size(), "%.1f", value);
    // A negative result is an encoding error, and one at or above the cell size means the text was
    // cut. In either case the cell is rewritten with the placeholder.
    if (n < 0 || n >= static_cast<int>(cell.size()))
      n = std::snprintf(cell.data(), cell.size(), "*****");
  } else {
    // Error codes are small; the clamp only keeps an absurd value inside an int.
    const double code = std::min(std::trunc(value - kErrorCodeBase), 2147483647.0);
    // A stored 10001.00001 truncates to code 1 and shows "E01". Codes of 100 or more take three
    // digits.
    n = std::snprintf(cell.data(), cell.size(), "E%02d", static_cast<int>(code));
  }
  // Clamping n keeps the view inside the written text even when snprintf returned -1 or was cut,
  // so the length is at most 11.
  const auto length = static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(cell.size()) - 1));
  return {cell.data(), length};
}

double FloatValProcess(double x) {
  // The magnitude is rounded and the sign restored afterwards, so halves go away from zero on both
  // sides. For example, -3.26 becomes trunc(32.6 + 0.5) = 33, then -3.3.
  const double sign = x < 0.0 ? -1.0 : 1.0;
  // Rounded in doubles: an integer conversion would overflow for absurd typed limits.
  return std::trunc(std::fabs(x) * 10.0 + 0.5) * sign / 10.0;
}

MarkRule markRuleOfGo(double typedHigh, double typedLow, int condition, int highBox, int lowBox,
                      int errorBox) {
  MarkRule rule;
  rule.high = FloatValProcess(typedHigh);
  rule.low = FloatValProcess(typedLow);
  rule.highEnabled = highBox != 0;
  rule.lowEnabled = lowBox != 0;
  rule.errorsMarked = errorBox != 0;
  // Only 0 means AND; any other integer, negative ones included, means OR.
  rule.condition = condition == 0 ? MarkCondition::And : MarkCondition::Or;
  return rule;
}

bool isMarked(double value, const MarkRule& rule) {
  // Error codes bypass the limits entirely. When errors are not chosen, a code is never marked,
  // even under an enabled low limit.
  if (value > kErrorCodeBase) return rule.errorsMarked;
  // The tolerance lets a value up to 0.0001 below the rounded high limit count as reaching it. The
  // low test mirrors this from above.
  const bool high = value > rule.high - kMarkTolerance;
  const bool low = value < rule.low + kMarkTolerance;
  if (rule.condition == MarkCondition::Or)
    return (rule.highEnabled && high) || (rule.lowEnabled && low);
  // Without this check, two disabled tests would pass vacuously under AND and mark every
  // measurement.
  if (!rule.highEnabled && !rule.lowEnabled) return false;
  // A disabled limit counts as passed, so only the enabled ones decide. With high 10 and low 30,
  // AND marks values from 10 to 30.
  return (!rule.highEnabled || high) && (!rule.lowEnabled || low);
}

std::bitset<kTablePageLength> markedRows(std::span<const double> column, int loggedLength,
                                         int pageStart, const MarkRule& rule) {
  std::bitset<kTablePageLength> marked;
  const auto records = recordedPart(column, loggedLength);
  // A page starting at or after the last stored record leaves every bit clear. The same check
  // keeps subspan within bounds.
  if (pageStart < 0 || static_cast<std::size_t>(pageStart) >= records.size()) return marked;
  const auto page = records.subspan(static_cast<std::size_t>(pageStart));
  // The row count is capped at the page length so that every bit index r stays below 1000.
  const std::size_t rows = std::min(page.size(), static_cast<std::size_t>(kTablePageLength));
  for (std::size_t r = 0; r < rows; ++r)
    if (isMarked(page[r], rule)) marked.set(r);
  return marked;
}

MarkCounts markedCounts(std::span<const double> column, int loggedLength, const MarkRule& rule) {
  MarkCounts counts;
  bool previousMarked = false;
  for (const double value : recordedPart(column, loggedLength)) {
    const bool marked = isMarked(value, rule);
    if (marked) {
      ++counts.usage;
      // A run is counted at its first marked record. The pattern marked, marked, unmarked, marked
      // gives counter 2 and usage 3.
      if (!previousMarked) ++counts.counter;
    }
    previousMarked = marked;
  }
  return counts;
}

}  // namespace quilm
