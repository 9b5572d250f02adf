#include "app/ui/qt/ColumnEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quilm::qt {
namespace {

// Pixel positions far outside any screen are clamped so that the conversion to an integer
// stays defined; such points all share the column at the clamp, which draws nothing anyway.
std::int64_t pixelIndex(double pixel) {
  constexpr double kLimit = 1e15;
  return static_cast<std::int64_t>(std::floor(std::clamp(pixel, -kLimit, kLimit)));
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
  const std::size_t n = std::min(keys.size(), values.size());
  std::vector<std::size_t> out;
  out.reserve(std::min<std::size_t>(n, 4096));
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
  return out;
}

std::vector<std::size_t> distinctDots(std::span<const double> keyPixels,
                                      std::span<const double> valuePixels) {
  const std::size_t n = std::min(keyPixels.size(), valuePixels.size());
  std::vector<std::size_t> out;
  out.reserve(std::min<std::size_t>(n, 4096));
  std::vector<std::int64_t> taken;  // value pixels of the current key column that have a dot
  std::int64_t column = std::numeric_limits<std::int64_t>::min();
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(keyPixels[i]) || !std::isfinite(valuePixels[i])) continue;
    // Dots are blitted at rounded positions, so rounding decides which dots coincide.
    const std::int64_t at = pixelIndex(std::round(keyPixels[i]));
    const std::int64_t row = pixelIndex(std::round(valuePixels[i]));
    if (at != column) {
      column = at;
      taken.clear();
    }
    if (std::find(taken.begin(), taken.end(), row) != taken.end()) continue;
    taken.push_back(row);
    out.push_back(i);
  }
  return out;
}

}  // namespace quilm::qt
