// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Controls.h"
#include "core/base/WindowHandles.h"

#include <array>

namespace quilm {
namespace {

// One row per control, giving its Ctl, the panel it sits on, its kind and its name as a string.
// Row i describes the Ctl whose value is i + 1, so the Ctl with value 0 has no row and the array
// holds kCtlCount - 1 rows. A row left out or out of place fails the assertion below and stops the
// build; a row too many does not compile. A new control goes in at its enum position. The eight
// File, Color and Readout rows of the group panel stay consecutive, because offset() counts from
// their A member.
constexpr std::array<CtlInfo, kCtlCount - 1> kControls{{
    {Ctl::MonitorTimer, PanelId::Monitor, CtlKind::Timer, "MonitorTimer"},
    {Ctl::MonitorChart, PanelId::Monitor, CtlKind::Graph, "MonitorChart"},
    {Ctl::MonitorChartTitle, PanelId::Monitor, CtlKind::Text, "MonitorChartTitle"},
    {Ctl::MonitorCursorSection, PanelId::Monitor, CtlKind::Caption, "MonitorCursorSection"},
    {Ctl::MonitorCursor1, PanelId::Monitor, CtlKind::Text, "MonitorCursor1"},
    {Ctl::MonitorCursor2, PanelId::Monitor, CtlKind::Text, "MonitorCursor2"},
    {Ctl::MonitorWindowStart, PanelId::Monitor, CtlKind::Text, "MonitorWindowStart"},
    {Ctl::MonitorWindowEnd, PanelId::Monitor, CtlKind::Text, "MonitorWindowEnd"},
    {Ctl::MonitorMessage, PanelId::Monitor, CtlKind::Text, "MonitorMessage"},
    {Ctl::MonitorDate, PanelId::Monitor, CtlKind::Text, "MonitorDate"},
    {Ctl::MonitorTime, PanelId::Monitor, CtlKind::Text, "MonitorTime"},
    {Ctl::MonitorIdCaption, PanelId::Monitor, CtlKind::Caption, "MonitorIdCaption"},
    {Ctl::MonitorId, PanelId::Monitor, CtlKind::Text, "MonitorId"},
    {Ctl::MonitorStatus, PanelId::Monitor, CtlKind::Text, "MonitorStatus"},
    {Ctl::MonitorDownloadSection, PanelId::Monitor, CtlKind::Caption, "MonitorDownloadSection"},
    {Ctl::MonitorStart, PanelId::Monitor, CtlKind::Button, "MonitorStart"},
    {Ctl::MonitorStop, PanelId::Monitor, CtlKind::Button, "MonitorStop"},
    {Ctl::MonitorProgress, PanelId::Monitor, CtlKind::Progress, "MonitorProgress"},
    {Ctl::MonitorDisplaySection, PanelId::Monitor, CtlKind::Caption, "MonitorDisplaySection"},
    {Ctl::MonitorOffset, PanelId::Monitor, CtlKind::Numeric, "MonitorOffset"},
    {Ctl::MonitorRange, PanelId::Monitor, CtlKind::List, "MonitorRange"},
    {Ctl::MonitorXLabel, PanelId::Monitor, CtlKind::Switch, "MonitorXLabel"},
    {Ctl::MonitorRetrieve, PanelId::Monitor, CtlKind::Button, "MonitorRetrieve"},
    {Ctl::MonitorSave, PanelId::Monitor, CtlKind::Button, "MonitorSave"},
    {Ctl::MonitorExport, PanelId::Monitor, CtlKind::Button, "MonitorExport"},
    {Ctl::MonitorSettings, PanelId::Monitor, CtlKind::Button, "MonitorSettings"},
    {Ctl::MonitorLoggerSetup, PanelId::Monitor, CtlKind::Button, "MonitorLoggerSetup"},
    {Ctl::MonitorStatistics, PanelId::Monitor, CtlKind::Button, "MonitorStatistics"},
    {Ctl::MonitorTable, PanelId::Monitor, CtlKind::Button, "MonitorTable"},
    {Ctl::MonitorGroup, PanelId::Monitor, CtlKind::Button, "MonitorGroup"},
    {Ctl::MonitorArchive, PanelId::Monitor, CtlKind::Button, "MonitorArchive"},
    {Ctl::MonitorPrint, PanelId::Monitor, CtlKind::Button, "MonitorPrint"},
    {Ctl::MonitorHelp, PanelId::Monitor, CtlKind::Button, "MonitorHelp"},
    {Ctl::MonitorExit, PanelId::Monitor, CtlKind::Button, "MonitorExit"},
    {Ctl::MonitorVersion, PanelId::Monitor, CtlKind::Text, "MonitorVersion"},
    {Ctl::MenuScaleTemp, PanelId::MenuBar, CtlKind::MenuItem, "MenuScaleTemp"},
    {Ctl::MenuScaleTemp2, PanelId::MenuBar, CtlKind::MenuItem, "MenuScaleTemp2"},
    {Ctl::MenuScaleAll, PanelId::MenuBar, CtlKind::MenuItem, "MenuScaleAll"},
    {Ctl::SettingSection, PanelId::Setting, CtlKind::Caption, "SettingSection"},
    {Ctl::SettingPortNo, PanelId::Setting, CtlKind::List, "SettingPortNo"},
    {Ctl::SettingBaudRate, PanelId::Setting, CtlKind::List, "SettingBaudRate"},
    {Ctl::SettingDataBits, PanelId::Setting, CtlKind::List, "SettingDataBits"},
    {Ctl::SettingParity, PanelId::Setting, CtlKind::List, "SettingParity"},
    {Ctl::SettingStopBits, PanelId::Setting, CtlKind::List, "SettingStopBits"},
    {Ctl::SettingOk, PanelId::Setting, CtlKind::Button, "SettingOk"},
    {Ctl::SettingCancel, PanelId::Setting, CtlKind::Button, "SettingCancel"},
    {Ctl::SettingAuto, PanelId::Setting, CtlKind::Button, "SettingAuto"},
    {Ctl::SetLoggerRecordSection, PanelId::SetLogger, CtlKind::Caption, "SetLoggerRecordSection"},
    {Ctl::SetLoggerSamplePoints, PanelId::SetLogger, CtlKind::List, "SetLoggerSamplePoints"},
    {Ctl::SetLoggerRateHour, PanelId::SetLogger, CtlKind::Numeric, "SetLoggerRateHour"},
    {Ctl::SetLoggerRateMin, PanelId::SetLogger, CtlKind::Numeric, "SetLoggerRateMin"},
    {Ctl::SetLoggerRateSec, PanelId::SetLogger, CtlKind::Numeric, "SetLoggerRateSec"},
    {Ctl::SetLoggerStartMode, PanelId::SetLogger, CtlKind::List, "SetLoggerStartMode"},
    {Ctl::SetLoggerStartDate, PanelId::SetLogger, CtlKind::String, "SetLoggerStartDate"},
    {Ctl::SetLoggerStartTime, PanelId::SetLogger, CtlKind::String, "SetLoggerStartTime"},
    {Ctl::SetLoggerUnit, PanelId::SetLogger, CtlKind::List, "SetLoggerUnit"},
    {Ctl::SetLoggerAlarmSection, PanelId::SetLogger, CtlKind::Caption, "SetLoggerAlarmSection"},
    {Ctl::SetLoggerAlarmChannel, PanelId::SetLogger, CtlKind::List, "SetLoggerAlarmChannel"},
    {Ctl::SetLoggerHighAlarm, PanelId::SetLogger, CtlKind::Numeric, "SetLoggerHighAlarm"},
    {Ctl::SetLoggerLowAlarm, PanelId::SetLogger, CtlKind::Numeric, "SetLoggerLowAlarm"},
    {Ctl::SetLoggerOk, PanelId::SetLogger, CtlKind::Button, "SetLoggerOk"},
    {Ctl::SetLoggerCancel, PanelId::SetLogger, CtlKind::Button, "SetLoggerCancel"},
    {Ctl::SetLoggerExit, PanelId::SetLogger, CtlKind::Button, "SetLoggerExit"},
    {Ctl::SetLoggerClockSection, PanelId::SetLogger, CtlKind::Caption, "SetLoggerClockSection"},
    {Ctl::SetLoggerClockDate, PanelId::SetLogger, CtlKind::String, "SetLoggerClockDate"},
    {Ctl::SetLoggerClockTime, PanelId::SetLogger, CtlKind::String, "SetLoggerClockTime"},
    {Ctl::SetLoggerClockOk, PanelId::SetLogger, CtlKind::Button, "SetLoggerClockOk"},
    {Ctl::SetLoggerClockCancel, PanelId::SetLogger, CtlKind::Button, "SetLoggerClockCancel"},
    {Ctl::SetLoggerSleepSection, PanelId::SetLogger, CtlKind::Caption, "SetLoggerSleepSection"},
    {Ctl::SetLoggerSleep, PanelId::SetLogger, CtlKind::Switch, "SetLoggerSleep"},
    {Ctl::SetLoggerSleepOk, PanelId::SetLogger, CtlKind::Button, "SetLoggerSleepOk"},
    {Ctl::SetLoggerIdSection, PanelId::SetLogger, CtlKind::Caption, "SetLoggerIdSection"},
    {Ctl::SetLoggerId, PanelId::SetLogger, CtlKind::String, "SetLoggerId"},
    {Ctl::SetLoggerIdOk, PanelId::SetLogger, CtlKind::Button, "SetLoggerIdOk"},
    {Ctl::SetLoggerIdCancel, PanelId::SetLogger, CtlKind::Button, "SetLoggerIdCancel"},
    {Ctl::SetLoggerCaliSection, PanelId::SetLogger, CtlKind::Caption, "SetLoggerCaliSection"},
    {Ctl::SetLoggerCaliTitle, PanelId::SetLogger, CtlKind::Caption, "SetLoggerCaliTitle"},
    {Ctl::SetLoggerCali, PanelId::SetLogger, CtlKind::Button, "SetLoggerCali"},
    {Ctl::SetLoggerResult, PanelId::SetLogger, CtlKind::Text, "SetLoggerResult"},
    {Ctl::TempCaliSection, PanelId::TempCali, CtlKind::Caption, "TempCaliSection"},
    {Ctl::TempCaliStep1, PanelId::TempCali, CtlKind::Caption, "TempCaliStep1"},
    {Ctl::TempCaliStep2, PanelId::TempCali, CtlKind::Caption, "TempCaliStep2"},
    {Ctl::TempCaliStep3, PanelId::TempCali, CtlKind::Caption, "TempCaliStep3"},
    {Ctl::TempCaliValue1, PanelId::TempCali, CtlKind::Numeric, "TempCaliValue1"},
    {Ctl::TempCaliValue2, PanelId::TempCali, CtlKind::Numeric, "TempCaliValue2"},
    {Ctl::TempCaliValue3, PanelId::TempCali, CtlKind::Numeric, "TempCaliValue3"},
    {Ctl::TempCaliNote, PanelId::TempCali, CtlKind::Caption, "TempCaliNote"},
    {Ctl::TempCaliSet, PanelId::TempCali, CtlKind::Button, "TempCaliSet"},
    {Ctl::TempCaliRefresh, PanelId::TempCali, CtlKind::Button, "TempCaliRefresh"},
    {Ctl::TempCaliExit, PanelId::TempCali, CtlKind::Button, "TempCaliExit"},
    {Ctl::TempCaliResult, PanelId::TempCali, CtlKind::Text, "TempCaliResult"},
    {Ctl::RhCaliSection, PanelId::RhCali, CtlKind::Caption, "RhCaliSection"},
    {Ctl::RhCaliZero, PanelId::RhCali, CtlKind::String, "RhCaliZero"},
    {Ctl::RhCaliSpan, PanelId::RhCali, CtlKind::String, "RhCaliSpan"},
    {Ctl::RhCaliSet, PanelId::RhCali, CtlKind::Button, "RhCaliSet"},
    {Ctl::RhCaliRefresh, PanelId::RhCali, CtlKind::Button, "RhCaliRefresh"},
    {Ctl::RhCaliExit, PanelId::RhCali, CtlKind::Button, "RhCaliExit"},
    {Ctl::RhCaliResult, PanelId::RhCali, CtlKind::Text, "RhCaliResult"},
    {Ctl::TableGrid, PanelId::Table, CtlKind::Table, "TableGrid"},
    {Ctl::TableManipFrame, PanelId::Table, CtlKind::Caption, "TableManipFrame"},
    {Ctl::TableChannel, PanelId::Table, CtlKind::List, "TableChannel"},
    {Ctl::TableCondition, PanelId::Table, CtlKind::List, "TableCondition"},
    {Ctl::TableHigh, PanelId::Table, CtlKind::Numeric, "TableHigh"},
    {Ctl::TableHighEnable, PanelId::Table, CtlKind::Check, "TableHighEnable"},
    {Ctl::TableLow, PanelId::Table, CtlKind::Numeric, "TableLow"},
    {Ctl::TableLowEnable, PanelId::Table, CtlKind::Check, "TableLowEnable"},
    {Ctl::TableErrEnable, PanelId::Table, CtlKind::Check, "TableErrEnable"},
    {Ctl::TableColor, PanelId::Table, CtlKind::Color, "TableColor"},
    {Ctl::TableGo, PanelId::Table, CtlKind::Button, "TableGo"},
    {Ctl::TableCounterFrame, PanelId::Table, CtlKind::Caption, "TableCounterFrame"},
    {Ctl::TableCounter, PanelId::Table, CtlKind::Text, "TableCounter"},
    {Ctl::TableUsage, PanelId::Table, CtlKind::Text, "TableUsage"},
    {Ctl::TablePrint, PanelId::Table, CtlKind::Button, "TablePrint"},
    {Ctl::TableExit, PanelId::Table, CtlKind::Button, "TableExit"},
    {Ctl::StatChannel, PanelId::Statistic, CtlKind::List, "StatChannel"},
    {Ctl::StatRange1, PanelId::Statistic, CtlKind::Caption, "StatRange1"},
    {Ctl::StatIntervals1, PanelId::Statistic, CtlKind::Numeric, "StatIntervals1"},
    {Ctl::StatMax1, PanelId::Statistic, CtlKind::Text, "StatMax1"},
    {Ctl::StatMin1, PanelId::Statistic, CtlKind::Text, "StatMin1"},
    {Ctl::StatMean1, PanelId::Statistic, CtlKind::Text, "StatMean1"},
    {Ctl::StatStdDev1, PanelId::Statistic, CtlKind::Text, "StatStdDev1"},
    {Ctl::StatNum1, PanelId::Statistic, CtlKind::Text, "StatNum1"},
    {Ctl::StatKinetic1, PanelId::Statistic, CtlKind::Text, "StatKinetic1"},
    {Ctl::StatHistogram1, PanelId::Statistic, CtlKind::Graph, "StatHistogram1"},
    {Ctl::StatCursorX1, PanelId::Statistic, CtlKind::Text, "StatCursorX1"},
    {Ctl::StatCursorY1, PanelId::Statistic, CtlKind::Text, "StatCursorY1"},
    {Ctl::StatRange2, PanelId::Statistic, CtlKind::Caption, "StatRange2"},
    {Ctl::StatIntervals2, PanelId::Statistic, CtlKind::Numeric, "StatIntervals2"},
    {Ctl::StatMax2, PanelId::Statistic, CtlKind::Text, "StatMax2"},
    {Ctl::StatMin2, PanelId::Statistic, CtlKind::Text, "StatMin2"},
    {Ctl::StatMean2, PanelId::Statistic, CtlKind::Text, "StatMean2"},
    {Ctl::StatStdDev2, PanelId::Statistic, CtlKind::Text, "StatStdDev2"},
    {Ctl::StatNum2, PanelId::Statistic, CtlKind::Text, "StatNum2"},
    {Ctl::StatKinetic2, PanelId::Statistic, CtlKind::Text, "StatKinetic2"},
    {Ctl::StatHistogram2, PanelId::Statistic, CtlKind::Graph, "StatHistogram2"},
    {Ctl::StatCursorX2, PanelId::Statistic, CtlKind::Text, "StatCursorX2"},
    {Ctl::StatCursorY2, PanelId::Statistic, CtlKind::Text, "StatCursorY2"},
    {Ctl::StatPrint, PanelId::Statistic, CtlKind::Button, "StatPrint"},
    {Ctl::StatExit, PanelId::Statistic, CtlKind::Button, "StatExit"},
    {Ctl::GroupChart, PanelId::Monitors, CtlKind::Graph, "GroupChart"},
    {Ctl::GroupDisplaySection, PanelId::Monitors, CtlKind::Caption, "GroupDisplaySection"},
    {Ctl::GroupOffset, PanelId::Monitors, CtlKind::Numeric, "GroupOffset"},
    {Ctl::GroupRange, PanelId::Monitors, CtlKind::List, "GroupRange"},
    {Ctl::GroupStatus, PanelId::Monitors, CtlKind::Text, "GroupStatus"},
    {Ctl::GroupFileA, PanelId::Monitors, CtlKind::Button, "GroupFileA"},
    {Ctl::GroupFileB, PanelId::Monitors, CtlKind::Button, "GroupFileB"},
    {Ctl::GroupFileC, PanelId::Monitors, CtlKind::Button, "GroupFileC"},
    {Ctl::GroupFileD, PanelId::Monitors, CtlKind::Button, "GroupFileD"},
    {Ctl::GroupFileE, PanelId::Monitors, CtlKind::Button, "GroupFileE"},
    {Ctl::GroupFileF, PanelId::Monitors, CtlKind::Button, "GroupFileF"},
    {Ctl::GroupFileG, PanelId::Monitors, CtlKind::Button, "GroupFileG"},
    {Ctl::GroupFileH, PanelId::Monitors, CtlKind::Button, "GroupFileH"},
    {Ctl::GroupColorA, PanelId::Monitors, CtlKind::Color, "GroupColorA"},
    {Ctl::GroupColorB, PanelId::Monitors, CtlKind::Color, "GroupColorB"},
    {Ctl::GroupColorC, PanelId::Monitors, CtlKind::Color, "GroupColorC"},
    {Ctl::GroupColorD, PanelId::Monitors, CtlKind::Color, "GroupColorD"},
    {Ctl::GroupColorE, PanelId::Monitors, CtlKind::Color, "GroupColorE"},
    {Ctl::GroupColorF, PanelId::Monitors, CtlKind::Color, "GroupColorF"},
    {Ctl::GroupColorG, PanelId::Monitors, CtlKind::Color, "GroupColorG"},
    {Ctl::GroupColorH, PanelId::Monitors, CtlKind::Color, "GroupColorH"},
    {Ctl::GroupReadoutA, PanelId::Monitors, CtlKind::Text, "GroupReadoutA"},
    {Ctl::GroupReadoutB, PanelId::Monitors, CtlKind::Text, "GroupReadoutB"},
    {Ctl::GroupReadoutC, PanelId::Monitors, CtlKind::Text, "GroupReadoutC"},
    {Ctl::GroupReadoutD, PanelId::Monitors, CtlKind::Text, "GroupReadoutD"},
    {Ctl::GroupReadoutE, PanelId::Monitors, CtlKind::Text, "GroupReadoutE"},
    {Ctl::GroupReadoutF, PanelId::Monitors, CtlKind::Text, "GroupReadoutF"},
    {Ctl::GroupReadoutG, PanelId::Monitors, CtlKind::Text, "GroupReadoutG"},
    {Ctl::GroupReadoutH, PanelId::Monitors, CtlKind::Text, "GroupReadoutH"},
    {Ctl::GroupPrint, PanelId::Monitors, CtlKind::Button, "GroupPrint"},
    {Ctl::GroupAlign, PanelId::Monitors, CtlKind::List, "GroupAlign"},
    {Ctl::ArchiveLoggers, PanelId::Archive, CtlKind::Table, "ArchiveLoggers"},
    {Ctl::ArchiveLogger, PanelId::Archive, CtlKind::List, "ArchiveLogger"},
    {Ctl::ArchiveTimeline, PanelId::Archive, CtlKind::Graph, "ArchiveTimeline"},
    {Ctl::ArchiveFrom, PanelId::Archive, CtlKind::String, "ArchiveFrom"},
    {Ctl::ArchiveTo, PanelId::Archive, CtlKind::String, "ArchiveTo"},
    {Ctl::ArchiveAudit, PanelId::Archive, CtlKind::Table, "ArchiveAudit"},
    {Ctl::ArchiveOpen, PanelId::Archive, CtlKind::Button, "ArchiveOpen"},
    {Ctl::ArchiveExport, PanelId::Archive, CtlKind::Button, "ArchiveExport"},
    {Ctl::ArchiveAuditExport, PanelId::Archive, CtlKind::Button, "ArchiveAuditExport"},
    {Ctl::ArchiveCompare, PanelId::Archive, CtlKind::Button, "ArchiveCompare"},
    {Ctl::ArchiveStatus, PanelId::Archive, CtlKind::Text, "ArchiveStatus"},
    {Ctl::ArchiveExit, PanelId::Archive, CtlKind::Button, "ArchiveExit"},
    {Ctl::MsgText, PanelId::Msg, CtlKind::Text, "MsgText"},
}};

// Runs at compile time over every row and stops at the first whose Ctl value is not its position
// plus one: row 0 must hold value 1, row 1 value 2, and so on. Passing proves the rows follow enum
// order with no gap or duplicate, which ctlInfo() relies on to reach a row by index instead of
// searching.
constexpr bool tableInEnumOrder() {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    // A duplicated row fails here too, since its second copy sits one position later than its
    // value.
    if (static_cast<std::size_t>(kControls[i].ctl) != i + 1) return false;
  }
  return true;
}
// Turns a misordered table into a build error, so the index arithmetic in ctlInfo() and the step
// arithmetic in offset() cannot reach the wrong control at run time.
static_assert(tableInEnumOrder(), "control table must list every Ctl in enum order");

// Position i names the PanelId whose value is i, as panelName() reads it, so the order follows the
// PanelId numbering and not the order panels appear in the control table. More names than
// kPanelCount do not compile; fewer would leave empty names at the end.
constexpr std::array<std::string_view, kPanelCount> kPanelNames{
    "Statistic", "Monitor", "Table",   "Monitors", "SetLogger", "TempCali",
    "RhCali",    "Msg",     "Archive", "Setting",  "MenuBar"};

// Steps from the A member of a run of eight consecutive controls to the one in `slot`, 0 to 7 for
// A to H. For example offset(Ctl::GroupColorA, 2) gives GroupColorC, two values further on. The
// step relies on the table's assertion, which proves the eight rows of each run carry consecutive
// values.
Ctl offset(Ctl first, int slot) {
  // Slots outside 0..7 give Ctl::None instead of running into the next run: slot 8 from GroupFileA
  // yields None, not GroupColorA, and a negative slot never reaches the control before A.
  if (slot < 0 || slot > 7) return Ctl::None;
  // Joined with single spaces; with the default wording and waiting = 3 this gives "Kept on this
  // computer, 3 downloads waiting for the site archive.". The callers here pass only counts above
  // 0.
  return static_cast<Ctl>(static_cast<int>(first) + slot);
}

}  // namespace

// Ctl value i is found at row i - 1 without a search; for example Ctl::MonitorTimer, in the first
// row, has value 1 and maps to kControls[0]. The row is returned by value.
std::optional<CtlInfo> ctlInfo(Ctl ctl) {
  const auto i = static_cast<std::size_t>(ctl);
  // Both ends are tested because the first row holds value 1, not 0; value 0 and values past the
  // last row give no info, so a caller can tell a Ctl without a row from a listed one.
  if (i == 0 || i > kControls.size()) return std::nullopt;
  return kControls[i - 1];
}

// The span views the table itself, which lives for the whole program, so it stays valid after the
// call; its rows come in enum order, MonitorTimer first and MsgText last.
std::span<const CtlInfo> allControls() {
  return kControls;
}

// A PanelId at or beyond the name list's length gives an empty view instead of reading past the
// array. Each name returned points at a string literal, so the view stays valid; PanelId value 0
// gives "Statistic".
std::string_view panelName(PanelId panel) {
  const auto i = static_cast<std::size_t>(panel);
  return i < kPanelNames.size() ? kPanelNames[i] : std::string_view{};
}

// Maps a group slot 0 to 7 to its file button, GroupFileA to GroupFileH; slot 3 gives GroupFileD
// and any other slot gives Ctl::None.
Ctl groupFileButton(int slot) {
  return offset(Ctl::GroupFileA, slot);
}
// The colour control for a group slot, found the same way: slot 0 gives GroupColorA, slot 7
// GroupColorH, anything else Ctl::None.
Ctl groupColor(int slot) {
  return offset(Ctl::GroupColorA, slot);
}
// The readout for a group slot: slot 5 gives GroupReadoutF, and a slot outside 0..7 gives
// Ctl::None.
Ctl groupReadout(int slot) {
  return offset(Ctl::GroupReadoutA, slot);
}

}  // namespace quilm
