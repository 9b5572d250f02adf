// SPDX-License-Identifier: GPL-3.0-or-later
// The graphs and tables of the Qt run-time: the Ui calls forwarded to the chart and the grid.
#include <QTableView>

#include "core/base/Ui.h"
#include "qt/app/ui/QtUiAdapter.h"

namespace quilm::qt {

// Forwards each graph call to the Chart of the control and each table call to the GridModel and
// QTableView of the control's entry. When chart() or tableView() finds nothing for the control, a
// setter does nothing and a getter returns a neutral value: -1 for a plot handle, 0.0 for a
// cursor, an empty string for a cell's text and 0 for its color. The table methods reach the
// entry's model through find(table) only after tableView has found a view for the same control.
int QtUi::plotY(Ctl graph, std::span<const double> y, const PlotStyle& style) {
  Chart* c = chart(graph);
  return c ? c->plotY(y, style) : -1;
}

// The chart gets the x and y spans as they are; -1 is what a call on a control without a chart
// returns.
int QtUi::plotXY(Ctl graph, std::span<const double> x, std::span<const double> y,
                 const PlotStyle& style) {
  Chart* c = chart(graph);
  return c ? c->plotXY(x, y, style) : -1;
}

int QtUi::plotBars(Ctl graph, std::span<const double> x, std::span<const int> heights, int color) {
  Chart* c = chart(graph);
  return c ? c->plotBars(x, heights, color) : -1;
}

void QtUi::plotPoint(Ctl graph, double x, double y, Marker marker, int color, Axis yAxis) {
  if (Chart* c = chart(graph)) c->plotPoint(x, y, marker, color, yAxis);
}

int QtUi::plotText(Ctl graph, double x, double y, std::string_view text, int color, Axis yAxis) {
  Chart* c = chart(graph);
  return c ? c->plotText(x, y, text, color, yAxis) : -1;
}

void QtUi::deletePlots(Ctl graph) {
  if (Chart* c = chart(graph)) c->deletePlots();
}

void QtUi::deletePlot(Ctl graph, int handle) {
  if (Chart* c = chart(graph)) c->deletePlot(handle);
}

void QtUi::setAxisName(Ctl graph, Axis axis, std::string_view name) {
  if (Chart* c = chart(graph)) c->setAxisName(axis, name);
}

void QtUi::setAxisLabelsVisible(Ctl graph, Axis axis, bool visible) {
  if (Chart* c = chart(graph)) c->setAxisLabelsVisible(axis, visible);
}

void QtUi::setAxisAuto(Ctl graph, Axis axis) {
  if (Chart* c = chart(graph)) c->setAxisAuto(axis);
}

void QtUi::setAxisRange(Ctl graph, Axis axis, double minimum, double maximum) {
  if (Chart* c = chart(graph)) c->setAxisRange(axis, minimum, maximum);
}

void QtUi::setXOffset(Ctl graph, double offset) {
  if (Chart* c = chart(graph)) c->setXOffset(offset);
}

void QtUi::clearXLabels(Ctl graph) {
  if (Chart* c = chart(graph)) c->clearXLabels();
}

void QtUi::addXLabel(Ctl graph, double x, std::string_view text) {
  if (Chart* c = chart(graph)) c->addXLabel(x, text);
}

void QtUi::setXShowsLabels(Ctl graph, bool labels) {
  if (Chart* c = chart(graph)) c->setXShowsLabels(labels);
}

// A control without a chart reads as 0.0, the same as a cursor standing at zero.
double QtUi::cursorX(Ctl graph, int cursor) const {
  const Chart* c = chart(graph);
  return c ? c->cursorX(cursor) : 0.0;
}

double QtUi::cursorY(Ctl graph, int cursor) const {
  const Chart* c = chart(graph);
  return c ? c->cursorY(cursor) : 0.0;
}

void QtUi::setCursorX(Ctl graph, int cursor, double x) {
  if (Chart* c = chart(graph)) c->setCursorX(cursor, x);
}

void QtUi::setCursorSnap(Ctl graph, bool snapToPoints) {
  if (Chart* c = chart(graph)) c->setCursorSnap(snapToPoints);
}

// When the model refuses the size, the hidden state of the columns is left alone. Otherwise every
// column up to `columns` is shown again, undoing setVisibleColumns: after setVisibleColumns(t, 2)
// on five columns, setTableSize(t, 10, 5) shows all five.
void QtUi::setTableSize(Ctl table, int rows, int columns) {
  QTableView* view = tableView(table);
  if (!view) return;
  GridModel* model = find(table)->model;
  if (!model->resize(rows, columns)) return;
  for (int k = 0; k < columns; ++k)
    view->setColumnHidden(k, false);
}

// Hides each column from index `columns` on. With 5 columns and `columns` 3, columns 3 and 4 are
// hidden; 0 or less hides all, `total` or more hides none.
void QtUi::setVisibleColumns(Ctl table, int columns) {
  QTableView* view = tableView(table);
  if (!view) return;
  const int total = find(table)->model->columnCount();
  for (int k = 0; k < total; ++k)
    view->setColumnHidden(k, k >= columns);
}

void QtUi::setColumnCaption(Ctl table, int column, std::string_view caption) {
  if (tableView(table)) find(table)->model->setCaption(column, qs(caption));
}

void QtUi::setColumnTexts(Ctl table, int column, std::span<const std::string> texts) {
  if (tableView(table)) find(table)->model->setColumn(column, texts);
}

std::string QtUi::cellText(Ctl table, int row, int column) const {
  return tableView(table) ? str(find(table)->model->cell(row, column)) : std::string{};
}

// Only the low 24 bits are stored, so kTransparent and any higher bits are dropped: 0x1FF0000 is
// kept as 0xFF0000.
void QtUi::setCellColor(Ctl table, int row, int column, int rgb) {
  if (tableView(table)) find(table)->model->setColor(row, column, rgb & 0xFFFFFF);
}

int QtUi::cellColor(Ctl table, int row, int column) const {
  return tableView(table) ? find(table)->model->color(row, column) : 0;
}

// A row or column outside the model gives an invalid index, and then neither the current cell nor
// the scroll position changes.
void QtUi::selectCell(Ctl table, int row, int column) {
  QTableView* view = tableView(table);
  if (!view) return;
  const QModelIndex at = view->model()->index(row, column);
  if (!at.isValid()) return;
  view->setCurrentIndex(at);
  view->scrollTo(at);
}

// A block that cellBlockFits rejects is not written at all, not even in part.
void QtUi::setCellBlock(Ctl table, const CellBlock& block) {
  if (!tableView(table) || !cellBlockFits(block)) return;
  find(table)->model->setBlock(block.firstColumn, block.columns, block.rows, block.texts,
                               block.colors);
}

}  // namespace quilm::qt
