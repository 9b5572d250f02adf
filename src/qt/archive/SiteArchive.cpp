// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/archive/SiteArchive.h"

#include <QUuid>

#include "core/base/Archive.h"
#include "model/archive/KeptRecords.h"
#include "qt/archive/ServerUrl.h"
#include "model/link/Reply.h"
#include "qt/archive/ServerOpen.h"
#include "qt/archive/WaitingDownload.h"

namespace quilm {

namespace {

// A server found away is not asked again by every question the windows ask.
constexpr qint64 kRetryAfterMs = 10000;
// Waiting downloads read from this computer's archive at a time.
constexpr std::size_t kSendBatch = 50;

}  // namespace

// Nothing is connected here; keep, sendWaiting and keepAudit connect the first time they need the
// server.
SiteArchive::SiteArchive(archive::ServerUrl url, std::unique_ptr<SqlArchive> local)
    : url_(std::move(url)), local_(std::move(local)) {}

bool SiteArchive::connect() {
  // Stamped before the attempt, so reader waits kRetryAfterMs from this try whether it succeeds or
  // fails. The old connection and lastReader_ are dropped first, so a failed reconnect leaves
  // nothing pointing at the previous archive.
  lastTry_ = QDateTime::currentDateTimeUtc();
  lastReader_ = nullptr;
  site_.reset();
  ArchiveOpening opening = openServerArchive(url_);
  if (!opening.archive) {
    siteProblem_ = opening.error;
    return false;
  }
  site_ = std::move(opening.archive);
  siteProblem_.clear();
  return true;
}

void SiteArchive::lose(const std::string& why) {
  // The connection may be cut; the next use connects anew.
  siteProblem_ = "the site archive " + archive::shownUrl(url_) + ": " + why;
  lastReader_ = nullptr;
  site_.reset();
  lastTry_ = QDateTime::currentDateTimeUtc();
}

std::string SiteArchive::location() const {
  return archive::shownUrl(url_);
}

KeepOutcome SiteArchive::keep(const DownloadToKeep& download) {
  // A fresh key for each download, made before either archive is tried. It goes with the download
  // to the server, or, while it waits here, later through sendWaiting, so keepOnce with the same
  // origin keeps it once.
  const std::string origin = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
  // Unlike reader, a lost server is retried at once here, with no wait.
  if (site_ || connect()) {
    KeepOutcome out = site_->keepOnce(download, origin, {});
    if (out.status != KeepOutcome::Status::Failed) {
      // The server is here: what waited for it goes now.
      if (local_ && local_->waitingCount() > 0) out.waitingForSite = sendWaiting().waiting;
      return out;
    }
    // A failed keep on the server drops the connection, and the download falls through to this
    // computer.
    lose(out.error);
  }
  if (!local_) {
    KeepOutcome failed;
    failed.error = siteProblem_;
    return failed;
  }
  KeepOutcome out = local_->keepOnce(download, origin, waitingPayload(download));
  if (out.status == KeepOutcome::Status::Failed) {
    out.error = siteProblem_ + "; " + out.error;
    return out;
  }
  // At least 1, because this download has just joined the waiting ones, even when waitingCount
  // reports less.
  out.waitingForSite = std::max<std::int64_t>(1, local_->waitingCount());
  out.siteProblem = siteProblem_;
  return out;
}

std::int64_t SiteArchive::beginKeeping(const DownloadToKeep& head, std::string& why) {
  if (!local_) return Archive::beginKeeping(head, why);  // kept at its end, on the server
  const std::string origin = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
  // Kept here under its own fresh origin; endKeepingWaiting later marks it waiting with that key.
  return local_->beginKeepingAs(head, origin, why);
}

bool SiteArchive::keepArrived(std::int64_t download,
                              const std::vector<datafile::DataFileRecord>& records,
                              const std::vector<std::string>& replyLines, std::string& why) {
  if (!local_) return Archive::keepArrived(download, records, replyLines, why);
  return local_->keepArrived(download, records, replyLines, why);
}

KeepOutcome SiteArchive::endKeeping(std::int64_t download, const DownloadToKeep& whole) {
  // Without a local archive, nothing was kept as the download arrived, so the whole download goes
  // in one keep.
  if (!local_) return keep(whole);
  KeepOutcome out = local_->endKeepingWaiting(download, whole.state, waitingPayload(whole));
  if (out.status == KeepOutcome::Status::Failed) return out;
  // Sent now when the server is here; else it waits with the others.
  const SiteSync sync = sendWaiting();
  out.waitingForSite = sync.waiting;
  out.siteProblem = sync.problem;
  return out;
}

std::vector<InterruptedDownload> SiteArchive::closeInterrupted() {
  if (!local_) return {};
  std::vector<InterruptedDownload> closed = local_->closeInterrupted();
  // What they hold goes to the site archive as a download that waited here.
  for (const InterruptedDownload& d : closed) {
    if (const std::optional<DownloadToKeep> kept = local_->keptDownload(d.downloadId)) {
      local_->noteWaiting(d.downloadId, waitingPayload(*kept));
    }
  }
  // A single attempt to send what was marked waiting; its outcome is not returned, only the closed
  // downloads.
  if (!closed.empty()) sendWaiting();
  return closed;
}

SiteSync SiteArchive::sendWaiting() {
  SiteSync sync;
  if (!local_) return sync;
  if (!site_ && !connect()) {
    sync.problem = siteProblem_;
    sync.waiting = std::max<std::int64_t>(0, local_->waitingCount());
    return sync;
  }
  std::vector<std::string> unreadable;
  for (;;) {
    // Unreadable entries stay in the waiting list, so the batch grows by their count to leave room
    // for kSendBatch others. With 3 unreadable, 53 are read, 3 are skipped and up to 50 are sent.
    const std::vector<SqlArchive::Waiting> batch = local_->waiting(kSendBatch + unreadable.size());
    bool progressed = false;
    for (const SqlArchive::Waiting& w : batch) {
      if (std::find(unreadable.begin(), unreadable.end(), w.origin) != unreadable.end()) continue;
      const std::optional<DownloadToKeep> download = downloadOfPayload(w.payload);
      if (!download) {
        // Left where it is for a person to look at; never dropped.
        unreadable.push_back(w.origin);
        // Only the last unreadable origin is named.
        sync.problem = "a waiting download on this computer cannot be read (" + w.origin + ")";
        continue;
      }
      // An entry is forgotten here only after the server has kept it. If the program stops in
      // between, the entry is sent again and kept once by its origin.
      const KeepOutcome out = site_->keepOnce(*download, w.origin, {});
      if (out.status == KeepOutcome::Status::Failed) {
        lose(out.error);
        sync.problem = siteProblem_;
        sync.waiting = std::max<std::int64_t>(0, local_->waitingCount());
        return sync;
      }
      // Continuing after a failed forget would read the same entry back in the next batch.
      if (!local_->forgetWaiting(w.origin)) {
        sync.problem = "this computer's archive: " + local_->lastError();
        sync.waiting = std::max<std::int64_t>(0, local_->waitingCount());
        return sync;
      }
      ++sync.sent;
      progressed = true;
    }
    // A batch that sent nothing (empty, or only unreadable entries) ends the loop.
    if (!progressed) break;
  }
  sync.waiting = std::max<std::int64_t>(0, local_->waitingCount());
  return sync;
}

bool SiteArchive::keepAudit(const AuditEntry& entry) {
  if (site_ || connect()) {
    if (site_->keepAudit(entry)) return true;
    lose(site_->lastError());
  }
  // lastReader_ points at this computer's archive, so lastError reports its failure. Without a
  // local archive it stays null and lastError gives siteProblem_.
  lastReader_ = local_.get();
  return local_ && local_->keepAudit(entry);
}

std::vector<AuditEntry> SiteArchive::auditTrail(const std::string& id) {
  SqlArchive* a = reader();
  return a ? a->auditTrail(id) : std::vector<AuditEntry>{};
}

SqlArchive* SiteArchive::reader() {
  // The server is retried only once kRetryAfterMs has passed since lastTry_. The archive that
  // answers is recorded so that lastError asks that one.
  if (!site_ && lastTry_.msecsTo(QDateTime::currentDateTimeUtc()) >= kRetryAfterMs) connect();
  lastReader_ = site_ ? site_.get() : local_.get();
  return lastReader_;
}

std::string SiteArchive::lastError() const {
  if (lastReader_ == nullptr) return siteProblem_.empty() ? std::string{} : siteProblem_;
  return lastReader_->lastError();
}

std::vector<LoggerSummary> SiteArchive::loggers() {
  SqlArchive* a = reader();
  return a ? a->loggers() : std::vector<LoggerSummary>{};
}

std::optional<LoggerSummary> SiteArchive::findLogger(const std::string& id) {
  SqlArchive* a = reader();
  return a ? a->findLogger(id) : std::nullopt;
}

std::vector<archive::KeptRecord> SiteArchive::records(std::int64_t logger, std::uint32_t from,
                                                      std::uint32_t to, std::size_t limit) {
  SqlArchive* a = reader();
  return a ? a->records(logger, from, to, limit) : std::vector<archive::KeptRecord>{};
}

std::int64_t SiteArchive::countRecords(std::int64_t logger, std::uint32_t from, std::uint32_t to) {
  SqlArchive* a = reader();
  return a ? a->countRecords(logger, from, to) : 0;
}

std::string SiteArchive::renameLogger(int index, const std::string& from, const std::string& to) {
  SqlArchive* a = reader();
  if (a == nullptr) return siteProblem_;
  const std::string why = a->renameLogger(index, from, to);
  // The local copy is renamed too, but only when the server answered and succeeded; its result is
  // ignored. When the server was away, only this computer's archive is renamed.
  if (why.empty() && a != local_.get() && local_) (void)local_->renameLogger(index, from, to);
  return why;
}

std::vector<ArchivedConflict> SiteArchive::conflicts(std::int64_t logger) {
  SqlArchive* a = reader();
  return a ? a->conflicts(logger) : std::vector<ArchivedConflict>{};
}

std::vector<archive::Gap> SiteArchive::gaps(std::int64_t logger) {
  SqlArchive* a = reader();
  return a ? a->gaps(logger) : std::vector<archive::Gap>{};
}

std::vector<std::string> SiteArchive::verify() {
  SqlArchive* a = reader();
  // Only the archive that reader picks is checked, not both.
  return a ? a->verify() : std::vector<std::string>{};
}

}  // namespace quilm
