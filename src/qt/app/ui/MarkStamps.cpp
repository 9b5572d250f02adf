// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/MarkStamps.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace quilm::qt {
namespace {

bool sameStyle(const QCPScatterStyle& a, const QCPScatterStyle& b) {
  return a.shape() == b.shape() && a.size() == b.size() && a.pen() == b.pen() &&
         a.brush() == b.brush();
}

// Coverage `a` over coverage `b`, as source-over composes the alpha of premultiplied pixels.
std::uint8_t over(std::uint8_t a, std::uint8_t b) {
  const unsigned t = static_cast<unsigned>(b) * (255U - a) + 128U;
  return static_cast<std::uint8_t>(a + ((t + (t >> 8)) >> 8));
}

// Whole pixels nearest to `x`, halves away from zero; `x` is well inside the range of int.
int wholePixel(double x) {
  return qRound(x);
}

// How much the marks cover each pixel, and the picture made from it: one pair for every chart,
// as charts paint one at a time on the one GUI thread. Kept between paints: a picture of the
// whole plot, allocated anew each time, costs more in fresh pages than in drawing.
struct Canvas {
  std::vector<QPoint> corners;
  std::vector<QPointF> devicePoints;  // the line's points in the coverage's device pixels
  std::vector<std::uint8_t> coverage;
  std::vector<std::uint32_t> picture;
};

Canvas& sharedCanvas() {
  static Canvas canvas;
  return canvas;
}

// The coverage goes onto the layer strip by strip, each strip of columns only over the rows it
// uses: a line across a wide plot covers a narrow band of each strip, and blending the empty
// rest of the plot cost more than drawing the line. Reading the coverage clears it.
// `shades` is the colour at each coverage; the coverage lies `width` by `height` device pixels,
// with its corner at `originX`, `originY` device pixels.
void putOnto(QPainter& painter, const std::array<std::uint32_t, 256>& shades, int width, int height,
             int originX, int originY, double ratio) {
  std::uint8_t* coverage = sharedCanvas().coverage.data();
  std::vector<std::uint32_t>& picture = sharedCanvas().picture;
  const auto stride = static_cast<std::size_t>(width);
  constexpr int kStrip = 64;  // device pixels: eight blocks of eight coverage bytes a row
  constexpr std::size_t kBlock = 8;
  for (int left = 0; left < width; left += kStrip) {
    const auto columns = static_cast<std::size_t>(std::min(kStrip, width - left));
    const auto used = [&](int row) {
      const std::uint8_t* at =
          coverage + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(left);
      std::size_t k = 0;
      for (; k + kBlock <= columns; k += kBlock) {
        std::uint64_t block = 0;
        std::memcpy(&block, at + k, kBlock);
        if (block != 0) return true;
      }
      for (; k < columns; ++k) {
        if (at[k] != 0) return true;
      }
      return false;
    };
    int top = 0;
    while (top < height && !used(top))
      ++top;
    if (top == height) continue;
    int bottom = height - 1;
    while (bottom > top && !used(bottom))
      --bottom;
    const auto rows = static_cast<std::size_t>(bottom - top + 1);
    picture.resize(rows * columns);
    std::uint32_t* out = picture.data();
    for (int row = top; row <= bottom; ++row) {
      std::uint8_t* at =
          coverage + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(left);
      for (std::size_t k = 0; k < columns; ++k)
        *out++ = shades[at[k]];
      std::fill_n(at, columns, std::uint8_t{0});
    }
    QImage image(reinterpret_cast<const uchar*>(picture.data()), static_cast<int>(columns),
                 static_cast<int>(rows), static_cast<qsizetype>(columns) * 4,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF((originX + left) / ratio, (originY + top) / ratio), image);
  }
}

}  // namespace

int MarkStamps::side(const QCPScatterStyle& style) {
  const QPen& pen = style.pen();
  const double penWidth = pen.style() == Qt::NoPen ? 0.0 : std::max(1.0, pen.widthF());
  const double reach = std::clamp((style.size() + penWidth) / 2.0, 0.0, 100.0);
  return 2 * static_cast<int>(std::ceil(reach)) + 1;
}

QImage MarkStamps::picture(const QCPScatterStyle& style, double ratio) {
  const int plotSide = side(style);
  const int deviceSide = static_cast<int>(std::ceil(plotSide * ratio));
  QImage image(deviceSide, deviceSide, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QCPPainter painter(&image);
  // The plot's painter stands half a pixel off the grid when it smooths: so does this one,
  // and the shape is drawn half a pixel back, in the middle of the picture.
  painter.setAntialiasing(true);
  style.applyTo(&painter, style.pen());
  const double middle = plotSide / 2.0 - 0.5;
  style.drawShape(&painter, middle, middle);
  return image;
}

void MarkStamps::setColour(QRgb colour) {
  if (colour == shadesOf_) return;
  shadesOf_ = colour;
  for (int a = 0; a < 256; ++a) {
    shades_[static_cast<std::size_t>(a)] =
        qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), a));
  }
}

void MarkStamps::prepare(const QCPScatterStyle& style, double ratio) {
  if (drawnRatio_ == ratio && sameStyle(drawnStyle_, style)) return;
  const QImage image = picture(style, ratio);
  drawnStyle_ = style;
  drawnRatio_ = ratio;
  side_ = side(style);
  deviceSide_ = image.width();
  pixels_.clear();
  // The colour of the most opaque pixel; the mark is of one colour if every pixel is that
  // colour at its own coverage (premultiplied, to within rounding).
  QRgb solid = 0;
  for (int row = 0; row < image.height(); ++row) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    for (int column = 0; column < image.width(); ++column) {
      if (qAlpha(line[column]) > qAlpha(solid)) solid = line[column];
    }
  }
  solid_ = solid;
  setColour(qUnpremultiply(solid));
  oneColour_ = true;
  for (int row = 0; row < image.height(); ++row) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    for (int column = 0; column < image.width(); ++column) {
      const QRgb seen = line[column];
      if (qAlpha(seen) == 0) continue;
      const QRgb expected = shades_[static_cast<std::size_t>(qAlpha(seen))];
      const bool close = std::abs(qRed(seen) - qRed(expected)) <= 1 &&
                         std::abs(qGreen(seen) - qGreen(expected)) <= 1 &&
                         std::abs(qBlue(seen) - qBlue(expected)) <= 1;
      oneColour_ = oneColour_ && close;
      pixels_.push_back(Pixel{row, column, static_cast<std::uint8_t>(qAlpha(seen))});
    }
  }
}

namespace {

// A point of the line in the coverage's device pixels, pixel centres at whole numbers: where
// the smoothing painter, half a pixel off the grid, draws a cosmetic line of one device pixel.
QPointF toDevice(const QPointF& p, double ratio, int originX, int originY) {
  return QPointF((p.x() + 0.5) * ratio - 0.5 - originX, (p.y() + 0.5) * ratio - 0.5 - originY);
}

bool finitePoint(const QPointF& p) {
  return std::isfinite(p.x()) && std::isfinite(p.y());
}

// A column's points that span at least this many device rows are drawn as one vertical run.
constexpr double kTallColumn = 4.0;

// Lays a steep segment from `a` to `b` (a above b, device pixels) on rows `from` up to `to` of
// `coverage` (`width` bytes a row), `passes` times over, each row's coverage shared between the
// two pixels beside the segment by distance. Rows past the segment's ends take the end's x.
// x goes along the rows in 16.16 fixed point, one past the pixel so that it stays positive: the
// rounding over a thousand rows stays under a hundredth of a pixel.
void walkRows(QPointF a, QPointF b, int from, int to, int passes, std::uint8_t* coverage,
              int width) {
  const double rise = b.y() - a.y();
  const double slope = rise > 0.0 ? (b.x() - a.x()) / rise : 0.0;
  const double low = std::min(a.x(), b.x());
  const double high = std::max(a.x(), b.x());
  constexpr double kOne = 65536.0;
  // Just outside the coverage is as good as far outside: nothing is drawn there.
  const auto fixedAt = [&](int row) {
    const double at = std::clamp(a.x() + (row - a.y()) * slope, low, high);
    return static_cast<std::int64_t>((std::clamp(at, -2.0, width + 1.0) + 1.0) * kOne + 0.5);
  };
  // A segment reaching outside is followed row by row, not by steps from a clamped start.
  const bool inside = low >= -2.0 && high <= width + 1.0;
  const auto step = static_cast<std::int64_t>(std::llround(slope * kOne));
  const auto stride = static_cast<std::size_t>(width);
  const auto lay = [&](int row, std::int64_t here) {
    const auto below = static_cast<int>(here >> 16) - 1;
    if (below < -1 || below >= width) return;
    auto share = static_cast<std::uint8_t>(((here & 0xFFFF) * 255 + 32768) >> 16);
    auto rest = static_cast<std::uint8_t>(255U - share);
    // The row's shares as `passes` segments compose them.
    const std::uint8_t once = share;
    const std::uint8_t restOnce = rest;
    for (int p = 1; p < passes; ++p) {
      share = over(once, share);
      rest = over(restOnce, rest);
    }
    std::uint8_t* pixel = coverage + static_cast<std::size_t>(row) * stride;
    if (below >= 0) pixel[below] = over(rest, pixel[below]);
    if (below + 1 < width) pixel[below + 1] = over(share, pixel[below + 1]);
  };
  // Rows strictly between the segment's ends (and not the first or last asked for) step along
  // in fixed point; the others, and every row of a segment reaching outside, are worked out.
  int innerFrom = to;
  int innerTo = to;
  if (inside) {
    // Clamped to the rows asked for first: an end far off the picture is no int.
    const double top = std::clamp(a.y(), from - 1.0, static_cast<double>(to));
    const double bottom =
        std::clamp(b.y() - 1.0, static_cast<double>(from), static_cast<double>(to));
    innerFrom = std::max(from + 1, static_cast<int>(std::floor(top)) + 1);
    innerTo = std::max(innerFrom, std::min(to - 1, static_cast<int>(std::ceil(bottom))));
  }
  for (int row = from; row < std::min(innerFrom, to); ++row)
    lay(row, fixedAt(row));
  if (innerFrom < innerTo) {
    std::int64_t x = fixedAt(innerFrom);
    for (int row = innerFrom; row < innerTo; ++row, x += step)
      lay(row, x);
  }
  for (int row = std::max(innerTo, from); row < to; ++row)
    lay(row, fixedAt(row));
}

}  // namespace

void MarkStamps::drawSegment(QPointF a, QPointF b, const Placement& place) {
  std::uint8_t* coverage = sharedCanvas().coverage.data();
  // One step per pixel along the longer direction, the coverage shared between the two
  // pixels across it by distance (as the raster engine smooths a thin line).
  if (std::abs(b.y() - a.y()) >= std::abs(b.x() - a.x())) {
    if (a.y() > b.y()) std::swap(a, b);
    const double first = std::max(std::ceil(a.y() - 0.5), 0.0);
    const double last = std::min(std::floor(b.y() + 0.5), place.height - 1.0);
    if (first <= last) {
      walkRows(a, b, static_cast<int>(first), static_cast<int>(last) + 1, 1, coverage, place.width);
    }
    return;
  }
  // A shallow segment: the same with the roles of x and y exchanged.
  a = a.transposed();
  b = b.transposed();
  if (a.y() > b.y()) std::swap(a, b);
  const int along = place.width;
  const int across = place.height;
  const auto acrossStride = static_cast<std::size_t>(place.width);
  const double first = std::max(std::ceil(a.y() - 0.5), 0.0);
  const double last = std::min(std::floor(b.y() + 0.5), along - 1.0);
  if (!(first <= last)) return;
  const double rise = b.y() - a.y();
  const double slope = rise > 0.0 ? (b.x() - a.x()) / rise : 0.0;
  const double low = std::min(a.x(), b.x());
  const double high = std::max(a.x(), b.x());
  for (int step = static_cast<int>(first); step <= static_cast<int>(last); ++step) {
    const double at = std::clamp(a.x() + (step - a.y()) * slope, low, high);
    if (!(at > -1.0 && at < across)) continue;
    const int below = static_cast<int>(at + 1.0) - 1;  // the floor: at + 1 is positive
    const auto share = static_cast<unsigned>((at - below) * 255.0 + 0.5);
    std::uint8_t* pixel = coverage + static_cast<std::size_t>(step);
    if (below >= 0) {
      std::uint8_t& left = pixel[static_cast<std::size_t>(below) * acrossStride];
      left = over(static_cast<std::uint8_t>(255U - share), left);
    }
    if (below + 1 < across) {
      std::uint8_t& right = pixel[static_cast<std::size_t>(below + 1) * acrossStride];
      right = over(static_cast<std::uint8_t>(share), right);
    }
  }
}

// The segments between the points of one pixel column (device pixels), when they span many
// rows: the tallest of them (lowest to highest point, which passes every row the others pass) is
// walked as `drawSegment` walks it, and each row takes its coverage as often as the column's
// segments pass that row. The segments of a column differ in x by less than a pixel, so the
// picture is that of the segments drawn one by one, and each row is visited once instead of
// once per segment. Returns false, drawing nothing, for a column too short for it, where the
// segments' own slants show.
bool MarkStamps::drawColumnRun(std::span<const QPointF> points, const Placement& place) {
  QPointF a = points.front();
  QPointF b = a;
  for (const QPointF& p : points) {
    if (p.y() < a.y()) a = p;
    if (p.y() > b.y()) b = p;
  }
  const double rise = b.y() - a.y();
  if (rise < kTallColumn) return false;
  // Where each segment starts and ends, in rows: +1 where it begins, -1 after its last row.
  constexpr std::size_t kMostEnds = 16;
  std::array<std::pair<int, int>, kMostEnds> ends{};
  std::size_t count = 0;
  const double lastRow = place.height - 1.0;
  for (std::size_t k = 1; k < points.size() && count + 2 <= kMostEnds; ++k) {
    const double from = std::min(points[k - 1].y(), points[k].y());
    const double to = std::max(points[k - 1].y(), points[k].y());
    const double first = std::max(std::ceil(from - 0.5), 0.0);
    const double last = std::min(std::floor(to + 0.5), lastRow);
    if (!(first <= last)) continue;
    ends[count++] = {static_cast<int>(first), 1};
    ends[count++] = {static_cast<int>(last) + 1, -1};
  }
  std::sort(ends.begin(), ends.begin() + static_cast<std::ptrdiff_t>(count));
  std::uint8_t* coverage = sharedCanvas().coverage.data();
  int passes = 0;
  for (std::size_t e = 0; e + 1 < count; ++e) {
    passes += ends[e].second;
    if (passes > 0 && ends[e].first < ends[e + 1].first)
      walkRows(a, b, ends[e].first, ends[e + 1].first, passes, coverage, place.width);
  }
  return true;
}

void MarkStamps::drawLine(std::span<const QPointF> line, const Placement& place) {
  std::vector<QPointF>& points = sharedCanvas().devicePoints;
  points.resize(line.size());
  for (std::size_t k = 0; k < line.size(); ++k)
    points[k] = toDevice(line[k], place.ratio, place.originX, place.originY);
  // The line comes as the points of one pixel column after another (a point that is not a
  // number breaks it): each column's own segments, then the one to the next column.
  std::size_t k = 0;
  while (k + 1 < line.size()) {
    std::size_t end = k + 1;
    if (finitePoint(line[k])) {
      const double column = std::floor(line[k].x());
      while (end < line.size() && finitePoint(line[end]) && std::floor(line[end].x()) == column)
        ++end;
    }
    const std::span<const QPointF> own(points.data() + k, end - k);
    if (own.size() < 3 || !drawColumnRun(own, place)) {
      for (std::size_t j = 1; j < own.size(); ++j)
        drawSegment(own[j - 1], own[j], place);
    }
    if (end < line.size() && finitePoint(line[end - 1]) && finitePoint(line[end]))
      drawSegment(points[end - 1], points[end], place);
    k = end;
  }
}

bool MarkStamps::draw(QCPPainter& painter, std::span<const QPointF> line, const QColor& lineColour,
                      std::span<const QPointF> at, const QCPScatterStyle& style,
                      const QRect& bounds) {
  const double ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
  const bool marks = !style.isNone() && !at.empty();
  if (marks) {
    prepare(style, ratio);
    if (!oneColour_) return false;
    // The line and its marks share one picture only when they share a colour.
    if (!line.empty() && qUnpremultiply(solid_) != lineColour.rgba()) return false;
  } else {
    if (line.empty()) return true;
    if (lineColour.alpha() != 255) return false;
    setColour(lineColour.rgba());
  }

  // Under smoothing the painter stands half a pixel off the grid: whole pixels need it on.
  const bool smooth = painter.antialiasing();
  painter.setAntialiasing(false);
  QRect visible = bounds;
  if (painter.hasClipping()) visible &= painter.clipBoundingRect().toAlignedRect();

  // The corner of each mark in plot pixels; marks wholly outside are left out.
  Canvas& canvas = sharedCanvas();
  std::vector<QPoint>& corners = canvas.corners;
  corners.clear();
  double usedLeft = std::numeric_limits<double>::infinity();
  double usedTop = usedLeft;
  double usedRight = -usedLeft;
  double usedBottom = -usedLeft;
  const auto use = [&](double left, double top, double right, double bottom) {
    usedLeft = std::min(usedLeft, left);
    usedTop = std::min(usedTop, top);
    usedRight = std::max(usedRight, right);
    usedBottom = std::max(usedBottom, bottom);
  };
  if (marks) {
    const double towardsCorner = 0.5 - 0.5 * side_;
    const double reachLeft = visible.left() - side_;
    const double reachRight = visible.right() + side_;
    const double reachTop = visible.top() - side_;
    const double reachBottom = visible.bottom() + side_;
    for (const QPointF& point : at) {
      // Also false for a coordinate that is not a number.
      if (!(point.x() >= reachLeft && point.x() <= reachRight && point.y() >= reachTop &&
            point.y() <= reachBottom)) {
        continue;
      }
      const int left = wholePixel(point.x() + towardsCorner);
      const int top = wholePixel(point.y() + towardsCorner);
      corners.emplace_back(left, top);
      use(left, top, left + side_, top + side_);
    }
  }
  for (const QPointF& point : line) {
    if (std::isfinite(point.x()) && std::isfinite(point.y()))
      use(std::floor(point.x()) - 1.0, std::floor(point.y()) - 1.0, point.x() + 2.0,
          point.y() + 2.0);
  }
  // Where anything is drawn, within what is visible, in whole plot pixels.
  const double left = std::max(usedLeft, static_cast<double>(visible.left()));
  const double top = std::max(usedTop, static_cast<double>(visible.top()));
  const double right = std::min(usedRight, static_cast<double>(visible.right()) + 1.0);
  const double bottom = std::min(usedBottom, static_cast<double>(visible.bottom()) + 1.0);
  if (!(left < right && top < bottom)) {
    painter.setAntialiasing(smooth);
    return true;
  }
  const QRect used(
      QPoint(static_cast<int>(left), static_cast<int>(top)),
      QPoint(static_cast<int>(std::ceil(right)) - 1, static_cast<int>(std::ceil(bottom)) - 1));

  Placement place;
  place.ratio = ratio;
  place.width = static_cast<int>(std::ceil(used.width() * ratio));
  place.height = static_cast<int>(std::ceil(used.height() * ratio));
  place.originX = wholePixel(used.left() * ratio);
  place.originY = wholePixel(used.top() * ratio);
  const int width = place.width;
  const int height = place.height;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Coverage is all zero between draws: each draw clears what it covered as it reads it.
  std::vector<std::uint8_t>& coverage = canvas.coverage;
  if (coverage.size() < count) coverage.resize(count, 0);
  drawLine(line, place);

  std::vector<std::size_t> offsets;  // of the mark's pixels from its corner, in the canvas
  if (marks) {
    offsets.reserve(pixels_.size());
    for (const Pixel& p : pixels_) {
      offsets.push_back(static_cast<std::size_t>(p.row) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(p.column));
    }
  }
  for (const QPoint& corner : corners) {
    const int markLeft = wholePixel(corner.x() * ratio) - place.originX;
    const int markTop = wholePixel(corner.y() * ratio) - place.originY;
    if (markLeft >= 0 && markTop >= 0 && markLeft + deviceSide_ <= width &&
        markTop + deviceSide_ <= height) {
      std::uint8_t* mark = coverage.data() +
                           static_cast<std::size_t>(markTop) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(markLeft);
      for (std::size_t k = 0; k < offsets.size(); ++k)
        mark[offsets[k]] = over(pixels_[k].alpha, mark[offsets[k]]);
      continue;
    }
    for (const Pixel& p : pixels_) {
      const int x = markLeft + p.column;
      const int y = markTop + p.row;
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      std::uint8_t& covered =
          coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
      covered = over(p.alpha, covered);
    }
  }
  putOnto(painter, shades_, width, height, place.originX, place.originY, ratio);
  painter.setAntialiasing(smooth);
  return true;
}

}  // namespace quilm::qt
