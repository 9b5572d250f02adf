// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/QtChart.h"

#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "qt/app/ui/ChartLegend.h"
#include "qt/app/ui/QtChartImpl.h"
#include "qt/app/ui/QtWidgets.h"

namespace quilm::qt {

namespace {

class FunctionFilter final : public QObject {
 public:
  FunctionFilter(std::function<void(QEvent*)> fn, QObject* parent)
      : QObject(parent), fn_(std::move(fn)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    fn_(event);
    return false;
  }

 private:
  std::function<void(QEvent*)> fn_;
};

}  // namespace

Chart::Chart(const Options& options, QWidget* parent)
    : QWidget(parent), d_(std::make_unique<Impl>()) {
  d_->options = options;
  d_->options.cursors = std::clamp(options.cursors, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The plot covers the chart: nothing of the chart itself need be painted behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  d_->plot = new ChartPlot(this);
  layout->addWidget(d_->plot);
  QCustomPlot* p = d_->plot;
  p->setFocusPolicy(Qt::ClickFocus);
  p->setMinimumSize(240, 160);
  // The plot paints every pixel of itself (its background first): what lies behind it need
  // not be painted on any repaint, of the whole plot or of the strips a cursor move changes.
  p->setAttribute(Qt::WA_OpaquePaintEvent);
  // Lines the graph cannot draw itself (printing) go to the painter as one polyline each.
  p->setPlottingHint(QCP::phFastPolylines, false);
  // Only plots that name themselves are listed (addToLegend).
  p->setAutoAddPlottableToLegend(false);
  d_->layers = addChartLayers(*p);
  if (options.legendBeside) placeLegendBeside(*p);

  d_->numbers = QSharedPointer<OffsetTicker>::create(options.recordAxis);
  d_->numbers->setTickCount(8);
  d_->labels = QSharedPointer<QCPAxisTickerText>::create();
  p->xAxis->setTicker(d_->numbers);
  p->xAxis->setRange(0, 10);
  p->yAxis->setRange(0, 10);
  p->yAxis2->setRange(0, 100);
  p->yAxis2->setVisible(options.rightAxis);
  p->yAxis2->setTickLabels(false);
  const QColor grid(0xDD, 0xDD, 0xDD);
  for (QCPAxis* ax : {p->xAxis, p->yAxis}) {
    ax->grid()->setPen(QPen(grid, 1, Qt::DotLine));
  }

  const std::array<QColor, 2> cursorColors{QColor(0xD3, 0x54, 0x00), QColor(0x1E, 0x84, 0x49)};
  for (int i = 0; i < d_->options.cursors; ++i) {
    Impl::Cursor& c = d_->cursors[static_cast<std::size_t>(i)];
    c.x = i == 0 ? 0.0 : 10.0;
    c.line = new QCPItemStraightLine(p);
    c.line->setPen(QPen(cursorColors[static_cast<std::size_t>(i)], 1.5, Qt::DashLine));
    c.line->setSelectable(false);
    c.line->setLayer(d_->layers.cursors);
    c.mark = new QCPItemTracer(p);
    c.mark->setStyle(QCPItemTracer::tsCircle);
    c.mark->setSize(9);
    c.mark->setPen(QPen(cursorColors[static_cast<std::size_t>(i)], 2));
    c.mark->setSelectable(false);
    c.mark->setVisible(false);
    c.mark->setLayer(d_->layers.cursors);
  }
  d_->placeCursorItems();
  connect(p, &QCustomPlot::beforeReplot, this, [this] {
    d_->rescale();
    d_->placeCursorItems();
  });
  connect(p, &QCustomPlot::afterLayout, this, [this] { d_->names.spread(*d_->plot); });
  connect(p, &QCustomPlot::afterReplot, this, [this] {
    d_->fullReplotQueued = false;
    d_->cursorsRedrawn();
  });
  d_->mouseFilter = new FunctionFilter([this](QEvent* e) { d_->handleMouse(e); }, this);
  p->installEventFilter(d_->mouseFilter);
}

Chart::~Chart() {
  // Qt deletes the plot, a child widget, only after d_ is gone, and the plot still sends
  // events and signals while its items are deleted: none of them may reach d_ any more.
  d_->plot->removeEventFilter(d_->mouseFilter);
  QObject::disconnect(d_->plot, nullptr, this, nullptr);
}

QCustomPlot* Chart::plot() const {
  return d_->plot;
}

QWidget* Chart::plotWidget() const {
  return d_->plot;
}

void Chart::setTitle(const QString& text) {
  QCustomPlot* p = d_->plot;
  if (text.isEmpty()) {
    if (d_->title) {
      p->plotLayout()->remove(d_->title);
      p->plotLayout()->simplify();
      d_->title = nullptr;
    }
  } else if (d_->title) {
    d_->title->setText(text);
  } else {
    p->plotLayout()->insertRow(0);
    QFont font = p->font();
    font.setBold(true);
    d_->title = new QCPTextElement(p, text, font);
    p->plotLayout()->addElement(0, 0, d_->title);
  }
  d_->replot();
}

QString Chart::title() const {
  return d_->title ? d_->title->text() : QString();
}

void Chart::setAxisName(Axis axis, std::string_view name) {
  d_->axis(axis)->setLabel(qs(name));
  d_->replot();
}

void Chart::setAxisLabelsVisible(Axis axis, bool visible) {
  d_->axis(axis)->setTickLabels(visible);
  d_->replot();
}

void Chart::setAxisAuto(Axis axis) {
  d_->autoscale[static_cast<std::size_t>(axis)] = true;
  d_->replot();
}

void Chart::setAxisRange(Axis axis, double minimum, double maximum) {
  if (!std::isfinite(minimum) || !std::isfinite(maximum)) return;
  if (maximum < minimum) std::swap(minimum, maximum);
  if (maximum == minimum) maximum = minimum + 1.0;
  d_->autoscale[static_cast<std::size_t>(axis)] = false;
  d_->axis(axis)->setRange(minimum, maximum);
  d_->replot();
}

void Chart::setXOffset(double offset) {
  if (!std::isfinite(offset)) return;
  d_->numbers->setOffset(offset);
  d_->replot();
}

void Chart::clearXLabels() {
  d_->labels->clear();
  d_->replot();
}

void Chart::addXLabel(double x, std::string_view text) {
  if (!std::isfinite(x)) return;
  d_->labels->addTick(x, qs(text));
  d_->replot();
}

void Chart::setXShowsLabels(bool labels) {
  d_->showLabels = labels;
  if (labels) {
    d_->plot->xAxis->setTicker(d_->labels);
  } else {
    d_->plot->xAxis->setTicker(d_->numbers);
  }
  d_->replot();
}

}  // namespace quilm::qt
