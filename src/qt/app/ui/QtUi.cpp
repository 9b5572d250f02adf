// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt run-time: loading windows, the events of their controls and their values (the
// other parts are listed in QtUiAdapter.h).
#include "qt/app/ui/QtUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <cmath>

#include "core/base/Ui.h"
#include "qt/app/ui/QtUiAdapter.h"
#include "qt/app/ui/windows/Windows.h"
#include "qt/base/CallbackGate.h"

namespace quilm::qt {

// Makes the window of `panel` and fills it from the first entry of kWindowLayouts for that panel,
// which sets the title and lays out the controls through a WindowBuilder. If no layout names the
// panel, the window stays empty and untitled, and its controls are neither localized nor named.
void QtUi::build(PanelId panel) {
  PanelSlot& slot = panels_[static_cast<std::size_t>(panel)];
  // Closing the window reaches the handler as a Close event with Ctl::None, queued through
  // dispatch like any other event.
  slot.window = std::make_unique<PanelWindow>([this, panel] {
    dispatch(UiEvent{panel, Ctl::None, Event::Close, 0, 0});
  });
  PanelWindow* window = slot.window.get();
  window->setObjectName(qs(panelName(panel)));
  for (const WindowLayout& layout : kWindowLayouts) {
    if (layout.panel != panel) continue;
    window->setWindowTitle(QString::fromUtf8(layout.title));
    WindowBuilder b(*this, panel, window);
    layout.build(b, window);
    // Only entries of the panel just laid out are touched; entries of other panels keep their
    // number formatting as it is.
    for (Entry& e : entries_) {
      if (e.panel == panel) localizeNumbers(e);
    }
    // Naming comes last, once every control of the panel exists, because spoken names and access
    // keys are read from captions, button texts and namer controls.
    nameControls(panel);
    return;
  }
}

// The menu is built at once and its panel is marked loaded, so find() accepts menu controls
// without any loadPanel call.
void QtUi::buildMenu() {
  menu_ = std::make_unique<QMenu>();
  WindowBuilder b(*this, PanelId::MenuBar, menu_.get());
  buildScaleMenu(b, *menu_);
  panels_[static_cast<std::size_t>(PanelId::MenuBar)].loaded = true;
}

// ---------------------------------------------------------------------------------------
// QtUi

QtUi::QtUi() : relay_([this](QObject* watched, QEvent* event) { onControlEvent(watched, event); }) {
  // Hiding or closing windows must not end the application; closing a window is reported as a
  // Close event instead.
  QApplication::setQuitOnLastWindowClosed(false);
  buildMenu();
}

// Each window is hidden before it is destroyed.
QtUi::~QtUi() {
  for (PanelSlot& p : panels_) {
    if (p.window) p.window->hide();
    p.window.reset();
  }
}

// For an ordinary panel this goes through window(), so asking builds the window of a loaded panel;
// an unloaded panel gives nullptr.
QWidget* QtUi::panelWidget(PanelId panel) {
  if (panel == PanelId::MenuBar) return menu_.get();
  const auto i = static_cast<std::size_t>(panel);
  return i < panels_.size() ? window(static_cast<int>(i)) : nullptr;
}

// Gives nullptr for an unknown control, a control whose panel is not loaded, or an entry with no
// widget, timer or action behind it.
const Entry* QtUi::find(Ctl ctl) const {
  const auto info = ctlInfo(ctl);
  if (!info) return nullptr;
  if (!panels_[static_cast<std::size_t>(info->panel)].loaded) return nullptr;
  // Called only for its side effect: building the window fills the entries of its controls before
  // they are read below.
  if (info->panel != PanelId::MenuBar) window(static_cast<int>(info->panel));  // builds it
  const Entry& e = entries_[static_cast<std::size_t>(ctl)];
  if (e.widget == nullptr && e.timer == nullptr && e.action == nullptr) return nullptr;
  return &e;
}

Chart* QtUi::chart(Ctl ctl) const {
  const Entry* e = find(ctl);
  // The kind is checked before the static_cast, so a control of another kind yields nullptr rather
  // than a wrong pointer.
  return e && e->kind == CtlKind::Graph ? static_cast<Chart*>(e->widget) : nullptr;
}

QTableView* QtUi::tableView(Ctl ctl) const {
  const Entry* e = find(ctl);
  return e && e->kind == CtlKind::Table ? static_cast<QTableView*>(e->widget) : nullptr;
}

QComboBox* QtUi::combo(Ctl ctl) const {
  const Entry* e = find(ctl);
  return e && e->kind == CtlKind::List ? static_cast<QComboBox*>(e->widget) : nullptr;
}

// Gives nullptr for an out-of-range handle, an unloaded panel and the menu bar; otherwise the
// window, built on first use.
PanelWindow* QtUi::window(int handle) const {
  if (handle < 0 || handle >= kPanelCount) return nullptr;
  const PanelSlot& p = panels_[static_cast<std::size_t>(handle)];
  if (!p.loaded || handle == static_cast<int>(PanelId::MenuBar)) return nullptr;
  // Building is no change the program can see: the window is what loadPanel promised.
  if (!p.window) const_cast<QtUi*>(this)->build(static_cast<PanelId>(handle));
  return p.window.get();
}

// Never builds, so it can be nullptr for a loaded panel whose window nobody has asked for yet.
PanelWindow* QtUi::builtWindow(int handle) const {
  if (handle < 0 || handle >= kPanelCount) return nullptr;
  const PanelSlot& p = panels_[static_cast<std::size_t>(handle)];
  return p.loaded ? p.window.get() : nullptr;
}

// The order is the active window, then the window of the panel last acted in if it is visible,
// then the Monitor window if visible, else nullptr.
QWidget* QtUi::dialogParent() const {
  if (QWidget* active = QApplication::activeWindow()) return active;
  // Between two dialogs no window may be active: the one the user acted in is meant.
  // Only a built window can be on the screen; asking must not build one.
  if (PanelWindow* acted = builtWindow(static_cast<int>(actedPanel_));
      acted && acted->isVisible()) {
    return acted;
  }
  PanelWindow* main = builtWindow(static_cast<int>(PanelId::Monitor));
  return main && main->isVisible() ? main : nullptr;
}

// A control unknown to ctlInfo gives no event; otherwise the event carries the panel the control
// belongs to.
void QtUi::emitEvent(Ctl ctl, Event event, int data1, int data2) {
  const auto info = ctlInfo(ctl);
  if (!info) return;
  dispatch(UiEvent{info->panel, ctl, event, data1, data2});
}

// With no handler set, events are dropped.
void QtUi::dispatch(const UiEvent& event) {
  if (!handler_) return;
  // A tick that falls due while a callback runs is dropped; the next one comes soon.
  if (event.event == Event::TimerTick && gate::busy()) return;
  // Only user events move actedPanel_, which dialogParent falls back to; timer ticks would
  // otherwise shift it to whichever panel owns the timer.
  if (event.event != Event::TimerTick) actedPanel_ = event.panel;
  // The handler is copied into the queued call, so the call uses the handler set at dispatch time
  // even if handler_ changes before it runs.
  EventHandler handler = handler_;
  gate::runWhenIdle([handler, event] { handler(event); });
}

// Objects without the control property, or whose control has no entry, are ignored.
void QtUi::onControlEvent(QObject* watched, QEvent* event) {
  const QVariant tag = watched->property(kCtlProperty);
  if (!tag.isValid()) return;
  const auto ctl = static_cast<Ctl>(tag.toInt());
  const Entry* e = find(ctl);
  if (e == nullptr) return;
  switch (event->type()) {
    case QEvent::FocusIn: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Focus that moves because a window was activated or a pop-up closed is not reported; only
      // focus moves between controls are.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        emitEvent(ctl, Event::GotFocus);
      }
      break;
    }
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        emitEvent(ctl, Event::LostFocus);
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(event);
      const QPoint global = m->globalPosition().toPoint();
      if (m->button() == Qt::LeftButton) emitEvent(ctl, Event::LeftClick);
      if (m->button() == Qt::RightButton) {
        // The screen position goes out as y then x: a right click at screen (300, 120) sends data1
        // = 120, data2 = 300.
        emitEvent(ctl, Event::RightClick, global.y(), global.x());
      }
      break;
    }
    case QEvent::MouseButtonDblClick: {
      auto* m = static_cast<QMouseEvent*>(event);
      const QPoint global = m->globalPosition().toPoint();
      // A left double click is reported as one more LeftClick, following the LeftClick already
      // sent for its first press.
      if (m->button() == Qt::LeftButton) emitEvent(ctl, Event::LeftClick);
      if (m->button() == Qt::RightButton) {
        emitEvent(ctl, Event::RightDoubleClick, global.y(), global.x());
      }
      break;
    }
    default:
      break;
  }
}

// The handle returned is the panel's index, and -1 when the panel is out of range. The menu bar is
// loaded at construction and is never reloaded here.
int QtUi::loadPanel(PanelId panel) {
  const auto i = static_cast<std::size_t>(panel);
  if (i >= panels_.size()) return -1;
  if (panel == PanelId::MenuBar) return static_cast<int>(panel);
  // Loading a panel that is already loaded discards it first, so its controls and window are made
  // fresh on next use.
  if (panels_[i].loaded) discardPanel(static_cast<int>(i));
  // The window is made when something first asks for it or its controls: most windows
  // are loaded at start-up and many are never opened.
  panels_[i].loaded = true;
  return static_cast<int>(panel);
}

// Handles that are out of range, the menu bar or not loaded are ignored.
void QtUi::discardPanel(int handle) {
  if (handle < 0 || handle >= kPanelCount || handle == static_cast<int>(PanelId::MenuBar)) return;
  PanelSlot& p = panels_[static_cast<std::size_t>(handle)];
  if (!p.loaded) return;
  for (Entry& e : entries_) {
    // Menu items keep their entries, since the menu lives on outside any panel.
    if (static_cast<int>(e.panel) == handle && e.kind != CtlKind::MenuItem) e = Entry{};
  }
  p.loaded = false;
  if (p.window) {
    // The position is kept before hiding, so showPanel can put a later window of this panel back
    // in the same place.
    keepPlace(handle);
    p.window->hide();
    // Later: the request may come from a button of this very window.
    p.window.release()->deleteLater();
  }
}

void QtUi::showPanel(int handle) {
  // window() builds the window of a loaded panel; only an unloaded panel gets the warning.
  PanelWindow* w = window(handle);
  if (w == nullptr) {
    qWarning("Quilm: window %d is not loaded and cannot be shown", handle);
    return;
  }
  applyPlace(handle);
  // Only a window that is not yet on screen is fitted, so showing a visible window again does not
  // move it.
  if (!w->isVisible()) fitOnScreen(*w);
  w->show();
  w->raise();
  w->activateWindow();
}

void QtUi::hidePanel(int handle) {
  if (PanelWindow* w = window(handle)) {
    // Saving the position first lets the next showPanel restore it.
    keepPlace(handle);
    w->hide();
  }
}

// Uses builtWindow so that asking about visibility never builds a window.
bool QtUi::isPanelVisible(int handle) const {
  const PanelWindow* w = builtWindow(handle);
  return w && w->isVisible();
}

void QtUi::setPanelTitle(int handle, std::string_view title) {
  if (PanelWindow* w = window(handle)) w->setWindowTitle(qs(title));
}

std::string QtUi::panelTitle(int handle) const {
  // Through window(), asking for the title builds the window if needed, so the layout's title is
  // returned.
  const PanelWindow* w = window(handle);
  return w ? str(w->windowTitle()) : std::string{};
}

void QtUi::setText(Ctl ctl, std::string_view text) {
  Entry* e = find(ctl);
  if (!e) return;
  Quiet q(*this);
  const QString t = qs(text);
  switch (e->kind) {
    case CtlKind::Text:
      if (auto* line = dynamic_cast<qt::MessageLine*>(e->widget)) {
        line->showText(t);
        break;
      }
      static_cast<QLabel*>(e->widget)->setText(t);
      break;
    case CtlKind::Caption:
      if (auto* box = qobject_cast<QGroupBox*>(e->widget)) {
        box->setTitle(t);
      } else {
        static_cast<QLabel*>(e->widget)->setText(t);
      }
      break;
    case CtlKind::String:
      static_cast<QLineEdit*>(e->widget)->setText(t);
      // Clears the modified flag, so text set by the program does not look like a user edit.
      static_cast<QLineEdit*>(e->widget)->setModified(false);
      break;
    case CtlKind::Button:
      static_cast<QPushButton*>(e->widget)->setText(t);
      break;
    case CtlKind::Check:
      static_cast<QCheckBox*>(e->widget)->setText(t);
      break;
    case CtlKind::Numeric: {
      bool ok = false;
      // Text that does not parse as a number leaves the value unchanged; " 2.5 " sets 2.5.
      const double v = t.trimmed().toDouble(&ok);
      if (ok) static_cast<QDoubleSpinBox*>(e->widget)->setValue(v);
      break;
    }
    // Other kinds, such as lists and switches, ignore text.
    default:
      break;
  }
  // Captions and buttons name other controls; read-outs change too often to rename.
  if (e->kind == CtlKind::Caption || e->kind == CtlKind::Button || e->kind == CtlKind::Check)
    renameFrom(ctl);
}

std::string QtUi::text(Ctl ctl) const {
  const Entry* e = find(ctl);
  if (!e) return {};
  switch (e->kind) {
    case CtlKind::Text:
      if (auto* line = dynamic_cast<const qt::MessageLine*>(e->widget))
        return str(line->latestText());
      return str(static_cast<QLabel*>(e->widget)->text());
    case CtlKind::Caption:
      if (auto* box = qobject_cast<QGroupBox*>(e->widget)) return str(box->title());
      return str(static_cast<QLabel*>(e->widget)->text());
    case CtlKind::String: {
      auto* edit = static_cast<QLineEdit*>(e->widget);
      std::string s = str(edit->text());
      // Never more bytes than the field allows characters.
      const auto limit = static_cast<std::size_t>(edit->maxLength());
      if (s.size() > limit) s.resize(limit);
      return s;
    }
    case CtlKind::Button:
      return str(withoutMnemonic(static_cast<QPushButton*>(e->widget)->text()));
    case CtlKind::Check:
      return str(withoutMnemonic(static_cast<QCheckBox*>(e->widget)->text()));
    case CtlKind::Numeric:
      // Formatted with the entry's decimals: a value of 3.14159 with decimals 2 reads "3.14".
      return str(
          QString::number(static_cast<QDoubleSpinBox*>(e->widget)->value(), 'f', e->decimals));
    case CtlKind::List:
      return str(static_cast<QComboBox*>(e->widget)->currentText());
    case CtlKind::Switch: {
      auto* s = static_cast<SwitchWidget*>(e->widget);
      // A switch reads as the text of its current side, not as 0 or 1.
      return str(s->value() ? s->onText() : s->offText());
    }
    default:
      return {};
  }
}

void QtUi::setNumber(Ctl ctl, double value) {
  Entry* e = find(ctl);
  // NaN and infinities are ignored for every kind.
  if (!e || !std::isfinite(value)) return;
  Quiet q(*this);
  switch (e->kind) {
    case CtlKind::Numeric:
      static_cast<QDoubleSpinBox*>(e->widget)->setValue(value);
      break;
    case CtlKind::List:
      // Clamped to the int range, then used as an item value, not an index; a value no item
      // carries leaves the selection unchanged.
      setListValue(ctl, static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0)));
      break;
    case CtlKind::Switch:
      static_cast<SwitchWidget*>(e->widget)->setValue(value != 0.0 ? 1 : 0);
      break;
    case CtlKind::Check:
      static_cast<QCheckBox*>(e->widget)->setChecked(value != 0.0);
      break;
    case CtlKind::Progress:
      static_cast<QProgressBar*>(e->widget)->setValue(
          static_cast<int>(std::clamp(value, 0.0, static_cast<double>(kProgressAll))));
      break;
    case CtlKind::Color:
      static_cast<ColorButton*>(e->widget)->setRgb(
          static_cast<int>(std::clamp(value, 0.0, 16777215.0)));
      break;
    case CtlKind::Text:
    case CtlKind::String:
      // Ten significant digits: 1234567.891 reads "1234567.891", 1e12 reads "1e+12".
      setText(ctl, str(QString::number(value, 'g', 10)));
      break;
    default:
      break;
  }
}

double QtUi::number(Ctl ctl) const {
  const Entry* e = find(ctl);
  if (!e) return 0.0;
  switch (e->kind) {
    case CtlKind::Numeric:
      return static_cast<QDoubleSpinBox*>(e->widget)->value();
    case CtlKind::List:
      // For a list this is the current item's value, not its index.
      return listValue(ctl);
    case CtlKind::Switch:
      return static_cast<SwitchWidget*>(e->widget)->value();
    case CtlKind::Check:
      return static_cast<QCheckBox*>(e->widget)->isChecked() ? 1.0 : 0.0;
    case CtlKind::Color:
      return static_cast<ColorButton*>(e->widget)->rgb();
    case CtlKind::Progress:
      return static_cast<QProgressBar*>(e->widget)->value();
    case CtlKind::Text:
    case CtlKind::String: {
      bool ok = false;
      const double v = qs(text(ctl)).trimmed().toDouble(&ok);
      // Text that does not parse reads as 0.0.
      return ok ? v : 0.0;
    }
    default:
      return 0.0;
  }
}

void QtUi::setLabel(Ctl ctl, std::string_view label) {
  Entry* e = find(ctl);
  if (!e) return;
  const QString t = qs(label);
  // Setting and reading a label try its carriers in the same order: action, separate caption,
  // chart title, the control's own text, and the tool tip last.
  if (e->action) {
    e->action->setText(t);
  } else if (e->caption) {
    e->caption->setText(t);
  } else if (e->kind == CtlKind::Graph) {
    static_cast<Chart*>(e->widget)->setTitle(t);
  } else if (e->kind == CtlKind::Button || e->kind == CtlKind::Check ||
             e->kind == CtlKind::Caption) {
    setText(ctl, label);
  } else if (e->widget) {
    // Controls laid out without a label of their own keep the text as a tool tip.
    e->widget->setToolTip(t);
  }
  // Renaming refreshes this control's accessible name, those of controls it names, and the access
  // keys of its panel.
  renameFrom(ctl);
}

std::string QtUi::label(Ctl ctl) const {
  const Entry* e = find(ctl);
  if (!e) return {};
  if (e->action) return str(e->action->text());
  // Captions may carry an access key added by the access-key pass, so it is stripped before the
  // label is returned.
  if (e->caption) return str(withoutMnemonic(e->caption->text()));
  switch (e->kind) {
    case CtlKind::Graph:
      return str(static_cast<Chart*>(e->widget)->title());
    case CtlKind::Button:
    case CtlKind::Check:
    case CtlKind::Caption:
      return text(ctl);
    default:
      return e->widget ? str(e->widget->toolTip()) : std::string{};
  }
}

void QtUi::setDimmed(Ctl ctl, bool dimmed) {
  Entry* e = find(ctl);
  if (!e) return;
  // Every part of the control is enabled or disabled together, including its caption and
  // drop-down.
  if (e->action) e->action->setEnabled(!dimmed);
  if (e->widget) e->widget->setEnabled(!dimmed);
  if (e->caption) e->caption->setEnabled(!dimmed);
  if (e->dropDown) e->dropDown->setEnabled(!dimmed);
}

bool QtUi::dimmed(Ctl ctl) const {
  const Entry* e = find(ctl);
  if (!e) return false;
  if (e->action) return !e->action->isEnabled();
  // WA_ForceDisabled is set only when the widget itself was disabled, so a control inside a
  // disabled parent still reads as not dimmed.
  return e->widget && e->widget->testAttribute(Qt::WA_ForceDisabled);
}

// An empty `back` changes the text colour only; a value changes the background as well.
void QtUi::applyColors(Entry& e, std::optional<int> back) {
  QWidget* w = e.widget;
  if (!w) return;
  const QColor fg = rgbColor(e.textColor);
  // The message line is given its colour again with every record of a download: a palette
  // that already says so is left alone, as setting it again would change nothing.
  if (!back && w->testAttribute(Qt::WA_SetPalette)) {
    const QPalette& now = w->palette();
    bool same = true;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        same = same && now.color(group, role) == fg;
    }
    if (same) return;
  }
  QPalette p = w->palette();
  // Only the enabled look changes; a dimmed control keeps the greyed text of the style.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::WindowText, fg);
    p.setColor(group, QPalette::Text, fg);
    p.setColor(group, QPalette::ButtonText, fg);
  }
  if (back) {
    // Any value at or above kTransparent means no background at all.
    const bool transparent = *back >= kTransparent;
    const QColor bg = transparent ? QColor(Qt::transparent) : rgbColor(*back);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      p.setColor(group, QPalette::Base, bg);
      // Only read-outs and captions paint with Window; other controls fill their field with Base.
      if (e.kind == CtlKind::Text || e.kind == CtlKind::Caption) {
        p.setColor(group, QPalette::Window, bg);
      }
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
      // A label paints a background only when it has a colour, so a transparent one shows its
      // parent.
      l->setAutoFillBackground(!transparent);
      if (!transparent) l->setBackgroundRole(QPalette::Window);
    }
  }
  w->setPalette(p);
}

void QtUi::setTextColor(Ctl ctl, int rgb) {
  Entry* e = find(ctl);
  if (!e) return;
  // Only the low 24 bits are kept: 0x12345678 is stored as 0x345678.
  e->textColor = rgb & 0xFFFFFF;
  applyColors(*e, std::nullopt);
}

int QtUi::textColor(Ctl ctl) const {
  const Entry* e = find(ctl);
  return e ? e->textColor : 0;
}

void QtUi::setBackColor(Ctl ctl, int rgb) {
  Entry* e = find(ctl);
  if (!e) return;
  // The background is not stored in the entry, unlike the text colour.
  applyColors(*e, rgb);
}

void QtUi::setRange(Ctl ctl, double minimum, double maximum) {
  Entry* e = find(ctl);
  if (!e || e->kind != CtlKind::Numeric || !std::isfinite(minimum) || !std::isfinite(maximum)) {
    return;
  }
  Quiet q(*this);
  // A maximum below the minimum is raised to it: setRange(10, 5) gives 10..10.
  static_cast<QDoubleSpinBox*>(e->widget)->setRange(minimum, std::max(minimum, maximum));
}

void QtUi::setMaxLength(Ctl ctl, int characters) {
  Entry* e = find(ctl);
  if (!e || e->kind != CtlKind::String) return;
  Quiet q(*this);
  // A negative length means 32767 characters.
  static_cast<QLineEdit*>(e->widget)->setMaxLength(characters < 0 ? 32767 : characters);
}

void QtUi::setSwitchTexts(Ctl ctl, std::string_view off, std::string_view on) {
  Entry* e = find(ctl);
  if (e && e->kind == CtlKind::Switch) {
    static_cast<SwitchWidget*>(e->widget)->setTexts(qs(off), qs(on));
    // An unlabeled switch is spoken by its two texts, so its name must be refreshed.
    renameFrom(ctl);
  }
}

void QtUi::clearList(Ctl ctl) {
  if (QComboBox* c = combo(ctl)) {
    Quiet q(*this);
    c->clear();
  }
}

void QtUi::insertListItem(Ctl ctl, int position, std::string_view label, int value) {
  QComboBox* c = combo(ctl);
  if (!c) return;
  Quiet q(*this);
  if (position < 0 || position > c->count()) position = c->count();  // -1 appends
  c->insertItem(position, qs(label), value);
  // An empty list that gets an item shows that item rather than nothing.
  if (c->currentIndex() < 0) c->setCurrentIndex(0);
}

void QtUi::deleteListItems(Ctl ctl, int position, int count) {
  QComboBox* c = combo(ctl);
  if (!c || position < 0 || position >= c->count() || count <= 0) return;
  Quiet q(*this);
  // The end is capped at the item count: position 2, count 5 on four items removes items 3 and 2.
  const int end = std::min(position + count, c->count());
  // Removing from the back keeps the indices of the items still to remove unchanged.
  for (int i = end - 1; i >= position; --i)
    c->removeItem(i);
}

int QtUi::listCount(Ctl ctl) const {
  const QComboBox* c = combo(ctl);
  return c ? c->count() : 0;
}

int QtUi::listIndex(Ctl ctl) const {
  const QComboBox* c = combo(ctl);
  // -1 when the list is missing or has no current item.
  return c ? c->currentIndex() : -1;
}

void QtUi::setListIndex(Ctl ctl, int index) {
  QComboBox* c = combo(ctl);
  // An index outside the list leaves the selection as it is.
  if (!c || index < 0 || index >= c->count()) return;
  Quiet q(*this);
  c->setCurrentIndex(index);
}

int QtUi::listValue(Ctl ctl) const {
  const QComboBox* c = combo(ctl);
  // A missing list or no current item reads as 0.
  if (!c || c->currentIndex() < 0) return 0;
  return c->currentData().toInt();
}

void QtUi::setListValue(Ctl ctl, int value) {
  QComboBox* c = combo(ctl);
  if (!c) return;
  // A value no item carries is ignored, and the selection stays.
  const int index = c->findData(value);
  if (index < 0) return;
  Quiet q(*this);
  c->setCurrentIndex(index);
}

}  // namespace quilm::qt

namespace quilm {

std::unique_ptr<Ui> makeQtUi() {
  return std::make_unique<qt::QtUi>();
}

QWidget* qtPanelWidget(Ui& ui, PanelId panel) {
  // Any Ui that is not the Qt run-time gives nullptr.
  auto* runtime = dynamic_cast<qt::QtUi*>(&ui);
  return runtime ? runtime->panelWidget(panel) : nullptr;
}

}  // namespace quilm
