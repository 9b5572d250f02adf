// SPDX-License-Identifier: GPL-3.0-or-later
// Every window and every control of Quilm, named once.
//
// The program logic addresses controls by `Ctl`; each control belongs to exactly one
// window (`PanelId`), so a call needs no window handle. The table in Controls.cpp says
// which window a control sits on and what kind of control it is; both run-times (the
// Qt windows and the in-memory one for tests) are built from that table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quilm {

// The windows, in the order start-up loads them (the communication settings come last:
// they are loaded on demand).
enum class PanelId : std::uint8_t {
  Statistic,
  Monitor,
  Table,
  Monitors,
  SetLogger,
  TempCali,
  RhCali,
  Msg,
  Archive,
  Setting,
  MenuBar,  // the scale pop-up menu; its items are controls too
};
inline constexpr int kPanelCount = static_cast<int>(PanelId::MenuBar) + 1;

// The value of a Progress control when the task is done.
inline constexpr int kProgressAll = 1000;

enum class CtlKind : std::uint8_t {
  Button,    // commit on click
  Text,      // read-only text display
  Caption,   // a section heading or decoration text
  String,    // editable one-line text
  Numeric,   // editable number (integer or decimal)
  List,      // ring / drop-down of (label, integer value) items
  Switch,    // two-state switch with two state texts, value 0 or 1
  Check,     // check box, value 0 or 1
  Color,     // colour selector, value 0xRRGGBB
  Graph,     // chart with plots, axes and cursors
  Table,     // grid of text cells
  Timer,     // periodic timer, delivers Event::TimerTick
  MenuItem,  // checkable item of the scale pop-up menu
  Progress   // bar of how much of a task is done, value 0 (nothing) to 1000 (all)
};

enum class Ctl : std::uint16_t {
  None = 0,

  // Main window.
  MonitorTimer,
  MonitorChart,
  MonitorChartTitle,
  MonitorCursorSection,
  MonitorCursor1,
  MonitorCursor2,
  MonitorWindowStart,
  MonitorWindowEnd,
  MonitorMessage,
  MonitorDate,
  MonitorTime,
  MonitorIdCaption,
  MonitorId,
  MonitorStatus,
  MonitorDownloadSection,
  MonitorStart,
  MonitorStop,
  MonitorProgress,
  MonitorDisplaySection,
  MonitorOffset,
  MonitorRange,
  MonitorXLabel,
  MonitorRetrieve,
  MonitorSave,
  MonitorExport,
  MonitorSettings,
  MonitorLoggerSetup,
  MonitorStatistics,
  MonitorTable,
  MonitorGroup,
  MonitorArchive,
  MonitorPrint,
  MonitorHelp,
  MonitorExit,
  MonitorVersion,

  // Scale pop-up menu.
  MenuScaleTemp,
  MenuScaleTemp2,
  MenuScaleAll,

  // Communication settings.
  SettingSection,
  SettingPortNo,
  SettingBaudRate,
  SettingDataBits,
  SettingParity,
  SettingStopBits,
  SettingOk,
  SettingCancel,
  SettingAuto,

  // Logger setup: recording, alarm, clock, sleep, identifier, calibration.
  SetLoggerRecordSection,
  SetLoggerSamplePoints,
  SetLoggerRateHour,
  SetLoggerRateMin,
  SetLoggerRateSec,
  SetLoggerStartMode,
  SetLoggerStartDate,
  SetLoggerStartTime,
  SetLoggerUnit,
  SetLoggerAlarmSection,
  SetLoggerAlarmChannel,
  SetLoggerHighAlarm,
  SetLoggerLowAlarm,
  SetLoggerOk,
  SetLoggerCancel,
  SetLoggerExit,
  SetLoggerClockSection,
  SetLoggerClockDate,
  SetLoggerClockTime,
  SetLoggerClockOk,
  SetLoggerClockCancel,
  SetLoggerSleepSection,
  SetLoggerSleep,
  SetLoggerSleepOk,
  SetLoggerIdSection,
  SetLoggerId,
  SetLoggerIdOk,
  SetLoggerIdCancel,
  SetLoggerCaliSection,
  SetLoggerCaliTitle,
  SetLoggerCali,
  SetLoggerResult,  // what the logger answered to the last setting sent

  // Temperature calibration.
  TempCaliSection,
  TempCaliStep1,
  TempCaliStep2,
  TempCaliStep3,
  TempCaliValue1,
  TempCaliValue2,
  TempCaliValue3,
  TempCaliNote,
  TempCaliSet,
  TempCaliRefresh,
  TempCaliExit,
  TempCaliResult,

  // Humidity calibration.
  RhCaliSection,
  RhCaliZero,
  RhCaliSpan,
  RhCaliSet,
  RhCaliRefresh,
  RhCaliExit,
  RhCaliResult,

  // Data table.
  TableGrid,
  TableManipFrame,
  TableChannel,
  TableCondition,
  TableHigh,
  TableHighEnable,
  TableLow,
  TableLowEnable,
  TableErrEnable,
  TableColor,
  TableGo,
  TableCounterFrame,
  TableCounter,
  TableUsage,
  TablePrint,
  TableExit,

  // Statistics.
  StatChannel,
  StatRange1,
  StatIntervals1,
  StatMax1,
  StatMin1,
  StatMean1,
  StatStdDev1,
  StatNum1,
  StatKinetic1,  // mean kinetic temperature
  StatHistogram1,
  StatCursorX1,
  StatCursorY1,
  StatRange2,
  StatIntervals2,
  StatMax2,
  StatMin2,
  StatMean2,
  StatStdDev2,
  StatNum2,
  StatKinetic2,
  StatHistogram2,
  StatCursorX2,
  StatCursorY2,
  StatPrint,
  StatExit,

  // Group comparison: chart, window controls, status, and eight slots A..H.
  GroupChart,
  GroupDisplaySection,
  GroupOffset,
  GroupRange,
  GroupStatus,
  GroupFileA,
  GroupFileB,
  GroupFileC,
  GroupFileD,
  GroupFileE,
  GroupFileF,
  GroupFileG,
  GroupFileH,
  GroupColorA,
  GroupColorB,
  GroupColorC,
  GroupColorD,
  GroupColorE,
  GroupColorF,
  GroupColorG,
  GroupColorH,
  GroupReadoutA,
  GroupReadoutB,
  GroupReadoutC,
  GroupReadoutD,
  GroupReadoutE,
  GroupReadoutF,
  GroupReadoutG,
  GroupReadoutH,
  GroupPrint,
  GroupAlign,  // by record position (0) or by clock time (1)

  // Archive: the loggers it keeps, a chosen logger's timeline and a span of it.
  ArchiveLoggers,
  ArchiveLogger,
  ArchiveTimeline,
  ArchiveFrom,
  ArchiveTo,
  ArchiveAudit,
  ArchiveOpen,
  ArchiveExport,
  ArchiveAuditExport,
  ArchiveCompare,  // the span into the group window's next free slot
  ArchiveStatus,
  ArchiveExit,

  // Message window (loaded, not used afterwards).
  MsgText,

  Count
};

inline constexpr int kCtlCount = static_cast<int>(Ctl::Count);

struct CtlInfo {
  Ctl ctl;
  PanelId panel;
  CtlKind kind;
  std::string_view name;  // stable name: object name of the Qt widget, key of saved states
};

// The row of one control; `Ctl::None` and out-of-range values give nullopt.
std::optional<CtlInfo> ctlInfo(Ctl ctl);
// All rows, in enum order.
std::span<const CtlInfo> allControls();
std::string_view panelName(PanelId panel);

// Slot controls of the group window, indexed 0..7 for A..H.
Ctl groupFileButton(int slot);
Ctl groupColor(int slot);
Ctl groupReadout(int slot);

}  // namespace quilm
