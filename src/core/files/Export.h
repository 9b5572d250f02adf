// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the recording in memory (a download or an opened data file) for other programs:
// the spreadsheet export of the main window, and the file forms the command line saves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/files/SpreadsheetFormat.h"

namespace quilm {

struct App;
struct UiEvent;

// Column heads in the language of the program, for the model and unit of the recording.
spreadsheet::SheetHeads sheetHeads(const App& app);
// The same for records of the model of catalogue index `index` in unit `unitLetter`.
spreadsheet::SheetHeads sheetHeads(const App& app, int index, char unitLetter);
// The download recording as a spreadsheet file.
std::string spreadsheetText(const App& app, spreadsheet::Dialect dialect);
// The download recording as a data file, exactly as the main window saves it. Its
// Total_Records line holds the values the logger reported, or `totalRecords` when given
// (a partial download says what it holds, not what the logger had).
std::string dataFileText(const App& app, std::optional<std::int32_t> totalRecords = std::nullopt);

// The main window's export button: asks for a file and its dialect, writes the file.
int cExportCallBack(App& app, const UiEvent& event);

}  // namespace quilm
