// Keeping every download in the archive the moment it ends, and what happens when the
// archive cannot take it: the user is told, the records stay in memory as unsaved, and
// the download goes to the spool folder as a data file, kept at the next start.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/archive/Archive.h"

namespace quilm {

struct App;

struct ArchiveLink {
  Archive* store = nullptr;  // null: no archive this run (told at start)
  std::string spoolDir;      // where downloads wait when the archive cannot take them
  // The reply lines of the running download, from its Start on.
  std::vector<std::string> replyLines;
  // Told once the windows show: the archive that could not be opened, a damaged one set
  // aside, spooled downloads kept at start.
  std::string openProblem;
  std::string setAside;
  std::string setAsideWhy;
  int spoolKept = 0;
  // Keeps the downloads waiting in the spool folder; run once the settings are read,
  // whose date order the files were written in. Returns how many were kept.
  std::function<int(App&)> keepSpooled;
  // The last download ended kept in the archive.
  bool lastDownloadKept = false;
  // The command that changes the logger, sent and not yet answered (AuditTrail.h).
  std::optional<AuditEntry> auditPending;
};

// Notes the reply line just read while a download runs.
void noteReplyLine(App& app);
// The download that just ended, as the archive keeps it.
DownloadToKeep describeDownload(const App& app);
// Keeps the download that just ended (complete or not); on failure tells the user and
// writes it to the spool folder. Called once at the end of every download.
void keepDownload(App& app);
// Writes the download to the spool folder; returns the file's path, or "" and `why`.
std::string spoolDownload(App& app, std::string& why);
// Tells the user what opening the archive found, once the main window shows.
void tellArchiveAtStart(App& app);

}  // namespace quilm
