// SPDX-License-Identifier: GPL-3.0-or-later
// An archive for the tests of the program logic: it remembers what it was given, or
// fails as told, and holds nothing.
#pragma once

#include <string>
#include <vector>

#include "core/base/Archive.h"
#include "model/archive/KeptRecords.h"
#include "model/link/Reply.h"

namespace quilm::testing {

// An archive that remembers what it was given, or fails as told.
class RecordingArchive final : public Archive {
 public:
  std::string location() const override { return "memory"; }
  KeepOutcome keep(const DownloadToKeep& download) override {
    kept.push_back(download);
    KeepOutcome out;
    out.status = failWith.empty() ? KeepOutcome::Status::Kept : KeepOutcome::Status::Failed;
    out.error = failWith;
    return out;
  }
  std::vector<LoggerSummary> loggers() override { return histories; }
  std::optional<LoggerSummary> findLogger(const std::string&) override { return std::nullopt; }
  // Keeps a download while it runs only when told to (`runs`); else at its end, with keep().
  std::int64_t beginKeeping(const DownloadToKeep& head, std::string& why) override {
    why.clear();
    if (!runs) return 0;
    begun.push_back(head);
    return kRunning;
  }
  bool keepArrived(std::int64_t download, const std::vector<datafile::DataFileRecord>& records,
                   const std::vector<std::string>& replyLines, std::string& why) override {
    why = batchFailsWith;
    if (download != kRunning || !batchFailsWith.empty()) return false;
    batches.push_back(records.size());
    arrived.insert(arrived.end(), records.begin(), records.end());
    arrivedLines.insert(arrivedLines.end(), replyLines.begin(), replyLines.end());
    return true;
  }
  KeepOutcome endKeeping(std::int64_t download, const DownloadToKeep& whole) override {
    ended.push_back(whole.state);
    KeepOutcome out;
    out.status = failWith.empty() && download == kRunning ? KeepOutcome::Status::Kept
                                                          : KeepOutcome::Status::Failed;
    out.error = failWith;
    return out;
  }
  std::vector<archive::KeptRecord> records(std::int64_t, std::uint32_t, std::uint32_t,
                                           std::size_t) override {
    return {};
  }
  std::int64_t countRecords(std::int64_t, std::uint32_t, std::uint32_t) override { return 0; }
  std::string renameLogger(int index, const std::string& from, const std::string& to) override {
    renames.push_back({index, from, to});
    return renameFailsWith;
  }
  std::vector<ArchivedConflict> conflicts(std::int64_t) override { return {}; }
  std::vector<archive::Gap> gaps(std::int64_t) override { return {}; }
  std::vector<std::string> verify() override { return {}; }
  std::string lastError() const override { return {}; }
  bool keepAudit(const AuditEntry& entry) override {
    audit.push_back(entry);
    return true;
  }
  std::vector<AuditEntry> auditTrail(const std::string&) override { return audit; }

  struct Rename {
    int index;
    std::string from, to;
    bool operator==(const Rename&) const = default;
  };
  std::vector<DownloadToKeep> kept;
  std::vector<LoggerSummary> histories;  // what loggers() lists
  // A download kept while it runs: its head, the size of each batch, what arrived in them,
  // and how it ended.
  static constexpr std::int64_t kRunning = 7;
  bool runs = false;
  std::string batchFailsWith;
  std::vector<DownloadToKeep> begun;
  std::vector<std::size_t> batches;
  std::vector<datafile::DataFileRecord> arrived;
  std::vector<std::string> arrivedLines;
  std::vector<DownloadState> ended;
  std::vector<AuditEntry> audit;
  std::string failWith;
  std::vector<Rename> renames;
  std::string renameFailsWith;
};

}  // namespace quilm::testing
