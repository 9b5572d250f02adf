// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt run-time: what makes the windows usable without a mouse and without sight (the
// focus highlight, tool tips with their keys, the names a screen reader speaks).
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <utility>

#include "core/base/Controls.h"
#include "qt/app/ui/QtUiAdapter.h"

namespace quilm::qt {

namespace {

// Controls without words of their own, and the control whose words name them.
constexpr auto kNamedBy = std::to_array<std::pair<Ctl, Ctl>>({
    {Ctl::MonitorId, Ctl::MonitorIdCaption},
    {Ctl::MonitorProgress, Ctl::MonitorDownloadSection},
    {Ctl::SetLoggerRateMin, Ctl::SetLoggerRateHour},
    {Ctl::SetLoggerRateSec, Ctl::SetLoggerRateHour},
    {Ctl::SetLoggerSleep, Ctl::SetLoggerSleepSection},
    {Ctl::TempCaliValue1, Ctl::TempCaliStep1},
    {Ctl::TempCaliValue2, Ctl::TempCaliStep2},
    {Ctl::TempCaliValue3, Ctl::TempCaliStep3},
    {Ctl::TableHighEnable, Ctl::TableHigh},
    {Ctl::TableLowEnable, Ctl::TableLow},
    {Ctl::GroupColorA, Ctl::GroupFileA},
    {Ctl::GroupColorB, Ctl::GroupFileB},
    {Ctl::GroupColorC, Ctl::GroupFileC},
    {Ctl::GroupColorD, Ctl::GroupFileD},
    {Ctl::GroupColorE, Ctl::GroupFileE},
    {Ctl::GroupColorF, Ctl::GroupFileF},
    {Ctl::GroupColorG, Ctl::GroupFileG},
    {Ctl::GroupColorH, Ctl::GroupFileH},
    {Ctl::GroupReadoutA, Ctl::GroupFileA},
    {Ctl::GroupReadoutB, Ctl::GroupFileB},
    {Ctl::GroupReadoutC, Ctl::GroupFileC},
    {Ctl::GroupReadoutD, Ctl::GroupFileD},
    {Ctl::GroupReadoutE, Ctl::GroupFileE},
    {Ctl::GroupReadoutF, Ctl::GroupFileF},
    {Ctl::GroupReadoutG, Ctl::GroupFileG},
    {Ctl::GroupReadoutH, Ctl::GroupFileH},
});

Ctl namerOf(Ctl ctl) {
  for (const auto& [named, by] : kNamedBy)
    if (named == ctl) return by;
  return Ctl::None;
}

// Where the access key of `text` goes: the first letter of a word whose key is not yet
// `taken`, else any such letter; -1 when every one is taken.
qsizetype accessKeyAt(const QString& text, const QString& taken) {
  const auto free = [&](qsizetype i) {
    const QChar c = text.at(i);
    return c.isLetterOrNumber() && !taken.contains(c.toLower());
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool wordStart = i == 0 || !text.at(i - 1).isLetterOrNumber();
    if (wordStart && free(i)) return i;
  }
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (free(i)) return i;
  }
  return -1;
}

// `text` with its access key marked at `at` (-1: none), its own ampersands kept as such.
QString withAccessKey(const QString& text, qsizetype at) {
  QString keyed;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (i == at) keyed += QLatin1Char('&');
    keyed += text.at(i);
    if (text.at(i) == QLatin1Char('&')) keyed += QLatin1Char('&');
  }
  return keyed;
}

}  // namespace

QString withoutMnemonic(QString text) {
  return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
      .remove(QLatin1Char('&'))
      .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

void QtUi::assignAccessKeys(PanelId panel) {
  // In the order of the control table, which follows each window's reading order: the
  // controls met first keep the first letters of their words.
  QString taken;
  for (const CtlInfo& info : allControls()) {
    if (info.panel != panel) continue;
    Entry* e = find(info.ctl);
    if (e == nullptr || e->widget == nullptr) continue;
    auto* button = e->kind == CtlKind::Button || e->kind == CtlKind::Check
                       ? qobject_cast<QAbstractButton*>(e->widget)
                       : nullptr;
    QLabel* caption =
        e->caption != nullptr && e->caption->buddy() != nullptr ? e->caption : nullptr;
    if (button == nullptr && caption == nullptr) continue;
    const QString plain = withoutMnemonic(button != nullptr ? button->text() : caption->text());
    const qsizetype at = accessKeyAt(plain, taken);
    if (at >= 0) taken += plain.at(at).toLower();
    const QString keyed = withAccessKey(plain, at);
    if (button != nullptr && button->text() != keyed) button->setText(keyed);
    if (caption != nullptr && caption->text() != keyed) caption->setText(keyed);
  }
}

void QtUi::setFieldHighlight(Ctl ctl, bool on) {
  Entry* e = find(ctl);
  if (e == nullptr || e->widget == nullptr) return;
  QWidget* w = e->widget;
  if (!on) {
    if (e->unhighlighted) w->setPalette(*e->unhighlighted);
    e->unhighlighted.reset();
    return;
  }
  if (!e->unhighlighted) e->unhighlighted = w->palette();
  QPalette p = *e->unhighlighted;
  const QColor yellow(0xFF, 0xFF, 0x00);
  const QColor black(0x00, 0x00, 0x00);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    // Edit fields paint their field with Base, drop-down lists with Button.
    p.setColor(group, QPalette::Base, yellow);
    p.setColor(group, QPalette::Button, yellow);
    p.setColor(group, QPalette::Text, black);
    p.setColor(group, QPalette::ButtonText, black);
    p.setColor(group, QPalette::WindowText, black);
  }
  w->setPalette(p);
}

void QtUi::setToolTip(Ctl ctl, std::string_view text) {
  Entry* e = find(ctl);
  if (e == nullptr) return;
  e->toolTip = qs(text);
  QString shown = e->toolTip;
  if (!e->key.isEmpty()) {
    const QString key = e->key.toString(QKeySequence::NativeText);
    shown = shown.isEmpty() ? key : shown + QStringLiteral(" (") + key + QLatin1Char(')');
  }
  if (e->action != nullptr) e->action->setToolTip(shown);
  if (e->widget != nullptr) e->widget->setToolTip(shown);
  nameControl(ctl);
}

QString QtUi::spokenName(Ctl ctl) const {
  const Entry* e = find(ctl);
  if (e == nullptr || e->widget == nullptr) return {};
  QString name;
  if (e->caption != nullptr) name = e->caption->text();
  if (name.isEmpty()) {
    switch (e->kind) {
      case CtlKind::Graph:
        name = static_cast<Chart*>(e->widget)->title();
        break;
      case CtlKind::Button:
      case CtlKind::Check:
      case CtlKind::Caption:
        name = qs(text(ctl));
        break;
      case CtlKind::Switch:
        // A switch without a label keeps its label as its tool tip.
        name = e->widget->toolTip();
        break;
      default:
        break;
    }
  }
  if (name.isEmpty()) {
    const Ctl namer = namerOf(ctl);
    if (namer != Ctl::None) {
      name = spokenName(namer);
      // The parts of one value (hours, minutes, seconds) differ by their unit.
      const auto* spin = qobject_cast<const QDoubleSpinBox*>(e->widget);
      if (spin != nullptr && !spin->suffix().trimmed().isEmpty()) {
        name += QStringLiteral(" (") + spin->suffix().trimmed() + QLatin1Char(')');
      }
    }
  }
  if (name.isEmpty() && e->kind == CtlKind::Switch) {
    const auto* s = static_cast<const SwitchWidget*>(e->widget);
    name = s->offText() + QStringLiteral(" / ") + s->onText();
  }
  return withoutMnemonic(name.simplified());
}

void QtUi::nameControl(Ctl ctl) {
  Entry* e = find(ctl);
  if (e == nullptr || e->widget == nullptr) return;
  const QString name = spokenName(ctl);
  if (e->kind == CtlKind::Text) {
    // A read-out's name is the text it shows; what it is goes into the description.
    QString what = name;
    if (what.isEmpty()) what = e->widget->toolTip();
    if (what.isEmpty()) what = e->widget->window()->windowTitle();
    e->widget->setAccessibleDescription(what);
    return;
  }
  if (name.isEmpty()) return;
  e->widget->setAccessibleName(name);
  if (e->kind == CtlKind::Graph)
    static_cast<Chart*>(e->widget)->plotWidget()->setAccessibleName(name);
}

void QtUi::renameFrom(Ctl changed) {
  nameControl(changed);
  for (const auto& [named, by] : kNamedBy)
    if (by == changed) nameControl(named);
  if (const Entry* e = find(changed)) assignAccessKeys(e->panel);
}

void QtUi::nameControls(PanelId panel) {
  for (const CtlInfo& info : allControls())
    if (info.panel == panel) nameControl(info.ctl);
  assignAccessKeys(panel);
}

}  // namespace quilm::qt
