// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping every download in the archive while it runs, and what happens when the archive
// cannot take it: the user is told, the records stay in memory as unsaved, and the
// download goes to the spool folder as a data file, kept at the next start.
//
// A download's row is made, marked running, when it begins; the records that arrived are
// kept in batches (every second, or every kBatchRecords records, whichever comes first,
// each batch one transaction), so that a program killed at any moment loses at most the
// last second's records. Its end only marks it with how it ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/Archive.h"

namespace quilm {

struct App;

// Records that make a batch of their own before the second is up.
inline constexpr std::size_t kBatchRecords = 500;

// Notes the reply line just read while a download runs.
void noteReplyLine(App& app);
// The download begins (the recording has taken the logger's description): its row is made.
void beginKeepingDownload(App& app);
// Keeps the records that arrived since the last batch once a second has passed or
// kBatchRecords wait (`now`: whatever waits). Called after each record.
void keepArrivedRecords(App& app, bool now);
// A tick of the running download: a second after the last batch, the next is kept.
void keepingTick(App& app);
// How the download that just ended ended.
DownloadState endedState(const App& app);
// "stopped after 876 of 3000 records" and the like, for the message line and the command
// line; "" for a complete download.
std::string partialText(const App& app, DownloadState state, std::int64_t got,
                        std::int64_t expected);
// Closes the downloads a program ended before they did and tells the user (the message
// line, and a box in the windows); also run by the command line.
void closeInterruptedDownloads(App& app);
// The download that just ended, as the archive keeps it.
DownloadToKeep describeDownload(const App& app);
// Keeps the rest of the download that just ended and marks how it ended; on failure tells
// the user and writes it to the spool folder. Called once at the end of every download.
void keepDownload(App& app);
// Writes the download to the spool folder; returns the file's path, or "" and `why`.
std::string spoolDownload(App& app, std::string& why);
// The program wrote the identifier `to` to the logger of catalogue index `index` that was
// `from`: its history in the archive follows it. Told in a box when it cannot.
void followNewIdentifier(App& app, int index, const std::string& from, const std::string& to);
// Tells the user what opening the archive found, once the main window shows.
void tellArchiveAtStart(App& app);

}  // namespace quilm
