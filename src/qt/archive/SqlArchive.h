// SPDX-License-Identifier: GPL-3.0-or-later
// The archive on Qt SQL: one SQLite file on this computer. The statements are portable
// SQL, so the same class can serve a server database once it is given one.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <span>
#include <string>

#include "core/base/Archive.h"
#include "model/archive/KeptRecords.h"
#include "qt/archive/ArchiveSchema.h"

class QSqlDatabase;
class QSqlQuery;

namespace quilm {

class SqlArchive final : public Archive {
 public:
  // Takes over an open connection (by its name) whose schema is current.
  SqlArchive(QString connection, std::string location, archive::SqlDialect dialect);
  ~SqlArchive() override;
  SqlArchive(const SqlArchive&) = delete;
  SqlArchive& operator=(const SqlArchive&) = delete;

  std::string location() const override { return location_; }
  KeepOutcome keep(const DownloadToKeep& download) override;
  // A download kept while it runs (SqlRunning.cpp).
  std::int64_t beginKeeping(const DownloadToKeep& head, std::string& why) override;
  bool keepArrived(std::int64_t download, const std::vector<datafile::DataFileRecord>& records,
                   const std::vector<std::string>& replyLines, std::string& why) override;
  KeepOutcome endKeeping(std::int64_t download, const DownloadToKeep& whole) override;
  std::vector<InterruptedDownload> closeInterrupted() override;
  std::vector<LoggerSummary> loggers() override;
  std::optional<LoggerSummary> findLogger(const std::string& id) override;
  std::vector<archive::KeptRecord> records(std::int64_t logger, std::uint32_t from,
                                           std::uint32_t to, std::size_t limit) override;
  std::int64_t countRecords(std::int64_t logger, std::uint32_t from, std::uint32_t to) override;
  std::string renameLogger(int index, const std::string& from, const std::string& to) override;
  std::vector<ArchivedConflict> conflicts(std::int64_t logger) override;
  std::vector<archive::Gap> gaps(std::int64_t logger) override;
  std::vector<std::string> verify() override;
  std::string lastError() const override { return lastError_; }
  bool keepAudit(const AuditEntry& entry) override;  // SqlAudit.cpp
  std::vector<AuditEntry> auditTrail(const std::string& id) override;

  // Keeps the download once under `origin`, the key it was given where it was first kept
  // (empty: none): one kept before under the same key is AlreadyKept. A non-empty
  // `waitingPayload` notes it, in the same transaction, as waiting for the site archive.
  KeepOutcome keepOnce(const DownloadToKeep& download, const std::string& origin,
                       const std::string& waitingPayload);

  // beginKeeping() for a download given the key `origin` where it was first kept.
  std::int64_t beginKeepingAs(const DownloadToKeep& head, const std::string& origin,
                              std::string& why);

  // endKeeping() that also notes the download, in the same transaction, as waiting for
  // the site archive under the key it was begun with (an empty payload: not waiting).
  KeepOutcome endKeepingWaiting(std::int64_t download, DownloadState state,
                                const std::string& waitingPayload);

  // A kept download read back from the tables as it was handed over: its description,
  // reply lines and records. Empty, with lastError(), when it cannot be read.
  std::optional<DownloadToKeep> keptDownload(std::int64_t download);
  // The download kept here waits for the site archive under the key it was begun with.
  bool noteWaiting(std::int64_t download, const std::string& payload);

  // Downloads kept here that wait for the site archive, oldest first (SqlWaiting.cpp).
  struct Waiting {
    std::string origin;
    std::string payload;
  };
  std::vector<Waiting> waiting(std::size_t limit);
  // How many wait; -1 when that cannot be read.
  std::int64_t waitingCount();
  // The download no longer waits (it reached the site archive).
  bool forgetWaiting(const std::string& origin);

  // Who keeps the downloads: this computer's name and the user's login name.
  void setKeeper(std::string workstation, std::string user);

 private:
  QSqlDatabase database() const;
  bool fail(const QSqlQuery& query);
  std::vector<LoggerSummary> loggersWhere(const QString& condition, const QString& id);
  // The first columns of a download row, in the order of downloadChainColumns(): when and
  // by whom it is kept, and how the logger described it. The state, counts and hashes follow.
  QVariantList describedColumns(const DownloadToKeep& d) const;
  // What folding records into a history did.
  struct Folded {
    std::size_t fresh = 0;
    std::size_t same = 0;
    std::size_t conflicts = 0;
    std::int64_t gapChange = 0;
  };
  // Folds `incoming` (records of `download`, in their own order) into the history of
  // `logger`, whose sessions before it are `sessions` and `session` its own: the fresh
  // records and the conflicts are inserted. "" or why not.
  std::string foldRecords(QSqlQuery& q, qint64 logger, qint64 download,
                          std::span<const archive::LoggerSession> sessions,
                          const archive::LoggerSession& session,
                          std::span<const archive::KeptRecord> incoming, Folded& out);
  // Ends the running download `download` with `state` inside the caller's transaction:
  // its counts and hashes from what the tables hold, and its link in the chain.
  std::string settleRunning(QSqlQuery& q, qint64 download, DownloadState state);
  // Adds what each logger's chain shows changed or missing (SqlChainCheck.cpp); false,
  // with lastError(), when it could not be read.
  bool verifyChains(std::vector<std::string>& findings);
  // The sessions of the logger's kept downloads (SqlGaps.cpp); false when `q` failed.
  static bool readSessions(QSqlQuery& q, std::int64_t logger,
                           std::vector<archive::LoggerSession>& sessions);

  QString connection_;
  std::string location_;
  archive::SqlDialect dialect_;
  std::string workstation_;
  std::string user_;
  std::string lastError_;
};

// What opening the archive file found.
struct ArchiveOpening {
  std::unique_ptr<SqlArchive> archive;  // empty when it could not be opened
  std::string error;                    // why not, for the user
  // A damaged archive file moved aside here; a new archive was started in its place.
  std::string setAside;
  std::string setAsideWhy;  // what was wrong with it
};

// Opens the SQLite archive at `path`, creating it and its folder when missing and bringing
// an older schema up to date. A file that is no archive or is damaged is never written:
// it is renamed beside itself and a new archive started. A locked or unreadable file is
// left alone and reported.
ArchiveOpening openSqliteArchive(const std::string& path);

}  // namespace quilm
