// SPDX-License-Identifier: GPL-3.0-or-later
// Where each window was left: its place and size on the desktop, kept in the written
// settings (section "Windows", one item per window: "x y width height"), and brought back
// onto the screens there are when it opens again.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quilm {

class IniDocument;

inline constexpr std::string_view kWindowPlacesSection = "Windows";

// A rectangle in desktop pixels: the top-left corner and the size.
struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// Where a window left at `stored` opens, given the areas of the screens that windows may
// use: on the screen it overlaps most, shrunk to fit that screen and moved until all of it
// is on it. nullopt, to let the desktop place the window, when it has no size or overlaps
// no screen (the screen it was on is gone).
std::optional<WindowPlace> placeOnScreens(const WindowPlace& stored,
                                          std::span<const WindowPlace> screens);

// The place kept for `window` in `doc`; nullopt when there is none or it is not four whole
// numbers with a positive size.
std::optional<WindowPlace> readWindowPlace(const IniDocument& doc, std::string_view window);
void putWindowPlace(IniDocument& doc, std::string_view window, const WindowPlace& place);

}  // namespace quilm
