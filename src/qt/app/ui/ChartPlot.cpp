// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/ChartPlot.h"

#include <QImage>
#include <QPaintEvent>

namespace quilm::qt {
namespace {

// A paint buffer that stays opaque: cleared to the plot's background colour whatever colour
// the plot asks for (it asks for transparent, to blend the picture over its background later).
// The layers drawn onto it compose over the background at once, the same picture.
class OpaqueBuffer final : public QCPAbstractPaintBuffer {
 public:
  OpaqueBuffer(const QSize& size, double ratio, const QColor& background)
      : QCPAbstractPaintBuffer(size, ratio), background_(background) {
    OpaqueBuffer::reallocateBuffer();
  }

  QCPPainter* startPainting() override { return new QCPPainter(&image_); }
  void draw(QCPPainter* painter) const override { painter->drawImage(QPointF(0.0, 0.0), image_); }
  void clear(const QColor&) override { image_.fill(background_); }
  void setBackground(const QColor& background) { background_ = background; }

 protected:
  void reallocateBuffer() override {
    setInvalidated();
    image_ = QImage(mSize * mDevicePixelRatio, QImage::Format_RGB32);
    image_.setDevicePixelRatio(mDevicePixelRatio);
    image_.fill(background_);
  }

 private:
  QImage image_;
  QColor background_;
};

// The picture of one of the library's buffers, to copy parts of it.
struct PixmapSteps : QCPPaintBufferPixmap {
  static const QPixmap& picture(const QCPPaintBufferPixmap& buffer) {
    return buffer.*&PixmapSteps::mBuffer;
  }
};

}  // namespace

ChartPlot::ChartPlot(QWidget* parent) : QCustomPlot(parent) {
  // Before each replot sets its buffers up, the bottom one is made the opaque kind.
  connect(this, &QCustomPlot::beforeReplot, this, [this] { useOpaqueBottom(); });
}

void ChartPlot::setUpperContent(const QRegion& region) {
  upperContent_ = region;
  upperContentKnown_ = true;
}

// Only a solid background colour can be baked into the bottom picture; any other background
// keeps the library's own buffers.
void ChartPlot::useOpaqueBottom() {
  const bool solid = mBackgroundBrush.style() == Qt::SolidPattern &&
                     mBackgroundBrush.color().alpha() == 255 && mBackgroundPixmap.isNull();
  auto* opaque =
      mPaintBuffers.isEmpty() ? nullptr : dynamic_cast<OpaqueBuffer*>(mPaintBuffers.front().data());
  if (!solid) {
    if (opaque != nullptr) mPaintBuffers.clear();  // made anew by the library
    return;
  }
  if (opaque != nullptr) {
    opaque->setBackground(mBackgroundBrush.color());
    return;
  }
  auto made = QSharedPointer<QCPAbstractPaintBuffer>(
      new OpaqueBuffer(viewport().size(), mBufferDevicePixelRatio, mBackgroundBrush.color()));
  if (mPaintBuffers.isEmpty()) {
    mPaintBuffers.append(made);
  } else {
    mPaintBuffers.front() = made;
  }
}

void ChartPlot::paintEvent(QPaintEvent* event) {
  const bool opaque = !mPaintBuffers.isEmpty() &&
                      dynamic_cast<OpaqueBuffer*>(mPaintBuffers.front().data()) &&
                      qFuzzyCompare(mBufferDevicePixelRatio, devicePixelRatioF());
  if (!opaque) {
    QCustomPlot::paintEvent(event);
    return;
  }
  QCPPainter painter(this);
  if (!painter.isActive()) return;
  mPaintBuffers.front()->draw(&painter);
  for (qsizetype i = 1; i < mPaintBuffers.size(); ++i) {
    if (!upperContentKnown_) {
      mPaintBuffers.at(i)->draw(&painter);
      continue;
    }
    const auto* pixmap = dynamic_cast<const QCPPaintBufferPixmap*>(mPaintBuffers.at(i).data());
    for (const QRect& part : upperContent_) {
      if (pixmap == nullptr) {
        painter.setClipRect(part);
        mPaintBuffers.at(i)->draw(&painter);
        continue;
      }
      // The part alone, copied pixel for pixel: a clipped draw of the whole picture costs more.
      const double ratio = mBufferDevicePixelRatio;
      const QRectF source(part.x() * ratio, part.y() * ratio, part.width() * ratio,
                          part.height() * ratio);
      painter.drawPixmap(QRectF(part), PixmapSteps::picture(*pixmap), source);
    }
  }
}

}  // namespace quilm::qt
