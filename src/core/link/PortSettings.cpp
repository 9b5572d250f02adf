// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/PortSettings.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/PanelState.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/clock/ClockReadout.h"
#include "core/config/LoggerSetup.h"
#include "core/link/Link.h"
#include "core/local/Local.h"
#include "model/local/Ini.h"

namespace quilm {

namespace {

// After the user confirms, detection waits three times 1000 ms for the cable to be plugged in,
// then 200 ms on each port tried.
constexpr int kPlugWaits = 3;
constexpr int kPlugWaitMs = 1000;
constexpr int kPortWaitMs = 200;
constexpr int kTrying = 0xFF0000;
constexpr int kSettled = 0x000000;

// For example, port 3 gives "COM3".
std::string comName(int port) {
  return "COM" + std::to_string(port);
}

std::string foundEntry(const Texts& words, int port) {
  // Each found port adds " COMn and", so the report reads "Have COM3 and COM5 and ... Select
  // COM3".
  return " " + comName(port) + " " + orDefault(words.wFindAnd, "and");
}

std::string reportEnding(const Texts& words, int port) {
  return " " + orDefault(words.wFindSelect, "... , PC Select") + " " + comName(port) + " ";
}

// Sets the time-out, empties the queues and listens for replies on the open link port.
void attachLink(App& app) {
  // The queues are flushed before the callback is installed, so bytes left over from before the
  // open are not parsed as a reply.
  const int port = app.port.portNo;
  app.serial.setTimeout(port, kLinkTimeoutSeconds);
  app.serial.flushIn(port);
  app.serial.flushOut(port);
  app.serial.installLineCallback(port, [&app](int p) { comPortCharDetCallBack(app, p); });
}

void saveSettingState(App& app) {
  const std::string path = app.paths.quilmIni();
  // A negative result warns with the ini path; the caller carries on either way.
  if (savePanelState(app, PanelId::Setting, path, kSavedPortState) < 0) {
    sendWarnMessage(app, app.tx.wPortNotSaved + " " + path);
  }
}

// While the ports are tried, the window's buttons take no clicks; they are restored however
// the detection ends.
class DetectionScope {
 public:
  explicit DetectionScope(App& app) : app_(app) {
    app_.port.detecting = true;
    dimButtons(true);
  }
  ~DetectionScope() {
    dimButtons(false);
    app_.port.detecting = false;
  }
  // Not copyable: a copy's destructor would clear detecting and undim the buttons while the first
  // scope is still live.
  DetectionScope(const DetectionScope&) = delete;
  DetectionScope& operator=(const DetectionScope&) = delete;

 private:
  void dimButtons(bool dimmed) {
    for (const Ctl c : {Ctl::SettingOk, Ctl::SettingCancel, Ctl::SettingAuto})
      app_.ui.setDimmed(c, dimmed);
  }
  App& app_;
};

}  // namespace

int tickPeriodFrom(const IniDocument& settings) {
  // If the key is missing, kTickDefaultMs is used; any value read is clamped into
  // kTickMinMs..kTickMaxMs.
  const auto value = settings.getInt("Link", "TickMilliseconds");
  if (!value) return kTickDefaultMs;
  return static_cast<int>(std::clamp<long>(*value, kTickMinMs, kTickMaxMs));
}

int linkTickMilliseconds(const App& app) {
  IniDocument settings;
  settings.readFile(app.paths.quilmIni());  // a missing file gives the default
  return tickPeriodFrom(settings);
}

int openLinkPort(App& app) {
  const int result =
      app.serial.open(app.port.portNo, app.port.line(), kLinkQueueSize, kLinkQueueSize);
  // The port is attached only when the open succeeds; otherwise the negative result goes back to
  // the caller with no callback installed.
  if (result >= 0) attachLink(app);
  return result;
}

// For example, port 3 with a present USB device, maker "Acme", the same product text, and ids
// gives "COM3 — dev (USB-word, Acme, ids)". With no device the label ends with wPortNone; with a
// device not present it shows only wPortMissing.
std::string portLabel(int port, const PortInfo& info, const Texts& words) {
  std::string label = comName(port) + " \u2014 ";
  if (info.device.empty()) return label + words.wPortNone;
  label += info.device;
  std::string about;
  const auto add = [&about](const std::string& part, std::string_view separator) {
    if (part.empty()) return;
    if (!about.empty()) about += separator;
    about += part;
  };
  if (!info.present) {
    add(words.wPortMissing, ", ");
  } else {
    switch (info.kind) {
      case PortKind::Usb:
        add(words.wPortUsb, ", ");
        break;
      case PortKind::BuiltIn:
        add(words.wPortBuiltIn, ", ");
        break;
      case PortKind::PseudoTerminal:
        add(words.wPortPty, ", ");
        break;
      case PortKind::Unknown:
        break;
    }
    const bool kindShown = !about.empty();
    add(info.manufacturer, kindShown ? ", " : " ");
    // A product text that repeats the maker adds nothing.
    if (info.product != info.manufacturer) add(info.product, " ");
    add(info.usbIds, ", ");
  }
  return about.empty() ? label : label + " (" + about + ")";
}

void fillPortSettingLists(App& app, PortItems items) {
  Ui& ui = app.ui;
  ui.clearList(Ctl::SettingPortNo);
  // Each item's value is the number itself, so listValue returns the port, baud rate or bit count
  // directly. Described labels query describePort for every port in range.
  for (int p = kFirstComPort; p <= kLastComPort; ++p) {
    ui.insertListItem(Ctl::SettingPortNo, -1,
                      items == PortItems::Described
                          ? portLabel(p, app.serial.describePort(p), app.tx)
                          : comName(p),
                      p);
  }

  ui.clearList(Ctl::SettingBaudRate);
  for (const int baud : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
    ui.insertListItem(Ctl::SettingBaudRate, -1, std::to_string(baud), baud);

  ui.clearList(Ctl::SettingDataBits);
  for (const int bits : {7, 8})
    ui.insertListItem(Ctl::SettingDataBits, -1, std::to_string(bits), bits);

  // A language file without the parity words still gives readable items.
  const auto word = [](const std::string& text, std::string_view fallback) {
    return text.empty() ? std::string(fallback) : text;
  };
  ui.clearList(Ctl::SettingParity);
  ui.insertListItem(Ctl::SettingParity, -1, word(app.tx.wParityNone, "None"),
                    static_cast<int>(Parity::None));
  ui.insertListItem(Ctl::SettingParity, -1, word(app.tx.wParityOdd, "Odd"),
                    static_cast<int>(Parity::Odd));
  ui.insertListItem(Ctl::SettingParity, -1, word(app.tx.wParityEven, "Even"),
                    static_cast<int>(Parity::Even));

  ui.clearList(Ctl::SettingStopBits);
  for (const int bits : {1, 2})
    ui.insertListItem(Ctl::SettingStopBits, -1, std::to_string(bits), bits);

  // Selections are set only after all items exist, since a value with no matching item has nothing
  // to select.
  ui.setListValue(Ctl::SettingPortNo, app.port.portNo);
  ui.setListValue(Ctl::SettingBaudRate, app.port.baudRate);
  ui.setListValue(Ctl::SettingDataBits, app.port.dataBits);
  ui.setListValue(Ctl::SettingParity, app.port.parity);
  ui.setListValue(Ctl::SettingStopBits, app.port.stopBits);
}

std::string startReport(const Texts& words) {
  return orDefault(words.wFindHave, "The PC Have") + " ";
}

bool appendFoundPort(std::string& report, int port, const Texts& words) {
  const std::string entry = foundEntry(words, port);
  // Room is kept for the longest ending, so that finishing never overflows either.
  if (report.size() + entry.size() + reportEnding(words, kLastComPort).size() > kReportMax) {
    return false;
  }
  report += entry;
  return true;
}

std::string finishReport(std::string report, int chosenPort, const Texts& words) {
  return report + reportEnding(words, chosenPort);
}

int Get_ComPort(App& app) {
  PortSettings& port = app.port;
  // The waits below process events, so a second request during detection returns the current port
  // at once.
  if (port.detecting) return port.portNo;
  const DetectionScope scope(app);
  Ui& ui = app.ui;

  // No tick runs while a callback waits: the clock read-outs are kept going from here.
  const auto wait = [&app](int milliseconds) {
    app.ui.processEvents(milliseconds);
    showClock(app);
  };

  const Texts& tx = app.tx;
  if (!ui.confirmPopup(orDefault(tx.wFindTitle, "Plug USB Cable (P/N:KPCX4471)"),
                       orDefault(tx.wFindText, "Plug USB Cable for Auto Detect , Wait a moment"))) {
    return port.portNo;  // the user chose not to search
  }
  for (int i = 0; i < kPlugWaits; ++i)
    wait(kPlugWaitMs);

  // kFirstComPort doubles as "none found". Any port that opens while portNo still equals it is
  // taken. For example, if ports 3 and 5 open and kFirstComPort is neither, portNo ends as 3. If
  // none opens, it stays kFirstComPort.
  port.portNo = kFirstComPort;
  std::string report = startReport(tx);
  ui.setTextColor(Ctl::SettingPortNo, kTrying);
  // The line settings are read once, so every port is tried the same way.
  const LineSettings line = port.line();
  for (int p = kFirstComPort; p <= kLastComPort; ++p) {
    ui.setListValue(Ctl::SettingPortNo, p);
    if (app.serial.open(p, line, kDetectQueueSize, kDetectQueueSize) >= 0) {
      appendFoundPort(report, p, tx);
      if (port.portNo == kFirstComPort) port.portNo = p;
    }
    wait(kPortWaitMs);
    // Every tried port is closed again, including the one chosen. Detection only picks a number,
    // shows the report and saves the settings.
    app.serial.close(p);
  }
  ui.setTextColor(Ctl::SettingPortNo, kSettled);
  ui.setListValue(Ctl::SettingPortNo, port.portNo);

  ui.messagePopup(orDefault(tx.wFindReportTitle, "Search COM PORT"),
                  finishReport(std::move(report), port.portNo, tx));
  saveSettingState(app);
  return port.portNo;
}

void choosePortAtStart(App& app) {
  // Detection runs at start only while the port is still kFirstComPort and describePort reports no
  // user-given name for it.
  if (app.port.portNo != kFirstComPort || app.serial.describePort(kFirstComPort).namedByUser) {
    return;
  }
  app.ui.showPanel(app.win.idMonitor);
  // The words load before the lists, because the port items are labelled with them.
  localCommSetWindow(app);
  fillPortSettingLists(app);
  app.ui.showPanel(app.win.idSetting);
  Get_ComPort(app);
}

int cSettingCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  // Any earlier panel is discarded, so each open builds fresh lists. recallPanelState comes after
  // the lists are filled, so saved selections find their items.
  if (app.win.idSetting >= 0) app.ui.discardPanel(app.win.idSetting);  // hidden by its close box
  app.win.idSetting = app.ui.loadPanel(PanelId::Setting);
  if (app.win.idSetting < 0) return -1;
  // The words come first: the port list is labelled with them.
  localCommSetWindow(app);
  fillPortSettingLists(app);
  recallPanelState(app, PanelId::Setting, app.paths.quilmIni(), kSavedPortState);
  app.ui.showPanel(app.win.idSetting);
  return 0;
}

int cOkCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit || app.port.detecting) return 0;
  Ui& ui = app.ui;
  PortSettings& port = app.port;
  const int newPort = ui.listValue(Ctl::SettingPortNo);
  const int newBaud = ui.listValue(Ctl::SettingBaudRate);
  // Data bits, parity and stop bits are stored before the open. Port and baud rate are stored only
  // once it succeeds.
  port.dataBits = ui.listValue(Ctl::SettingDataBits);
  port.parity = ui.listValue(Ctl::SettingParity);
  port.stopBits = ui.listValue(Ctl::SettingStopBits);

  // The old port is closed before the new one opens. A failed open therefore leaves no link port
  // open, and the panel stays up.
  app.serial.close(port.portNo);
  const int result =
      app.serial.open(newPort, LineSettings{newBaud, port.parity, port.dataBits, port.stopBits},
                      kLinkQueueSize, kLinkQueueSize);
  if (result < 0) {
    // The title bar cuts long texts: the warning goes into the box with the reason.
    ui.messagePopup(orDefault(app.tx.warn[9], "Quilm"),
                    app.tx.warn[1] + "\n" + app.serial.errorString(result));
    return 0;
  }
  port.portNo = newPort;
  port.baudRate = newBaud;
  attachLink(app);
  sendUserMessage(app, comName(port.portNo) + " " + app.tx.msg[15]);

  // Clears the flag bits outside kMaskIdentifyAgain. It then disables the logger controls and
  // resets the ID read-out for the new port.
  app.link.gFlag &= kMaskIdentifyAgain;
  SetLoggerDisable(app);
  ui.setText(Ctl::MonitorId, "ID=");

  saveSettingState(app);
  ui.discardPanel(app.win.idSetting);
  app.win.idSetting = -1;
  return 0;
}

int cCancelCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit || app.port.detecting) return 0;
  // Ignored while detection runs, like OK; the panel is discarded and its id reset to -1.
  app.ui.discardPanel(app.win.idSetting);
  app.win.idSetting = -1;
  return 0;
}

int cAutoCallBack(App& app, const UiEvent& event) {
  // Auto detection's own scope dims the buttons and guards against re-entry.
  if (event.event == Event::Commit) Get_ComPort(app);
  return 0;
}

int pSettingCallBack(App& app, const UiEvent& event) {
  // The close box saves and only hides the panel; cSettingCallBack discards it on the next open.
  if (event.event != Event::Close) return 0;
  saveSettingState(app);
  app.ui.hidePanel(app.win.idSetting);
  return 0;
}

}  // namespace quilm
