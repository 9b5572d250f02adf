/*
 * Opens the link's serial port with the settings held in app.port, and fills the settings window's
 * lists with the choices a user can pick. Opening the port sends each received line into the reply
 * parser through comPortCharDetCallBack.
 */
#include "link/PortSettings.h"

#include <array>
#include <string>

#include "app/App.h"

namespace quilm {

int openLinkPort(App& app) {
  const int port = app.port.portNo;
  const int result = app.serial.open(port, app.port.line(), kLinkQueueSize, kLinkQueueSize);
  // When the open fails, no time-out or callback is set up and the negative result goes straight
  // back to the caller.
  if (result < 0) return result;
  app.serial.setTimeout(port, kLinkTimeoutSeconds);
  app.serial.flushIn(port);
  app.serial.flushOut(port);
  // The callback holds app by reference, so app must outlive the open port.
  app.serial.installLineCallback(port, [&app](int p) { comPortCharDetCallBack(app, p); });
  return result;
}

void fillPortSettingLists(App& app) {
  Ui& ui = app.ui;
  ui.clearList(Ctl::SettingPortNo);
  // The items COM1 to COM16 carry the values 1 to 16, which is the range portDevice accepts.
  for (int p = 1; p <= 16; ++p)
    ui.insertListItem(Ctl::SettingPortNo, -1, "COM" + std::to_string(p), p);

  ui.clearList(Ctl::SettingBaudRate);
  for (const int baud : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}) {
    ui.insertListItem(Ctl::SettingBaudRate, -1, std::to_string(baud), baud);
  }

  ui.clearList(Ctl::SettingDataBits);
  for (int bits = 5; bits <= 8; ++bits) {
    ui.insertListItem(Ctl::SettingDataBits, -1, std::to_string(bits), bits);
  }

  ui.clearList(Ctl::SettingParity);
  constexpr std::array<std::string_view, 5> kParity{"None", "Odd", "Even", "Mark", "Space"};
  // The parity value is the index into kParity: 0 None, 1 Odd, 2 Even, 3 Mark, 4 Space.
  for (int code = 0; code < static_cast<int>(kParity.size()); ++code) {
    ui.insertListItem(Ctl::SettingParity, -1, kParity[static_cast<std::size_t>(code)], code);
  }

  ui.clearList(Ctl::SettingStopBits);
  for (int bits = 1; bits <= 2; ++bits) {
    ui.insertListItem(Ctl::SettingStopBits, -1, std::to_string(bits), bits);
  }

  ui.setListValue(Ctl::SettingPortNo, app.port.portNo);
  ui.setListValue(Ctl::SettingBaudRate, app.port.baudRate);
  ui.setListValue(Ctl::SettingDataBits, app.port.dataBits);
  ui.setListValue(Ctl::SettingParity, app.port.parity);
  ui.setListValue(Ctl::SettingStopBits, app.port.stopBits);
}

}  // namespace quilm
