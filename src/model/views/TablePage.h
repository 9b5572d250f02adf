// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic behind the data-table window: which records its page shows, the text of a
// value cell, and the alarm-marking rule with its counts over the whole recording.
//
// Pure functions of the store's columns and plain parameters, so that the window (and its
// tests) can apply the same rule to every page it shows without touching the run-time.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/device/Catalogue.h"

namespace quilm {

inline constexpr int kTablePageLength = 1000;      // rows of the table, one record each
inline constexpr int kTablePageStep = 100;         // the page moves in whole hundreds of records
inline constexpr int kTableLastPageStart = 15000;  // so the page never passes index 15999
inline constexpr int kTableFirstValueColumn = 4;   // 1-based: number, date, time, values
inline constexpr double kMarkTolerance = 0.0001;   // absorbs the +0.00001 bias of stored values
inline constexpr double kErrorCodeBase = 10000.0;  // values above are logger error codes

// The records the table shows for cursor 1 at record `cursor1X`.
struct TablePageSpan {
  int start = 0;       // record index of row 0
  int filledRows = 0;  // rows 0..filledRows-1 hold records; the rest show only their number
};

// The page starts at the hundred at or below cursor 1, but no later than 15000 so that all
// 1000 rows stay inside the largest store. A negative cursor counts as record 0.
int tablePageStart(int cursor1X);
// The page for cursor 1, with its filled rows clipped to the `loggedLength` records stored.
TablePageSpan tablePage(int cursor1X, int loggedLength);

// Channels of a layout in the order the channel lists offer them
// (0 first temperature, 1 second temperature, 2 humidity); empty for an unknown layout.
std::span<const int> layoutChannels(Layout layout);
// 1-based table column of `channel` in the layout (4, 5 or 6); 0 when the layout lacks it.
int tableColumnOf(Layout layout, int channel);
// Columns the table shows: number, date and time, and one per channel of the layout.
int tableColumnsShown(Layout layout);

// A value cell: 11 characters and the terminator.
using TabCell = std::array<char, 12>;

// Writes the text of a stored value into `cell` and returns it: a measurement with one
// decimal ("23.3", "-5.0"), or a logger error code as "E" with at least two digits
// ("E01"). A measurement too wide for the cell shows "*****" rather than a cut number.
std::string_view BuildTabValStr(TabCell& cell, double value);

// A limit as the marking uses it: rounded to one decimal, halves away from zero
// (25.06 -> 25.1, -3.26 -> -3.3). The limit numerics keep what was typed.
double FloatValProcess(double x);

enum class MarkCondition : std::uint8_t {
  And = 0,  // every enabled limit test holds
  Or = 1,   // at least one enabled limit test holds
};

// The marking chosen when Go was pressed. Build it with `markRuleOfGo` so the limits are
// rounded the way the marking expects.
struct MarkRule {
  double high = 0.0;
  double low = 0.0;
  bool highEnabled = false;
  bool lowEnabled = false;
  bool errorsMarked = false;
  MarkCondition condition = MarkCondition::And;
};

// The rule of a Go press from the panel's controls: limits as typed, condition 0 AND, any
// other value OR, the three boxes as 0/1.
MarkRule markRuleOfGo(double typedHigh, double typedLow, int condition, int highBox, int lowBox,
                      int errorBox);

// Whether a stored value is marked. An error code is marked exactly when error codes are
// chosen, whatever the limits; a measurement is tested against the enabled limits, the high
// test meaning "at or above" and the low test "at or below". Without an enabled limit no
// measurement is marked. A pure function of the value, so that every page refresh can colour
// its cells by the rule of the last Go and a coloured cell always holds a marked value.
bool isMarked(double value, const MarkRule& rule);

// Rows of the page whose record is marked (row r is record start + r); rows past the last
// record, or past the column, are never marked. The window colours these cells of the
// channel's column and leaves the others black.
std::bitset<kTablePageLength> markedRows(std::span<const double> column, int loggedLength,
                                         int pageStart, const MarkRule& rule);

// Counter and Usage displays.
struct MarkCounts {
  int counter = 0;  // runs of consecutive marked records
  int usage = 0;    // marked records
};

// Counts over the whole recording (records 0..loggedLength-1 of the column), not only the
// page. An empty column (a channel the layout lacks) gives 0 and 0.
MarkCounts markedCounts(std::span<const double> column, int loggedLength, const MarkRule& rule);

}  // namespace quilm
