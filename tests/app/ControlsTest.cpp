// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/base/Controls.h"

namespace quilm {
namespace {

TEST(Controls, EveryControlHasAUniqueNameAndARow) {
  std::set<std::string_view> names;
  for (const CtlInfo& info : allControls()) {
    EXPECT_EQ(ctlInfo(info.ctl)->name, info.name);
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
  }
  // The names number one fewer than kCtlCount because Ctl::None has no row, so every other
  // enumerator below Count must have exactly one.
  EXPECT_EQ(static_cast<int>(names.size()), kCtlCount - 1);
  EXPECT_FALSE(ctlInfo(Ctl::None).has_value());
  EXPECT_FALSE(ctlInfo(Ctl::Count).has_value());
}

TEST(Controls, GroupSlotsMapToTheirLetters) {
  EXPECT_EQ(groupFileButton(0), Ctl::GroupFileA);
  EXPECT_EQ(groupColor(7), Ctl::GroupColorH);
  EXPECT_EQ(groupReadout(3), Ctl::GroupReadoutD);
  // Letters run A to H over slots 0 to 7, so slot 8, like a negative slot, falls outside and maps
  // to Ctl::None.
  EXPECT_EQ(groupReadout(8), Ctl::None);
  EXPECT_EQ(groupFileButton(-1), Ctl::None);
}

}  // namespace
}  // namespace quilm
