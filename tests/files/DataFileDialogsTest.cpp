// SPDX-License-Identifier: GPL-3.0-or-later
// Opening over unsaved records, saving over a file, a save that fails, and where the file
// dialogs start and what name they propose.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "SimLogger.h"
#include "core/app/Callbacks.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/base/state/LinkState.h"
#include "core/files/DataFiles.h"
#include "core/local/Local.h"
#include "core/views/DisplayControls.h"
#include "files/DataFilesFixture.h"
#include "model/clock/Clock.h"
#include "model/clock/PcClock.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"
#include "model/files/SpreadsheetFormat.h"
#include "support/DownloadAndFileSteps.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;
using testing::DataFiles;
using testing::kJune2024;
using testing::readBack;

TEST_F(DataFiles, OpeningOverUnsavedDataAsksFirst) {
  write(path("f.txt"),
        "   #1\nDate: x\nID= A\nSample_Rate= 00:01:00\nTotal_Records= 1\nUnit: C\n"
        "    1  06-15-2024 12:00:00  20.0 \n");
  // Five records marked unsaved; answering No to the question must leave them and the mark
  // untouched.
  app.store.loggedLength = 5;
  app.link.gFlag |= kFlagUnsaved;
  ui.answerConfirm(false);
  open(path("f.txt"));
  ASSERT_EQ(ui.popups().size(), 1u);
  EXPECT_EQ(ui.popups()[0].kind, MemoryUi::Popup::Kind::Confirm);
  EXPECT_EQ(ui.popups()[0].title, "warn9");
  EXPECT_EQ(ui.popups()[0].text, "warn10");
  EXPECT_EQ(app.store.loggedLength, 5);
  EXPECT_NE(app.link.gFlag & kFlagUnsaved, 0);

  ui.answerConfirm(true);
  // After Yes, the file's single record replaces the five and the unsaved mark is cleared.
  ui.fire(Ctl::MonitorRetrieve, Event::Commit);  // the scripted path is still waiting
  EXPECT_EQ(app.store.loggedLength, 1);
  EXPECT_EQ(app.link.gFlag & kFlagUnsaved, 0);
}

TEST_F(DataFiles, SavingOverAFileAsksAndANoWritesNothing) {
  app.store.loggedLength = 0;
  write(path("old.txt"), "old");
  ui.answerConfirm(false);
  // The second popup is the question about the existing file; after No, the old content is still
  // there.
  save(path("old.txt"));
  ASSERT_EQ(ui.popups().size(), 2u);
  EXPECT_EQ(ui.popups()[1].title, "warn9");
  EXPECT_EQ(ui.popups()[1].text, "warn21 " + path("old.txt") + " warn22");
  EXPECT_EQ(slurp(path("old.txt")), "old");

  ui.answerConfirm(true);
  save(path("old.txt"));
  // No records: exactly the six header lines.
  EXPECT_EQ(slurp(path("old.txt")),
            "   #1\r\nDate: 05-17-2024\r\nID= \r\nSample_Rate= 00:00:00\r\nTotal_Records= 0\r\n"
            "Unit: C\r\n");
  // A cancelled dialog does nothing at all.
  ui.clearPopups();
  ui.fire(Ctl::MonitorSave, Event::Commit);
  // Only the dialog itself is recorded: no question and no error follow it.
  EXPECT_EQ(ui.popups().size(), 1u);
}

// A save that fails keeps the old file whole, says so, and leaves the data unsaved.
TEST_F(DataFiles, AFailedSaveLeavesTheOldFileAndTheUnsavedMark) {
  someRecords(50);
  const std::string old = "old content that must survive\n";
  write(path("kept.txt"), old);
  fs::create_directories(path("a-folder.txt"));

  struct Case {
    const char* what;
    std::string file;
    bool fileLimit;  // writes beyond a few bytes fail, as on a full disk
  } const cases[] = {
      {"folder that cannot hold files", "/proc/quilm-test/data.txt", false},
      {"a folder of that name", path("a-folder.txt"), false},
      {"a device", "/dev/full", false},
      {"a write that fails midway", path("kept.txt"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.clearPopups();
    // Set again on each round, so a case that cleared it cannot hide behind the previous one.
    app.link.gFlag |= kFlagUnsaved;
    // The message line must still read "before" after a failed save.
    sendUserMessage(app, "before");
    ui.answerConfirm(true);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process when a write passes the size limit; with it ignored, the
    // write fails with an error that the save has to report.
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    if (c.fileLimit) {
      rlimit small = saved;
      // The 50 records are far more than 64 bytes, so the write fails partway through the file.
      small.rlim_cur = 64;
      ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit and the handler are restored right after the save, before any ASSERT can leave the
    // test early with them still in force.
    save(c.file);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "warn6");
    // rfind from position 0 tests for a prefix: the text must begin with the file's path and a
    // line end.
    EXPECT_EQ(shown[0].text.rfind(c.file + "\n", 0), 0u) << shown[0].text;
    EXPECT_NE(app.link.gFlag & kFlagUnsaved, 0);
    EXPECT_EQ(message(), "before");
  }
  EXPECT_EQ(slurp(path("kept.txt")), old);
  EXPECT_TRUE(fs::is_directory(path("a-folder.txt")));
  // Nothing half-written is left beside the file.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_))
    ++entries;
  // Only kept.txt and a-folder.txt, so no temporary file is left after any of the cases.
  EXPECT_EQ(entries, 2);
}

// 770000000 s after 2000-01-01 is 2024-05-26, the day of someRecords' first record.
TEST_F(DataFiles, SaveProposesANameOfTheIdentifierAndTheFirstDate) {
  // Spaces and slashes become single underscores, an empty identifier leaves the date alone, no
  // records leave the date out, and an identifier with nothing usable and no date gives Quilm.txt.
  const struct {
    const char* id;
    int records;
    const char* name;
  } cases[] = {
      {"LAB-7", 3, "LAB-7_2024-05-26.txt"},
      {"Room 12 / north", 3, "Room_12_north_2024-05-26.txt"},
      {"", 3, "2024-05-26.txt"},
      {"LAB-7", 0, "LAB-7.txt"},
      {"::", 0, "Quilm.txt"},
  };
  for (const auto& c : cases) {
    // With 0 records there is no first date, so the name comes from the identifier alone.
    someRecords(c.records);
    app.download.id = c.id;
    EXPECT_EQ(proposedFileName(app.download), c.name) << c.id;
  }
}

// After a file was opened or saved, the next dialog starts in its folder.
TEST_F(DataFiles, DialogsStartInTheFolderLastUsed) {
  app.local.savePath = dir_.string();
  app.local.retrievePath = dir_.string();
  const fs::path used = dir_ / "used";
  fs::create_directories(used);
  someRecords(3);
  app.download.id = "LAB-7";
  // The saved file goes to a folder other than the preference folders.
  ui.answerFile((used / "kept.txt").string());
  ui.fire(Ctl::MonitorSave, Event::Commit);
  ASSERT_TRUE(fs::exists(used / "kept.txt"));
  ui.clearPopups();
  // Both dialogs now start in that folder: Save proposes the name inside it, and Open shows the
  // folder itself.
  ui.fire(Ctl::MonitorSave, Event::Commit);
  ui.fire(Ctl::MonitorRetrieve, Event::Commit);
  ASSERT_EQ(ui.popups().size(), 2u);
  EXPECT_EQ(ui.popups()[0].text, (used / "LAB-7_2024-05-26.txt").string());
  EXPECT_EQ(ui.popups()[1].text, used.string());
}

TEST_F(DataFiles, DialogsStartInThePreferenceFoldersOrAtHome) {
  const char* home = std::getenv("HOME");
  // With HOME unset, the expected fallback is the empty string.
  const std::string homeDir = home != nullptr ? home : "";
  struct Case {
    std::string savePath;
    std::string retrievePath;
    std::string saveStart;
    std::string retrieveStart;
  } const cases[] = {
      {dir_.string(), dir_.string(), dir_.string(), dir_.string()},
      {"C:\\Logger\\Data", path("gone"), homeDir, homeDir},
      {"", dir_.string(), homeDir, dir_.string()},
  };
  // An existing folder is kept; a Windows-style path, a folder that does not exist and an empty
  // path each fall back to home.
  for (const Case& c : cases) {
    app.local.savePath = c.savePath;
    app.local.retrievePath = c.retrievePath;
    ui.clearPopups();
    ui.fire(Ctl::MonitorSave, Event::Commit);
    ui.fire(Ctl::MonitorRetrieve, Event::Commit);
    ASSERT_EQ(ui.popups().size(), 2u);
    EXPECT_EQ(ui.popups()[0].title, "Save");
    EXPECT_TRUE(ui.popups()[0].save);
    // The Save dialog's text is the start folder joined with the proposed file name.
    EXPECT_EQ(ui.popups()[0].text,
              (fs::path(c.saveStart) / proposedFileName(app.download)).string())
        << c.savePath;
    EXPECT_EQ(ui.popups()[1].title, "Open");
    EXPECT_FALSE(ui.popups()[1].save);
    EXPECT_EQ(ui.popups()[1].text, c.retrieveStart) << c.retrievePath;
  }
}

}  // namespace
}  // namespace quilm
