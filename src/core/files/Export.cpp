// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/Export.h"

#include "core/files/ReplaceQuestion.h"

#include <array>
#include <clocale>
#include <filesystem>
#include <string>

#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/files/DataFiles.h"
#include "core/local/Local.h"
#include "model/base/FileIo.h"
#include "model/clock/Clock.h"
#include "model/files/RecordingFile.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm {

namespace {

// The dialect the desktop's numbers are written in: the process runs under the desktop's
// locale (the Qt run-time sets it from the environment at start).
spreadsheet::Dialect desktopDialect() {
  // localeconv() reports the decimal point of the process locale. A null result or pointer falls
  // back to '.', which selects the comma/point dialect. Under a locale whose decimal point is ',',
  // the ',' decides instead.
  const std::lconv* numbers = std::localeconv();
  const char point =
      numbers != nullptr && numbers->decimal_point != nullptr ? numbers->decimal_point[0] : '.';
  return spreadsheet::dialectForDecimalSeparator(point);
}

}  // namespace

// The heads follow the model index and unit letter of the download in memory.
spreadsheet::SheetHeads sheetHeads(const App& app) {
  return sheetHeads(app, app.download.index, app.download.unit);
}

spreadsheet::SheetHeads sheetHeads(const App& app, int index, char unitLetter) {
  const Texts& tx = app.tx;
  const spreadsheet::SheetHeads english;
  spreadsheet::SheetHeads heads;
  heads.record = orDefault(tx.wExportRecord, english.record);
  heads.dateTime = orDefault(tx.wExportDateTime, english.dateTime);

  // Only 'F' or 'f' means Fahrenheit; any other letter, including 0, gets Celsius heads.
  const bool fahrenheit = unitLetter == 'F' || unitLetter == 'f';
  // wDegree[0] is the Celsius word and wDegree[1] the Fahrenheit one; an empty word falls back to
  // the plain symbol.
  const std::string& degree = tx.wDegree[fahrenheit ? 1 : 0];
  const std::string unit = degree.empty() ? (fahrenheit ? "°F" : "°C") : degree;
  // Models with the kT1T2Names ability call their two temperatures T1 and T2 instead of air and
  // external temperature.
  const bool t1t2 = hasAbility(index, kT1T2Names);
  const std::string& t1 = t1t2 ? tx.wTemperature_KBX22 : tx.wTemperature;
  const std::string& t2 = t1t2 ? tx.wTemperature2_KBX22 : tx.wTemperature2;
  const std::array<std::string, 3> names{
      orDefault(t1, t1t2 ? "Temperature T1" : "Air temperature"),
      orDefault(t2, t1t2 ? "Temperature T2" : "External temperature"),
      orDefault(tx.wHumidity, "Humidity")};
  // The humidity unit as the language spells it everywhere else ("%rF" in German).
  const std::array<std::string, 3> units{unit, unit, orDefault(tx.wRhUnit, "%RH")};
  // Each channel gets two heads: its values under its unit, and its error column under the same
  // name with this word in place of the unit.
  const std::string errors = orDefault(tx.wExportChannelErrors, "errors");
  for (std::size_t channel = 0; channel < names.size(); ++channel) {
    heads.channels[channel] = spreadsheet::channelHead(names[channel], units[channel]);
    heads.channelErrors[channel] = spreadsheet::channelHead(names[channel], errors);
  }
  return heads;
}

// The rows come from the download, and the heads follow its model and unit.
std::string spreadsheetText(const App& app, spreadsheet::Dialect dialect) {
  const auto rows = spreadsheet::recordRows(app.download);
  return spreadsheet::writeSpreadsheet(sheetHeads(app), rows, app.download.index, dialect);
}

// One date order serves both the record dates and the file's date line, which carries today's date
// from the clock.
std::string dataFileText(const App& app, std::optional<std::int32_t> totalRecords) {
  return datafile::writeRecording(app.download, app.local.dateOrder,
                                  dateStr(app.clock, app.local.dateOrder), totalRecords);
}

int cExportCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  const Texts& tx = app.tx;
  // Type 0 and 1 in the order of the dialects.
  const std::array<std::string, 2> types{
      orDefault(tx.wExportComma, "Spreadsheet, comma-separated, decimal point (*.csv)"),
      orDefault(tx.wExportSemicolon, "Spreadsheet, semicolon-separated, decimal comma (*.csv)")};
  // The dialog preselects the type matching the desktop's decimal separator: a decimal-comma
  // locale offers type 1 first.
  const int offered = desktopDialect() == spreadsheet::Dialect::SemicolonComma ? 1 : 0;
  // The folder of the last export, and a name from the identifier and the first record's date.
  const std::string folder =
      app.files.exportFolder.empty() ? dialogFolder(app.local.savePath) : app.files.exportFolder;
  const std::string proposed =
      (std::filesystem::path(folder) / proposedFileName(app.download)).replace_extension(".csv");
  const std::optional<Ui::SaveChoice> choice =
      app.ui.saveAsPopup(proposed, orDefault(tx.wExport, "Export"), types, offered);
  // A cancelled dialog or an empty path writes nothing.
  if (!choice || choice->path.empty()) return 0;
  const std::string& path = choice->path;

  // None means the user declined to replace the file. A value tells the writer how to treat a
  // write-protected file.
  const auto replace = askBeforeReplacing(app, path);
  if (!replace) return 0;
  // The type picked in the dialog decides the dialect, not the locale; any type other than 1
  // writes comma-separated values with a decimal point.
  const spreadsheet::Dialect dialect =
      choice->type == 1 ? spreadsheet::Dialect::SemicolonComma : spreadsheet::Dialect::CommaPoint;
  // An empty reason means the file was written; otherwise it holds the cause of the failure.
  if (const std::string why = writeFileAtomically(path, spreadsheetText(app, dialect), *replace);
      !why.empty()) {
    const std::string failed =
        orDefault(tx.wExportFailed, "The spreadsheet file could not be written:");
    // A failure shows twice: briefly in the message line, and in a box that adds the reason.
    sendWarnMessage(app, failed + " " + path);
    app.ui.messagePopup(tx.warn[6], failed + "\n" + path + "\n" + why);
    return 0;
  }
  sendUserMessage(app, orDefault(tx.wExportDone, "Spreadsheet file written:") + " " + path);
  // The next export's dialog starts in this file's folder.
  app.files.exportFolder = std::filesystem::path(path).parent_path().string();
  return 0;
}

}  // namespace quilm
