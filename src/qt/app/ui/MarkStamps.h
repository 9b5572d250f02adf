// SPDX-License-Identifier: GPL-3.0-or-later
// Marks (dots, crosses) put on a chart at thousands of points: the mark is drawn once, at the
// pixel ratio of the device it goes to, copied to every point in a picture of their own, and
// that picture goes onto the chart in one piece. Painting the marks one by one costs a painter
// call each, and at a pixel ratio above 1 every small picture would be scaled on its own.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <qcustomplot.h>

namespace quilm::qt {

class MarkStamps {
 public:
  // Draws `style` at every point of `at` (plot pixels, as the plottable computes them) inside
  // `bounds`, above a line through `line` (a point that is not a number breaks it), on a raster
  // painter whose world transform is at most a translation. A mark lands on whole pixels,
  // centred on the pixel the line through its point passes; the line is smoothed and one
  // device pixel wide, as the painter draws a cosmetic pen. Returns false, drawing nothing,
  // for a mark of more than one colour or of another colour than the line: the picture holds
  // one colour in its shades.
  bool draw(QCPPainter& painter, std::span<const QPointF> line, const QColor& lineColour,
            std::span<const QPointF> at, const QCPScatterStyle& style, const QRect& bounds);

  // The mark as copied: `style` drawn once, smooth, at `ratio` device pixels per plot pixel.
  static QImage picture(const QCPScatterStyle& style, double ratio);
  // Its size in plot pixels: odd, so that its middle is the middle of a pixel.
  static int side(const QCPScatterStyle& style);

 private:
  struct Pixel {
    int row = 0;
    int column = 0;
    std::uint8_t alpha = 0;
  };
  // Where the picture lies: device pixels per plot pixel, its size and its corner (device
  // pixels).
  struct Placement {
    double ratio = 1.0;
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
  };
  void prepare(const QCPScatterStyle& style, double ratio);
  void setColour(QRgb colour);
  static void drawLine(std::span<const QPointF> line, const Placement& place);
  static void drawSegment(QPointF a, QPointF b, const Placement& place);
  static bool drawColumnRun(std::span<const QPointF> points, const Placement& place);

  // The mark last prepared, and what it was prepared for.
  QCPScatterStyle drawnStyle_;
  double drawnRatio_ = 0.0;
  int side_ = 0;        // plot pixels
  int deviceSide_ = 0;  // device pixels
  bool oneColour_ = false;
  QRgb solid_ = 0;                           // the mark's most opaque pixel, premultiplied
  QRgb shadesOf_ = 0;                        // the colour `shades_` hold
  std::vector<Pixel> pixels_;                // the mark's pixels that are not fully transparent
  std::array<std::uint32_t, 256> shades_{};  // the mark's colour at each coverage, premultiplied
};

}  // namespace quilm::qt
