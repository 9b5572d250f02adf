// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences of local.ini and the words every window shows, from the language file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quilm {

// Capacities of the texts, terminator excluded.
inline constexpr int kMessageMax = 99;
inline constexpr int kWordMax = 31;
inline constexpr int kButtonWordMax = 15;
inline constexpr int kDegreeMax = 29;
inline constexpr int kLanguageNameMax = 19;
inline constexpr int kPathMax = 259;

struct LocalPrefs {
  std::string retrievePath;
  std::string savePath;
  std::uint8_t dateOrder = 0;    // 2 Y-M-D, 1 D-M-Y, 0 M-D-Y
  std::uint8_t defaultUnit = 0;  // 1 Fahrenheit, 0 Celsius
  double defaultHigh = 0.0;
  double defaultLow = 0.0;
  std::string iniPath;       // full path of local.ini: the title of every error box
  std::string languageName;  // as named in local.ini
  std::string languagePath;  // project directory joined with languageName
  // The two state texts last given to each switch, so that one missing item keeps the
  // switch's other text; keyed by the control's number.
  std::vector<std::pair<int, std::array<std::string, 2>>> switchTexts;
};

// Every text variable filled from the language file. msg[n] and warn[n] use the
// message numbers of the file (msg[1]..msg[16], warn[1]..warn[23]); index 0 is unused.
struct Texts {
  std::array<std::string, 17> msg;
  std::array<std::string, 24> warn;
  std::string cmdExit, cmdOk, cmdCancel, cmdGo, cmdSet, cmdRecall;
  std::string wFile, wNotes, wRecords, wPoints, wIndex, wVersion;
  std::array<std::string, 2> wDegree;  // Celsius, Fahrenheit
  std::string wRhUnit, wStatistic, wUnit, wRate;
  std::string wRetrieveFile, wSaveFile, wDate, wTime;
  std::string wTemperature, wTemperature2, wHumidity;
  std::string wTemperature_KBX22, wTemperature2_KBX22;
  std::string wTempC, wTempF, wRh;
  std::string wTemp1C, wTemp1F, wTemp2C, wTemp2F;
  std::string wTemp1C_KBX22, wTemp1F_KBX22, wTemp2C_KBX22, wTemp2F_KBX22;
  std::string wCursor1, wCursor2;
  std::string wStartMode0, wStartMode1, wStartMode2, wStartMode3, wStartMode4, wStartMode20;
  std::string wUnit1, wUnit2, wUnit3, wUnit4;
  std::string wHistogramT, wHistogramT2, wHistogramR;
  // Message line when a download brought more records than the store holds; the
  // record store shows an English text while this is empty.
  std::string wDownloadCut;
  // Follows the count of records that arrived with a value missing or garbled, at the end
  // of a download; likewise English while empty.
  std::string wDownloadDamaged;
  // Text of the box shown when the help document cannot be opened.
  std::string wHelpMissing;
  // Message line when the logger setting could not be written to its profile file.
  std::string wProfileNotSaved;
  // The port list of the settings window: kinds of device, a missing or unknown device,
  // the parity names, and the warning when the settings cannot be saved.
  std::string wPortUsb, wPortBuiltIn, wPortPty, wPortMissing, wPortNone;
  std::string wParityNone, wParityOdd, wParityEven;
  std::string wPortNotSaved;
  // What opening a data file refused or left out; the file part has English texts while
  // these are empty. The counts precede the last four.
  std::string wFileIndexRefused;    // followed by the first word of the file
  std::string wFilePastCapacity;    // record lines that did not fit into memory
  std::string wFileUndated;         // records whose dates do not match the date order
  std::string wFileOtherDateOrder;  // followed by the order the dates were read in ("Y-M-D")
  // The question when a file's dates read in several orders and the file does not tell.
  std::string wFileAskDateOrder;
  // Printing: the words of "Page 2 of 5" at the foot of a report's pages, and what became
  // of a print job (the PDF file's path follows the second).
  std::string wReportPage, wReportPageOf;
  std::string wPrintedToPrinter, wPrintedToPdf;
  // Why printing failed, for the run-time (RuntimeWords): the PDF file's path or the
  // printer's name follows the first two.
  std::string wPdfNotWritten, wPrinterUnusable, wPrintWindowClosed, wNoPrintJob;
  std::string wFileMissingValues;  // records with fewer values than the model has channels
  std::string wFileStopped;        // followed by the number of the line that ended reading
  // Why a file was not opened: no ordinary file, far too large, or no data file at all.
  std::string wFileNotRegular, wFileTooLarge, wFileNotData;
  // The file ends inside its last line, which was read as far as it is complete.
  std::string wFileCut;
  // Second half of the question before a write-protected file is replaced (after the
  // first half of the ordinary question and the path).
  std::string wFileProtected;
  // The group window's context-menu item that empties a slot.
  std::string wGroupEmptySlot;
  // The spreadsheet export: the button, the heads of the record and time columns, the word
  // after a channel's name that heads its error column,
  // the two file types of the save dialog and the outcome messages.
  std::string wExport;
  std::string wExportRecord, wExportDateTime, wExportChannelErrors;
  std::string wExportComma, wExportSemicolon;
  std::string wExportDone, wExportFailed;
  // The open command's drop-down of recent files: its name, and its text without files.
  std::string wRecentFiles, wNoRecentFiles;
  // Message line after several files were dropped on the main window, of which it opened
  // the first.
  std::string wDropFirstOnly;
  // The group window's status after a drop, following the count of files left without a
  // slot.
  std::string wGroupDropNoSlot;
  // The group chart's legend, after a slot's channel drawn in another temperature unit than
  // its file's: the file's unit follows.
  std::string wGroupConvertedFrom;
  // The group chart's x axis when the slots are aligned by record position and by time.
  std::string wGroupAxisRecord, wGroupAxisTime;
  // Box when the recent files and the window places cannot be written; the path follows.
  std::string wDesktopNotSaved;
  // The archive: the title of its boxes, a download it could not keep and where it went
  // instead, a damaged archive set aside (its path follows), an archive that cannot be
  // opened (the reason follows), and the count of spooled downloads kept at start.
  std::string wArchive, wArchiveNotKept, wArchiveSpooled, wArchiveNotSpooled;
  std::string wArchiveSetAside, wArchiveNotOpened, wArchiveSpoolKept;
  // The site archive: a download kept on this computer while it was away ("Kept on this
  // computer", the count of waiting downloads, then wSiteWaiting), and the count of those
  // sent to it later (then wSiteSent).
  std::string wSiteKeptHere, wSiteWaiting, wSiteSent;
  // The archive window: no archive open; a time that does not read; a span without
  // records; a span past the memory ("<n> <wArchiveLeftOut> <capacity>. <wArchiveExportAll>");
  // the status line of an opened span; an import's counts ("<file>: <n> <wArchiveImportNew>,
  // <n> <wArchiveImportSame>, <n> <wArchiveImportConflicts>") or a file kept before; the
  // export's file type for data files and its result ("<n> <wArchiveWritten> <path>"); the
  // history that could not follow a new identifier (the reason follows); the window's hint.
  std::string wArchiveNone, wArchiveBadTime, wArchiveEmptySpan, wArchiveLeftOut;
  std::string wArchiveExportAll, wArchiveSpanOpened, wArchiveImportNew, wArchiveImportSame;
  std::string wArchiveImportConflicts, wArchiveImportAgain, wArchiveDataFile, wArchiveWritten;
  std::string wArchiveNotFollowed, wArchiveDropHint;
  // The message line after a download the archive kept (in place of the reminder to save).
  std::string wArchiveDownloadKept;
  // A partial download: "<wDownloadStoppedAfter> <n> <wProgressOf> <m> <wPoints>;
  // <wArchiveKeptPartial>" (cut and interrupted alike); a box at start for a download a
  // program ended before it did (<wArchiveInterrupted>, then one line per download).
  std::string wDownloadStoppedAfter, wDownloadCutAfter, wDownloadInterruptedAfter;
  std::string wArchiveKeptPartial, wArchiveInterrupted;
  // How a kept download ended, in the archive window's list.
  std::string wStateComplete, wStateStopped, wStateCut, wStateInterrupted, wStateRunning;
  std::string wStatePartial;
  // An imported file's identifier that had to be cut: "<wArchiveIdCut> "<as written>"
  // <wArchiveIdCutAs> "<kept>"."
  std::string wArchiveIdCut, wArchiveIdCutAs;
  // Before a new identifier is sent: one the logger cannot hold; one another history of
  // the model has ("<wIdTaken> <id>\n<wIdSameLogger>").
  std::string wIdCannotHold, wIdTaken, wIdSameLogger;
  // The audit table's words for a command sent and one the logger confirmed; the audit
  // export's file type and its result ("<n> <wArchiveAuditWritten> <path>").
  std::string wArchiveAuditSent, wArchiveAuditConfirmed, wArchiveAuditFile, wArchiveAuditWritten;
  // The audit table's names of the commands, in place of the names the archive keeps.
  std::string wAuditSetup, wAuditAlarms, wAuditClock, wAuditIdentifier, wAuditCalibration;
  std::string wAuditStart, wAuditStop;
  // Box when a span is to go to the group window and all its slots are in use.
  std::string wArchiveGroupFull;
  // The language of the file's words, a code such as "de": the run-time's own dialogs and
  // buttons follow it. The data-file dialogs' file types, each ending in its pattern.
  std::string wLocale, wDataFiles, wAllFiles;
  // The status line after a file was opened ("File name:"), the statistics title's word
  // before a file name ("FILE="), and the name of the humidity axis.
  std::string wFileName, wFileTitle, wRhAxis;
  // The port detection: the box asking to plug the cable in, and its report, which starts
  // with wFindHave, lists each port found followed by wFindAnd, and ends with wFindSelect
  // and the port chosen.
  // Download progress: "1200 of 5333 records, time left: 1 min 20 s".
  std::string wProgressOf, wTimeLeft;
  // The records counted after wProgressOf, in the case that word asks for.
  std::string wProgressRecords;
  // The setup window's line saying that the logger can be calibrated.
  std::string wCaliTitle;
  // Message when the logger answered the identifier and sleep-mode command.
  std::string wIdDone;
  // The question when the chart's heading is clicked over records in memory.
  std::string wClearChart;
  // The setup window's alarm limit labels, to which the channel's unit is added.
  std::string wHighAlarm, wLowAlarm;
  // After a date that does not read: "Enter it as" and the form, written with the letters
  // for day, month and year ("DMY": DD-MM-YYYY).
  std::string wDateFormHint, wDateLetters;
  std::string wFindTitle, wFindText, wFindReportTitle, wFindHave, wFindAnd, wFindSelect;
};

// A text from the language file, or `english` when the user's file lacks the item (a file
// from before the item existed).
inline std::string orDefault(const std::string& text, std::string_view english) {
  return text.empty() ? std::string(english) : text;
}

}  // namespace quilm
