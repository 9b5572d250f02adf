// SPDX-License-Identifier: GPL-3.0-or-later
// What the program holds of its archive: the open store, the spool folder, the reply lines
// of the running download and what opening the archive found.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // The last download ended kept in the archive, and how it ended.
  bool lastDownloadKept = false;
  DownloadState lastState = DownloadState::Complete;
  // It was kept on this computer only, waiting for the site archive.
  bool lastKeptHereOnly = false;
  // The running download as the archive keeps it while its records arrive: its number
  // there (0: kept only at its end), the records of the recording handed over so far,
  // ticks since the last batch, and why the last batch could not be kept ("" when it was).
  std::int64_t running = 0;
  std::size_t recordsKept = 0;
  int ticksSinceBatch = 0;
  std::string runningProblem;
  // Downloads a program ended before they did, closed at this start; told once.
  std::vector<InterruptedDownload> interrupted;
  // The identifier being sent names a history of the logger's model in the archive that
  // the user said is this logger's own ("" when none).
  std::string sameLoggerAs;
  // This download's stop is in the audit trail already.
  bool stopNoted = false;
  // The command that changes the logger, sent and not yet answered (AuditTrail.h).
  std::optional<AuditEntry> auditPending;
};

}  // namespace quilm
