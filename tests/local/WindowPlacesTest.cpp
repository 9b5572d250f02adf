// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/local/WindowPlaces.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "model/local/Ini.h"

namespace quilm {
namespace {

using Place = WindowPlace;
using Screens = std::vector<WindowPlace>;

// One screen with a panel of 40 pixels at the top, and a second one to its right.
const Place kLeft{0, 40, 1920, 1040};
// The second screen has no panel and begins where the first one ends, at x 1920.
const Place kRight{1920, 0, 1280, 1024};

// placed is nullopt where the window is left to the desktop to place.
struct PlaceCase {
  const char* name;
  Place stored;
  Screens screens;
  std::optional<Place> placed;
};

TEST(WindowPlacesTest, AWindowOpensWhollyOnAScreenOrWhereTheDesktopPutsIt) {
  // Traces: 1500 + 800 = 2300 passes 1920, so x becomes 1920 - 800 = 1120; 900 + 600 passes 40 +
  // 1040 = 1080, so y becomes 1080 - 600 = 480. Spanning 1800 to 2600, the window covers 120
  // pixels of the left screen and 680 of the right, so it goes right and x is clamped to 1920;
  // spanning 1500 to 2300, it covers 420 against 380 and stays left.
  const PlaceCase cases[] = {
      {"inside stays", {100, 100, 800, 600}, {kLeft}, Place{100, 100, 800, 600}},
      {"touching every edge stays", {0, 40, 1920, 1040}, {kLeft}, Place{0, 40, 1920, 1040}},
      {"under the panel moves down", {100, 0, 800, 600}, {kLeft}, Place{100, 40, 800, 600}},
      {"past the right edge moves left",
       {1500, 100, 800, 600},
       {kLeft},
       Place{1120, 100, 800, 600}},
      {"past the bottom moves up", {100, 900, 800, 600}, {kLeft}, Place{100, 480, 800, 600}},
      {"left of the screen moves right", {-300, 100, 800, 600}, {kLeft}, Place{0, 100, 800, 600}},
      {"larger than the screen shrinks to it",
       {-50, 0, 3000, 2000},
       {kLeft},
       Place{0, 40, 1920, 1040}},
      {"on a screen that is gone", {4000, 100, 800, 600}, {kLeft}, std::nullopt},
      {"touching a screen only at its edge", {1920, 40, 800, 600}, {kLeft}, std::nullopt},
      {"no screens at all", {100, 100, 800, 600}, {}, std::nullopt},
      {"no width", {100, 100, 0, 600}, {kLeft}, std::nullopt},
      {"a negative height", {100, 100, 800, -5}, {kLeft}, std::nullopt},
      {"on the second screen stays there",
       {2000, 100, 800, 600},
       {kLeft, kRight},
       Place{2000, 100, 800, 600}},
      {"across two screens goes to the one it covers most",
       {1800, 100, 800, 600},
       {kLeft, kRight},
       Place{1920, 100, 800, 600}},
      {"mostly on the first screen goes there",
       {1500, 100, 800, 600},
       {kLeft, kRight},
       Place{1120, 100, 800, 600}},
      {"a screen without size is no screen",
       {100, 100, 800, 600},
       {Place{0, 0, 0, 0}},
       std::nullopt},
      {"far out at the ends of the numbers",
       {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX},
       {kLeft},
       std::nullopt},
      {"huge and covering the screen",
       {INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX},
       {kLeft},
       Place{0, 40, 1920, 1040}},
  };
  // A window at x 1920 meets the left screen only along its edge, so the overlap is zero and the
  // result is nullopt. In the INT_MAX row, x plus width lies beyond the int range, and the
  // expected nullopt requires that sum not to wrap around into an overlap.
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(placeOnScreens(c.stored, c.screens), c.placed) << c.name;
  }
}

struct ReadCase {
  const char* value;
  std::optional<Place> place;
};

// A place is exactly four whole numbers separated by spaces or tabs, with a positive width and
// height; a fifth number, trailing text, a fraction, a plus sign or a value beyond int all give
// nullopt.
TEST(WindowPlacesTest, OnlyFourWholeNumbersWithASizeAreAPlace) {
  const ReadCase cases[] = {
      {"10 20 300 200", Place{10, 20, 300, 200}},
      {"-1200 -5 640 480", Place{-1200, -5, 640, 480}},
      {"10\t20  300 200", Place{10, 20, 300, 200}},
      {"10 20 300", std::nullopt},
      {"10 20 300 200 7", std::nullopt},
      {"10 20 300 200x", std::nullopt},
      {"10 20 300.5 200", std::nullopt},
      {"a b c d", std::nullopt},
      {"10 20 0 200", std::nullopt},
      {"10 20 300 -200", std::nullopt},
      {"10 20 99999999999 200", std::nullopt},
      {"+10 20 300 200", std::nullopt},
  };
  for (const ReadCase& c : cases) {
    IniDocument doc;
    doc.putRaw(kWindowPlacesSection, "Monitor", c.value);
    EXPECT_EQ(readWindowPlace(doc, "Monitor"), c.place) << c.value;
  }
  IniDocument empty;
  // A document without the section reads as no place.
  EXPECT_EQ(readWindowPlace(empty, "Monitor"), std::nullopt);
}

TEST(WindowPlacesTest, APlaceWrittenReadsBackForItsWindowOnly) {
  IniDocument doc;
  putWindowPlace(doc, "Monitor", Place{-1200, 40, 1024, 700});
  // "Monitors" begins with "Monitor", so this shows a key is matched whole and not by prefix.
  putWindowPlace(doc, "Monitors", Place{5, 6, 7, 8});
  IniDocument again;
  // Reading the written text back into a new document shows the stored form survives parsing.
  again.parse(doc.text());
  EXPECT_EQ(readWindowPlace(again, "Monitor"), (Place{-1200, 40, 1024, 700}));
  EXPECT_EQ(readWindowPlace(again, "Monitors"), (Place{5, 6, 7, 8}));
  // A window never written has no place.
  EXPECT_EQ(readWindowPlace(again, "Table"), std::nullopt);
}

}  // namespace
}  // namespace quilm
