/*
 * Loads the user's preferences from the local ini file and the translated texts of each window
 * from the language file. localized reads the paths, date order, unit, language name and table
 * defaults. localMainWindow turns the language name into languagePath, and each window loader
 * reads that path again. Each window is described by tables of rules, applied in table order for
 * each ini section: an item is read, cut to the capacity of its Texts variable and put on a
 * control. Rules with no item apply a variable that an earlier rule filled, so the order of the
 * tables and of each load matters.
 */
#include "local/Local.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <span>
#include <system_error>

#include "app/App.h"
#include "device/Catalogue.h"
#include "local/Ini.h"

namespace quilm {

namespace {

// ---------------------------------------------------------------------------------------
// Text variables a language item can fill, with their capacities.

enum class VarKind : std::uint8_t { None, Word, Button, Degree, Msg, Warn, Line };

// Selects a Texts string. Word, Button and Line go through the member pointer; Msg, Warn and
// Degree go through the index. None means the item is applied but never stored.
struct Var {
  VarKind kind = VarKind::None;
  std::string Texts::*field = nullptr;  // Word, Button, Line
  int index = 0;                        // Msg, Warn, Degree
};

constexpr Var word(std::string Texts::*f) {
  return {VarKind::Word, f, 0};
}
constexpr Var button(std::string Texts::*f) {
  return {VarKind::Button, f, 0};
}
constexpr Var line(std::string Texts::*f) {
  return {VarKind::Line, f, 0};
}
constexpr Var msg(int n) {
  return {VarKind::Msg, nullptr, n};
}
constexpr Var warn(int n) {
  return {VarKind::Warn, nullptr, n};
}
constexpr Var degree(int n) {
  return {VarKind::Degree, nullptr, n};
}

// Word, Button and Degree have their own limits. Every other kind, None included, gets
// kMessageMax.
std::size_t capacity(VarKind kind) {
  switch (kind) {
    case VarKind::Word:
      return kWordMax;
    case VarKind::Button:
      return kButtonWordMax;
    case VarKind::Degree:
      return kDegreeMax;
    case VarKind::Msg:
    case VarKind::Warn:
    case VarKind::Line:
    case VarKind::None:
      break;
  }
  return kMessageMax;
}

// Returns null when there is no variable or the index is out of range. Msg and Warn refuse index
// 0, so their slot 0 is never filled from an item. wDegree starts at 0, which degree(0) and
// degree(1) use.
std::string* variable(Texts& tx, const Var& v) {
  switch (v.kind) {
    case VarKind::None:
      return nullptr;
    case VarKind::Word:
    case VarKind::Button:
    case VarKind::Line:
      return v.field ? &(tx.*v.field) : nullptr;
    case VarKind::Msg:
      // An out-of-range MSG or WARN item still reads, but with a null variable its text only goes
      // to Apply::None, so it is dropped.
      return v.index > 0 && v.index < static_cast<int>(tx.msg.size()) ? &tx.msg[v.index] : nullptr;
    case VarKind::Warn:
      return v.index > 0 && v.index < static_cast<int>(tx.warn.size()) ? &tx.warn[v.index]
                                                                       : nullptr;
    case VarKind::Degree:
      return v.index >= 0 && v.index < static_cast<int>(tx.wDegree.size()) ? &tx.wDegree[v.index]
                                                                           : nullptr;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// What one item does to its window.

enum class Apply : std::uint8_t {
  None,       // fills its variable only
  Title,      // the window's title
  Label,      // label of ctl (and ctl2)
  Text,       // the text a caption or text display shows
  SwitchOff,  // first state text of a switch
  SwitchOn,   // second state text
  AxisName,   // name of graph axis `arg`
  Column,     // caption of table column `arg` (1-based)
  ListLabel,  // label of a list, which is then emptied
  ListEntry,  // appends (text, arg) to a list
  ToolTip,    // tool tip of ctl (and ctl2)
  // Steps that read no item of their own.
  ChartWindowLabels,  // "[date & time" / "date & time]" until a chart is drawn
  StartModeEntries,   // the three start modes every model offers
  VersionLine,        // "<version> 3.0" in the group window's status line
};

// ctl2 gets the same label or tool tip as ctl. arg is an axis, a 1-based column or a list item
// value, depending on apply.
struct Rule {
  std::string_view item;  // empty: nothing is read; `var` as it stands is applied
  Apply apply = Apply::None;
  Var var{};
  Ctl ctl = Ctl::None;
  Ctl ctl2 = Ctl::None;
  int arg = 0;
};

struct SectionRules {
  std::string_view section;
  std::span<const Rule> rules;
};

// handle picks the window's panel id out of Windows for titles. The three numbers go into the
// file, items and sections error messages.
struct WindowTexts {
  int Windows::*handle;
  int fileError;
  int itemsError;
  int sectionsError;
  std::string_view itemsName;  // the section name the items error message quotes
  std::span<const SectionRules> sections;
};

// Axes are stored as int in Rule::arg and turned back into Axis in applyRule.
constexpr int kAxisBottom = static_cast<int>(Axis::Bottom);
constexpr int kAxisLeft = static_cast<int>(Axis::Left);
constexpr int kAxisRight = static_cast<int>(Axis::Right);

// Main window --------------------------------------------------------------------------

const Rule kMainWindow[] = {
    {"MainTitle", Apply::Title, {}, Ctl::MonitorChartTitle},
    {"Menu1", Apply::Label, word(&Texts::wRetrieveFile), Ctl::MonitorRetrieve},
    {"Menu2", Apply::Label, word(&Texts::wSaveFile), Ctl::MonitorSave},
    {"Export", Apply::Label, word(&Texts::wExport), Ctl::MonitorExport},
    {"Menu3", Apply::Label, {}, Ctl::MonitorSettings},
    {"Menu4", Apply::Label, {}, Ctl::MonitorLoggerSetup},
    {"Menu5", Apply::Label, {}, Ctl::MonitorStatistics},
    {"Menu6", Apply::Label, {}, Ctl::MonitorTable},
    {"Menu7", Apply::Label, {}, Ctl::MonitorGroup},
    {"Menu8", Apply::Label, {}, Ctl::MonitorPrint},
    {"Menu9", Apply::Label, {}, Ctl::MonitorHelp},
    {"CMDGetID", Apply::Text, {}, Ctl::MonitorIdCaption},
    {"TXTDate", Apply::Label, word(&Texts::wDate), Ctl::MonitorDate},
    {"TXTTime", Apply::Label, word(&Texts::wTime), Ctl::MonitorTime},
    {{}, Apply::ChartWindowLabels},
    {"GraphSectionName", Apply::Label, {}, Ctl::MonitorChart},
    {"TXTOnGraph1", Apply::None, word(&Texts::wTemperature)},
    {"TXTOnGraph4", Apply::None, word(&Texts::wTemperature2)},
    {"TXTYAxisL11", Apply::None, word(&Texts::wTemp1C)},
    {"TXTYAxisL12", Apply::None, word(&Texts::wTemp1F)},
    {"TXTYAxisL21", Apply::None, word(&Texts::wTemp2C)},
    {"TXTYAxisL22", Apply::None, word(&Texts::wTemp2F)},
    {"TXTOnGraph1_KBX22", Apply::None, word(&Texts::wTemperature_KBX22)},
    {"TXTOnGraph4_KBX22", Apply::None, word(&Texts::wTemperature2_KBX22)},
    {"TXTYAxisL11_KBX22", Apply::None, word(&Texts::wTemp1C_KBX22)},
    {"TXTYAxisL12_KBX22", Apply::None, word(&Texts::wTemp1F_KBX22)},
    {"TXTYAxisL21_KBX22", Apply::None, word(&Texts::wTemp2C_KBX22)},
    {"TXTYAxisL22_KBX22", Apply::None, word(&Texts::wTemp2F_KBX22)},
    {"TXTOnGraph2", Apply::None, word(&Texts::wHumidity)},
    {"TXTYAxisL1", Apply::None, word(&Texts::wTempC)},
    {"TXTYAxisL2", Apply::None, word(&Texts::wTempF)},
    {"TXTYAxisR", Apply::AxisName, word(&Texts::wRh), Ctl::MonitorChart, Ctl::None, kAxisRight},
    {"SWXAxisL", Apply::SwitchOff, {}, Ctl::MonitorXLabel},
    {"SWXAxisR", Apply::SwitchOn, {}, Ctl::MonitorXLabel},
    {"CursorSectionName", Apply::Text, {}, Ctl::MonitorCursorSection},
    {"Cursor1", Apply::Label, word(&Texts::wCursor1), Ctl::MonitorCursor1},
    {"Cursor2", Apply::Label, word(&Texts::wCursor2), Ctl::MonitorCursor2},
    {"DownloadSectionName", Apply::Text, {}, Ctl::MonitorDownloadSection},
    {"CMDStart", Apply::Label, {}, Ctl::MonitorStart},
    {"CMDEnd", Apply::Label, {}, Ctl::MonitorStop},
    {"DisplayControlSectionName", Apply::Text, {}, Ctl::MonitorDisplaySection},
    {"SWOffset", Apply::Label, {}, Ctl::MonitorOffset},
    {"SWRange", Apply::Label, {}, Ctl::MonitorRange},
    {"ScaleMenu1", Apply::Label, {}, Ctl::MenuScaleTemp},
    {"ScaleMenu2", Apply::Label, {}, Ctl::MenuScaleTemp2},
    {"ScaleMenu3", Apply::Label, {}, Ctl::MenuScaleAll},
    {"TipOpen", Apply::ToolTip, {}, Ctl::MonitorRetrieve},
    {"TipSave", Apply::ToolTip, {}, Ctl::MonitorSave},
    {"TipExport", Apply::ToolTip, {}, Ctl::MonitorExport},
    {"TipSettings", Apply::ToolTip, {}, Ctl::MonitorSettings},
    {"TipLoggerSetup", Apply::ToolTip, {}, Ctl::MonitorLoggerSetup},
    {"TipStatistics", Apply::ToolTip, {}, Ctl::MonitorStatistics},
    {"TipTable", Apply::ToolTip, {}, Ctl::MonitorTable},
    {"TipGroup", Apply::ToolTip, {}, Ctl::MonitorGroup},
    {"TipPrint", Apply::ToolTip, {}, Ctl::MonitorPrint},
    {"TipHelp", Apply::ToolTip, {}, Ctl::MonitorHelp},
    {"TipExit", Apply::ToolTip, {}, Ctl::MonitorExit},
    {"TipStart", Apply::ToolTip, {}, Ctl::MonitorStart},
    {"TipStop", Apply::ToolTip, {}, Ctl::MonitorStop},
    {"TipChart", Apply::ToolTip, {}, Ctl::MonitorChart},
    {"TipMessage", Apply::ToolTip, {}, Ctl::MonitorMessage},
    {"TipStatus", Apply::ToolTip, {}, Ctl::MonitorStatus},
};

// The button words stored here are the ones the other windows' item-less Label rules apply. If
// these are not loaded, those rules find empty words and keep the layout's text.
const Rule kCommands[] = {
    // The main window's Exit button is the one place the exit word fits.
    {"CMDExit", Apply::Label, button(&Texts::cmdExit), Ctl::MonitorExit},
    {"CMDOk", Apply::None, button(&Texts::cmdOk)},
    {"CMDCancel", Apply::None, button(&Texts::cmdCancel)},
    {"CMDGo", Apply::None, button(&Texts::cmdGo)},
    {"CMDSet", Apply::None, button(&Texts::cmdSet)},
    {"CMDRecall", Apply::None, button(&Texts::cmdRecall)},
};

const Rule kMessage[] = {
    {"MSG1", Apply::None, msg(1)},
    {"MSG2", Apply::None, msg(2)},
    {"MSG3", Apply::None, msg(3)},
    {"MSG4", Apply::None, msg(4)},
    {"MSG5", Apply::None, msg(5)},
    {"MSG6", Apply::None, msg(6)},
    {"MSG7", Apply::None, msg(7)},
    {"MSG8", Apply::None, msg(8)},
    {"MSG9", Apply::None, msg(9)},
    {"MSG10", Apply::None, msg(10)},
    {"MSG11", Apply::None, msg(11)},
    {"MSG12", Apply::None, msg(12)},
    {"MSG13", Apply::None, msg(13)},
    {"MSG14", Apply::None, msg(14)},
    {"MSG15", Apply::None, msg(15)},
    {"MSG16", Apply::None, msg(16)},
    {"WARN1", Apply::None, warn(1)},
    {"WARN2", Apply::None, warn(2)},
    {"WARN3", Apply::None, warn(3)},
    {"WARN4", Apply::None, warn(4)},
    {"WARN5", Apply::None, warn(5)},
    {"WARN6", Apply::None, warn(6)},
    {"WARN7", Apply::None, warn(7)},
    {"WARN8", Apply::None, warn(8)},
    {"WARN9", Apply::None, warn(9)},
    {"WARN10", Apply::None, warn(10)},
    {"WARN11", Apply::None, warn(11)},
    {"WARN12", Apply::None, warn(12)},
    {"WARN13", Apply::None, warn(13)},
    {"WARN14", Apply::None, warn(14)},
    {"WARN15", Apply::None, warn(15)},
    {"WARN16", Apply::None, warn(16)},
    {"WARN17", Apply::None, warn(17)},
    {"WARN18", Apply::None, warn(18)},
    {"WARN19", Apply::None, warn(19)},
    {"WARN20", Apply::None, warn(20)},
    {"WARN21", Apply::None, warn(21)},
    {"WARN22", Apply::None, warn(22)},
    {"WARN23", Apply::None, warn(23)},
    {"DownloadCut", Apply::None, line(&Texts::wDownloadCut)},
    {"DownloadDamaged", Apply::None, line(&Texts::wDownloadDamaged)},
    {"HelpMissing", Apply::None, line(&Texts::wHelpMissing)},
    {"ProfileNotSaved", Apply::None, line(&Texts::wProfileNotSaved)},
    {"FileIndexRefused", Apply::None, line(&Texts::wFileIndexRefused)},
    {"FilePastCapacity", Apply::None, line(&Texts::wFilePastCapacity)},
    {"FileUndated", Apply::None, line(&Texts::wFileUndated)},
    {"FileMissingValues", Apply::None, line(&Texts::wFileMissingValues)},
    {"FileStopped", Apply::None, line(&Texts::wFileStopped)},
    {"GroupEmptySlot", Apply::None, line(&Texts::wGroupEmptySlot)},
    {"ExportRecord", Apply::None, line(&Texts::wExportRecord)},
    {"ExportDateTime", Apply::None, line(&Texts::wExportDateTime)},
    {"ExportErrors", Apply::None, line(&Texts::wExportErrors)},
    {"ExportComma", Apply::None, line(&Texts::wExportComma)},
    {"ExportSemicolon", Apply::None, line(&Texts::wExportSemicolon)},
    {"ExportDone", Apply::None, line(&Texts::wExportDone)},
    {"ExportFailed", Apply::None, line(&Texts::wExportFailed)},
    {"RecentFiles", Apply::None, line(&Texts::wRecentFiles)},
    {"NoRecentFiles", Apply::None, line(&Texts::wNoRecentFiles)},
    {"DropFirstOnly", Apply::None, line(&Texts::wDropFirstOnly)},
    {"GroupDropNoSlot", Apply::None, line(&Texts::wGroupDropNoSlot)},
    {"DesktopNotSaved", Apply::None, line(&Texts::wDesktopNotSaved)},
};

// The VersionLine rule uses wVersion, which the Version item above it fills, so it must stay after
// that item.
const Rule kOthers[] = {
    {"File", Apply::None, word(&Texts::wFile)},
    {"Notes", Apply::None, word(&Texts::wNotes)},
    {"Records", Apply::None, word(&Texts::wRecords)},
    {"Points", Apply::None, word(&Texts::wPoints)},
    {"Index", Apply::None, word(&Texts::wIndex)},
    {"Version", Apply::None, word(&Texts::wVersion)},
    {"DegreeC", Apply::None, degree(0)},
    {"DegreeF", Apply::None, degree(1)},
    {"RHUnit", Apply::None, word(&Texts::wRhUnit)},
    {"Statistic", Apply::None, word(&Texts::wStatistic)},
    {"Unit", Apply::None, word(&Texts::wUnit)},
    {"Rate", Apply::None, word(&Texts::wRate)},
    {{}, Apply::VersionLine, word(&Texts::wVersion), Ctl::GroupStatus},
};

// Sections load in this order. A section with no items is reported and skipped, and the others
// still load.
const SectionRules kMainSections[] = {
    {"MainWindow", kMainWindow},
    {"Commands", kCommands},
    {"Message", kMessage},
    {"Others", kOthers},
};

// Communication settings -----------------------------------------------------------------

const Rule kCommSet[] = {
    {"CommSetTitle", Apply::Title},
    {"CommSectionName", Apply::Text, {}, Ctl::SettingSection},
    {"PortNo", Apply::Label, {}, Ctl::SettingPortNo},
    {"BaudRate", Apply::Label, {}, Ctl::SettingBaudRate},
    {"DataBits", Apply::Label, {}, Ctl::SettingDataBits},
    {"Parity", Apply::Label, {}, Ctl::SettingParity},
    {"StopBits", Apply::Label, {}, Ctl::SettingStopBits},
    {"AutoDetect", Apply::Label, {}, Ctl::SettingAuto},
    {"PortUsb", Apply::None, word(&Texts::wPortUsb)},
    {"PortBuiltIn", Apply::None, word(&Texts::wPortBuiltIn)},
    {"PortPty", Apply::None, word(&Texts::wPortPty)},
    {"PortMissing", Apply::None, word(&Texts::wPortMissing)},
    {"PortNone", Apply::None, word(&Texts::wPortNone)},
    {"ParityNone", Apply::None, word(&Texts::wParityNone)},
    {"ParityOdd", Apply::None, word(&Texts::wParityOdd)},
    {"ParityEven", Apply::None, word(&Texts::wParityEven)},
    {"NotSaved", Apply::None, line(&Texts::wPortNotSaved)},
    {{}, Apply::Label, button(&Texts::cmdOk), Ctl::SettingOk},
    {{}, Apply::Label, button(&Texts::cmdCancel), Ctl::SettingCancel},
};
// The OK and Cancel labels come from the Commands words that the main window's load stored.
const SectionRules kCommSetSections[] = {{"CommSetWindow", kCommSet}};

// Logger setup ---------------------------------------------------------------------------

const Rule kLoggerSet[] = {
    {"LoggerSetTitle", Apply::Title},
    {"LoggerSetSectionName", Apply::Text, {}, Ctl::SetLoggerRecordSection},
    {"SamplePoints", Apply::Label, {}, Ctl::SetLoggerSamplePoints},
    {"SampleRate", Apply::Label, {}, Ctl::SetLoggerRateHour},
    {"StartMode", Apply::Label, {}, Ctl::SetLoggerStartMode},
    {"StartDate", Apply::Label, {}, Ctl::SetLoggerStartDate},
    {"StartTime", Apply::Label, {}, Ctl::SetLoggerStartTime},
    {"Unit", Apply::Label, {}, Ctl::SetLoggerUnit},
    {"StartMode0", Apply::None, word(&Texts::wStartMode0)},
    {"StartMode1", Apply::None, word(&Texts::wStartMode1)},
    {"StartMode2", Apply::None, word(&Texts::wStartMode2)},
    {"StartMode3", Apply::None, word(&Texts::wStartMode3)},
    {"StartMode4", Apply::None, word(&Texts::wStartMode4)},
    {"StartMode20", Apply::None, word(&Texts::wStartMode20)},
    {{}, Apply::StartModeEntries, {}, Ctl::SetLoggerStartMode},
    {"Unit4", Apply::None, word(&Texts::wUnit4)},
    {"Unit3", Apply::None, word(&Texts::wUnit3)},
    {"Unit2", Apply::None, word(&Texts::wUnit2)},
    {"Unit1", Apply::None, word(&Texts::wUnit1)},
    {"AlarmSetSetionName", Apply::Text, {}, Ctl::SetLoggerAlarmSection},
    {"AlarmChannel", Apply::Label, {}, Ctl::SetLoggerAlarmChannel},
    {"HighAlarm", Apply::Label, {}, Ctl::SetLoggerHighAlarm},
    {"LowAlarm", Apply::Label, {}, Ctl::SetLoggerLowAlarm},
    {{}, Apply::Label, button(&Texts::cmdOk), Ctl::SetLoggerOk},
    {{}, Apply::Label, button(&Texts::cmdCancel), Ctl::SetLoggerCancel},
    {{}, Apply::Label, button(&Texts::cmdExit), Ctl::SetLoggerExit},
    {"ClockSetSectionName", Apply::Text, {}, Ctl::SetLoggerClockSection},
    {"LoggerDate", Apply::Label, {}, Ctl::SetLoggerClockDate},
    {"LoggerTime", Apply::Label, {}, Ctl::SetLoggerClockTime},
    {{}, Apply::Label, button(&Texts::cmdOk), Ctl::SetLoggerClockOk},
    {{}, Apply::Label, button(&Texts::cmdCancel), Ctl::SetLoggerClockCancel},
    {"SleepSetSectionName", Apply::Text, {}, Ctl::SetLoggerSleepSection},
    {"SleepMode1", Apply::SwitchOff, {}, Ctl::SetLoggerSleep},
    {"SleepMode2", Apply::SwitchOn, {}, Ctl::SetLoggerSleep},
    {{}, Apply::Label, button(&Texts::cmdOk), Ctl::SetLoggerSleepOk},
    {"IDSetSectionName", Apply::Text, {}, Ctl::SetLoggerIdSection},
    {"Identifier", Apply::Label, {}, Ctl::SetLoggerId},
    {"CaliSetSetionName", Apply::Text, {}, Ctl::SetLoggerCaliSection},
    {"CaliTitle", Apply::Text, {}, Ctl::SetLoggerCaliTitle},
    {"SettingTitle", Apply::Label, {}, Ctl::SetLoggerCali},
    {{}, Apply::Label, button(&Texts::cmdOk), Ctl::SetLoggerIdOk},
    {{}, Apply::Label, button(&Texts::cmdCancel), Ctl::SetLoggerIdCancel},
};
// StartModeEntries lists wStartMode20, wStartMode0 and wStartMode1, which the StartMode items just
// above it fill. The Unit words are only stored.
const SectionRules kLoggerSetSections[] = {{"LoggerSetWindow", kLoggerSet}};

// Calibration ----------------------------------------------------------------------------

const Rule kTempCali[] = {
    {"TempCaliTitle", Apply::Title},
    {"TempCaliSectionName", Apply::Text, {}, Ctl::TempCaliSection},
    {"TempCaliStep1Lable", Apply::Text, {}, Ctl::TempCaliStep1},
    {"TempCaliStep2Lable", Apply::Text, {}, Ctl::TempCaliStep2},
    {"TempCaliStep3Lable", Apply::Text, {}, Ctl::TempCaliStep3},
    {"TempCaliNote", Apply::Text, {}, Ctl::TempCaliNote},
    {{}, Apply::Label, button(&Texts::cmdSet), Ctl::TempCaliSet},
    {{}, Apply::Label, button(&Texts::cmdRecall), Ctl::TempCaliRefresh},
    {{}, Apply::Label, button(&Texts::cmdExit), Ctl::TempCaliExit},
};
// Both calibration windows take their Set, Recall and Exit labels from the Commands words.
const SectionRules kTempCaliSections[] = {{"TempCaliWindow", kTempCali}};

const Rule kRhCali[] = {
    {"RhCaliTitle", Apply::Title},
    {"RhCaliSectionName", Apply::Text, {}, Ctl::RhCaliSection},
    {"RhCaliZero", Apply::Label, {}, Ctl::RhCaliZero},
    {"RhCaliSpan", Apply::Label, {}, Ctl::RhCaliSpan},
    {{}, Apply::Label, button(&Texts::cmdSet), Ctl::RhCaliSet},
    {{}, Apply::Label, button(&Texts::cmdRecall), Ctl::RhCaliRefresh},
    {{}, Apply::Label, button(&Texts::cmdExit), Ctl::RhCaliExit},
};
const SectionRules kRhCaliSections[] = {{"RhCaliWindow", kRhCali}};

// Data table -----------------------------------------------------------------------------

const Rule kTable[] = {
    {"TableTitle", Apply::Title},
    {"TableSectionName", Apply::Label, {}, Ctl::TableGrid},
    {"Col3", Apply::Column, {}, Ctl::TableGrid, Ctl::None, 3},
    {"Col2", Apply::Column, {}, Ctl::TableGrid, Ctl::None, 2},
    {"Col1", Apply::Column, {}, Ctl::TableGrid, Ctl::None, 1},
    {"DataManipulationName", Apply::Text, {}, Ctl::TableManipFrame},
    {"TableChannel", Apply::Label, {}, Ctl::TableChannel},
    {"TableConditionName", Apply::ListLabel, {}, Ctl::TableCondition},
    {"TableCondition1", Apply::ListEntry, {}, Ctl::TableCondition, Ctl::None, 0},
    {"TableCondition2", Apply::ListEntry, {}, Ctl::TableCondition, Ctl::None, 1},
    {"TableColor", Apply::Label, {}, Ctl::TableColor},
    {"High", Apply::Label, {}, Ctl::TableHigh},
    {"Low", Apply::Label, {}, Ctl::TableLow},
    {"Err", Apply::Label, {}, Ctl::TableErrEnable},
    {"AlarmCounterUsageName", Apply::Text, {}, Ctl::TableCounterFrame},
    {"Counter", Apply::Label, {}, Ctl::TableCounter},
    {"Usage", Apply::Label, {}, Ctl::TableUsage},
    {"Print", Apply::Label, {}, Ctl::TablePrint},
    {{}, Apply::Label, button(&Texts::cmdGo), Ctl::TableGo},
    {{}, Apply::Label, button(&Texts::cmdExit), Ctl::TableExit},
};
// The ListLabel rule empties TableCondition before the two ListEntry rules append the values 0 and
// 1. Moving it below them would leave the list empty.
const SectionRules kTableSections[] = {{"TableWindow", kTable}};

// Statistics -----------------------------------------------------------------------------

const Rule kStatistic[] = {
    {"StatisticTitle", Apply::Title},
    {"StatisticChannel", Apply::Label, {}, Ctl::StatChannel},
    {"THistogramName", Apply::None, word(&Texts::wHistogramT)},
    {"T2HistogramName", Apply::None, word(&Texts::wHistogramT2)},
    {"RHistogramName", Apply::None, word(&Texts::wHistogramR)},
    {{}, Apply::Label, word(&Texts::wHistogramT), Ctl::StatHistogram1},
    {"Range1", Apply::Text, {}, Ctl::StatRange1},
    {"Range2", Apply::Text, {}, Ctl::StatRange2},
    {"Intervals", Apply::Label, {}, Ctl::StatIntervals1, Ctl::StatIntervals2},
    {"Maximum", Apply::Label, {}, Ctl::StatMax1, Ctl::StatMax2},
    {"Minimum", Apply::Label, {}, Ctl::StatMin1, Ctl::StatMin2},
    {"Mean", Apply::Label, {}, Ctl::StatMean1, Ctl::StatMean2},
    {"StdDev", Apply::Label, {}, Ctl::StatStdDev1, Ctl::StatStdDev2},
    {"Records", Apply::Label, {}, Ctl::StatCursorY1, Ctl::StatCursorY2},
    {"Num", Apply::Label, {}, Ctl::StatNum1, Ctl::StatNum2},
    {"MeanKinetic", Apply::Label, {}, Ctl::StatKinetic1, Ctl::StatKinetic2},
    {"Print", Apply::Label, {}, Ctl::StatPrint},
    {"TipHistogram", Apply::ToolTip, {}, Ctl::StatHistogram1, Ctl::StatHistogram2},
    {{}, Apply::Label, button(&Texts::cmdExit), Ctl::StatExit},
};
// The StatHistogram1 label uses wHistogramT, read by THistogramName above it. Rules with ctl2
// label the matching control of both channels.
const SectionRules kStatisticSections[] = {{"StatisticWindow", kStatistic}};

// Group comparison -----------------------------------------------------------------------

const Rule kGroupFiles[] = {
    {"GroupFilesTitle", Apply::Title},
    {"Print", Apply::Label, {}, Ctl::GroupPrint},
    {{}, Apply::Text, word(&Texts::wNotes), Ctl::GroupStatus},
};
// Reads items of the MainWindow section a second time, and puts them on the group chart and its
// controls.
const Rule kGroupMain[] = {
    {"GraphSectionName", Apply::Label, {}, Ctl::GroupChart},
    {"TXTYAxisL", Apply::AxisName, {}, Ctl::GroupChart, Ctl::None, kAxisLeft},
    {"TXTYAxisR", Apply::AxisName, {}, Ctl::GroupChart, Ctl::None, kAxisRight},
    {"SWXAxisL", Apply::AxisName, {}, Ctl::GroupChart, Ctl::None, kAxisBottom},
    {"DisplayControlSectionName", Apply::Text, {}, Ctl::GroupDisplaySection},
    {"SWOffset", Apply::Label, {}, Ctl::GroupOffset},
    {"SWRange", Apply::Label, {}, Ctl::GroupRange},
    {"TipGroupChart", Apply::ToolTip, {}, Ctl::GroupChart},
};
// The GroupFilesWindow rule puts wNotes into GroupStatus, the same control the main window's
// VersionLine writes. Whichever load runs last decides what it shows.
const SectionRules kGroupSections[] = {
    {"GroupFilesWindow", kGroupFiles},
    {"MainWindow", kGroupMain},
};

// The windows ----------------------------------------------------------------------------

const WindowTexts kMainTexts{&Windows::idMonitor, 610, 611, 612, "General", kMainSections};
const WindowTexts kCommSetTexts{&Windows::idSetting, 616, 617, 618, "General", kCommSetSections};
const WindowTexts kLoggerSetTexts{&Windows::idSetLogger, 628, 629, 630, "General",
                                  kLoggerSetSections};
// The temperature calibration, humidity calibration and table windows share the error numbers 619
// to 621. Their item messages differ only by itemsName.
const WindowTexts kTempCaliTexts{&Windows::idTempCali, 619, 620, 621, "TempCaliWindow",
                                 kTempCaliSections};
const WindowTexts kRhCaliTexts{&Windows::idRhCali, 619, 620, 621, "RhCaliWindow", kRhCaliSections};
// The table's message has always named the section "TableWindows"; kept as users know it.
const WindowTexts kTableTexts{&Windows::idTable, 619, 620, 621, "TableWindows", kTableSections};
const WindowTexts kStatisticTexts{&Windows::idStatistic, 622, 623, 624, "General",
                                  kStatisticSections};
const WindowTexts kGroupTexts{&Windows::idMonitors, 625, 626, 627, "General", kGroupSections};

// Used by languageItems to list the items of every window. A window missing here still loads but
// is not listed.
const WindowTexts* const kAllWindows[] = {&kMainTexts,      &kCommSetTexts, &kLoggerSetTexts,
                                          &kTempCaliTexts,  &kRhCaliTexts,  &kTableTexts,
                                          &kStatisticTexts, &kGroupTexts};

// ---------------------------------------------------------------------------------------

std::string fileErrorText(int n) {
  return "ERROR " + std::to_string(n) + ": Error reading ini file !";
}
std::string itemsErrorText(int n, std::string_view section) {
  return "ERROR " + std::to_string(n) + ": Error reading [" + std::string(section) + "] items !";
}
std::string sectionsErrorText(int n) {
  return "ERROR " + std::to_string(n) + ": Error reading ini sections !";
}

// The popup's title is always the local ini path set by localized, also for language-file errors.
void showError(App& app, const std::string& text) {
  app.ui.messagePopup(app.local.iniPath, text);
}

// ASCII-only comparison: the preference words are English and must not depend on the
// user's locale.
bool sameText(std::string_view a, std::string_view b) {
  // Adds 32 only to 'A' to 'Z', so no other byte changes.
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Keeps both state texts of each switch in app.local.switchTexts, with one entry per control,
// added the first time it is seen. For the sleep switch, SleepMode1 only stores text 0, and
// SleepMode2 then sends both texts.
void setSwitchText(App& app, Ctl ctl, int which, const std::string& text) {
  auto& all = app.local.switchTexts;
  const int key = static_cast<int>(ctl);
  auto it = std::find_if(all.begin(), all.end(), [key](const auto& e) { return e.first == key; });
  if (it == all.end()) {
    all.push_back({key, {}});
    it = std::prev(all.end());
  }
  it->second[static_cast<std::size_t>(which)] = text;
  // Until both texts are known the layout's own texts stay.
  if (!it->second[0].empty() && !it->second[1].empty()) {
    app.ui.setSwitchTexts(ctl, it->second[0], it->second[1]);
  }
}

// Three cases decide the text. An item with a variable is cut to the variable's capacity and
// stored, then applied. An item without a variable is applied at full length. A rule with no item
// applies the variable as it stands, or empty text when there is none.
void applyRule(App& app, const WindowTexts& window, const IniDocument& doc,
               std::string_view section, const Rule& rule) {
  std::string text;
  std::string* var = variable(app.tx, rule.var);
  if (!rule.item.empty()) {
    auto raw = doc.getRaw(section, rule.item);
    if (!raw) return;  // a missing item keeps whatever text was there
    if (var != nullptr) {
      *var = truncateUtf8(*raw, capacity(rule.var.kind));
      text = *var;
    } else {
      text = std::move(*raw);
    }
  } else if (var != nullptr) {
    text = *var;
    // A fixed label whose word never loaded keeps the layout's text.
    if (text.empty() && rule.apply == Apply::Label) return;
  }

  Ui& ui = app.ui;
  switch (rule.apply) {
    case Apply::None:
      break;
    case Apply::Title:
      // window.handle picks the panel id out of app.win.
      ui.setPanelTitle(app.win.*window.handle, text);
      if (rule.ctl != Ctl::None) ui.setText(rule.ctl, text);  // the main chart's title line
      break;
    case Apply::Label:
      ui.setLabel(rule.ctl, text);
      if (rule.ctl2 != Ctl::None) ui.setLabel(rule.ctl2, text);
      break;
    case Apply::Text:
      ui.setText(rule.ctl, text);
      break;
    case Apply::SwitchOff:
      setSwitchText(app, rule.ctl, 0, text);
      break;
    case Apply::SwitchOn:
      setSwitchText(app, rule.ctl, 1, text);
      break;
    case Apply::AxisName:
      ui.setAxisName(rule.ctl, static_cast<Axis>(rule.arg), text);
      break;
    case Apply::Column:
      // Rule columns count from 1 and the UI's count from 0: Col1 becomes column 0.
      ui.setColumnCaption(rule.ctl, rule.arg - 1, text);
      break;
    case Apply::ListLabel:
      ui.setLabel(rule.ctl, text);
      ui.clearList(rule.ctl);
      break;
    case Apply::ListEntry:
      ui.insertListItem(rule.ctl, -1, text, rule.arg);
      break;
    case Apply::ToolTip:
      ui.setToolTip(rule.ctl, text);
      if (rule.ctl2 != Ctl::None) ui.setToolTip(rule.ctl2, text);
      break;
    // Built from wDate and wTime, which the TXTDate and TXTTime items earlier in kMainWindow fill.
    // If both are missing, the start label reads "[ & ".
    case Apply::ChartWindowLabels:
      ui.setText(Ctl::MonitorWindowStart, "[" + app.tx.wDate + " & " + app.tx.wTime);
      ui.setText(Ctl::MonitorWindowEnd, app.tx.wDate + " & " + app.tx.wTime + "]");
      break;
    // The list is emptied first, then gets the values 20, 0 and 1 in that order. The other
    // start-mode words are only stored.
    case Apply::StartModeEntries:
      ui.clearList(rule.ctl);
      ui.insertListItem(rule.ctl, -1, app.tx.wStartMode20, 20);
      ui.insertListItem(rule.ctl, -1, app.tx.wStartMode0, 0);
      ui.insertListItem(rule.ctl, -1, app.tx.wStartMode1, 1);
      break;
    case Apply::VersionLine:
      // A loaded word "Version" shows as "Version 3.0".
      ui.setText(rule.ctl, text + " 3.0");
      break;
  }
}

// Reads the language file again on each call. A failed read or an empty languagePath stops with
// the file error, and a file with no sections stops with the sections error.
void loadWindowTexts(App& app, const WindowTexts& window) {
  IniDocument doc;
  if (app.local.languagePath.empty() || !doc.readFile(app.local.languagePath)) {
    showError(app, fileErrorText(window.fileError));
    return;
  }
  if (doc.sectionCount() == 0) {
    showError(app, sectionsErrorText(window.sectionsError));
    return;
  }
  for (const SectionRules& s : window.sections) {
    if (doc.itemCount(s.section) == 0) {
      // The message quotes itemsName, not the section that is actually empty.
      showError(app, itemsErrorText(window.itemsError, window.itemsName));
      continue;
    }
    for (const Rule& rule : s.rules)
      applyRule(app, window, doc, s.section, rule);
  }
}

}  // namespace

// Lists every item a window reads, with its capacity when it is stored and 0 when it is only
// applied. A pair read by two windows appears twice, for example MainWindow/GraphSectionName from
// the main and group windows.
std::vector<LanguageItem> languageItems() {
  std::vector<LanguageItem> items;
  for (const WindowTexts* w : kAllWindows) {
    for (const SectionRules& s : w->sections) {
      for (const Rule& r : s.rules) {
        if (r.item.empty()) continue;
        const bool stored = r.var.kind != VarKind::None;
        items.push_back({s.section, r.item, stored ? capacity(r.var.kind) : 0});
      }
    }
  }
  return items;
}

// Cuts at a character boundary, at most maxBytes long. For "aé" (3 bytes) with maxBytes 2, text[2]
// is a continuation byte, so the cut moves back to 1 and gives "a".
std::string truncateUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t cut = maxBytes;
  // Step back over continuation bytes (10xxxxxx) so the cut falls before a lead byte.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
    --cut;
  return std::string(text.substr(0, cut));
}

// Adds '/' unless the directory already ends in '/' or '\'; an empty directory gives the name
// alone. joinPath("lang", "x.ini") gives "lang/x.ini".
std::string joinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += name;
  return path;
}

void localInit(App& app) {
  // These defaults stand when localized fails or the General section lacks the items.
  app.local.dateOrder = 0;
  app.local.defaultUnit = 0;
}

void localized(App& app) {
  LocalPrefs& p = app.local;
  // Stored before the read so that every later error popup carries this path.
  p.iniPath = app.paths.localIni;
  IniDocument doc;
  if (!doc.readFile(p.iniPath)) {
    showError(app, fileErrorText(601));
    return;
  }
  if (doc.sectionCount() == 0) {
    showError(app, sectionsErrorText(603));
    return;
  }

  // A missing General section is reported, but TableProcess is still read.
  if (doc.itemCount("General") == 0) {
    showError(app, itemsErrorText(602, "General"));
  } else {
    if (auto v = doc.getRaw("General", "File Retrieve Path"))
      p.retrievePath = truncateUtf8(*v, kPathMax);
    if (auto v = doc.getRaw("General", "File Save Path")) p.savePath = truncateUtf8(*v, kPathMax);
    if (auto v = doc.getRaw("General", "Date Format")) {
      // Compared without case: "y-m-d" gives 2, "D-M-Y" gives 1, and any other text gives 0.
      p.dateOrder = sameText(*v, "Y-M-D") ? 2 : sameText(*v, "D-M-Y") ? 1 : 0;
    }
    if (auto v = doc.getRaw("General", "Default Unit"))
      p.defaultUnit = sameText(*v, "ENGLISH") ? 1 : 0;
    if (auto v = doc.getRaw("General", "Language File")) {
      // localMainWindow turns this name into the language file path.
      p.languageName = truncateUtf8(*v, kLanguageNameMax);
    }
  }

  // The message names [General] for this section too; users have always seen it so.
  if (doc.itemCount("TableProcess") == 0) {
    showError(app, itemsErrorText(602, "General"));
  } else {
    // Text after a number is tolerated: the number it starts with counts.
    if (auto n = doc.getDouble("TableProcess", "defaultHigh")) p.defaultHigh = n->value;
    // An absent or unreadable value keeps the earlier default.
    if (auto n = doc.getDouble("TableProcess", "defaultLow")) p.defaultLow = n->value;
  }
}

void localMainWindow(App& app) {
  // Set only here. The other window loaders reuse this path, so their texts come from the language
  // file chosen at the main window's load.
  app.local.languagePath = app.paths.languageFile(app.local.languageName);
  loadWindowTexts(app, kMainTexts);
}

void localCommSetWindow(App& app) {
  loadWindowTexts(app, kCommSetTexts);
}
void localLoggerSetWindow(App& app) {
  loadWindowTexts(app, kLoggerSetTexts);
}
void localTempCaliWindow(App& app) {
  loadWindowTexts(app, kTempCaliTexts);
}
void localRhCaliWindow(App& app) {
  loadWindowTexts(app, kRhCaliTexts);
}
void localTableWindow(App& app) {
  loadWindowTexts(app, kTableTexts);
}
void localStatisticWindow(App& app) {
  loadWindowTexts(app, kStatisticTexts);
}
void localGroupFilesWindow(App& app) {
  loadWindowTexts(app, kGroupTexts);
}

int cHelpCallBack(App& app, const UiEvent& event) {
  // Any event other than Commit is ignored, and every path returns 0.
  if (event.event != Event::Commit) return 0;
  const std::string path = app.paths.helpDocument();
  std::error_code ec;
  // The path must name an existing regular file and the UI must open it; otherwise a popup shows
  // the reason and the path.
  if (!std::filesystem::is_regular_file(path, ec) || !app.ui.openDocument(path)) {
    const std::string& why = app.tx.wHelpMissing;
    // The title falls back to "Help" and the text to a fixed English sentence when warn[9] or
    // wHelpMissing never loaded.
    app.ui.messagePopup(app.tx.warn[9].empty() ? "Help" : app.tx.warn[9],
                        (why.empty() ? "The help document cannot be opened." : why) + "\n" + path);
  }
  return 0;
}

// index selects the model's abilities. Models with kT1T2Names get the _KBX22 words for the two
// temperature channels, and any channel other than those two gets the humidity word. The result
// refers into tx, so it stays valid only as long as tx does.
const std::string& channelWord(const Texts& tx, int index, int channel) {
  const bool t1t2 = hasAbility(index, kT1T2Names);
  switch (channel) {
    case kChannelTemp:
      return t1t2 ? tx.wTemperature_KBX22 : tx.wTemperature;
    case kChannelTemp2:
      return t1t2 ? tx.wTemperature2_KBX22 : tx.wTemperature2;
    default:
      return tx.wHumidity;
  }
}

}  // namespace quilm
