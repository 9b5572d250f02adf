// SPDX-License-Identifier: GPL-3.0-or-later
// The one reader and the one writer of every file: what they refuse, and what they leave.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "model/base/FileIo.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
 protected:
  FileIo() {
    dir_ = fs::path(::testing::TempDir()) /
           ("quilm-fileio-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~FileIo() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      names.insert(e.path().filename().string());
    return names;
  }
  // The number of a process that has ended.
  static long endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }

  fs::path dir_;
};

// Nothing that is no regular file is waited on or read without end; what is read is all
// of a file or nothing.
TEST_F(FileIo, ReadsRegularFilesWholeAndRefusesEverythingElseAtOnce) {
  std::ofstream(path("data.txt"), std::ios::binary) << "   #1\r\nline\r\n";
  std::ofstream(path("big.txt"), std::ios::binary) << std::string(101, 'x');
  fs::create_directories(path("folder"));
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  fs::create_symlink(path("data.txt"), path("link.txt"));
  fs::create_symlink(path("pipe"), path("link-to-pipe"));
  struct Case {
    std::string file;
    int why;
    std::string bytes;
  } const cases[] = {
      {path("data.txt"), 0, "   #1\r\nline\r\n"},
      {path("link.txt"), 0, "   #1\r\nline\r\n"},
      {path("missing.txt"), ENOENT, ""},
      {path("folder"), EISDIR, ""},
      {path("pipe"), kReadNotRegular, ""},  // would wait for a writer for ever
      {path("link-to-pipe"), kReadNotRegular, ""},
      {"/dev/zero", kReadNotRegular, ""},  // would never end
      {path("big.txt"), kReadTooLarge, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string bytes = "left from before";
    EXPECT_EQ(readWholeFile(c.file, bytes, 100), c.why);
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST_F(FileIo, WritesThroughLinksAndOverLongNamesWithoutDebris) {
  const std::string longName = std::string(251, 'n') + ".txt";  // 255 bytes, the most allowed
  std::string cjk;
  for (int i = 0; i < 80; ++i)
    cjk += "\xE6\xB8\xA9";  // 80 three-byte characters
  std::ofstream(path("real.ini")) << "old";
  fs::create_symlink("real.ini", path("Quilm.ini"));
  fs::create_symlink("later.ini", path("dangling.ini"));
  fs::create_directories(path("folder.txt"));
  struct Case {
    std::string name;  // written
    fs::path lands;    // where the bytes end up
    bool ok;
  } const cases[] = {
      {"Quilm.ini", dir_ / "real.ini", true},
      {"dangling.ini", dir_ / "later.ini", true},
      {longName, dir_ / longName, true},
      {cjk + ".txt", dir_ / (cjk + ".txt"), true},
      {"folder.txt", {}, false},
      {"no/such/folder.txt", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = writeFileAtomically(path(c.name), "new");
    EXPECT_EQ(why.empty(), c.ok) << why;
    if (c.ok) {
      EXPECT_EQ(slurp(c.lands), "new");
    }
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path("Quilm.ini"))));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path("dangling.ini"))));
  EXPECT_EQ(entries(), (std::set<std::string>{"Quilm.ini", "real.ini", "dangling.ini", "later.ini",
                                              longName, cjk + ".txt", "folder.txt"}));
}

// A run killed between writing and moving leaves its temporary file; the next write in that
// folder removes those whose process has ended, and no other file.
TEST_F(FileIo, AWriteRemovesTheTemporariesOfEndedRunsOnly) {
  const std::string ended = std::to_string(endedProcess());
  const std::string running = std::to_string(::getppid());
  const struct {
    std::string name;
    bool stays;
  } files[] = {
      {".quilm-" + ended + "-0", false},
      {".data.txt.quilm-" + ended + "-12", false},  // the names of earlier versions
      {".quilm-" + running + "-3", true},           // another run is writing it right now
      {".quilm-" + ended + "-x", true},             // not our name
      {"quilm-" + ended + "-0", true},
      {"notes.txt", true},
  };
  for (const auto& f : files)
    std::ofstream(path(f.name)) << "x";
  ASSERT_EQ(writeFileAtomically(path("data.txt"), "new"), "");
  std::set<std::string> expected{"data.txt"};
  for (const auto& f : files) {
    if (f.stays) expected.insert(f.name);
  }
  EXPECT_EQ(entries(), expected);
}

TEST_F(FileIo, AWriteProtectedFileIsReplacedOnlyWhenThatWasAsked) {
  for (const WriteProtected how : {WriteProtected::Refuse, WriteProtected::Replace}) {
    const bool replace = how == WriteProtected::Replace;
    SCOPED_TRACE(replace ? "replace" : "refuse");
    const std::string file = path(replace ? "replaced.txt" : "refused.txt");
    std::ofstream(file) << "kept";
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(isWriteProtected(file));
    EXPECT_EQ(writeFileAtomically(file, "new", how).empty(), replace);
    EXPECT_EQ(slurp(file), replace ? "new" : "kept");
    // Replaced, it is as protected as it was.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  std::ofstream(path("plain.txt")) << "x";
  EXPECT_FALSE(isWriteProtected(path("plain.txt")));
  EXPECT_FALSE(isWriteProtected(path("absent.txt")));
}

TEST(TemporaryFileNames, AreRecognisedWithTheirProcess) {
  struct Case {
    const char* name;
    long owner;
  } const cases[] = {
      {".quilm-123-0", 123},
      {".data.txt.quilm-77-5", 77},
      {".quilm-123-", 0},
      {".quilm--0", 0},
      {"quilm-123-0", 0},
      {".xquilm-123-0", 0},
      {".quilm-12a-0", 0},
      {".quilm-1234567890123-0", 0},
      {".", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(temporaryFileOwner(c.name), c.owner) << c.name;
}

}  // namespace
}  // namespace quilm
