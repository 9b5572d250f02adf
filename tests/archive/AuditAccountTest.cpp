// SPDX-License-Identifier: GPL-3.0-or-later
// The audit trail names the account that really runs the program. Whoever starts it can
// set USER, LOGNAME and USERNAME to any name; none of them may reach the trail.
#include <pwd.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/base/Archive.h"
#include "qt/archive/Keeper.h"
#include "qt/archive/SqlArchive.h"

namespace quilm {
namespace {

// Sets the variables for the lifetime of the object, then puts back what was there.
class LyingEnvironment {
 public:
  explicit LyingEnvironment(const char* name) {
    for (std::size_t k = 0; k < kNames.size(); ++k) {
      if (const char* was = std::getenv(kNames[k])) saved_[k] = was;
      setenv(kNames[k], name, 1);
    }
  }
  ~LyingEnvironment() {
    for (std::size_t k = 0; k < kNames.size(); ++k) {
      if (saved_[k])
        setenv(kNames[k], saved_[k]->c_str(), 1);
      else
        unsetenv(kNames[k]);
    }
  }
  LyingEnvironment(const LyingEnvironment&) = delete;
  LyingEnvironment& operator=(const LyingEnvironment&) = delete;

 private:
  static constexpr std::array<const char*, 3> kNames{"USER", "LOGNAME", "USERNAME"};
  std::array<std::optional<std::string>, 3> saved_;
};

std::string realAccount() {
  const passwd* entry = getpwuid(geteuid());
  return entry != nullptr ? entry->pw_name : "uid " + std::to_string(geteuid());
}

TEST(AuditAccount, TheTrailNamesTheRealAccountWhateverTheEnvironmentClaims) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string account = realAccount();
  for (const char* claimed : {"mallory", ""}) {
    SCOPED_TRACE(std::string("USER=") + claimed);
    const LyingEnvironment lie(claimed);
    EXPECT_EQ(accountName(), account);

    const std::string file =
        dir.filePath(QStringLiteral("archive-%1.sqlite").arg(QString::fromUtf8(claimed)))
            .toStdString();
    ArchiveOpening opening = openSqliteArchive(file);
    ASSERT_TRUE(opening.error.empty()) << opening.error;
    AuditEntry entry;
    entry.id = "LAB-7";
    entry.command = "clock";
    entry.sent = "T";
    ASSERT_TRUE(opening.archive->keepAudit(entry)) << opening.archive->lastError();
    const std::vector<AuditEntry> trail = opening.archive->auditTrail("LAB-7");
    ASSERT_EQ(trail.size(), 1U);
    EXPECT_EQ(trail[0].user, account);
    EXPECT_EQ(trail[0].workstation, workstationName());
    EXPECT_FALSE(trail[0].workstation.empty());
  }
}

}  // namespace
}  // namespace quilm
