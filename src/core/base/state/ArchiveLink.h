// What the program holds of its archive: the open store, the spool folder, the reply lines
// of the running download and what opening the archive found.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Archive.h"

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
  // Keeps the data file at the path given (a file dropped on the archive window).
  std::function<ImportOutcome(App&, const std::string&)> importFile;
  // The last download ended kept in the archive.
  bool lastDownloadKept = false;
  // The command that changes the logger, sent and not yet answered (AuditTrail.h).
  std::optional<AuditEntry> auditPending;
};

}  // namespace quilm
