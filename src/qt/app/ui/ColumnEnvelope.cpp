// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/ColumnEnvelope.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quilm::qt {
namespace {

// Pixel positions far outside any screen are clamped so that the conversion to an integer
// stays defined; such points all share the column at the clamp, which draws nothing anyway.
// (Written out rather than with std::floor and std::round, which are library calls here and
// cost more than the rest of the loop.)
constexpr double kLimit = 1e15;

std::int64_t pixelIndex(double pixel) {
  const double p = std::clamp(pixel, -kLimit, kLimit);
  const auto whole = static_cast<std::int64_t>(p);
  return static_cast<double>(whole) > p ? whole - 1 : whole;
}

// The nearest whole pixel, halves away from zero (as std::round), clamped like pixelIndex.
std::int64_t nearestPixel(double pixel) {
  const double p = std::clamp(pixel, -kLimit, kLimit);
  const auto whole = static_cast<std::int64_t>(p);
  const double rest = p - static_cast<double>(whole);
  return rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole;
}

struct Column {
  std::int64_t index = 0;
  std::size_t first = 0;
  std::size_t lowest = 0;
  std::size_t highest = 0;
  std::size_t last = 0;
};

void emitColumn(const Column& c, std::vector<std::size_t>& out) {
  out.push_back(c.first);
  const std::size_t a = std::min(c.lowest, c.highest);
  const std::size_t b = std::max(c.lowest, c.highest);
  if (a != c.first && a != c.last) out.push_back(a);
  if (b != a && b != c.first && b != c.last) out.push_back(b);
  if (c.last != c.first) out.push_back(c.last);
}

}  // namespace

std::vector<std::size_t> columnEnvelope(std::span<const double> keys,
                                        std::span<const double> values, PixelMapping mapping) {
  std::vector<std::size_t> out;
  columnEnvelope(keys, values, mapping, out);
  return out;
}

void columnEnvelope(std::span<const double> keys, std::span<const double> values,
                    PixelMapping mapping, std::vector<std::size_t>& out) {
  const std::size_t n = std::min(keys.size(), values.size());
  out.clear();
  bool open = false;
  Column column;
  for (std::size_t i = 0; i < n; ++i) {
    const double v = values[i];
    if (!std::isfinite(v) || !std::isfinite(keys[i])) {
      if (open) emitColumn(column, out);
      open = false;
      out.push_back(i);
      continue;
    }
    const std::int64_t at = pixelIndex(mapping.scale * keys[i] + mapping.offset);
    if (!open || at != column.index) {
      if (open) emitColumn(column, out);
      column = Column{at, i, i, i, i};
      open = true;
      continue;
    }
    if (v < values[column.lowest]) column.lowest = i;
    if (v > values[column.highest]) column.highest = i;
    column.last = i;
  }
  if (open) emitColumn(column, out);
}

std::vector<std::size_t> distinctDots(std::span<const double> keyPixels,
                                      std::span<const double> valuePixels) {
  std::vector<std::size_t> out;
  distinctDots(keyPixels, valuePixels, out);
  return out;
}

void distinctDots(std::span<const double> keyPixels, std::span<const double> valuePixels,
                  std::vector<std::size_t>& out) {
  const std::size_t n = std::min(keyPixels.size(), valuePixels.size());
  out.clear();
  // The rows of the current key column that have a dot: a bit each for rows near the column's
  // first dot (a plot is never that tall), a list for any farther away.
  constexpr std::int64_t kNear = 2048;
  std::array<std::uint64_t, 2 * kNear / 64> near{};
  std::vector<std::int64_t> nearRows;
  std::vector<std::int64_t> farRows;
  std::int64_t base = 0;
  std::int64_t column = std::numeric_limits<std::int64_t>::min();
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(keyPixels[i]) || !std::isfinite(valuePixels[i])) continue;
    // Dots are blitted at rounded positions, so rounding decides which dots coincide.
    const std::int64_t at = nearestPixel(keyPixels[i]);
    const std::int64_t row = nearestPixel(valuePixels[i]);
    if (at != column) {
      column = at;
      for (std::int64_t r : nearRows)
        near[static_cast<std::size_t>((r - base) / 64)] = 0;
      nearRows.clear();
      farRows.clear();
      base = row - kNear;
    }
    const std::int64_t offset = row - base;
    if (offset >= 0 && offset < 2 * kNear) {
      std::uint64_t& word = near[static_cast<std::size_t>(offset / 64)];
      const std::uint64_t bit = std::uint64_t{1} << (offset % 64);
      if ((word & bit) != 0) continue;
      word |= bit;
      nearRows.push_back(row);
    } else {
      if (std::find(farRows.begin(), farRows.end(), row) != farRows.end()) continue;
      farRows.push_back(row);
    }
    out.push_back(i);
  }
}

}  // namespace quilm::qt
