// SPDX-License-Identifier: GPL-3.0-or-later
// Reduces a dense line or a dense set of dots to what a pixel grid can show, before it reaches
// the painter: the picture stays the same while the work is bounded by the plot's size.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace quilm::qt {

// Where a key lands on screen: pixel = scale * key + offset.
struct PixelMapping {
  double scale = 1.0;
  double offset = 0.0;
};

// Indices of the points of a line (keys ascending) that draw the same polyline: per pixel
// column the first, lowest, highest and last point, in their original order. A value that is
// not finite breaks the line and is kept as it is, so the painter still leaves the gap.
std::vector<std::size_t> columnEnvelope(std::span<const double> keys,
                                        std::span<const double> values, PixelMapping mapping);
// The same into `out` (cleared first), whose memory is reused from one drawing to the next.
void columnEnvelope(std::span<const double> keys, std::span<const double> values,
                    PixelMapping mapping, std::vector<std::size_t>& out);

// Indices of the points whose dot lands on a pixel no earlier point has taken: a dot drawn
// twice at one place shows nothing new. Points come in key order, so only the pixels of the
// current key column need remembering. Points with a coordinate that is not finite are left
// out (they have no place to be drawn).
std::vector<std::size_t> distinctDots(std::span<const double> keyPixels,
                                      std::span<const double> valuePixels);
void distinctDots(std::span<const double> keyPixels, std::span<const double> valuePixels,
                  std::vector<std::size_t>& out);

}  // namespace quilm::qt
