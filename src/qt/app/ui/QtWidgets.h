// SPDX-License-Identifier: GPL-3.0-or-later
// Small widgets of the Qt run-time: the window frame, the two-state switch, the colour
// selector, the message line and the table model.
#pragma once

#include <QAbstractTableModel>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quilm::qt {

QColor rgbColor(int rgb);
int rgbOf(const QColor& color);
// Our texts are UTF-8.
inline QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A top-level window whose close box asks the program instead of closing.
class PanelWindow final : public QWidget {
 public:
  explicit PanelWindow(std::function<void()> onCloseRequest);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<void()> onCloseRequest_;
};

// Two side-by-side buttons, off on the left and on at the right; value 0 or 1.
class SwitchWidget final : public QWidget {
 public:
  explicit SwitchWidget(QWidget* parent);
  int value() const;
  void setValue(int value);
  void setTexts(const QString& off, const QString& on);
  QString offText() const;
  QString onText() const;
  std::function<void()> onUserChange;

 private:
  void chosen(int value);
  QToolButton* off_;
  QToolButton* on_;
  int value_ = 0;
};

// A colour swatch that opens the colour dialog; value 0xRRGGBB.
class ColorButton final : public QToolButton {
 public:
  explicit ColorButton(QWidget* parent);
  int rgb() const { return rgb_; }
  void setRgb(int rgb);
  std::function<void()> onUserChange;

 private:
  void pick();
  int rgb_ = -1;
};

// A line of text that may change far more often than a person can read it (progress counts
// arrive once per record): it repaints at most once per interval, and the latest text always
// reaches the screen, at the latest one interval after it was given. Five changes a second
// are as many as a person reads; each one costs a layout of the text and of the window
// around it (about half a millisecond), which at 20 a second was half of what the program
// spent during a download once the serial port stopped waking it for every byte.
class MessageLine final : public QLabel {
 public:
  static constexpr int kIntervalMs = 200;

  explicit MessageLine(QWidget* parent);
  void showText(const QString& text);
  // The text last given, shown or about to be.
  QString latestText() const { return latest_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void intervalOver();
  QTimer interval_;
  QString latest_;
  bool pending_ = false;
  bool restyled_ = false;  // the colours changed since the last text was shown
};

// Text cells with a text colour each, filled a column at a time.
class GridModel final : public QAbstractTableModel {
 public:
  static constexpr int kMaxRows = 100000;
  static constexpr int kMaxColumns = 64;

  explicit GridModel(QObject* parent) : QAbstractTableModel(parent) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  bool resize(int rows, int columns);
  void setCaption(int column, const QString& caption);
  QString caption(int column) const;
  void setColumn(int column, std::span<const std::string> texts);
  QString cell(int row, int column) const;
  void setColor(int row, int column, int rgb);
  int color(int row, int column) const;
  // Sets a block of cells and tells the view once, as one changed rectangle.
  void setBlock(int firstColumn, int columns, int rows, std::span<const std::string_view> texts,
                std::span<const int> colors);

 private:
  bool inside(int row, int column) const {
    return row >= 0 && row < rows_ && column >= 0 && column < columns_;
  }
  int rows_ = 0;
  int columns_ = 0;
  std::vector<QString> captions_;
  std::vector<std::vector<QString>> cells_;  // [column][row]
  std::vector<std::vector<int>> colors_;     // [column][row]
};

}  // namespace quilm::qt
