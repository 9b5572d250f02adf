// The data table window: one page of 1000 records following cursor 1, with alarm marking.
#pragma once

#include <cstdint>

namespace quilm {

struct App;

inline constexpr int kTableRows = 1000;
inline constexpr int kTableColumns = 6;

struct TableState {
  std::uint8_t flagOfDataTableOn = 0;
  double tabHi = 0.0;
  double tabLo = 0.0;
  int tabColor = 0x990000;
  int tabChannel = 0;
  int tabCondition = 0;
  int tabHiEnable = 0;
  int tabLowEnable = 0;
  int tabErrEnable = 0;
};

void updateTable(App& app);

}  // namespace quilm
