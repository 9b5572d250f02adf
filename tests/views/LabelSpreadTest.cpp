// SPDX-License-Identifier: GPL-3.0-or-later
// Names written into a chart, moved apart so that each can be read.
#include "model/views/LabelSpread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quilm {
namespace {

// Space spreadLabels leaves between moved boxes. A 10-high box pushed up from a box at 50 lands at
// 50 - 10 - 2 = 38.
constexpr double kGap = 2.0;

// Boxes overlap only when their half-open spans intersect on both axes; boxes whose edges touch do
// not count.
bool overlap(const LabelBox& a, const LabelBox& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// Each case lists the expected tops in box order. For "a near name" the box at 58 overlaps 50..60:
// moving down to 62 costs 4, moving up to 38 costs 20, so it goes down.
TEST(SpreadLabels, NamesMoveAsLittleAsTheyMustAndStayInTheArea) {
  struct Case {
    std::string what;
    std::vector<LabelBox> boxes;
    std::vector<double> tops;
  } const cases[] = {
      {"one name stays", {{0, 50, 40, 10}}, {50}},
      {"names apart stay", {{0, 50, 40, 10}, {0, 70, 40, 10}}, {50, 70}},
      {"names side by side stay", {{0, 50, 40, 10}, {60, 50, 40, 10}}, {50, 50}},
      {"the second of two on one place goes above", {{0, 50, 40, 10}, {5, 50, 40, 10}}, {50, 38}},
      {"a near name goes the shorter way", {{0, 50, 40, 10}, {0, 58, 40, 10}}, {50, 62}},
      {"three on one place stack",
       {{0, 50, 40, 10}, {0, 50, 40, 10}, {0, 50, 40, 10}},
       {50, 38, 62}},
      {"at the top edge a name goes below", {{0, 0, 40, 10}, {0, 0, 40, 10}}, {0, 12}},
      {"at the bottom edge a name goes above", {{0, 90, 40, 10}, {0, 90, 40, 10}}, {90, 78}},
  };
  for (const Case& c : cases) {
    // Every case uses the vertical area 0 to 100.
    EXPECT_EQ(spreadLabels(c.boxes, 0.0, 100.0, kGap), c.tops) << c.what;
  }
}

// Eight files of one recording: every name wants the same place.
TEST(SpreadLabels, NoTwoNamesOverlapEvenWithoutRoom) {
  std::vector<LabelBox> boxes;
  // 24 boxes, 50 wide, at lefts 0, 10 and 20 all overlap horizontally. Stacked, they need about 24
  // × 16 = 384 units against an area of 120, so only the absence of overlap is required.
  for (int i = 0; i < 24; ++i)
    boxes.push_back({static_cast<double>(i % 3) * 10.0, 40.0 + (i % 5), 50, 14});
  const std::vector<double> tops = spreadLabels(boxes, 0.0, 120.0, kGap);
  ASSERT_EQ(tops.size(), boxes.size());
  std::vector<LabelBox> drawn = boxes;
  for (std::size_t i = 0; i < drawn.size(); ++i)
    drawn[i].top = tops[i];
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    for (std::size_t j = i + 1; j < drawn.size(); ++j)
      EXPECT_FALSE(overlap(drawn[i], drawn[j])) << i << " and " << j;
  }
}

}  // namespace
}  // namespace quilm
