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
  std::vector<LoggerSummary> loggers() override { return {}; }
  std::optional<LoggerSummary> findLogger(const std::string&) override { return std::nullopt; }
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
  std::vector<AuditEntry> audit;
  std::string failWith;
  std::vector<Rename> renames;
  std::string renameFailsWith;
};

}  // namespace quilm::testing
