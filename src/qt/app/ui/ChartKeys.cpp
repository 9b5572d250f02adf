// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/ChartKeys.h"

#include <qcustomplot.h>

#include <QKeyEvent>
#include <QObject>
#include <algorithm>
#include <optional>
#include <utility>

#include "qt/app/ui/QtChart.h"

namespace quilm::qt {

namespace {

// How far one key press moves a cursor, in plotted points.
struct Step {
  int points = 0;
  bool toFirst = false;
  bool toLast = false;
};

// Maps a key to a move; Page Down goes back and Page Up forward by pagePoints. Home and End carry
// no count and set toFirst or toLast. Any other key gives nullopt, so the filter lets it through.
std::optional<Step> stepOf(int key, int pagePoints) {
  switch (key) {
    case Qt::Key_Left:
      return Step{-1};
    case Qt::Key_Right:
      return Step{1};
    case Qt::Key_PageDown:
      return Step{-pagePoints};
    case Qt::Key_PageUp:
      return Step{pagePoints};
    case Qt::Key_Home:
      return Step{0, true, false};
    case Qt::Key_End:
      return Step{0, false, true};
    default:
      return std::nullopt;
  }
}

// The position `step` points away from the point nearest to x, within the data.
template <typename Container>
double stepped(const Container& data, double x, const Step& step) {
  const auto begin = data.constBegin();
  const auto count = static_cast<int>(data.size());
  // Finds the first point whose key is at least x, which needs the keys in ascending order.
  const auto first = std::lower_bound(begin, data.constEnd(), x,
                                      [](const auto& point, double v) { return point.key < v; });
  int at = static_cast<int>(first - begin);
  // Past the last key the last point is nearest; otherwise the earlier neighbour wins only when
  // strictly closer. For keys 0 and 10 with x = 4, lower_bound gives index 1, and 4 < 6 moves it
  // to 0.
  if (at == count) {
    at = count - 1;
  } else if (at > 0 && x - (begin + at - 1)->key < (begin + at)->key - x) {
    --at;
  }
  if (step.toFirst) at = 0;
  if (step.toLast) at = count - 1;
  // The clamp keeps the step inside the data: with 5 points at index 3, a step of +10 lands on
  // index 4.
  at = std::clamp(at + step.points, 0, count - 1);
  return (begin + at)->key;
}

// The recording's series: the plottable with the most points (the others are marks).
QCPAbstractPlottable* mainSeries(QCustomPlot& plot) {
  // Because most starts at 0, a plottable with no points is never chosen, so stepped always gets
  // data. On equal counts the first plottable found is kept.
  QCPAbstractPlottable* best = nullptr;
  int most = 0;
  for (int i = 0; i < plot.plottableCount(); ++i) {
    QCPAbstractPlottable* p = plot.plottable(i);
    const int n = p->interface1D() != nullptr ? p->interface1D()->dataCount() : 0;
    // Only graphs and bars count, the two kinds whose data stepped is given.
    if (n > most && (qobject_cast<QCPGraph*>(p) || qobject_cast<QCPBars*>(p))) {
      best = p;
      most = n;
    }
  }
  return best;
}

class CursorKeys final : public QObject {
 public:
  // Parented to the chart, so the filter is deleted with it.
  CursorKeys(Chart& chart, int cursors, std::function<void(int)> moved)
      : QObject(&chart), chart_(chart), cursors_(cursors), moved_(std::move(moved)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so that the keypad's arrows and Home/End work as the main keys
    // do.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
    QCPAbstractPlottable* series = mainSeries(*chart_.plot());
    if (series == nullptr) return false;
    const int points = series->interface1D()->dataCount();
    // A page is a tenth of the points but at least one: 25 points give 2, 5 points give 1.
    const std::optional<Step> step = stepOf(key->key(), std::max(1, points / 10));
    if (!step) return false;
    // On a chart with one cursor, Shift moves cursor 1 as well.
    const int cursor = mods == Qt::ShiftModifier && cursors_ >= 2 ? 2 : 1;
    const double from = chart_.cursorX(cursor);
    double to = from;
    if (auto* g = qobject_cast<QCPGraph*>(series)) {
      to = stepped(*g->data(), from, *step);
    } else if (auto* b = qobject_cast<QCPBars*>(series)) {
      to = stepped(*b->data(), from, *step);
    }
    chart_.setCursorX(cursor, to);
    if (moved_) moved_(cursor);
    // Returning true consumes the key, so the plot does not handle it too.
    return true;
  }

 private:
  Chart& chart_;
  int cursors_;
  std::function<void(int)> moved_;
};

}  // namespace

void moveCursorsWithKeys(Chart& chart, int cursors, std::function<void(int cursor)> moved) {
  // The chart owns the filter through its QObject parent; nothing else deletes it.
  chart.plotWidget()->installEventFilter(new CursorKeys(chart, cursors, std::move(moved)));
}

}  // namespace quilm::qt
