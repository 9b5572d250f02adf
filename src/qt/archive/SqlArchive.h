// The archive on Qt SQL: one SQLite file on this computer. The statements are portable
// SQL, so the same class can serve a server database once it is given one.
#pragma once

#include <QString>
#include <memory>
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
