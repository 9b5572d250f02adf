// Keeping every download in the archive the moment it ends, and what happens when the
// archive cannot take it: the user is told, the records stay in memory as unsaved, and
// the download goes to the spool folder as a data file, kept at the next start.
#pragma once

#include <string>

#include "core/base/Archive.h"

namespace quilm {

struct App;

// Notes the reply line just read while a download runs.
void noteReplyLine(App& app);
// The download that just ended, as the archive keeps it.
DownloadToKeep describeDownload(const App& app);
// Keeps the download that just ended (complete or not); on failure tells the user and
// writes it to the spool folder. Called once at the end of every download.
void keepDownload(App& app);
// Writes the download to the spool folder; returns the file's path, or "" and `why`.
std::string spoolDownload(App& app, std::string& why);
// The program wrote the identifier `to` to the logger of catalogue index `index` that was
// `from`: its history in the archive follows it. Told in a box when it cannot.
void followNewIdentifier(App& app, int index, const std::string& from, const std::string& to);
// Tells the user what opening the archive found, once the main window shows.
void tellArchiveAtStart(App& app);

}  // namespace quilm
