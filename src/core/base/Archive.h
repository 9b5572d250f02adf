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
  std::int32_t valuesHeld = 0;          // values in the logger's memory as its status said
  std::int64_t expectedRecords = 0;     // records those values make for the model
  bool complete = true;                 // false: stopped or cut short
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
