// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/WindowBuilder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

#include "core/base/Ui.h"
#include "qt/app/ui/ChartKeys.h"
#include "qt/app/ui/QtUiAdapter.h"
#include "qt/app/ui/QtWidgets.h"

namespace quilm::qt {
namespace {

// A list sized by its minimum contents length. Setting that policy makes the list's pop-up
// at once, a window and a view that most lists never need and that windows never shown
// would carry from start-up on; the policy is set as the list is polished, before its
// window is first laid out for the screen.
class SizedWhenShown final : public QObject {
 public:
  // Parented to the list, so the filter is deleted with it.
  explicit SizedWhenShown(QComboBox* list) : QObject(list) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Removes itself at the first Polish, so the policy is set once and later events pass
    // unfiltered; returning false always lets the event reach the list.
    if (event->type() == QEvent::Polish) {
      watched->removeEventFilter(this);
      static_cast<QComboBox*>(watched)->setSizeAdjustPolicy(
          QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    return false;
  }
};

}  // namespace

// Resets the control's entry to defaults, so building a control again replaces every field of the
// earlier entry. Only a widget with table info gets its object name, the kCtlProperty id and the
// relay's event filter. A non-null label becomes a plain-text QLabel whose buddy is the widget,
// named after the control plus "Label".
Entry& WindowBuilder::add(Ctl ctl, CtlKind kind, QWidget* widget, const char* label) {
  Entry& e = ui_.entryAt(ctl);
  e = Entry{};
  e.kind = kind;
  e.panel = panel_;
  e.widget = widget;
  const auto info = ctlInfo(ctl);
  if (widget != nullptr && info) {
    widget->setObjectName(qs(info->name));
    widget->setProperty(kCtlProperty, static_cast<int>(ctl));
    widget->installEventFilter(ui_.relay());
  }
  if (label != nullptr) {
    e.caption = new QLabel(QString::fromUtf8(label), window_);
    e.caption->setTextFormat(Qt::PlainText);
    e.caption->setBuddy(widget);
    if (info) e.caption->setObjectName(qs(info->name) + QStringLiteral("Label"));
  }
  return e;
}

QPushButton* WindowBuilder::button(Ctl ctl, const char* text) {
  auto* w = new QPushButton(QString::fromUtf8(text), window_);
  // Not auto-default, so Enter in a field of the window does not press this button.
  w->setAutoDefault(false);
  add(ctl, CtlKind::Button, w, nullptr);
  QtUi& ui = ui_;
  // The button is the connection's context, so the connection ends when the button is deleted; the
  // QtUi captured by reference must live as long.
  QObject::connect(w, &QPushButton::clicked, w, [&ui, ctl] { ui.emitEvent(ctl, Event::Commit); });
  return w;
}

QLabel* WindowBuilder::text(Ctl ctl, const char* label, bool boxed) {
  // Progress reaches the message line once per record: it repaints at a bounded rate.
  QLabel* w = ctl == Ctl::MonitorMessage ? new qt::MessageLine(window_) : new QLabel(window_);
  w->setTextFormat(Qt::PlainText);
  if (boxed) {
    w->setFrameShape(QFrame::StyledPanel);
    w->setFrameShadow(QFrame::Sunken);
    w->setAutoFillBackground(true);
    w->setBackgroundRole(QPalette::Base);
    w->setMargin(3);
    // Room for the frame and margin: one font line plus 10 pixels.
    w->setMinimumHeight(w->fontMetrics().height() + 10);
    w->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  add(ctl, CtlKind::Text, w, label);
  return w;
}

QLabel* WindowBuilder::captionText(Ctl ctl, const char* text) {
  auto* w = new QLabel(QString::fromUtf8(text), window_);
  w->setTextFormat(Qt::PlainText);
  w->setWordWrap(true);
  add(ctl, CtlKind::Caption, w, nullptr);
  return w;
}

QProgressBar* WindowBuilder::progress(Ctl ctl) {
  auto* w = new QProgressBar(window_);
  // The bar spans 0 to kProgressAll and starts empty.
  w->setRange(0, kProgressAll);
  w->setValue(0);
  add(ctl, CtlKind::Progress, w, nullptr);
  return w;
}

QGroupBox* WindowBuilder::section(Ctl ctl, const char* title) {
  auto* w = new QGroupBox(QString::fromUtf8(title), window_);
  add(ctl, CtlKind::Caption, w, nullptr);
  return w;
}

QLineEdit* WindowBuilder::string(Ctl ctl, const char* label, int maxLength) {
  auto* w = new QLineEdit(window_);
  w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A zero or negative maxLength keeps QLineEdit's own limit.
  if (maxLength > 0) w->setMaxLength(maxLength);
  // The logger and the program's fixed-size fields take plain ASCII: one byte a character.
  w->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), w));
  add(ctl, CtlKind::String, w, label);
  QtUi& ui = ui_;
  // textEdited comes only from user edits, not setText; while the run-time is quiet, no
  // ValueChanged is raised.
  QObject::connect(w, &QLineEdit::textEdited, w, [&ui, ctl] {
    if (!ui.quiet()) ui.emitEvent(ctl, Event::ValueChanged);
  });
  // editingFinished also comes on Enter or focus loss without a change; the modified flag keeps
  // those out, so Commit is raised once after each real edit.
  QObject::connect(w, &QLineEdit::editingFinished, w, [&ui, ctl, w] {
    if (!w->isModified()) return;
    w->setModified(false);
    ui.emitEvent(ctl, Event::Commit);
  });
  return w;
}

QDoubleSpinBox* WindowBuilder::numeric(Ctl ctl, const char* label, int decimals, double minimum,
                                       double maximum, double value, double step) {
  auto* w = new QDoubleSpinBox(window_);
  w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  w->setDecimals(decimals);
  w->setRange(minimum, maximum);
  w->setValue(value);
  w->setSingleStep(step);
  // Without keyboard tracking, typed digits emit valueChanged only on Enter or focus loss, so one
  // Commit is raised per finished entry rather than per keystroke.
  w->setKeyboardTracking(false);
  w->setAlignment(Qt::AlignRight);
  w->setAccelerated(true);
  Entry& e = add(ctl, CtlKind::Numeric, w, label);
  e.decimals = decimals;
  QtUi& ui = ui_;
  // setValue from the program also emits valueChanged; the quiet check is the only thing keeping
  // such changes from being reported.
  QObject::connect(w, &QDoubleSpinBox::valueChanged, w, [&ui, ctl] {
    if (ui.quiet()) return;
    ui.emitEvent(ctl, Event::ValueChanged);
    ui.emitEvent(ctl, Event::Commit);
  });
  return w;
}

QComboBox* WindowBuilder::list(Ctl ctl, const char* label,
                               std::initializer_list<std::pair<const char*, int>> items,
                               int selected) {
  auto* w = new QComboBox(window_);
  for (const auto& [text, value] : items)
    w->addItem(QString::fromUtf8(text), value);
  // An out-of-range selection keeps the box's own current item.
  if (selected >= 0 && selected < w->count()) w->setCurrentIndex(selected);
  w->setMinimumContentsLength(8);
  w->installEventFilter(new SizedWhenShown(w));
  w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  add(ctl, CtlKind::List, w, label);
  QtUi& ui = ui_;
  QObject::connect(w, &QComboBox::currentIndexChanged, w, [&ui, ctl] {
    if (ui.quiet()) return;
    ui.emitEvent(ctl, Event::ValueChanged);
    ui.emitEvent(ctl, Event::Commit);
  });
  return w;
}

SwitchWidget* WindowBuilder::switchControl(Ctl ctl, const char* label, const char* off,
                                           const char* on) {
  auto* w = new SwitchWidget(window_);
  w->setTexts(QString::fromUtf8(off), QString::fromUtf8(on));
  add(ctl, CtlKind::Switch, w, label);
  QtUi& ui = ui_;
  // The switch calls onUserChange only when a user click changes its value, so no quiet check is
  // needed.
  w->onUserChange = [&ui, ctl] {
    ui.emitEvent(ctl, Event::ValueChanged);
    ui.emitEvent(ctl, Event::Commit);
  };
  return w;
}

QCheckBox* WindowBuilder::check(Ctl ctl, const char* text) {
  auto* w = new QCheckBox(QString::fromUtf8(text), window_);
  add(ctl, CtlKind::Check, w, nullptr);
  QtUi& ui = ui_;
  QObject::connect(w, &QCheckBox::toggled, w, [&ui, ctl] {
    if (ui.quiet()) return;
    ui.emitEvent(ctl, Event::ValueChanged);
    ui.emitEvent(ctl, Event::Commit);
  });
  return w;
}

ColorButton* WindowBuilder::color(Ctl ctl, const char* label, int rgb) {
  auto* w = new ColorButton(window_);
  w->setRgb(rgb);
  add(ctl, CtlKind::Color, w, label);
  QtUi& ui = ui_;
  // The colour button calls onUserChange only after a changed pick in the dialog.
  w->onUserChange = [&ui, ctl] {
    ui.emitEvent(ctl, Event::ValueChanged);
    ui.emitEvent(ctl, Event::Commit);
  };
  return w;
}

Chart* WindowBuilder::graph(Ctl ctl, const char* label, const Chart::Options& options) {
  auto* w = new Chart(options, window_);
  w->setTitle(QString::fromUtf8(label));
  add(ctl, CtlKind::Graph, w, nullptr);
  // Focus and mouse events happen on the plot inside.
  w->plotWidget()->setProperty(kCtlProperty, static_cast<int>(ctl));
  w->plotWidget()->installEventFilter(ui_.relay());
  QtUi& ui = ui_;
  // Releasing a cursor raises Commit with the cursor's number as the first argument.
  w->setCursorReleased([&ui, ctl](int cursor) { ui.emitEvent(ctl, Event::Commit, cursor, 0); });
  // Reachable with Tab, so that its cursors can be moved from the keyboard.
  w->plotWidget()->setFocusPolicy(Qt::StrongFocus);
  // Keyboard moves of the cursors report the same way as mouse releases.
  moveCursorsWithKeys(*w, options.cursors,
                      [&ui, ctl](int cursor) { ui.emitEvent(ctl, Event::Commit, cursor, 0); });
  return w;
}

QTableView* WindowBuilder::table(Ctl ctl, const char* label, int columns) {
  auto* w = new QTableView(window_);
  auto* model = new GridModel(w);
  // No rows at first; the column count is fixed here, and rows come through later resizes.
  model->resize(0, columns);
  w->setModel(model);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  w->setEditTriggers(QAbstractItemView::NoEditTriggers);
  w->setAlternatingRowColors(true);
  w->verticalHeader()->setVisible(false);
  w->verticalHeader()->setDefaultSectionSize(w->fontMetrics().height() + 6);
  w->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  w->horizontalHeader()->setHighlightSections(false);
  // label must be non-null here: the caption is made bold just below without a check.
  Entry& e = add(ctl, CtlKind::Table, w, label);
  e.model = model;
  QFont bold = e.caption->font();
  bold.setBold(true);
  e.caption->setFont(bold);
  return w;
}

// Registered without add because there is no widget; the entry holds the QTimer instead.
QTimer* WindowBuilder::timer(Ctl ctl) {
  Entry& e = ui_.entryAt(ctl);
  e = Entry{};
  e.kind = CtlKind::Timer;
  e.panel = panel_;
  e.timer = new QTimer(window_);
  if (const auto info = ctlInfo(ctl)) e.timer->setObjectName(qs(info->name));
  QtUi& ui = ui_;
  // The window is the connection's context, so ticks end when the window is deleted.
  QObject::connect(e.timer, &QTimer::timeout, window_,
                   [&ui, ctl] { ui.emitEvent(ctl, Event::TimerTick); });
  // With no period set yet, the timer is left stopped here.
  if (ui.timerPeriod() > 0) e.timer->start(ui.timerPeriod());
  return e.timer;
}

QAction* WindowBuilder::menuItem(QMenu& menu, Ctl ctl, const char* text) {
  QAction* action = menu.addAction(QString::fromUtf8(text));
  action->setCheckable(true);
  if (const auto info = ctlInfo(ctl)) action->setObjectName(qs(info->name));
  Entry& e = ui_.entryAt(ctl);
  e = Entry{};
  e.kind = CtlKind::MenuItem;
  e.panel = panel_;
  e.action = action;
  QtUi& ui = ui_;
  // triggered comes after Qt has flipped the mark; `on` is the new state. Triggers while quiet are
  // ignored.
  QObject::connect(action, &QAction::triggered, &menu, [&ui, action, ctl](bool on) {
    if (ui.quiet()) return;
    // Check marks are the program's to set: undo the toggle Qt made.
    {
      // Quiet while undoing, so the restored mark raises no event of its own.
      QtUi::Quiet q(ui);
      action->setChecked(!on);
    }
    ui.emitEvent(ctl, Event::Commit);
  });
  return action;
}

namespace {

// A key of `window` that clicks `button`. click() does nothing on a dimmed button: the key
// is as unavailable as the button.
void clickOnKey(const QKeySequence& key, QWidget* window, QPushButton* button) {
  auto* s = new QShortcut(key, window);
  // A window shortcut fires only while its window is active; it is owned by the window.
  s->setContext(Qt::WindowShortcut);
  QObject::connect(s, &QShortcut::activated, button, [button] {
    // A hidden button is not clicked either.
    if (button->isVisible()) button->click();
  });
}

}  // namespace

void WindowBuilder::shortcut(Ctl button, const QKeySequence& key) {
  Entry& e = ui_.entryAt(button);
  auto* b = qobject_cast<QPushButton*>(e.widget);
  // Only push buttons take a key; an empty key or another kind of control leaves everything as it
  // was.
  if (b == nullptr || key.isEmpty()) return;
  e.key = key;
  // The key is shown as the tooltip in the platform's notation.
  b->setToolTip(key.toString(QKeySequence::NativeText));
  clickOnKey(key, window_, b);
}

void WindowBuilder::escapeLike(Ctl button) {
  const QKeySequence escape(Qt::Key_Escape);
  if (button != Ctl::None) {
    // A control that is not a push button gets no Escape key at all.
    if (auto* b = qobject_cast<QPushButton*>(ui_.entryAt(button).widget)) {
      clickOnKey(escape, window_, b);
    }
    return;
  }
  auto* s = new QShortcut(escape, window_);
  s->setContext(Qt::WindowShortcut);
  QWidget* window = window_;
  // close() sends the window the same close event as its close box.
  QObject::connect(s, &QShortcut::activated, window, [window] { window->close(); });
}

Entry& WindowBuilder::entry(Ctl ctl) {
  return ui_.entryAt(ctl);
}

QLabel* WindowBuilder::labelOf(Ctl ctl) {
  return ui_.entryAt(ctl).caption;
}

void WindowBuilder::row(QFormLayout* form, Ctl ctl) {
  Entry& e = ui_.entryAt(ctl);
  // A control without a label takes the whole width of the form row.
  if (e.caption) {
    form->addRow(e.caption, e.widget);
  } else {
    form->addRow(e.widget);
  }
}

void WindowBuilder::row(QGridLayout* grid, int row, int column, Ctl ctl) {
  Entry& e = ui_.entryAt(ctl);
  if (e.caption) grid->addWidget(e.caption, row, column);
  // The widget always goes one column right of `column`, even when there is no caption.
  grid->addWidget(e.widget, row, column + 1);
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> right) {
  auto* row = new QHBoxLayout;
  // The stretch first pushes the widgets to the right end; the layout goes to whoever adds it.
  row->addStretch(1);
  for (QWidget* w : right)
    row->addWidget(w);
  return row;
}

QFrame* separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace quilm::qt
