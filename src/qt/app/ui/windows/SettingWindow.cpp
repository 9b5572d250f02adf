// SPDX-License-Identifier: GPL-3.0-or-later
// The serial port settings.
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QWidget>

#include "core/base/Controls.h"
#include "qt/app/ui/WindowBuilder.h"
#include "qt/app/ui/windows/Windows.h"

namespace quilm::qt {

namespace {

// Wide enough for "COM16 — /dev/serial/by-id/…" with the device's maker and product.
constexpr int kPortChars = 52;
// Width in pixels shared by the four short lists, so they line up one above the other while the
// port list is sized by characters.
constexpr int kValueWidth = 120;

}  // namespace

// Builds the serial port window: five lists in a form inside one section, then Find Logger at the
// left and OK and Cancel at the right.
void buildSettingWindow(WindowBuilder& b, QWidget* w) {
  w->resize(600, 240);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(12, 12, 12, 12);
  root->setSpacing(10);
  QGroupBox* box = b.section(Ctl::SettingSection, "Serial port");
  auto* form = new QFormLayout(box);
  // Fields keep their size hint instead of growing with the section, so the port list stays as
  // wide as its contents setting asks.
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The layout's own lists; the program fills them afresh, naming each port's device.
  QComboBox* port = b.list(Ctl::SettingPortNo, "Port",
                           {{"COM1", 1},
                            {"COM2", 2},
                            {"COM3", 3},
                            {"COM4", 4},
                            {"COM5", 5},
                            {"COM6", 6},
                            {"COM7", 7},
                            {"COM8", 8},
                            {"COM9", 9},
                            {"COM10", 10},
                            {"COM11", 11},
                            {"COM12", 12},
                            {"COM13", 13},
                            {"COM14", 14},
                            {"COM15", 15},
                            {"COM16", 16}});
  port->setMinimumContentsLength(kPortChars);  // the builder sizes lists by it
  // The trailing 3 selects 9600 at start, and data bits likewise start at 8; parity and stop bits
  // give no index.
  b.list(Ctl::SettingBaudRate, "Baud rate",
         {{"1200", 1200},
          {"2400", 2400},
          {"4800", 4800},
          {"9600", 9600},
          {"19200", 19200},
          {"38400", 38400},
          {"57600", 57600},
          {"115200", 115200}},
         3)
      ->setFixedWidth(kValueWidth);
  b.list(Ctl::SettingDataBits, "Data bits", {{"7", 7}, {"8", 8}}, 1)->setFixedWidth(kValueWidth);
  b.list(Ctl::SettingParity, "Parity",
         {{"None", 0}, {"Odd", 1}, {"Even", 2}, {"Mark", 3}, {"Space", 4}})
      ->setFixedWidth(kValueWidth);
  b.list(Ctl::SettingStopBits, "Stop bits", {{"1", 1}, {"2", 2}})->setFixedWidth(kValueWidth);
  // Rows are added in this order, which is the order they show in.
  for (Ctl c : {Ctl::SettingPortNo, Ctl::SettingBaudRate, Ctl::SettingDataBits, Ctl::SettingParity,
                Ctl::SettingStopBits}) {
    b.row(form, c);
  }
  root->addWidget(box);
  root->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(b.button(Ctl::SettingAuto, "Find Logger"));
  // The stretch separates Find Logger from OK and Cancel.
  buttons->addStretch(1);
  QPushButton* ok = b.button(Ctl::SettingOk, "OK");
  ok->setDefault(true);
  buttons->addWidget(ok);
  buttons->addWidget(b.button(Ctl::SettingCancel, "Cancel"));
  root->addLayout(buttons);
  // Escape acts as Cancel.
  b.escapeLike(Ctl::SettingCancel);
}

}  // namespace quilm::qt
