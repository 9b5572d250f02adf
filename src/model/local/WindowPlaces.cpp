// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/local/WindowPlaces.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "model/local/Ini.h"

namespace quilm {

namespace {

// Wide enough that no sum of two ints overflows.
struct Span {
  // Start of the span; with end, it holds a half-open interval [begin, end) of desktop pixels.
  std::int64_t begin = 0;
  std::int64_t end = 0;
};

// Length of the common part of two spans, zero when they are apart or only touch: [0, 100) and
// [80, 200) give 20, [0, 100) and [100, 200) give 0.
std::int64_t overlap(Span a, Span b) {
  return std::max<std::int64_t>(0, std::min(a.end, b.end) - std::max(a.begin, b.begin));
}

Span horizontal(const WindowPlace& r) {
  // The sum is taken in 64 bits, so x + width cannot overflow an int.
  return {r.x, std::int64_t{r.x} + r.width};
}

Span vertical(const WindowPlace& r) {
  return {r.y, std::int64_t{r.y} + r.height};
}

// `length` from `start`, moved the least that puts it inside `area` (which it fits).
int fitInside(std::int64_t start, int length, Span area) {
  // Clamps the start into [area.begin, area.end - length]; std::clamp needs length to be at most
  // the area's length. Example: start 1800, length 400, area [0, 1920) gives 1520.
  return static_cast<int>(std::clamp(start, area.begin, area.end - length));
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::optional<WindowPlace> placeOnScreens(const WindowPlace& stored,
                                          std::span<const WindowPlace> screens) {
  // A stored place without size has no overlap to measure and is left to the desktop.
  if (stored.width <= 0 || stored.height <= 0) return std::nullopt;
  const WindowPlace* best = nullptr;
  std::int64_t bestArea = 0;
  for (const WindowPlace& screen : screens) {
    if (screen.width <= 0 || screen.height <= 0) continue;
    const std::int64_t area = overlap(horizontal(stored), horizontal(screen)) *
                              overlap(vertical(stored), vertical(screen));
    // The strict comparison lets the first listed screen win a tie; bestArea starting at 0 means a
    // screen with no overlap is never chosen.
    if (area > bestArea) {
      bestArea = area;
      best = &screen;
    }
  }
  if (best == nullptr) return std::nullopt;
  WindowPlace placed;
  // Shrinking to the chosen screen's size first keeps fitInside's condition that the length fits
  // the area.
  placed.width = std::min(stored.width, best->width);
  placed.height = std::min(stored.height, best->height);
  placed.x = fitInside(stored.x, placed.width, horizontal(*best));
  placed.y = fitInside(stored.y, placed.height, vertical(*best));
  return placed;
}

std::optional<WindowPlace> readWindowPlace(const IniDocument& doc, std::string_view window) {
  const auto raw = doc.getRaw(kWindowPlacesSection, window);
  if (!raw) return std::nullopt;
  std::array<int, 4> numbers{};
  const char* at = raw->data();
  const char* const end = raw->data() + raw->size();
  for (int& number : numbers) {
    while (at != end && isBlank(*at))
      ++at;
    // from_chars for int takes an optional minus but no plus sign, and a number outside int's
    // range gives an error, so either text yields nullopt.
    const auto [next, ec] = std::from_chars(at, end, number);
    if (ec != std::errc{} || next == at) return std::nullopt;
    // "10 20 300 200x" and "1020" glued to the next number are no place.
    if (next != end && !isBlank(*next)) return std::nullopt;
    at = next;
  }
  // Trailing blanks are allowed; a fifth number or any other text makes the item invalid.
  while (at != end && isBlank(*at))
    ++at;
  if (at != end) return std::nullopt;
  const WindowPlace place{numbers[0], numbers[1], numbers[2], numbers[3]};
  // The same positive-size rule as placeOnScreens, so a stored zero size is never read back.
  if (place.width <= 0 || place.height <= 0) return std::nullopt;
  return place;
}

void putWindowPlace(IniDocument& doc, std::string_view window, const WindowPlace& place) {
  // Single spaces between the four numbers, the form readWindowPlace parses.
  const std::string value = std::to_string(place.x) + " " + std::to_string(place.y) + " " +
                            std::to_string(place.width) + " " + std::to_string(place.height);
  doc.putRaw(kWindowPlacesSection, window, value);
}

}  // namespace quilm
