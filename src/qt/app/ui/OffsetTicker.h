// SPDX-License-Identifier: GPL-3.0-or-later
// The x axis of a chart that shows a window of records: ticks at the records' numbers.
#pragma once

#include <algorithm>
#include <cmath>

#include <qcustomplot.h>

namespace quilm::qt {

// Numbers on the x axis shifted by a fixed offset: the chart draws a window of records at
// x = 0, 1, ... and the axis shows their record numbers.
class OffsetTicker final : public QCPAxisTicker {
 public:
  explicit OffsetTicker(bool wholeSteps) : wholeSteps_(wholeSteps) {}
  void setOffset(double offset) { offset_ = offset; }

  void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                QVector<double>& ticks, QVector<double>* subTicks,
                QVector<QString>* tickLabels) override {
    const QCPRange shown(range.lower + offset_, range.upper + offset_);
    QCPAxisTicker::generate(shown, locale, formatChar, precision, ticks, subTicks, tickLabels);
    for (double& t : ticks)
      t -= offset_;
    if (subTicks) {
      for (double& t : *subTicks)
        t -= offset_;
    }
  }

 protected:
  double getTickStep(const QCPRange& range) override {
    const double step = QCPAxisTicker::getTickStep(range);
    return wholeSteps_ ? std::max(1.0, std::round(step)) : step;
  }

 private:
  double offset_ = 0.0;
  bool wholeSteps_;
};

}  // namespace quilm::qt
