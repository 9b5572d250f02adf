// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app/Callbacks.h"

#include <array>

#include "core/app/MainWindow.h"
#include "core/app/Scheduler.h"
#include "core/archive/ArchiveAuditView.h"
#include "core/archive/ArchiveWindow.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/config/Calibration.h"
#include "core/config/ClockIdSleep.h"
#include "core/config/LoggerSetup.h"
#include "core/device/Download.h"
#include "core/files/DataFiles.h"
#include "core/files/DesktopSettings.h"
#include "core/files/Export.h"
#include "core/files/Printing.h"
#include "core/group/Group.h"
#include "core/link/PortSettings.h"
#include "core/local/Local.h"
#include "core/views/Chart.h"
#include "core/views/DisplayControls.h"
#include "core/views/StatisticWindow.h"
#include "core/views/Table.h"

namespace quilm {

namespace {

using Callback = int (*)(App&, const UiEvent&);

// One row of kRoutes, pairing the event it catches with the handler that receives the App and the
// raw event; because a control row is matched on its Ctl alone, a control keeps the same handler
// whatever panel the event reports.
struct Route {
  Ctl ctl;        // Ctl::None for a window's own callback (its close request)
  PanelId panel;  // only for window rows
  // Every handler has the same signature, so one table can hold them all; the int it returns is
  // never read by dispatchEvent.
  Callback callback;
};

// Every control and window that has a callback. Events of anything else are ignored.
constexpr auto kRoutes = std::to_array<Route>({
    {Ctl::None, PanelId::Monitor, pMonitorCallBack},
    {Ctl::MonitorTimer, PanelId::Monitor, timeTickCallBack},
    {Ctl::MonitorExit, PanelId::Monitor, cExitCallBack},
    {Ctl::MonitorVersion, PanelId::Monitor, mVersionCallback},
    {Ctl::MonitorStart, PanelId::Monitor, cStartCallBack},
    {Ctl::MonitorStop, PanelId::Monitor, cEndCallBack},
    {Ctl::MonitorChart, PanelId::Monitor, mDataChartCallBack},
    {Ctl::MonitorChartTitle, PanelId::Monitor, tTitle1CallBack},
    {Ctl::MonitorOffset, PanelId::Monitor, sChartOffsetCallBack},
    {Ctl::MonitorRange, PanelId::Monitor, sChartGainCallBack},
    {Ctl::MonitorXLabel, PanelId::Monitor, sXLabelCallBack},
    {Ctl::MonitorHelp, PanelId::Monitor, cHelpCallBack},
    {Ctl::MonitorSettings, PanelId::Monitor, cSettingCallBack},
    {Ctl::None, PanelId::Setting, pSettingCallBack},
    {Ctl::SettingOk, PanelId::Setting, cOkCallBack},
    {Ctl::SettingCancel, PanelId::Setting, cCancelCallBack},
    {Ctl::SettingAuto, PanelId::Setting, cAutoCallBack},
    {Ctl::MonitorRetrieve, PanelId::Monitor, cRetrieveFileCallBack},
    {Ctl::MonitorSave, PanelId::Monitor, cSaveFileCallBack},
    {Ctl::MonitorGroup, PanelId::Monitor, cGroupCallBack},
    {Ctl::None, PanelId::Monitors, pMonitorsCallBack},
    {Ctl::GroupChart, PanelId::Monitors, mMChartCallBack},
    {Ctl::GroupOffset, PanelId::Monitors, sMChartOffsetCallBack},
    {Ctl::GroupRange, PanelId::Monitors, sMChartGainCallBack},
    {Ctl::GroupAlign, PanelId::Monitors, sGroupAlignCallBack},
    {Ctl::GroupFileA, PanelId::Monitors, cFileCallBack},
    {Ctl::GroupFileB, PanelId::Monitors, cFileCallBack},
    {Ctl::GroupFileC, PanelId::Monitors, cFileCallBack},
    {Ctl::GroupFileD, PanelId::Monitors, cFileCallBack},
    {Ctl::GroupFileE, PanelId::Monitors, cFileCallBack},
    {Ctl::GroupFileF, PanelId::Monitors, cFileCallBack},
    {Ctl::GroupFileG, PanelId::Monitors, cFileCallBack},
    {Ctl::GroupFileH, PanelId::Monitors, cFileCallBack},
    {Ctl::GroupColorA, PanelId::Monitors, sColorCallBack},
    {Ctl::GroupColorB, PanelId::Monitors, sColorCallBack},
    {Ctl::GroupColorC, PanelId::Monitors, sColorCallBack},
    {Ctl::GroupColorD, PanelId::Monitors, sColorCallBack},
    {Ctl::GroupColorE, PanelId::Monitors, sColorCallBack},
    {Ctl::GroupColorF, PanelId::Monitors, sColorCallBack},
    {Ctl::GroupColorG, PanelId::Monitors, sColorCallBack},
    {Ctl::GroupColorH, PanelId::Monitors, sColorCallBack},
    {Ctl::MonitorExport, PanelId::Monitor, cExportCallBack},
    {Ctl::MenuScaleTemp, PanelId::MenuBar, mXAxisScalTempCallback},
    {Ctl::MenuScaleTemp2, PanelId::MenuBar, mXAxisScalTemp2Callback},
    {Ctl::MenuScaleAll, PanelId::MenuBar, mXAxisScalAllCallback},
    // Logger setup.
    {Ctl::MonitorLoggerSetup, PanelId::Monitor, cSetLoggerCallBack},
    {Ctl::None, PanelId::SetLogger, pSetLoggerCallBack},
    {Ctl::SetLoggerStartMode, PanelId::SetLogger, sStartModeCallBack},
    {Ctl::SetLoggerAlarmChannel, PanelId::SetLogger, sAlarmChannelCallBack},
    {Ctl::SetLoggerUnit, PanelId::SetLogger, sUnitCallBack},
    {Ctl::SetLoggerOk, PanelId::SetLogger, cOkLogCallBack},
    {Ctl::SetLoggerCancel, PanelId::SetLogger, cCancelLogCallBack},
    {Ctl::SetLoggerExit, PanelId::SetLogger, cLogExitCallBack},
    {Ctl::SetLoggerClockDate, PanelId::SetLogger, sRealDateCallBack},
    {Ctl::SetLoggerClockTime, PanelId::SetLogger, sRealTimeCallBack},
    {Ctl::SetLoggerClockOk, PanelId::SetLogger, cOkClockCallBack},
    {Ctl::SetLoggerClockCancel, PanelId::SetLogger, cCancelClockCallBack},
    {Ctl::SetLoggerId, PanelId::SetLogger, sIdCallBack},
    {Ctl::SetLoggerIdOk, PanelId::SetLogger, cOkIdCallBack},
    {Ctl::SetLoggerIdCancel, PanelId::SetLogger, cCancelIdCallBack},
    {Ctl::SetLoggerSleepOk, PanelId::SetLogger, cSleepModeCallBack},
    // Calibration.
    {Ctl::SetLoggerCali, PanelId::SetLogger, cCaliStartCallBack},
    {Ctl::None, PanelId::TempCali, pTempCaliCallBack},
    {Ctl::TempCaliSet, PanelId::TempCali, cOkTempCaliCallBack},
    {Ctl::TempCaliRefresh, PanelId::TempCali, cRefreshTempCaliCallBack},
    {Ctl::TempCaliExit, PanelId::TempCali, cTempCaliExitCallBack},
    {Ctl::None, PanelId::RhCali, pRhCaliCallBack},
    {Ctl::RhCaliSet, PanelId::RhCali, cOkRhCaliCallBack},
    {Ctl::RhCaliRefresh, PanelId::RhCali, cRefreshRhCaliCallBack},
    {Ctl::RhCaliExit, PanelId::RhCali, cRhCaliExitCallBack},
    // Printing.
    {Ctl::MonitorPrint, PanelId::Monitor, cPrintGraphCallBack},
    {Ctl::GroupPrint, PanelId::Monitors, cPrintGraphCallBack},
    {Ctl::StatPrint, PanelId::Statistic, cPrintCallBack},
    {Ctl::TablePrint, PanelId::Table, cTablePrintCallBack},
    // Data table and statistics.
    {Ctl::MonitorTable, PanelId::Monitor, cDataTableCallBack},
    {Ctl::None, PanelId::Table, pTableCallBack},
    {Ctl::TableExit, PanelId::Table, cTableExitCallBack},
    {Ctl::TableGo, PanelId::Table, cTableProcessCallBack},
    {Ctl::TableHighEnable, PanelId::Table, sTableHiEnableCallback},
    {Ctl::TableLowEnable, PanelId::Table, sTableLowEnableCallback},
    {Ctl::TableErrEnable, PanelId::Table, sTableErrorEnableCallback},
    {Ctl::MonitorStatistics, PanelId::Monitor, cStatisticsCallBack},
    {Ctl::None, PanelId::Statistic, pStatisticCallBack},
    {Ctl::StatExit, PanelId::Statistic, cStatisticExitCallBack},
    {Ctl::StatChannel, PanelId::Statistic, sStatisticChannelCallBack},
    {Ctl::StatIntervals1, PanelId::Statistic, sStatisticRange1CallBack},
    {Ctl::StatIntervals2, PanelId::Statistic, sStatisticRange2CallBack},
    {Ctl::StatHistogram1, PanelId::Statistic, mHistogram1Callback},
    {Ctl::StatHistogram2, PanelId::Statistic, mHistogram2Callback},
    // Archive.
    {Ctl::MonitorArchive, PanelId::Monitor, cArchiveCallBack},
    {Ctl::None, PanelId::Archive, pArchiveCallBack},
    {Ctl::ArchiveLogger, PanelId::Archive, sArchiveLoggerCallBack},
    {Ctl::ArchiveTimeline, PanelId::Archive, mArchiveTimelineCallBack},
    {Ctl::ArchiveFrom, PanelId::Archive, sArchiveSpanCallBack},
    {Ctl::ArchiveTo, PanelId::Archive, sArchiveSpanCallBack},
    {Ctl::ArchiveOpen, PanelId::Archive, cArchiveOpenCallBack},
    {Ctl::ArchiveExport, PanelId::Archive, cArchiveExportCallBack},
    {Ctl::ArchiveAuditExport, PanelId::Archive, cArchiveAuditExportCallBack},
    {Ctl::ArchiveCompare, PanelId::Archive, cArchiveCompareCallBack},
    {Ctl::ArchiveExit, PanelId::Archive, cArchiveExitCallBack},
});

}  // namespace

// Hands one UI event to the first handler in kRoutes that matches it, so the table's order decides
// which callback runs. A control event is matched by its Ctl alone; an event with Ctl::None is a
// window event and matches only the None row of the same panel. Events that match no row reach no
// handler and store no settings; only the Commit reset below still happens for them.
void dispatchEvent(App& app, const UiEvent& event) {
  // The user's next command ends the wait that kept a result in the message line.
  if (event.event == Event::Commit) app.link.resultHoldTicks = 0;
  // A linear scan from the top of the table for each event.
  for (const Route& route : kRoutes) {
    // Example: a close of the Table window arrives as Ctl::None with PanelId::Table and reaches
    // only pTableCallBack; a click on TableGo reaches cTableProcessCallBack whatever panel the
    // event names, and no None row can catch it because route.ctl differs from event.ctl.
    const bool match = event.ctl == Ctl::None ? route.ctl == Ctl::None && route.panel == event.panel
                                              : route.ctl == event.ctl;
    if (match) {
      // Shared handlers, such as cFileCallBack for GroupFileA to GroupFileH or
      // sArchiveSpanCallBack for ArchiveFrom and ArchiveTo, get the same event unchanged, so
      // event.ctl is what tells them which control fired.
      route.callback(app, event);
      // A window closed is where the user wants it next time.
      if (event.event == Event::Close) storeDesktopSettings(app);
      // Stops at the first match, so a second row for the same control or window would never be
      // reached.
      return;
    }
  }
}

// Routes every event the Ui run-time reports into dispatchEvent for this app.
void installCallbacks(App& app) {
  // The lambda holds app by reference, so app has to outlive every event the handler can still
  // receive.
  app.ui.setEventHandler([&app](const UiEvent& e) { dispatchEvent(app, e); });
}

}  // namespace quilm
