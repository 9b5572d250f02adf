// SPDX-License-Identifier: GPL-3.0-or-later
// What the data table keeps: the marking rule and its controls, and one page's texts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/views/TablePage.h"

namespace quilm {

inline constexpr int kTableRows = kTablePageLength;
inline constexpr int kTableColumns = 6;

// The texts and colours of one page, kept from start-up to the end so that a refresh, which
// runs on every cursor move while the table is open, allocates nothing.
struct TablePageBuffers {
  // [column][row]: record number, date, time and the three value columns.
  std::vector<std::array<TabCell, kTableRows>> cells =
      std::vector<std::array<TabCell, kTableRows>>(kTableColumns);
  std::vector<std::string_view> texts = std::vector<std::string_view>(kTableColumns * kTableRows);
  std::vector<int> colors = std::vector<int>(kTableColumns * kTableRows);
};

struct TableState {
  std::uint8_t flagOfDataTableOn = 0;
  double tabHi = 0.0;
  double tabLo = 0.0;
  int tabColor = 0x990000;
  int tabChannel = 0;
  // Until the first Go, the marking start-up chose (see defaultMarking).
  int tabCondition = 1;
  int tabHiEnable = 1;
  int tabLowEnable = 1;
  int tabErrEnable = 1;
  // The rule of the last Go; from then on every page is coloured by it, so a coloured cell
  // always holds a marked value whichever page is shown.
  std::optional<MarkRule> markRule;
  TablePageBuffers page;
};

}  // namespace quilm
