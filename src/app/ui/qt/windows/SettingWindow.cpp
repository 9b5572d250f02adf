// The serial port settings.
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/qt/WindowBuilder.h"
#include "app/ui/qt/windows/Windows.h"

namespace quilm::qt {

namespace {

// Wide enough for "COM16 — /dev/serial/by-id/…" with the device's maker and product.
constexpr int kPortChars = 52;
constexpr int kValueWidth = 120;

}  // namespace

// Fills w with the serial-port form above a row of buttons, each control made through b under its
// Ctl identifier.
void buildSettingWindow(WindowBuilder& b, QWidget* w) {
  w->resize(600, 240);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(12, 12, 12, 12);
  root->setSpacing(10);
  QGroupBox* box = b.section(Ctl::SettingSection, "Serial port");
  auto* form = new QFormLayout(box);
  // Keeps each field at its own width instead of stretching it across the 600-pixel window, so the
  // fixed widths set below hold.
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The program fills the lists with the devices found and the values the link offers.
  QComboBox* port = b.list(Ctl::SettingPortNo, "Port", {{"COM1", 1}});
  port->setMinimumContentsLength(kPortChars);
  // The list's width comes from kPortChars characters rather than from its longest entry, so it
  // keeps one size as the port entries are replaced.
  port->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The four short value lists share kValueWidth, so their right edges line up down the form.
  b.list(Ctl::SettingBaudRate, "Baud rate", {{"9600", 9600}})->setFixedWidth(kValueWidth);
  b.list(Ctl::SettingDataBits, "Data bits", {{"8", 8}})->setFixedWidth(kValueWidth);
  b.list(Ctl::SettingParity, "Parity", {{"None", 0}})->setFixedWidth(kValueWidth);
  b.list(Ctl::SettingStopBits, "Stop bits", {{"1", 1}})->setFixedWidth(kValueWidth);
  for (Ctl c : {Ctl::SettingPortNo, Ctl::SettingBaudRate, Ctl::SettingDataBits, Ctl::SettingParity,
                Ctl::SettingStopBits}) {
    b.row(form, c);
  }
  root->addWidget(box);
  root->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(b.button(Ctl::SettingAuto, "Find Logger"));
  // The stretch pushes Find Logger to the left edge and OK and Cancel to the right.
  buttons->addStretch(1);
  QPushButton* ok = b.button(Ctl::SettingOk, "OK");
  ok->setDefault(true);
  buttons->addWidget(ok);
  buttons->addWidget(b.button(Ctl::SettingCancel, "Cancel"));
  root->addLayout(buttons);
}

}  // namespace quilm::qt
