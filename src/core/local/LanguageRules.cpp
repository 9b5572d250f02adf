// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/local/LanguageRules.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/base/state/Texts.h"

namespace quilm::language {

namespace {
// Builds a Var of kind Word that names a std::string member of Texts and carries 0 as its number,
// so word(&Texts::wDate) is {VarKind::Word, &Texts::wDate, 0}. button() and line() below have the
// same shape and differ only in the kind.
constexpr Var word(std::string Texts::*f) {
  return {VarKind::Word, f, 0};
}
// Kind Button. The tables give it only the cmd* members (Exit, Ok, Cancel, Go, Set, Recall), which
// several windows reuse through rules that have no key.
constexpr Var button(std::string Texts::*f) {
  return {VarKind::Button, f, 0};
}
// Kind Line. The tables use it mostly for the longer message members such as wDownloadCut, while
// short words such as wFindAnd and the State* and Audit* entries go through word().
constexpr Var line(std::string Texts::*f) {
  return {VarKind::Line, f, 0};
}
// The number-only builders msg, warn and degree leave the member pointer null and keep n, so
// msg(3) is {VarKind::Msg, nullptr, 3}. The kind and the number, not a Texts member, tell these
// entries apart.
constexpr Var msg(int n) {
  return {VarKind::Msg, nullptr, n};
}
// Kind Warn. kMessage uses it for WARN1 to WARN23, with n equal to each key's digits.
constexpr Var warn(int n) {
  return {VarKind::Warn, nullptr, n};
}
// Kind Degree. Only kOthers uses it: 0 for the DegreeC key and 1 for DegreeF.
constexpr Var degree(int n) {
  return {VarKind::Degree, nullptr, n};
}

// A rule's trailing int holds an axis here and a column number or list entry index elsewhere. The
// Axis enumerators are therefore cast to int so they fit the braced rule initializers.
constexpr int kAxisBottom = static_cast<int>(Axis::Bottom);
// Only kGroupMain uses kAxisLeft and kAxisBottom. The main window's AxisName rule uses only
// kAxisRight.
constexpr int kAxisLeft = static_cast<int>(Axis::Left);
// Both kMainWindow and kGroupMain use kAxisRight, under the same key TXTYAxisR.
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
    {"MenuArchive", Apply::Label, {}, Ctl::MonitorArchive},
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
    {"TipArchive", Apply::ToolTip, {}, Ctl::MonitorArchive},
    {"TipPrint", Apply::ToolTip, {}, Ctl::MonitorPrint},
    {"TipHelp", Apply::ToolTip, {}, Ctl::MonitorHelp},
    {"TipExit", Apply::ToolTip, {}, Ctl::MonitorExit},
    {"TipStart", Apply::ToolTip, {}, Ctl::MonitorStart},
    {"TipStop", Apply::ToolTip, {}, Ctl::MonitorStop},
    {"TipChart", Apply::ToolTip, {}, Ctl::MonitorChart},
    {"TipMessage", Apply::ToolTip, {}, Ctl::MonitorMessage},
    {"TipStatus", Apply::ToolTip, {}, Ctl::MonitorStatus},
};

// CMDExit is the only command here that targets a control. The other five entries only fill cmd*
// members of Texts. Other windows then reach the same members through rules that have no key, such
// as kCommSet's OK and Cancel labels and the Set, Recall and Exit labels of the calibration
// windows.
const Rule kCommands[] = {
    // The main window's Exit button is the one place the exit word fits.
    {"CMDExit", Apply::Label, button(&Texts::cmdExit), Ctl::MonitorExit},
    {"CMDOk", Apply::None, button(&Texts::cmdOk)},
    {"CMDCancel", Apply::None, button(&Texts::cmdCancel)},
    {"CMDGo", Apply::None, button(&Texts::cmdGo)},
    {"CMDSet", Apply::None, button(&Texts::cmdSet)},
    {"CMDRecall", Apply::None, button(&Texts::cmdRecall)},
};

// The sixteen MSG keys map to msg(n) and the twenty-three WARN keys to warn(n), with n equal to
// the key's digits. The rest fill named Texts members, mostly through line() and, for the State*,
// Audit*, Progress*, TimeLeft and Date* keys, through word(). Every entry uses Apply::None and
// targets no control.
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
    {"FileOtherDateOrder", Apply::None, line(&Texts::wFileOtherDateOrder)},
    {"FileAskDateOrder", Apply::None, line(&Texts::wFileAskDateOrder)},
    {"ReportPage", Apply::None, line(&Texts::wReportPage)},
    {"ReportPageOf", Apply::None, line(&Texts::wReportPageOf)},
    {"PrintedToPrinter", Apply::None, line(&Texts::wPrintedToPrinter)},
    {"PrintedToPdf", Apply::None, line(&Texts::wPrintedToPdf)},
    {"PdfNotWritten", Apply::None, line(&Texts::wPdfNotWritten)},
    {"PrinterUnusable", Apply::None, line(&Texts::wPrinterUnusable)},
    {"PrintWindowClosed", Apply::None, line(&Texts::wPrintWindowClosed)},
    {"NoPrintJob", Apply::None, line(&Texts::wNoPrintJob)},
    {"FileMissingValues", Apply::None, line(&Texts::wFileMissingValues)},
    {"FileStopped", Apply::None, line(&Texts::wFileStopped)},
    {"FileNotRegular", Apply::None, line(&Texts::wFileNotRegular)},
    {"FileTooLarge", Apply::None, line(&Texts::wFileTooLarge)},
    {"FileNotData", Apply::None, line(&Texts::wFileNotData)},
    {"FileCut", Apply::None, line(&Texts::wFileCut)},
    {"FileProtected", Apply::None, line(&Texts::wFileProtected)},
    {"GroupEmptySlot", Apply::None, line(&Texts::wGroupEmptySlot)},
    {"ExportRecord", Apply::None, line(&Texts::wExportRecord)},
    {"ExportDateTime", Apply::None, line(&Texts::wExportDateTime)},
    {"ExportChannelErrors", Apply::None, line(&Texts::wExportChannelErrors)},
    {"ExportComma", Apply::None, line(&Texts::wExportComma)},
    {"ExportSemicolon", Apply::None, line(&Texts::wExportSemicolon)},
    {"ExportDone", Apply::None, line(&Texts::wExportDone)},
    {"ExportFailed", Apply::None, line(&Texts::wExportFailed)},
    {"RecentFiles", Apply::None, line(&Texts::wRecentFiles)},
    {"NoRecentFiles", Apply::None, line(&Texts::wNoRecentFiles)},
    {"DropFirstOnly", Apply::None, line(&Texts::wDropFirstOnly)},
    {"GroupDropNoSlot", Apply::None, line(&Texts::wGroupDropNoSlot)},
    {"GroupConvertedFrom", Apply::None, line(&Texts::wGroupConvertedFrom)},
    {"ArchiveGroupFull", Apply::None, line(&Texts::wArchiveGroupFull)},
    {"DesktopNotSaved", Apply::None, line(&Texts::wDesktopNotSaved)},
    {"Archive", Apply::None, line(&Texts::wArchive)},
    {"ArchiveNotKept", Apply::None, line(&Texts::wArchiveNotKept)},
    {"ArchiveSpooled", Apply::None, line(&Texts::wArchiveSpooled)},
    {"ArchiveNotSpooled", Apply::None, line(&Texts::wArchiveNotSpooled)},
    {"ArchiveSetAside", Apply::None, line(&Texts::wArchiveSetAside)},
    {"ArchiveNotOpened", Apply::None, line(&Texts::wArchiveNotOpened)},
    {"ArchiveSpoolKept", Apply::None, line(&Texts::wArchiveSpoolKept)},
    {"ArchiveNone", Apply::None, line(&Texts::wArchiveNone)},
    {"ArchiveBadTime", Apply::None, line(&Texts::wArchiveBadTime)},
    {"ArchiveEmptySpan", Apply::None, line(&Texts::wArchiveEmptySpan)},
    {"ArchiveLeftOut", Apply::None, line(&Texts::wArchiveLeftOut)},
    {"ArchiveExportAll", Apply::None, line(&Texts::wArchiveExportAll)},
    {"ArchiveSpanOpened", Apply::None, line(&Texts::wArchiveSpanOpened)},
    {"ArchiveImportNew", Apply::None, line(&Texts::wArchiveImportNew)},
    {"ArchiveImportSame", Apply::None, line(&Texts::wArchiveImportSame)},
    {"ArchiveImportConflicts", Apply::None, line(&Texts::wArchiveImportConflicts)},
    {"ArchiveImportAgain", Apply::None, line(&Texts::wArchiveImportAgain)},
    {"ArchiveDataFile", Apply::None, line(&Texts::wArchiveDataFile)},
    {"ArchiveWritten", Apply::None, line(&Texts::wArchiveWritten)},
    {"ArchiveNotFollowed", Apply::None, line(&Texts::wArchiveNotFollowed)},
    {"ArchiveDropHint", Apply::None, line(&Texts::wArchiveDropHint)},
    {"ArchiveDownloadKept", Apply::None, line(&Texts::wArchiveDownloadKept)},
    {"DownloadStoppedAfter", Apply::None, line(&Texts::wDownloadStoppedAfter)},
    {"DownloadCutAfter", Apply::None, line(&Texts::wDownloadCutAfter)},
    {"DownloadInterruptedAfter", Apply::None, line(&Texts::wDownloadInterruptedAfter)},
    {"ArchiveKeptPartial", Apply::None, line(&Texts::wArchiveKeptPartial)},
    {"ArchiveInterrupted", Apply::None, line(&Texts::wArchiveInterrupted)},
    {"StateComplete", Apply::None, word(&Texts::wStateComplete)},
    {"StateStopped", Apply::None, word(&Texts::wStateStopped)},
    {"StateCut", Apply::None, word(&Texts::wStateCut)},
    {"StateInterrupted", Apply::None, word(&Texts::wStateInterrupted)},
    {"StateRunning", Apply::None, word(&Texts::wStateRunning)},
    {"StatePartial", Apply::None, word(&Texts::wStatePartial)},
    {"ArchiveIdCut", Apply::None, line(&Texts::wArchiveIdCut)},
    {"ArchiveIdCutAs", Apply::None, line(&Texts::wArchiveIdCutAs)},
    {"IdCannotHold", Apply::None, line(&Texts::wIdCannotHold)},
    {"IdTaken", Apply::None, line(&Texts::wIdTaken)},
    {"IdSameLogger", Apply::None, line(&Texts::wIdSameLogger)},
    {"ArchiveAuditSent", Apply::None, word(&Texts::wArchiveAuditSent)},
    {"ArchiveAuditConfirmed", Apply::None, word(&Texts::wArchiveAuditConfirmed)},
    {"AuditSetup", Apply::None, word(&Texts::wAuditSetup)},
    {"AuditAlarms", Apply::None, word(&Texts::wAuditAlarms)},
    {"AuditClock", Apply::None, word(&Texts::wAuditClock)},
    {"AuditIdentifier", Apply::None, word(&Texts::wAuditIdentifier)},
    {"AuditCalibration", Apply::None, word(&Texts::wAuditCalibration)},
    {"AuditStart", Apply::None, word(&Texts::wAuditStart)},
    {"AuditStop", Apply::None, word(&Texts::wAuditStop)},
    {"ArchiveAuditFile", Apply::None, line(&Texts::wArchiveAuditFile)},
    {"ArchiveAuditWritten", Apply::None, line(&Texts::wArchiveAuditWritten)},
    {"SiteKeptHere", Apply::None, line(&Texts::wSiteKeptHere)},
    {"SiteWaiting", Apply::None, line(&Texts::wSiteWaiting)},
    {"SiteSent", Apply::None, line(&Texts::wSiteSent)},
    {"IdDone", Apply::None, line(&Texts::wIdDone)},
    {"ProgressOf", Apply::None, word(&Texts::wProgressOf)},
    {"ProgressRecords", Apply::None, word(&Texts::wProgressRecords)},
    {"TimeLeft", Apply::None, word(&Texts::wTimeLeft)},
    {"ClearChart", Apply::None, line(&Texts::wClearChart)},
    {"DateFormHint", Apply::None, word(&Texts::wDateFormHint)},
    {"DateLetters", Apply::None, word(&Texts::wDateLetters)},
};

// Words shared between windows. All entries but the last use Apply::None. DegreeC and DegreeF
// carry degree(0) and degree(1) instead of a member. The closing VersionLine rule has no key and
// targets Ctl::GroupStatus with wVersion, the member the Version entry above names. kGroupFiles
// also targets that control, with wNotes.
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
    {"Locale", Apply::None, word(&Texts::wLocale)},
    {"DataFiles", Apply::None, line(&Texts::wDataFiles)},
    {"AllFiles", Apply::None, line(&Texts::wAllFiles)},
    {"FileName", Apply::None, word(&Texts::wFileName)},
    {"FileTitle", Apply::None, word(&Texts::wFileTitle)},
    {"RhAxis", Apply::None, word(&Texts::wRhAxis)},
    {{}, Apply::VersionLine, word(&Texts::wVersion), Ctl::GroupStatus},
};

// The main window reads these four sections in this order. Beyond kMainWindow, only CMDExit and
// the closing VersionLine rule target controls; the rest of Commands, Message and Others just fill
// Texts members.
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
    {"FindTitle", Apply::None, line(&Texts::wFindTitle)},
    {"FindText", Apply::None, line(&Texts::wFindText)},
    {"FindReportTitle", Apply::None, line(&Texts::wFindReportTitle)},
    {"FindHave", Apply::None, line(&Texts::wFindHave)},
    {"FindAnd", Apply::None, word(&Texts::wFindAnd)},
    {"FindSelect", Apply::None, line(&Texts::wFindSelect)},
    {{}, Apply::Label, button(&Texts::cmdOk), Ctl::SettingOk},
    {{}, Apply::Label, button(&Texts::cmdCancel), Ctl::SettingCancel},
};
// The communication-settings window reads only CommSetWindow. kCommSet labels the five setting
// controls and the auto-detect control, fills the port-kind, parity and Find* words, and labels OK
// and Cancel through keyless rules with cmdOk and cmdCancel.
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
    {"HighAlarm", Apply::Label, word(&Texts::wHighAlarm), Ctl::SetLoggerHighAlarm},
    {"LowAlarm", Apply::Label, word(&Texts::wLowAlarm), Ctl::SetLoggerLowAlarm},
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
    {"CaliTitle", Apply::Text, line(&Texts::wCaliTitle), Ctl::SetLoggerCaliTitle},
    {"SettingTitle", Apply::Label, {}, Ctl::SetLoggerCali},
    {{}, Apply::Label, button(&Texts::cmdOk), Ctl::SetLoggerIdOk},
    {{}, Apply::Label, button(&Texts::cmdCancel), Ctl::SetLoggerIdCancel},
};
// Reads only LoggerSetWindow. The keyless StartModeEntries rule on SetLoggerStartMode comes after
// the six StartMode word entries it sits beside. SleepMode1 and SleepMode2 are a
// SwitchOff/SwitchOn pair on one control, the same shape as SWXAxisL and SWXAxisR on
// MonitorXLabel. The OK, Cancel and Exit buttons of the record, clock, sleep and identifier parts
// all take the shared cmd* members.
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
// Reads only TempCaliWindow. The three step texts and the note go to their own controls, and the
// Set, Recall and Exit buttons take cmdSet, cmdRecall and cmdExit.
const SectionRules kTempCaliSections[] = {{"TempCaliWindow", kTempCali}};

// The same layout as kTempCali with two labelled fields, RhCaliZero and RhCaliSpan, in place of
// the step texts and note. Its three button rules are the same apart from the controls.
const Rule kRhCali[] = {
    {"RhCaliTitle", Apply::Title},
    {"RhCaliSectionName", Apply::Text, {}, Ctl::RhCaliSection},
    {"RhCaliZero", Apply::Label, {}, Ctl::RhCaliZero},
    {"RhCaliSpan", Apply::Label, {}, Ctl::RhCaliSpan},
    {{}, Apply::Label, button(&Texts::cmdSet), Ctl::RhCaliSet},
    {{}, Apply::Label, button(&Texts::cmdRecall), Ctl::RhCaliRefresh},
    {{}, Apply::Label, button(&Texts::cmdExit), Ctl::RhCaliExit},
};
// Reads only RhCaliWindow, a section name distinct from the temperature window's.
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
// Reads one section. The column rules are listed 3, 2, 1 by their trailing number. TableCondition
// takes its label from a ListLabel rule and its entries 0 and 1 from two ListEntry rules.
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
// Reads one section. Most labels target two controls, a 1 and a 2 form such as StatMax1 and
// StatMax2, and TipHistogram tips both histograms. The one keyless label sets StatHistogram1 to
// wHistogramT, the member that THistogramName fills a few entries earlier.
const SectionRules kStatisticSections[] = {{"StatisticWindow", kStatistic}};

// Group comparison -----------------------------------------------------------------------

const Rule kGroupFiles[] = {
    {"GroupFilesTitle", Apply::Title},
    {"Print", Apply::Label, {}, Ctl::GroupPrint},
    {{}, Apply::Text, word(&Texts::wNotes), Ctl::GroupStatus},
};
// Reuses keys from kMainWindow (GraphSectionName, TXTYAxisR, SWXAxisL, SWXAxisR, SWOffset,
// SWRange, DisplayControlSectionName) but applies them to group controls. SWXAxisL, a SwitchOff
// rule in the main window, here names GroupChart's bottom axis, and SWXAxisR only fills
// wGroupAxisTime.
const Rule kGroupMain[] = {
    {"GraphSectionName", Apply::Label, {}, Ctl::GroupChart},
    {"TXTYAxisL", Apply::AxisName, {}, Ctl::GroupChart, Ctl::None, kAxisLeft},
    {"TXTYAxisR", Apply::AxisName, {}, Ctl::GroupChart, Ctl::None, kAxisRight},
    {"SWXAxisL", Apply::AxisName, word(&Texts::wGroupAxisRecord), Ctl::GroupChart, Ctl::None,
     kAxisBottom},
    {"SWXAxisR", Apply::None, word(&Texts::wGroupAxisTime)},
    {"DisplayControlSectionName", Apply::Text, {}, Ctl::GroupDisplaySection},
    {"SWOffset", Apply::Label, {}, Ctl::GroupOffset},
    {"SWRange", Apply::Label, {}, Ctl::GroupRange},
    {"GroupAlign", Apply::ListLabel, {}, Ctl::GroupAlign},
    {"GroupAlignRecord", Apply::ListEntry, {}, Ctl::GroupAlign, Ctl::None, 0},
    {"GroupAlignTime", Apply::ListEntry, {}, Ctl::GroupAlign, Ctl::None, 1},
    {"TipGroupChart", Apply::ToolTip, {}, Ctl::GroupChart},
};
// The group window reads its own GroupFilesWindow section first, then MainWindow, so one language
// file's main-window words serve both windows.
const SectionRules kGroupSections[] = {
    {"GroupFilesWindow", kGroupFiles},
    {"MainWindow", kGroupMain},
};

// Archive --------------------------------------------------------------------------------

// Read from the main window's section, which every language file has: a file from before
// the archive keeps the layout's English words instead of reporting a missing section.
const Rule kArchiveMain[] = {
    {"ArchiveTitle", Apply::Title},
    {"ArchiveLoggers", Apply::Label, {}, Ctl::ArchiveLoggers},
    {"ArchiveCol1", Apply::Column, {}, Ctl::ArchiveLoggers, Ctl::None, 1},
    {"ArchiveCol2", Apply::Column, {}, Ctl::ArchiveLoggers, Ctl::None, 2},
    {"ArchiveCol3", Apply::Column, {}, Ctl::ArchiveLoggers, Ctl::None, 3},
    {"ArchiveCol4", Apply::Column, {}, Ctl::ArchiveLoggers, Ctl::None, 4},
    {"ArchiveCol5", Apply::Column, {}, Ctl::ArchiveLoggers, Ctl::None, 5},
    {"ArchiveCol6", Apply::Column, {}, Ctl::ArchiveLoggers, Ctl::None, 6},
    {"ArchiveCol7", Apply::Column, {}, Ctl::ArchiveLoggers, Ctl::None, 7},
    {"ArchiveCol8", Apply::Column, {}, Ctl::ArchiveLoggers, Ctl::None, 8},
    {"ArchiveCol9", Apply::Column, {}, Ctl::ArchiveLoggers, Ctl::None, 9},
    {"ArchiveLogger", Apply::Label, {}, Ctl::ArchiveLogger},
    {"ArchiveTimeline", Apply::Label, {}, Ctl::ArchiveTimeline},
    {"ArchiveTipTimeline", Apply::ToolTip, {}, Ctl::ArchiveTimeline},
    {"ArchiveFrom", Apply::Label, {}, Ctl::ArchiveFrom},
    {"ArchiveTo", Apply::Label, {}, Ctl::ArchiveTo},
    {"ArchiveOpen", Apply::Label, {}, Ctl::ArchiveOpen},
    {"ArchiveExport", Apply::Label, {}, Ctl::ArchiveExport},
    {"ArchiveAudit", Apply::Label, {}, Ctl::ArchiveAudit},
    {"ArchiveAuditCol1", Apply::Column, {}, Ctl::ArchiveAudit, Ctl::None, 1},
    {"ArchiveAuditCol2", Apply::Column, {}, Ctl::ArchiveAudit, Ctl::None, 2},
    {"ArchiveAuditCol3", Apply::Column, {}, Ctl::ArchiveAudit, Ctl::None, 3},
    {"ArchiveAuditCol4", Apply::Column, {}, Ctl::ArchiveAudit, Ctl::None, 4},
    {"ArchiveAuditCol5", Apply::Column, {}, Ctl::ArchiveAudit, Ctl::None, 5},
    {"ArchiveAuditCol6", Apply::Column, {}, Ctl::ArchiveAudit, Ctl::None, 6},
    {"ArchiveAuditExport", Apply::Label, {}, Ctl::ArchiveAuditExport},
    {"ArchiveCompare", Apply::Label, {}, Ctl::ArchiveCompare},
    {"ArchiveTipCompare", Apply::ToolTip, {}, Ctl::ArchiveCompare},
    {{}, Apply::Label, button(&Texts::cmdExit), Ctl::ArchiveExit},
};
// A single section under the same name that kMainSections and kGroupSections also read.
const SectionRules kArchiveSections[] = {{"MainWindow", kArchiveMain}};

}  // namespace

// The windows ----------------------------------------------------------------------------

const WindowTexts kMainTexts{&Windows::idMonitor, 610, 611, 612, "General", kMainSections};
// Each WindowTexts pairs a Windows member with three numbers, a name and its section list. The
// communication-settings window has its own three numbers and, like most windows, the name
// General.
const WindowTexts kCommSetTexts{&Windows::idSetting, 616, 617, 618, "General", kCommSetSections};
// Three numbers that no other window here uses, with the name General.
const WindowTexts kLoggerSetTexts{&Windows::idSetLogger, 628, 629, 630, "General",
                                  kLoggerSetSections};
// The two calibration windows and the table share one set of three numbers. Each gives its own
// name instead of General.
const WindowTexts kTempCaliTexts{&Windows::idTempCali, 619, 620, 621, "TempCaliWindow",
                                 kTempCaliSections};
// Same three numbers as kTempCaliTexts; the name RhCaliWindow matches its only section.
const WindowTexts kRhCaliTexts{&Windows::idRhCali, 619, 620, 621, "RhCaliWindow", kRhCaliSections};
// The table's message has always named the section "TableWindows"; kept as users know it.
const WindowTexts kTableTexts{&Windows::idTable, 619, 620, 621, "TableWindows", kTableSections};
// Its own three numbers and the name General.
const WindowTexts kStatisticTexts{&Windows::idStatistic, 622, 623, 624, "General",
                                  kStatisticSections};
// Shares its three numbers with kArchiveTexts. Both read the MainWindow section, with different
// rules.
const WindowTexts kGroupTexts{&Windows::idMonitors, 625, 626, 627, "General", kGroupSections};
// Same three numbers and name as the group window, but a different Windows member and section
// list.
const WindowTexts kArchiveTexts{&Windows::idArchive, 625, 626, 627, "General", kArchiveSections};

// Nine windows in a fixed order. A WindowTexts defined above reaches kAllWindows only if it is
// listed here.
const WindowTexts* const kWindowList[] = {&kMainTexts,      &kCommSetTexts, &kLoggerSetTexts,
                                          &kTempCaliTexts,  &kRhCaliTexts,  &kTableTexts,
                                          &kStatisticTexts, &kGroupTexts,   &kArchiveTexts};
// The span's length, nine, comes from kWindowList itself, so adding a window to the list needs no
// change here.
const std::span<const WindowTexts* const> kAllWindows{kWindowList};

}  // namespace quilm::language
