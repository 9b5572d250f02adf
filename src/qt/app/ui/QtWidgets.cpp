// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/QtWidgets.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace quilm::qt {

// Unpacks a 0xRRGGBB integer into a QColor; the masks drop any bits above the low 24, so
// 0x12FF8000 gives red 0xFF, green 0x80 and blue 0x00.
QColor rgbColor(int rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The reverse of rgbColor: packs the three 8-bit channels into 0xRRGGBB and ignores alpha, so
// rgbOf(rgbColor(x)) equals x & 0xFFFFFF.
int rgbOf(const QColor& color) {
  return (color.red() << 16) | (color.green() << 8) | color.blue();
}

MessageLine::MessageLine(QWidget* parent) : QLabel(parent) {
  // Single-shot, so the timer runs only while texts keep arriving: intervalOver restarts it only
  // when a text was held back, and an idle line gets no timer events.
  interval_.setSingleShot(true);
  interval_.setInterval(kIntervalMs);
  QObject::connect(&interval_, &QTimer::timeout, this, [this] { intervalOver(); });
}

// Shows the text at once when no interval is running; otherwise it only stores the text. Example:
// texts at 0, 50 and 120 ms: the first shows at 0, the other two are held, and the 120 ms text
// shows at 200 ms, which starts a new interval.
void MessageLine::showText(const QString& text) {
  latest_ = text;
  // A new colour is set just before its text (a warning after a progress count): showing the
  // text at once keeps the old text from appearing in the new colour.
  if (!interval_.isActive() || restyled_) {
    restyled_ = false;
    // The text about to be shown is the latest one, so nothing is left for intervalOver to repeat.
    pending_ = false;
    setText(text);
    interval_.start();
    return;
  }
  // latest_ already holds this text, so further calls only overwrite it and just the last one
  // reaches the screen.
  pending_ = true;
}

// With a text waiting, shows it and opens another interval, so a burst repaints at most once per
// kIntervalMs; with none, the timer stays stopped and the next showText displays at once.
void MessageLine::intervalOver() {
  if (!pending_) return;
  pending_ = false;
  setText(latest_);
  interval_.start();
}

void MessageLine::changeEvent(QEvent* event) {
  // A palette change lets the next showText skip the interval, so the new colour and its text
  // appear together.
  if (event->type() == QEvent::PaletteChange) restyled_ = true;
  QLabel::changeEvent(event);
}

PanelWindow::PanelWindow(std::function<void()> onCloseRequest)
    : QWidget(nullptr), onCloseRequest_(std::move(onCloseRequest)) {}

void PanelWindow::closeEvent(QCloseEvent* event) {
  // The program decides what a close request means (hide, quit, save state...).
  event->ignore();
  // The event is ignored before the callback runs, so the window stays open whatever the callback
  // does; with no callback set, the close box does nothing.
  if (onCloseRequest_) onCloseRequest_();
}

SwitchWidget::SwitchWidget(QWidget* parent)
    : QWidget(parent), off_(new QToolButton(this)), on_(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (QToolButton* b : {off_, on_}) {
    b->setCheckable(true);
    // Auto-exclusive buttons with the same parent act as a radio pair: checking one unchecks the
    // other.
    b->setAutoExclusive(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);  // never clip a word
    b->setMinimumWidth(56);
    layout->addWidget(b);
  }
  // Starts on the off button, matching value_ = 0.
  off_->setChecked(true);
  // clicked comes from user clicks, not from setChecked, so setValue never reaches chosen or
  // onUserChange.
  connect(off_, &QToolButton::clicked, this, [this] { chosen(0); });
  connect(on_, &QToolButton::clicked, this, [this] { chosen(1); });
}

int SwitchWidget::value() const {
  return value_;
}

void SwitchWidget::setValue(int value) {
  // Any nonzero value counts as on, e.g. setValue(5) stores 1.
  value_ = value != 0 ? 1 : 0;
  (value_ ? on_ : off_)->setChecked(true);
}

void SwitchWidget::setTexts(const QString& off, const QString& on) {
  off_->setText(off);
  on_->setText(on);
}

QString SwitchWidget::offText() const {
  return off_->text();
}
QString SwitchWidget::onText() const {
  return on_->text();
}

void SwitchWidget::chosen(int value) {
  // Clicking the button that is already checked is no change and calls nothing.
  if (value == value_) return;
  value_ = value;
  if (onUserChange) onUserChange();
}

ColorButton::ColorButton(QWidget* parent) : QToolButton(parent) {
  setIconSize(QSize(40, 16));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  connect(this, &QToolButton::clicked, this, [this] { pick(); });
  // rgb_ starts at -1, which no masked value equals, so this first setRgb(0) gets past the
  // equality test and paints a black swatch.
  setRgb(0);
}

void ColorButton::setRgb(int rgb) {
  // Only 0xRRGGBB is kept; giving the current value again returns early without redrawing the
  // icon.
  rgb = rgb & 0xFFFFFF;
  if (rgb == rgb_) return;
  rgb_ = rgb;
  QPixmap swatch(iconSize());
  swatch.fill(rgbColor(rgb_));
  QPainter painter(&swatch);
  painter.setPen(QColor(0x60, 0x60, 0x60));
  // A grey one-pixel outline inside the swatch's edges (the rect shrinks by one so the right and
  // bottom lines fall inside the pixmap) keeps a swatch near the button's colour visible.
  painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  painter.end();
  setIcon(QIcon(swatch));
}

void ColorButton::pick() {
  const QColor chosen = QColorDialog::getColor(rgbColor(rgb_), this);
  // A cancelled dialog returns an invalid colour, and an unchanged pick is ignored, so
  // onUserChange runs only for a real change by the user; setRgb from the program never calls it.
  if (!chosen.isValid() || rgbOf(chosen) == rgb_) return;
  setRgb(rgbOf(chosen));
  if (onUserChange) onUserChange();
}

int GridModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows and columns.
  return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !inside(index.row(), index.column())) return {};
  const auto c = static_cast<std::size_t>(index.column());
  const auto r = static_cast<std::size_t>(index.row());
  // A cell given a colour of its own is marked; colour alone would not tell every reader,
  // so it is also bold and starts with a sign.
  const bool marked = (colors_[c][r] & 0xFFFFFF) != 0 && !cells_[c][r].isEmpty();
  switch (role) {
    case Qt::DisplayRole:
      // The sign is added for display only; cell() still returns the bare text.
      return marked ? QStringLiteral("\u25C6 ") + cells_[c][r] : cells_[c][r];
    case Qt::ForegroundRole:
      return rgbColor(colors_[c][r]);
    case Qt::FontRole: {
      if (!marked) return {};
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
      return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers count from 1: section 0 shows 1.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columns_) return {};
  return captions_[static_cast<std::size_t>(section)];
}

bool GridModel::resize(int rows, int columns) {
  // Sizes out of range leave the model as it was and return false. Otherwise cells at kept
  // positions keep their text and colour, new cells start empty with colour 0, and the reset makes
  // views reread everything.
  if (rows < 0 || columns < 0 || rows > kMaxRows || columns > kMaxColumns) return false;
  beginResetModel();
  rows_ = rows;
  columns_ = columns;
  // The outer vectors are indexed by column, so they are resized to the column count first, then
  // each column to the row count.
  captions_.resize(static_cast<std::size_t>(columns));
  cells_.resize(static_cast<std::size_t>(columns));
  colors_.resize(static_cast<std::size_t>(columns));
  for (std::size_t k = 0; k < cells_.size(); ++k) {
    cells_[k].resize(static_cast<std::size_t>(rows));
    colors_[k].resize(static_cast<std::size_t>(rows), 0);
  }
  endResetModel();
  return true;
}

void GridModel::setCaption(int column, const QString& caption) {
  if (column < 0 || column >= columns_) return;
  captions_[static_cast<std::size_t>(column)] = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

QString GridModel::caption(int column) const {
  return column >= 0 && column < columns_ ? captions_[static_cast<std::size_t>(column)] : QString();
}

void GridModel::setColumn(int column, std::span<const std::string> texts) {
  if (column < 0 || column >= columns_ || rows_ == 0) return;
  auto& cells = cells_[static_cast<std::size_t>(column)];
  // Extra texts are dropped and missing ones leave the remaining rows as they were. Example: 3
  // rows and 5 texts set rows 0 to 2, and only those rows are reported changed.
  const std::size_t n = std::min(texts.size(), cells.size());
  if (n == 0) return;
  for (std::size_t r = 0; r < n; ++r) {
    cells[r] = QString::fromUtf8(texts[r].data(), static_cast<qsizetype>(texts[r].size()));
  }
  emit dataChanged(index(0, column), index(static_cast<int>(n) - 1, column), {Qt::DisplayRole});
}

QString GridModel::cell(int row, int column) const {
  return inside(row, column)
             ? cells_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]
             : QString();
}

void GridModel::setColor(int row, int column, int rgb) {
  if (!inside(row, column)) return;
  int& stored = colors_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
  // An unchanged colour emits nothing; the value is stored as given.
  if (stored == rgb) return;
  stored = rgb;
  const QModelIndex at = index(row, column);
  // Display and font roles are included because the colour decides whether the cell shows marked.
  emit dataChanged(at, at, {Qt::ForegroundRole, Qt::FontRole, Qt::DisplayRole});
}

int GridModel::color(int row, int column) const {
  return inside(row, column)
             ? colors_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]
             : 0;
}

// texts and colors are column-major with a stride of `rows`: cell (column, r) is at (column -
// firstColumn) * rows + r, e.g. firstColumn 2 and rows 10 put column 3, row 4 at index 14. Parts
// outside the model are clipped, but the index keeps the full stride. An empty span leaves that
// half of every cell as it was.
void GridModel::setBlock(int firstColumn, int columns, int rows,
                         std::span<const std::string_view> texts, std::span<const int> colors) {
  const int first = std::max(firstColumn, 0);
  // Clipping example: firstColumn -1, columns 3 and columns_ 4 give first 0 and last 1.
  const int last = std::min(firstColumn + columns, columns_) - 1;
  const int lastRow = std::min(rows, rows_) - 1;
  if (first > last || lastRow < 0) return;
  for (int column = first; column <= last; ++column) {
    const auto col = static_cast<std::size_t>(column);
    const auto base =
        static_cast<std::size_t>(column - firstColumn) * static_cast<std::size_t>(rows);
    for (int r = 0; r <= lastRow; ++r) {
      const std::size_t at = base + static_cast<std::size_t>(r);
      const auto row = static_cast<std::size_t>(r);
      if (!texts.empty()) {
        const std::string_view t = texts[at];
        cells_[col][row] = QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
      }
      // Colours from a block are masked to 0xRRGGBB as they are stored.
      if (!colors.empty()) colors_[col][row] = colors[at] & 0xFFFFFF;
    }
  }
  QList<int> roles;
  if (!texts.empty()) roles.append(Qt::DisplayRole);
  if (!colors.empty()) roles << Qt::ForegroundRole << Qt::FontRole << Qt::DisplayRole;
  // The whole clipped rectangle is reported in one signal; with both spans empty, nothing is
  // emitted.
  if (!roles.isEmpty()) emit dataChanged(index(0, first), index(lastRow, last), roles);
}

}  // namespace quilm::qt
