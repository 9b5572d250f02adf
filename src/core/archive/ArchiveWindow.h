// SPDX-License-Identifier: GPL-3.0-or-later
// The archive window: the loggers the archive keeps, the timeline of a chosen logger (its
// kept records, its gaps and the span chosen) and the span picker. A span opens as the
// records in memory, or goes straight to a file whatever its length; data files dropped
// on the window are kept in the archive.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quilm {

struct App;
struct UiEvent;

// "YYYY-MM-DD hh:mm", the form the span fields show and read.
std::string archiveTimeText(std::uint32_t counter);

int cArchiveCallBack(App& app, const UiEvent& event);
int pArchiveCallBack(App& app, const UiEvent& event);
int sArchiveLoggerCallBack(App& app, const UiEvent& event);
int mArchiveTimelineCallBack(App& app, const UiEvent& event);
int sArchiveSpanCallBack(App& app, const UiEvent& event);
int cArchiveOpenCallBack(App& app, const UiEvent& event);
int cArchiveExportCallBack(App& app, const UiEvent& event);
int cArchiveCompareCallBack(App& app, const UiEvent& event);
int cArchiveExitCallBack(App& app, const UiEvent& event);

// Reads the loggers again and shows them; the logger chosen stays chosen.
void updateArchiveWindow(App& app);
// Shows the logger at list position `position`: its timeline, and its whole history as
// the span.
void chooseArchiveLogger(App& app, int position);
// Keeps the data files at `paths` in the archive and says on the window what each did.
void importArchiveFiles(App& app, std::span<const std::string> paths);
// Opens the span of the chosen logger typed in the span fields as the records in memory.
// False, with a box saying why, when there is nothing to open (or the user kept the
// records there were).
bool openArchiveSpan(App& app);
// Shows the span of the chosen logger typed in the span fields in the group window's first
// free slot, the slots aligned by clock time. False, with a box saying why, when there is
// nothing to show or no free slot.
bool compareArchiveSpan(App& app);

}  // namespace quilm
