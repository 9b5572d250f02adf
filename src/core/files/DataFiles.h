// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the records in memory as a data file and opening one again; and what the group
// window shares of it: the start folder of the file dialogs, and the words that say why a
// file was not read or what a reading left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/files/DataFileFormat.h"

namespace quilm {

// The shortened display form of a path, as the statistics title, the report and the group
// window show a file.
using datafile::FileNamePrintOut;

struct App;
struct UiEvent;
struct Recording;

// The name the save dialog proposes: the logger's identifier and the first record's date,
// e.g. "LAB-7_2024-05-13.txt"; characters a file name may not hold are left out.
std::string proposedFileName(const Recording& recording);

int cSaveFileCallBack(App& app, const UiEvent& event);
int cRetrieveFileCallBack(App& app, const UiEvent& event);
// Everything the open command does after its dialog: reads `path` whole, and only then
// replaces the records in memory and refreshes the main window. False, with a box saying
// why, when the file cannot be read or is refused; nothing has changed then.
bool openDataFile(App& app, const std::string& path);
// Reads a data file's bytes in the preferred date order, or in the one the file's dates,
// its Date: line or its interval tell. Where several orders remain, the user chooses,
// seeing the first record read each way; nullopt when the user cancelled.
std::optional<datafile::DataFileRead> readDataFileAsking(App& app, std::string_view bytes,
                                                         const datafile::DataFileHeader& previous);
// The records in memory become those `read` (from `path`, or "" when they come from no
// file): the recording takes their description, and the chart and the table follow.
void showRecordsRead(App& app, const datafile::DataFileRead& read, const std::string& path);
// Whether the records in memory may be replaced: nothing unsaved, the download is in the
// archive, or the user said so when asked.
bool mayReplaceRecords(App& app);
// The open command for a path it did not ask for (a drop, a recent file): asks, as the
// command does, before unsaved records are replaced, then opens.
bool openFileInPlaceOfRecords(App& app, const std::string& path);
// Files dropped on the main window: the first is opened as above; the others are left,
// and the message line says so.
void openDroppedFiles(App& app, const UiEvent& event);

// The folder a file dialog starts in: `preferred` (a preference path) when it is a
// folder on this machine, else the user's home folder.
std::string dialogFolder(std::string_view preferred);

// Why a data file cannot be read (the reason readWholeFile() gave), for a message box.
std::string readFailureText(const App& app, int why);

// Why a file that was read was refused (no data file, or a model outside the catalogue),
// for a message box.
std::string refusedIndexText(const App& app, const datafile::DataFileRead& read);

// What a reading left out or guessed, in words for the message line; "" for a clean file.
std::string readingNotes(const App& app, const datafile::DataFileRead& read);

// "<word>: <n> <points>." — the progress text of saving and reading.
std::string pointsText(const App& app, std::string_view word, std::int64_t count);

}  // namespace quilm
