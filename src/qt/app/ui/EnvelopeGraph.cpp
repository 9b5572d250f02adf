// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/EnvelopeGraph.h"

#include <QPaintEngine>
#include <cmath>
#include <limits>

#include "qt/app/ui/ColumnEnvelope.h"

namespace quilm::qt {
namespace {

// Every point's pixel position while a graph is laid out: shared, as graphs are drawn one at a
// time on the GUI thread, and kept, as fresh memory for them costs more than filling it.
struct PixelPositions {
  std::vector<double> keys;
  std::vector<double> values;
  std::vector<std::size_t> kept;
};

PixelPositions& sharedPositions() {
  static PixelPositions positions;
  return positions;
}

// A linear axis' coordToPixel, with what it looks up taken out of the loop over the points
// (the same arithmetic in the same order, so the same pixels).
class LinearPixels {
 public:
  explicit LinearPixels(const QCPAxis& axis)
      : range_(axis.range()),
        horizontal_(axis.orientation() == Qt::Horizontal),
        reversed_(axis.rangeReversed()),
        start_(horizontal_ ? axis.axisRect()->left() : axis.axisRect()->bottom()),
        length_(horizontal_ ? axis.axisRect()->width() : axis.axisRect()->height()) {}

  double operator()(double value) const {
    const double along = (reversed_ ? range_.upper - value : value - range_.lower) / range_.size();
    return horizontal_ ? along * length_ + start_ : start_ - along * length_;
  }

 private:
  QCPRange range_;
  bool horizontal_;
  bool reversed_;
  int start_;
  int length_;
};

}  // namespace

EnvelopeGraph::EnvelopeGraph(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {
  // The envelope replaces the library's own thinning, which draws a different picture.
  setAdaptiveSampling(false);
}

void EnvelopeGraph::dataChanged() {
  ++revision_;
}

// The common case: lines and marks over linear axes, keys along x. Anything else (a
// selection, a fill, logarithmic axes) is left to the library.
bool EnvelopeGraph::drawsItself() const {
  const QCPAxis* keys = keyAxis();
  const QCPAxis* values = valueAxis();
  return keys != nullptr && values != nullptr && keys->orientation() == Qt::Horizontal &&
         keys->scaleType() == QCPAxis::stLinear && values->scaleType() == QCPAxis::stLinear &&
         (lineStyle() == lsLine || lineStyle() == lsNone) && selection().isEmpty() &&
         brush().style() == Qt::NoBrush;
}

EnvelopeGraph::Frame EnvelopeGraph::currentFrame() const {
  return Frame{revision_,
               static_cast<int>(data()->size()),
               keyAxis()->range(),
               valueAxis()->range(),
               keyAxis()->rangeReversed(),
               valueAxis()->rangeReversed(),
               keyAxis()->axisRect()->rect(),
               static_cast<int>(lineStyle()),
               !scatterStyle().isNone()};
}

// Every point's pixel position is worked out once, and both the line and the marks are
// chosen from those positions.
void EnvelopeGraph::layOut(const Frame& frame) {
  laidOut_ = frame;
  line_.clear();
  marks_.clear();
  const QCPGraphDataContainer& points = *data();
  const auto begin = points.findBegin(frame.keys.lower);
  const auto end = points.findEnd(frame.keys.upper);
  const LinearPixels keys(*keyAxis());
  const LinearPixels values(*valueAxis());
  std::vector<double>& keyPixels = sharedPositions().keys;
  std::vector<double>& valuePixels = sharedPositions().values;
  std::vector<std::size_t>& kept = sharedPositions().kept;
  keyPixels.clear();
  valuePixels.clear();
  for (auto it = begin; it != end; ++it) {
    keyPixels.push_back(keys(it->key));
    valuePixels.push_back(values(it->value));
  }
  const auto pointAt = [&](std::size_t i) { return QPointF(keyPixels[i], valuePixels[i]); };
  if (frame.lineStyle == lsLine) {
    // Pixel columns of whole pixels: a key's column is the floor of its pixel position.
    columnEnvelope(keyPixels, valuePixels, {1.0, 0.0}, kept);
    line_.resize(static_cast<qsizetype>(kept.size()));
    constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
    QPointF* out = line_.data();
    for (std::size_t i : kept) {
      const bool drawable = std::isfinite(keyPixels[i]) && std::isfinite(valuePixels[i]);
      *out++ = drawable ? pointAt(i) : QPointF(kGap, kGap);
    }
  }
  if (frame.marks) {
    distinctDots(keyPixels, valuePixels, kept);
    marks_.resize(static_cast<qsizetype>(kept.size()));
    QPointF* out = marks_.data();
    for (std::size_t i : kept)
      *out++ = pointAt(i);
  }
}

void EnvelopeGraph::draw(QCPPainter* painter) {
  if (!drawsItself()) {
    QCPGraph::draw(painter);
    return;
  }
  if (keyAxis()->range().size() <= 0 || data()->isEmpty()) return;
  if (lineStyle() == lsNone && scatterStyle().isNone()) return;
  const Frame frame = currentFrame();
  if (!(frame == laidOut_)) layOut(frame);

  const QPen line = pen();
  const bool drawsLine =
      lineStyle() == lsLine && line.style() != Qt::NoPen && line.color().alpha() != 0;
  const QCPScatterStyle& style = scatterStyle();
  applyDefaultAntialiasingHint(painter);
  // On screen, a smooth line of one pixel and its marks of the same colour make one picture.
  const QPaintEngine* engine = painter->paintEngine();
  const bool onScreen = engine != nullptr && engine->type() == QPaintEngine::Raster &&
                        !painter->modes().testFlag(QCPPainter::pmVectorized) &&
                        painter->transform().type() <= QTransform::TxTranslate;
  const bool thinLine = line.style() == Qt::SolidLine &&
                        (line.widthF() == 0.0 || qFuzzyCompare(line.widthF(), 1.0)) &&
                        painter->antialiasing();
  const bool stampable =
      style.shape() != QCPScatterStyle::ssPixmap && style.shape() != QCPScatterStyle::ssCustom;
  if (onScreen && stampable && (!drawsLine || thinLine) &&
      stamps_.draw(*painter,
                   drawsLine ? std::span<const QPointF>(line_) : std::span<const QPointF>(),
                   line.color(), marks_, style, clipRect())) {
    return;
  }
  // Elsewhere (a printer, a scaled picture) the painter draws the line and each shape.
  if (drawsLine) {
    painter->setPen(line);
    painter->setBrush(Qt::NoBrush);
    drawPolyline(painter, line_);
  }
  if (!style.isNone()) drawScatterPlot(painter, marks_, style);
}

}  // namespace quilm::qt
