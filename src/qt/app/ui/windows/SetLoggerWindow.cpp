// SPDX-License-Identifier: GPL-3.0-or-later
// The logger's setup: recording, alarm limits, clock, sleep mode, identifier, calibration.
#include "qt/app/ui/windows/Windows.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QWidget>

#include "core/base/Controls.h"
#include "qt/app/ui/QtWidgets.h"
#include "qt/app/ui/WindowBuilder.h"

namespace quilm::qt {

// Builds the logger setup window as two columns over a bottom line holding the result text and
// Exit. The left column holds recording and alarm limits, which share one OK and Cancel pair. On
// the right, the clock, sleep mode and identifier sections each carry their own OK button, and
// calibration has a button of its own.
void buildSetLoggerWindow(WindowBuilder& b, QWidget* w) {
  w->resize(820, 470);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 10);
  auto* columns = new QHBoxLayout;
  columns->setSpacing(10);
  root->addLayout(columns, 1);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  // Equal stretch on both columns splits the width in half.
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  QGroupBox* record = b.section(Ctl::SetLoggerRecordSection, "Recording");
  auto* recordForm = new QFormLayout(record);
  b.list(Ctl::SetLoggerSamplePoints, "Sample points");
  b.row(recordForm, Ctl::SetLoggerSamplePoints);
  auto* rate = new QHBoxLayout;
  rate->setSpacing(4);
  // Only the hours field has a caption; the minutes and seconds fields share its row.
  QDoubleSpinBox* hours = b.numeric(Ctl::SetLoggerRateHour, "Sample rate", 0, 0, 99, 0);
  QDoubleSpinBox* minutes = b.numeric(Ctl::SetLoggerRateMin, nullptr, 0, 0, 59, 0);
  QDoubleSpinBox* seconds = b.numeric(Ctl::SetLoggerRateSec, nullptr, 0, 0, 59, 2);
  // Equal stretch gives the three fields the same width.
  for (QDoubleSpinBox* field : {hours, minutes, seconds})
    rate->addWidget(field, 1);
  // The unit suffixes tell the captionless fields apart.
  hours->setSuffix(QStringLiteral(" h"));
  minutes->setSuffix(QStringLiteral(" min"));
  seconds->setSuffix(QStringLiteral(" s"));
  // addRow is called directly because the row holds a layout; the hours field's caption serves all
  // three fields.
  recordForm->addRow(b.labelOf(Ctl::SetLoggerRateHour), rate);
  b.list(Ctl::SetLoggerStartMode, "Start mode");
  b.string(Ctl::SetLoggerStartDate, "Start date", 11);
  b.string(Ctl::SetLoggerStartTime, "Start time", 11);
  b.list(Ctl::SetLoggerUnit, "Unit");
  b.row(recordForm, Ctl::SetLoggerStartMode);
  b.row(recordForm, Ctl::SetLoggerStartDate);
  b.row(recordForm, Ctl::SetLoggerStartTime);
  b.row(recordForm, Ctl::SetLoggerUnit);
  left->addWidget(record);

  QGroupBox* alarm = b.section(Ctl::SetLoggerAlarmSection, "Alarm limits");
  auto* alarmForm = new QFormLayout(alarm);
  b.list(Ctl::SetLoggerAlarmChannel, "Channel");
  b.numeric(Ctl::SetLoggerHighAlarm, "High alarm", 1, -3276.8, 3276.7, 0, 0.1);
  b.numeric(Ctl::SetLoggerLowAlarm, "Low alarm", 1, -3276.8, 3276.7, 0, 0.1);
  b.row(alarmForm, Ctl::SetLoggerAlarmChannel);
  b.row(alarmForm, Ctl::SetLoggerHighAlarm);
  b.row(alarmForm, Ctl::SetLoggerLowAlarm);
  left->addWidget(alarm);
  // This OK and Cancel pair sits under both left sections, and the stretch after it keeps the
  // column packed at the top.
  left->addLayout(
      buttonRow({b.button(Ctl::SetLoggerOk, "OK"), b.button(Ctl::SetLoggerCancel, "Cancel")}));
  left->addStretch(1);

  QGroupBox* clock = b.section(Ctl::SetLoggerClockSection, "Logger clock");
  auto* clockForm = new QFormLayout(clock);
  b.string(Ctl::SetLoggerClockDate, "Date", 11);
  b.string(Ctl::SetLoggerClockTime, "Time", 11);
  b.row(clockForm, Ctl::SetLoggerClockDate);
  b.row(clockForm, Ctl::SetLoggerClockTime);
  // A layout passed alone to addRow spans both columns of the form.
  clockForm->addRow(buttonRow(
      {b.button(Ctl::SetLoggerClockOk, "OK"), b.button(Ctl::SetLoggerClockCancel, "Cancel")}));
  right->addWidget(clock);

  QGroupBox* sleep = b.section(Ctl::SetLoggerSleepSection, "Sleep mode");
  auto* sleepRow = new QHBoxLayout(sleep);
  SwitchWidget* sleepSwitch = b.switchControl(Ctl::SetLoggerSleep, nullptr, "Off", "On");
  // The switch takes the spare width and leaves the OK button at the right.
  sleepRow->addWidget(sleepSwitch, 1);
  sleepRow->addWidget(b.button(Ctl::SetLoggerSleepOk, "OK"));
  right->addWidget(sleep);

  QGroupBox* id = b.section(Ctl::SetLoggerIdSection, "Identifier");
  auto* idForm = new QFormLayout(id);
  b.string(Ctl::SetLoggerId, "Identifier", 11);
  b.row(idForm, Ctl::SetLoggerId);
  idForm->addRow(
      buttonRow({b.button(Ctl::SetLoggerIdOk, "OK"), b.button(Ctl::SetLoggerIdCancel, "Cancel")}));
  right->addWidget(id);

  QGroupBox* cali = b.section(Ctl::SetLoggerCaliSection, "Calibration");
  auto* caliRow = new QHBoxLayout(cali);
  // The caption's stretch pushes the button to the right edge.
  caliRow->addWidget(b.captionText(Ctl::SetLoggerCaliTitle, "Sensor calibration"), 1);
  caliRow->addWidget(b.button(Ctl::SetLoggerCali, "Calibrate..."));
  right->addWidget(cali);
  right->addStretch(1);

  auto* bottom = new QHBoxLayout;
  // The result text takes the width, keeping Exit at the right.
  bottom->addWidget(b.text(Ctl::SetLoggerResult, nullptr, true), 1);
  bottom->addWidget(b.button(Ctl::SetLoggerExit, "Exit"));
  root->addLayout(bottom);
  // Escape is tied to the Exit button.
  b.escapeLike(Ctl::SetLoggerExit);
}

}  // namespace quilm::qt
