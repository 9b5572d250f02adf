// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app/Startup.h"

#include <array>
#include <utility>

#include "core/app/Callbacks.h"
#include "core/archive/KeepDownload.h"
#include "core/base/App.h"
#include "core/base/PanelState.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/config/LoggerSetup.h"
#include "core/files/DesktopSettings.h"
#include "core/group/Group.h"
#include "core/link/Link.h"
#include "core/link/PortSettings.h"
#include "core/local/Local.h"
#include "core/views/Chart.h"
#include "core/views/DisplayControls.h"
#include "core/views/Table.h"
#include "model/clock/Clock.h"
#include "model/local/Ini.h"

namespace quilm {

namespace {

constexpr int kTableStartColor = 0x990000;

// The port settings come from the saved state of the settings window, or the defaults.
// The window is not shown here (it is discarded once the port is open), so its port items
// need not name their devices: asking the system about sixteen ports is slow.
void recallPortSettings(App& app) {
  fillPortSettingLists(app, PortItems::NumberOnly);
  if (recallPanelState(app, PanelId::Setting, app.paths.quilmIni(), kSavedPortState) < 0) {
    app.port = PortSettings{};
    return;
  }
  // A list left without a selection keeps the default of its value.
  const auto read = [&app](Ctl ctl, int& value) {
    if (app.ui.listIndex(ctl) >= 0) value = app.ui.listValue(ctl);
  };
  read(Ctl::SettingPortNo, app.port.portNo);
  read(Ctl::SettingBaudRate, app.port.baudRate);
  read(Ctl::SettingDataBits, app.port.dataBits);
  read(Ctl::SettingParity, app.port.parity);
  read(Ctl::SettingStopBits, app.port.stopBits);
}

// Open, close, open, close, open: only the last open counts. The first rounds give a
// freshly plugged USB adapter time to settle.
int openPortAtStart(App& app) {
  const int port = app.port.portNo;
  for (int attempt = 0; attempt < 2; ++attempt) {
    app.serial.open(port, app.port.line(), kLinkQueueSize, kLinkQueueSize);
    app.serial.close(port);
  }
  return openLinkPort(app);
}

}  // namespace

int startQuilm(App& app) {
  Windows& win = app.win;
  // The communication settings are loaded when their window opens.
  for (const auto& [panel, handle] : kWindowHandles) {
    if (panel == PanelId::Setting) continue;
    win.*handle = app.ui.loadPanel(panel);
    if (win.*handle < 0 && panel != PanelId::MenuBar) return -1;
  }

  // Several of the steps below look into Quilm.ini.
  const IniReadOnce readOnce;
  lpInit(app);
  SetLoggerDisable(app);  // enabled once a logger has answered
  app.ui.setText(Ctl::MonitorDate, dateStr(app.clock, app.local.dateOrder));
  app.ui.setText(Ctl::MonitorTime, timeStr(app.clock));
  linkInit(app);
  getDefaultMSetting(app);
  app.ui.setTableSize(Ctl::TableGrid, kTableRows, kTableColumns);

  recallDesktopSettings(app);
  return 0;
}

int runQuilm(App& app) {
  Windows& win = app.win;
  {
    const IniReadOnce readOnce;
    if (startQuilm(app) < 0) return -1;
    app.ui.showPanel(win.idMonitor);
    tellArchiveAtStart(app);
    app.link.tickMs = linkTickMilliseconds(app);
    app.ui.setTimerPeriod(app.link.tickMs);
  }
  installCallbacks(app);
  app.ui.run();

  app.ui.setTimerPeriod(0);
  storeDesktopSettings(app);
  app.ui.discardPanel(win.idMonitor);
  win.idMonitor = -1;
  app.serial.close(app.port.portNo);
  return 0;
}

void lpInit(App& app) {
  localInit(app);
  localized(app);
  localMainWindow(app);

  app.win.idSetting = app.ui.loadPanel(PanelId::Setting);
  if (app.win.idSetting >= 0) {
    recallPortSettings(app);
    choosePortAtStart(app);
    if (const int opened = openPortAtStart(app); opened < 0) {
      // The language file's words cannot tell a user who lacks the device's group why.
      app.ui.messagePopup(app.tx.warn[9],
                          opened == kSerialNoPermission
                              ? app.tx.warn[1] + "\n" + app.serial.errorString(opened)
                              : app.tx.warn[1]);
    }
    app.ui.discardPanel(app.win.idSetting);
    app.win.idSetting = -1;
  }

  LoggerParams& lp = app.lp;
  lp.lpStartMode = 0;
  lp.lpSamplePoints = 3;
  lp.lpSampleRate = 2;
  lp.lpUnit = app.local.defaultUnit == 1 ? 'F' : 'C';
  app.dev.eUnit = lp.lpUnit;
  defaultAlarmLimits(app);
  app.dev.currDeviceId = 1;
  app.link.keyEnd = 0;
  app.link.keyStart = 0;
  app.store.loggedLength = 0;

  updateUnit(app, lp.lpUnit);
  getDisplayControlSetting(app);

  ValPtrInit(app.store, app.dev.currDeviceId);
  clearLoggedData(app.store);

  TableState& table = app.table;
  table.flagOfDataTableOn = 0;
  table.tabHi = app.local.defaultHigh;
  table.tabLo = app.local.defaultLow;
  table.tabColor = kTableStartColor;
  app.ui.setNumber(Ctl::TableHigh, table.tabHi);
  app.ui.setNumber(Ctl::TableLow, table.tabLo);
  app.ui.setNumber(Ctl::TableColor, table.tabColor);
  defaultMarking(app);
}

}  // namespace quilm
