// SPDX-License-Identifier: GPL-3.0-or-later
// The archive: every download kept, each logger's history in one piece. This is what the
// program asks of it; the store itself (SQL through Qt) lives with the run-times, and a
// program without one (tests, a store that failed to open) keeps nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/archive/KeptRecords.h"
#include "model/files/DataFileFormat.h"
#include "model/link/Reply.h"

namespace quilm {

// How a download ended, as the archive keeps it. The numbers are what the archive stores;
// archives kept before the states were told apart hold 0 for every download that was not
// complete.
enum class DownloadState : std::int8_t {
  Running = -1,     // being kept as its records arrive
  NotComplete = 0,  // stopped or cut, kept before the two were told apart
  Complete = 1,
  Stopped = 2,      // the Stop button or a signal ended it
  Cut = 3,          // the logger fell silent, the store was full or records were lost
  Interrupted = 4,  // the program ended before the download did; closed at the next start
};

// The word the command line uses for it ("complete", "stopped", …).
inline const char* downloadStateName(DownloadState state) {
  switch (state) {
    case DownloadState::Running:
      return "running";
    case DownloadState::Complete:
      return "complete";
    case DownloadState::Stopped:
      return "stopped";
    case DownloadState::Cut:
      return "cut";
    case DownloadState::Interrupted:
      return "interrupted";
    case DownloadState::NotComplete:
      break;
  }
  return "partial";
}
// The state stored as `number`; NotComplete for a number this program does not know.
inline DownloadState downloadStateOf(std::int64_t number) {
  return number >= -1 && number <= 4 ? static_cast<DownloadState>(number)
                                     : DownloadState::NotComplete;
}

// One download (or one imported data file) as it is handed to the archive.
struct DownloadToKeep {
  // The logger: catalogue index and identifier name it; model code and firmware describe it.
  int index = 1;
  std::string id;
  std::string modelCode;
  std::string firmware;
  // Its status at the download.
  char unit = 'C';
  std::int32_t interval = 0;
  std::uint32_t startTime = 0;
  std::int32_t valuesHeld = 0;       // values in the logger's memory as its status said
  std::int64_t expectedRecords = 0;  // records those values make for the model
  DownloadState state = DownloadState::Complete;
  std::vector<std::string> replyLines;  // exactly as received, without the carriage return
  std::vector<datafile::DataFileRecord> records;  // values as the record store holds them
  // An import: the file's name and the SHA-256 of its bytes (hex); empty for a download.
  std::string sourceFile;
  std::string sourceSha256;
};

struct KeepOutcome {
  enum class Status : std::uint8_t { Kept, AlreadyKept, Failed };
  Status status = Status::Failed;
  std::int64_t downloadId = 0;
  std::size_t fresh = 0;      // records new to the history
  std::size_t same = 0;       // records the history already had
  std::size_t conflicts = 0;  // records that differ from the history at the same time
  std::string error;          // why it failed, for the user
  // Kept on this computer because the site archive could not take it: how many downloads
  // wait for the site archive now (0: it reached the site archive, or there is none), and
  // what kept the site archive away.
  std::int64_t waitingForSite = 0;
  std::string siteProblem;
};

// What sending the downloads that wait on this computer to the site archive did.
struct SiteSync {
  std::int64_t sent = 0;
  std::int64_t waiting = 0;  // still waiting afterwards
  std::string problem;       // why not all were sent; empty when all were
};

// What keeping a data file in the archive did.
struct ImportOutcome {
  KeepOutcome kept;
  bool fileFault = false;  // failed because of the file, not the archive
  // Records whose date did not read in the date order given; each was timed from the
  // record before.
  std::size_t undated = 0;
  // The identifier as the file writes it, when it was longer than a logger's and the file
  // was kept under the cut one, `idKept`; both empty when it was not cut.
  std::string idAsWritten;
  std::string idKept;
};

// A download the program was keeping as its records arrived when it ended (killed, a
// crash, a power cut), closed as interrupted at the next start.
struct InterruptedDownload {
  std::int64_t downloadId = 0;
  std::string id;  // the logger's identifier
  std::int64_t records = 0;
  std::int64_t expected = 0;
};

struct LoggerSummary {
  std::int64_t key = 0;  // the archive's own number for the logger
  int index = 1;
  std::string id;
  std::string modelCode;      // of its latest download
  char unit = 'C';            // of its latest download
  std::int32_t interval = 0;  // of its latest download
  std::int64_t records = 0;
  std::optional<std::uint32_t> first;  // time of the first and last record, if any
  std::optional<std::uint32_t> last;
  std::int64_t downloads = 0;
  std::int64_t conflicts = 0;
  std::int64_t gaps = 0;  // runs of records that should be there and are not
  // Its latest download: how it ended, the records it brought and the records expected.
  DownloadState lastState = DownloadState::Complete;
  std::int64_t lastRecords = 0;
  std::int64_t lastExpected = 0;
};

struct ArchivedConflict {
  std::int64_t downloadId = 0;
  archive::KeptRecord record;  // the values that download brought for a time already kept
};

// One command that changes a logger, as the audit trail keeps it: what was sent to which
// logger, and whether the logger confirmed it. A command is kept when it is sent
// (confirmed false) and again when the logger answers it (confirmed true), so that the
// trail only ever grows.
struct AuditEntry {
  std::int64_t at = 0;  // seconds since 1970 (UTC), when it was sent or confirmed
  std::string workstation;
  std::string user;
  int index = 1;  // the logger: catalogue index and identifier
  std::string id;
  std::string command;  // what it does: "clock", "setup", …
  std::string sent;     // the command's text as sent
  bool confirmed = false;
};

class Archive {
 public:
  virtual ~Archive() = default;

  // Where it is, for messages and `quilm --paths`.
  virtual std::string location() const = 0;
  // Keeps the download whole or not at all.
  virtual KeepOutcome keep(const DownloadToKeep& download) = 0;

  // A download kept while it runs. beginKeeping() keeps its description under a download
  // marked running and returns its number; keepArrived() keeps the records and reply lines
  // that arrived since, in one transaction; endKeeping() marks it with its state (the
  // whole download as it ended goes with it, for an archive that passes it on). 0 from
  // beginKeeping() with `why` empty: this archive keeps a download only at its end, with
  // keep().
  virtual std::int64_t beginKeeping(const DownloadToKeep& head, std::string& why) {
    (void)head;
    why.clear();
    return 0;
  }
  virtual bool keepArrived(std::int64_t download,
                           const std::vector<datafile::DataFileRecord>& records,
                           const std::vector<std::string>& replyLines, std::string& why) {
    (void)download, (void)records, (void)replyLines;
    why = "the archive keeps no running download";
    return false;
  }
  virtual KeepOutcome endKeeping(std::int64_t download, const DownloadToKeep& whole) {
    (void)download;
    return keep(whole);
  }
  // Closes, as interrupted, the running downloads of this computer whose program has
  // ended, keeping what they hold; returns them.
  virtual std::vector<InterruptedDownload> closeInterrupted() { return {}; }
  virtual std::vector<LoggerSummary> loggers() = 0;
  // The logger with this identifier; several models may share one, the latest wins.
  virtual std::optional<LoggerSummary> findLogger(const std::string& id) = 0;
  // Kept records of a logger from `from` to `to` (inclusive) in time order, at most
  // `limit` of them.
  virtual std::vector<archive::KeptRecord> records(std::int64_t logger, std::uint32_t from,
                                                   std::uint32_t to, std::size_t limit) = 0;
  // How many kept records of a logger lie from `from` to `to` (inclusive).
  virtual std::int64_t countRecords(std::int64_t logger, std::uint32_t from, std::uint32_t to) = 0;
  virtual std::vector<ArchivedConflict> conflicts(std::int64_t logger) = 0;
  virtual std::vector<archive::Gap> gaps(std::int64_t logger) = 0;
  // The program wrote a new identifier to the logger of catalogue index `index` known as
  // `from`: its history goes on under `to`. "" when done (or when the archive holds no
  // such logger), else why not (another history already has that name).
  virtual std::string renameLogger(int index, const std::string& from, const std::string& to) = 0;
  // Hashes every kept download again and follows each logger's chain through its
  // downloads and audit entries; one line per entry changed or missing, empty when all
  // agree.
  virtual std::vector<std::string> verify() = 0;
  // The last failure of a query other than keep(), for the user; empty when none.
  virtual std::string lastError() const = 0;
  // Sends the downloads kept on this computer while the site archive was away; an archive
  // that is no site archive has none.
  virtual SiteSync sendWaiting() { return {}; }
  // Keeps one audit entry (its time, workstation and user as given, or filled in by the
  // archive when empty); false, with lastError(), when it could not.
  virtual bool keepAudit(const AuditEntry& entry) = 0;
  // The audit trail of the loggers with this identifier, from before they were given it
  // too (every logger when empty), oldest first.
  virtual std::vector<AuditEntry> auditTrail(const std::string& id) = 0;
};

}  // namespace quilm
