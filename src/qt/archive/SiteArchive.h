// SPDX-License-Identifier: GPL-3.0-or-later
// The site archive: the archive on a PostgreSQL server that every workstation shares,
// with this computer's archive behind it. A download goes to the server; when the server
// cannot take it (away, refused, cut off) it is kept here and noted as waiting, and sent
// later: at the next start, when the archive window opens, with `quilm archive sync`, and
// before the next download that reaches the server. Each download carries a key made
// where it was first kept, so one sent twice is kept once.
#pragma once

#include <QDateTime>
#include <memory>
#include <string>

#include "core/base/Archive.h"
#include "model/archive/KeptRecords.h"
#include "qt/archive/ServerUrl.h"
#include "qt/archive/SqlArchive.h"

namespace quilm {

class SiteArchive final : public Archive {
 public:
  // `local` may be empty (this computer's archive could not be opened): then a download
  // the server cannot take fails as it would without a site archive.
  SiteArchive(archive::ServerUrl url, std::unique_ptr<SqlArchive> local);

  // Tries the server now; false, with siteProblem(), when it cannot be reached.
  bool connect();
  bool connected() const { return site_ != nullptr; }
  const std::string& siteProblem() const { return siteProblem_; }
  SqlArchive* local() const { return local_.get(); }

  std::string location() const override;
  KeepOutcome keep(const DownloadToKeep& download) override;
  // A running download is kept on this computer as it arrives (the server may be away or
  // go away while it runs); its end sends it to the server as a download that waited here.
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
  std::vector<ArchivedConflict> conflicts(std::int64_t logger) override;
  std::vector<archive::Gap> gaps(std::int64_t logger) override;
  // On the server when it can be reached, and on this computer's copy as well, so that the
  // downloads waiting here join the renamed history when they are sent.
  std::string renameLogger(int index, const std::string& from, const std::string& to) override;
  std::vector<std::string> verify() override;
  std::string lastError() const override;
  SiteSync sendWaiting() override;
  // To the server when it can be reached, else kept on this computer.
  bool keepAudit(const AuditEntry& entry) override;
  std::vector<AuditEntry> auditTrail(const std::string& id) override;

 private:
  // The archive that answers questions: the server when it can be reached (tried again
  // at most every few seconds), else this computer's.
  SqlArchive* reader();
  void lose(const std::string& why);

  archive::ServerUrl url_;
  std::unique_ptr<SqlArchive> site_;
  std::unique_ptr<SqlArchive> local_;
  std::string siteProblem_;
  QDateTime lastTry_;
  SqlArchive* lastReader_ = nullptr;
};

}  // namespace quilm
