// SPDX-License-Identifier: GPL-3.0-or-later
// What the window layouts build with: makers of the controls, which register each control
// with the run-time under its table id and wire its events, and shared layout pieces.
#pragma once

// The builder hands out the widgets themselves, complete, so that layouts need no more
// than this header.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QTableView>
#include <QTimer>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "core/base/Controls.h"
#include "qt/app/ui/QtChart.h"
#include "qt/app/ui/QtWidgets.h"

class QAction;
class QMenu;
class QToolButton;

namespace quilm::qt {

class QtUi;

// The Qt property naming the control a widget stands for.
inline constexpr const char* kCtlProperty = "quilmCtl";

// One control of a loaded window as the run-time knows it.
struct Entry {
  CtlKind kind = CtlKind::Caption;
  PanelId panel = PanelId::Monitor;
  QWidget* widget = nullptr;
  QLabel* caption = nullptr;  // the label beside the control, when it has one
  QTimer* timer = nullptr;
  QAction* action = nullptr;
  GridModel* model = nullptr;
  QToolButton* dropDown = nullptr;  // a button's drop-down part, when it has one
  int textColor = 0;
  int decimals = 0;
  QKeySequence key;                       // the shortcut that works the control, if any
  QString toolTip;                        // as the program gave it, without the key
  std::optional<QPalette> unhighlighted;  // the look to return to after the focus highlight
};

// Creates the controls of one window, registers them and wires their events.
class WindowBuilder {
 public:
  WindowBuilder(QtUi& ui, PanelId panel, QWidget* window)
      : ui_(ui), panel_(panel), window_(window) {}

  QPushButton* button(Ctl ctl, const char* text);
  QLabel* text(Ctl ctl, const char* label, bool boxed);
  QLabel* captionText(Ctl ctl, const char* text);
  QProgressBar* progress(Ctl ctl);
  QGroupBox* section(Ctl ctl, const char* title);
  QLineEdit* string(Ctl ctl, const char* label, int maxLength);
  QDoubleSpinBox* numeric(Ctl ctl, const char* label, int decimals, double minimum, double maximum,
                          double value, double step = 1.0);
  QComboBox* list(Ctl ctl, const char* label,
                  std::initializer_list<std::pair<const char*, int>> items = {}, int selected = 0);
  SwitchWidget* switchControl(Ctl ctl, const char* label, const char* off, const char* on);
  QCheckBox* check(Ctl ctl, const char* text);
  ColorButton* color(Ctl ctl, const char* label, int rgb);
  Chart* graph(Ctl ctl, const char* label, const Chart::Options& options);
  QTableView* table(Ctl ctl, const char* label, int columns);
  // Ticks at the run-time's timer period, also when that is set before the window loads.
  QTimer* timer(Ctl ctl);
  // A checkable item; the check mark changes only when the program sets it.
  QAction* menuItem(QMenu& menu, Ctl ctl, const char* text);

  // A key that clicks the button while its window is active (and the button is enabled).
  void shortcut(Ctl button, const QKeySequence& key);
  // Escape does what the button does (Ctl::None: what the window's close box does).
  void escapeLike(Ctl button);
  // The drop-down part of `button`, made above: an arrow beside it that opens the menu
  // the program gives it.
  QToolButton* dropDown(Ctl button);
  // Files dropped on the window are taken (files on this machine only) and raise
  // Event::FilesDropped: on the control of `targets` they fall on, else on the window.
  void acceptFileDrops(std::initializer_list<Ctl> targets = {});

  // A control made above, for layouts that place its parts one by one.
  Entry& entry(Ctl ctl);
  QLabel* labelOf(Ctl ctl);
  void row(QFormLayout* form, Ctl ctl);
  void row(QGridLayout* grid, int row, int column, Ctl ctl);

 private:
  Entry& add(Ctl ctl, CtlKind kind, QWidget* widget, const char* label);
  QtUi& ui_;
  PanelId panel_;
  QWidget* window_;
};

// The given widgets at the right end of a row.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> right);
// A vertical line between groups of buttons.
QFrame* separator(QWidget* parent);

}  // namespace quilm::qt
