// SPDX-License-Identifier: GPL-3.0-or-later
// Every download handed to the archive the moment it ends, and nothing lost when the
// archive cannot take it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/MainWindow.h"
#include "core/app/Scheduler.h"
#include "core/app/Startup.h"
#include "core/app/ui/MemoryUi.h"
#include "core/archive/KeepDownload.h"
#include "core/base/Archive.h"
#include "core/base/Ui.h"
#include "core/base/state/LinkState.h"
#include "core/device/Download.h"
#include "link/LinkFixture.h"
#include "model/archive/KeptRecords.h"
#include "model/device/RecordStore.h"
#include "model/link/Reply.h"
#include "support/RecordingArchive.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

using testing::RecordingArchive;

class KeepDownload : public testing::LinkFixture {
 protected:
  KeepDownload() {
    spool_ =
        fs::path(::testing::TempDir()) /
        ("spool-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(spool_);
    app.archive.store = &archive_;
    app.archive.spoolDir = spool_.string();
    app.tx.wArchive = "Archive";
    app.dev.eDeviceName = "TH-4";
    app.dev.eVersion = 2.5F;
    app.dev.currDeviceId = 4;  // temperature and humidity
    app.dev.eUnit = 'C';
    app.dev.eId = "LAB-7";
    app.dev.eSampleRate = 60;
    app.dev.eSampleTime = 1000;
    app.dev.eLength = 4;  // two records of two values
    app.link.fDownloadNow = 1;
    beginDownload(app);  // as the download request goes out
  }
  ~KeepDownload() override { fs::remove_all(spool_); }

  std::vector<fs::path> spooled() const {
    std::vector<fs::path> files;
    if (fs::exists(spool_)) {
      for (const auto& entry : fs::directory_iterator(spool_))
        files.push_back(entry.path());
    }
    return files;
  }

  RecordingArchive archive_;
  fs::path spool_;
};

TEST_F(KeepDownload, TheDownloadIsKeptWithItsLoggerStatusRecordsAndReplyLines) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool stopAsked;
    DownloadState state;
    const char* message;  // "": not checked
  };
  const Case cases[] = {
      {"all records",
       {"d 235 501", "d 236 502"},
       false,
       DownloadState::Complete,
       "Download complete and kept in the archive."},
      {"fewer than the logger holds", {"d 235 501"}, false, DownloadState::Cut, ""},
      {"stopped by the user",
       {"d 235 501", "d 236 502"},
       true,
       DownloadState::Stopped,
       "Download stopped after 2 of 2 records; kept in the archive."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    archive_.kept.clear();
    clearLoggedData(app.store);
    app.store.loggedLength = 0;
    for (const std::string& line : c.lines)
      parse(line);
    app.link.downloadStopped = c.stopAsked;
    updateAllPoint(app);

    ASSERT_EQ(archive_.kept.size(), 1U);
    const DownloadToKeep& d = archive_.kept.front();
    EXPECT_EQ(d.index, 4);
    EXPECT_EQ(d.id, "LAB-7");
    EXPECT_EQ(d.modelCode, "TH-4");
    EXPECT_EQ(d.firmware, "2.5");
    EXPECT_EQ(d.interval, 60);
    EXPECT_EQ(d.startTime, 1000U);
    EXPECT_EQ(d.valuesHeld, 4);
    EXPECT_EQ(d.expectedRecords, 2);
    EXPECT_EQ(d.state, c.state);
    EXPECT_EQ(d.replyLines, c.lines);
    ASSERT_EQ(d.records.size(), c.lines.size());
    EXPECT_EQ(d.records[0].rtc, 1000U);
    EXPECT_NEAR(d.records[0].values[0], 23.5, 1e-4);
    EXPECT_NEAR(d.records[0].values[2], 50.1, 1e-4);
    // Kept: no box of the archive, the next download starts with no lines of this one.
    for (const MemoryUi::Popup& popup : ui.popups())
      EXPECT_NE(popup.title, "Archive") << popup.text;
    EXPECT_TRUE(app.archive.replyLines.empty());
    EXPECT_TRUE(app.archive.lastDownloadKept);
    // Nothing left to save: the message does not ask for it.
    if (*c.message != '\0') {
      EXPECT_EQ(message(), c.message);
    }
  }
}

// While it runs, a download reaches the archive in batches: every second, or at once when
// 500 records wait; the end keeps the rest and only marks how it ended.
TEST_F(KeepDownload, ARunningDownloadIsKeptInBatchesAndItsEndOnlyMarksIt) {
  archive_.runs = true;
  app.dev.eLength = 2 * 600;  // 600 records of two values
  beginDownload(app);
  ASSERT_EQ(archive_.begun.size(), 1U);
  EXPECT_EQ(archive_.begun.front().state, DownloadState::Running);
  EXPECT_EQ(archive_.begun.front().expectedRecords, 600);
  EXPECT_TRUE(archive_.begun.front().records.empty());

  const auto records = [&](int n) {
    for (int k = 0; k < n; ++k)
      parse("d 235 501");
  };
  const auto ticks = [&](int n) {
    for (int k = 0; k < n; ++k)
      keepingTick(app);
  };
  records(3);
  ticks(9);  // 0.9 s
  EXPECT_TRUE(archive_.batches.empty());
  ticks(1);
  EXPECT_EQ(archive_.batches, (std::vector<std::size_t>{3}));
  records(kBatchRecords);  // no second needed for these
  EXPECT_EQ(archive_.batches, (std::vector<std::size_t>{3, kBatchRecords}));
  ticks(30);  // nothing waits: nothing is kept
  EXPECT_EQ(archive_.batches.size(), 2U);
  records(2);
  app.link.downloadStopped = true;
  updateAllPoint(app);

  EXPECT_EQ(archive_.batches, (std::vector<std::size_t>{3, kBatchRecords, 2}));
  EXPECT_EQ(archive_.arrived.size(), 505U);
  EXPECT_EQ(archive_.arrived[3].rtc, 1000U + 3 * 60);
  EXPECT_EQ(archive_.arrivedLines.size(), 505U);
  EXPECT_EQ(archive_.ended, (std::vector<DownloadState>{DownloadState::Stopped}));
  EXPECT_TRUE(archive_.kept.empty()) << "kept a second time at the end";
  EXPECT_TRUE(app.archive.lastDownloadKept);
  EXPECT_TRUE(spooled().empty());
  EXPECT_EQ(message(), "Download stopped after 505 of 600 records; kept in the archive.");

  // A batch the archive cannot take: the download goes to the spool folder at its end.
  ui.clearPopups();
  archive_.batchFailsWith = "disk full";
  beginDownload(app);
  records(4);
  app.link.downloadStopped = false;
  updateAllPoint(app);
  EXPECT_FALSE(app.archive.lastDownloadKept);
  EXPECT_EQ(spooled().size(), 1U);
  ASSERT_FALSE(ui.popups().empty());
  EXPECT_EQ(ui.popups().front().title, "Archive");
  EXPECT_NE(ui.popups().front().text.find("disk full"), std::string::npos);
}

TEST_F(KeepDownload, LinesOutsideADownloadAreNotKept) {
  app.link.fDownloadNow = 0;
  parse("d 235 501");
  EXPECT_TRUE(app.archive.replyLines.empty());
}

TEST_F(KeepDownload, AnArchiveThatFailsLosesNothing) {
  struct Case {
    const char* what;
    bool archiveOpen;
    bool spoolWritable;
    const char* says;
  };
  const Case cases[] = {
      {"the archive refuses the write", true, true, "disk full"},
      {"no archive could be opened", false, true, "locked"},
      {"the spool folder cannot be written either", true, false, "save the records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(spool_);
    ui.clearPopups();
    archive_.failWith = "disk full";
    app.archive.store = c.archiveOpen ? &archive_ : nullptr;
    app.archive.openProblem = c.archiveOpen ? "" : "archive.sqlite: locked";
    if (!c.spoolWritable) std::ofstream(spool_) << "a file where the folder should be";
    clearLoggedData(app.store);
    app.store.loggedLength = 0;
    app.link.gFlag = 0;
    parse("d 235 501");
    parse("d 236 502");
    updateAllPoint(app);

    ASSERT_EQ(ui.popups().size(), 1U);
    EXPECT_EQ(ui.popups().front().title, "Archive");
    EXPECT_NE(ui.popups().front().text.find(c.says), std::string::npos) << ui.popups().front().text;
    // The records stay in memory, and the reminder to save them stays on.
    EXPECT_EQ(app.store.loggedLength, 2);
    EXPECT_EQ(app.link.gFlag & kFlagUnsaved, kFlagUnsaved);
    EXPECT_FALSE(app.archive.lastDownloadKept);
    EXPECT_EQ(message(), "msg3");  // the reminder to save
    if (c.spoolWritable) {
      const std::vector<fs::path> files = spooled();
      ASSERT_EQ(files.size(), 1U);
      EXPECT_EQ(files.front().filename().string().rfind("LAB-7-2024", 0), 0U);
      std::ifstream in(files.front());
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_NE(text.str().find("ID= LAB-7"), std::string::npos);
      EXPECT_NE(text.str().find(" 23.5 "), std::string::npos);
      EXPECT_NE(ui.popups().front().text.find(files.front().string()), std::string::npos);
    }
    fs::remove_all(spool_);
  }
}

TEST_F(KeepDownload, AProgramWithoutAnArchiveKeepsNothingAndSaysNothing) {
  app.archive = {};
  parse("d 235 501");
  parse("d 236 502");
  updateAllPoint(app);
  EXPECT_TRUE(ui.popups().empty());
  EXPECT_TRUE(app.archive.replyLines.empty());
}

// Once the archive holds the download, nothing is lost by closing the program, so no
// question says it would be; a download the archive could not take is still asked about.
TEST_F(KeepDownload, TheLossQuestionIsAskedOnlyWhenTheArchiveDidNotKeepTheDownload) {
  // Not kept first: a quit, once asked for, stays asked for.
  for (const bool archiveFails : {true, false}) {
    SCOPED_TRACE(archiveFails ? "not kept" : "kept");
    archive_.failWith = archiveFails ? "disk full" : "";
    clearLoggedData(app.store);
    app.store.loggedLength = 0;
    parse("d 235 501");
    parse("d 236 502");
    updateAllPoint(app);
    ASSERT_EQ(app.link.gFlag & kFlagUnsaved, kFlagUnsaved);
    if (archiveFails) ui.answerConfirm(false);
    cExitCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorExit, Event::Commit});
    EXPECT_EQ(ui.quitRequested(), !archiveFails);
  }
}

// Every command that changes the logger is kept in the audit trail when it goes out and
// again when the logger answers; questions are not.
class AuditTrail : public testing::LinkFixture {
 protected:
  AuditTrail() {
    app.archive.store = &archive_;
    makeReady(4);
    app.dev.eId = "LAB-7";
  }
  RecordingArchive archive_;
};

TEST_F(AuditTrail, CommandsThatChangeTheLoggerAreKeptSentAndConfirmed) {
  struct Case {
    const char* what;
    std::uint8_t LinkState::*request;
    std::uint8_t value;
    char letter;
    const char* command;
  };
  const Case cases[] = {
      {"clock", &LinkState::keyClock, 1, 'C', "clock"},
      {"identifier", &LinkState::keySetId, 1, 'J', "identifier and sleep"},
      {"setup", &LinkState::keySetting, 1, 'S', "setup"},
      {"alarm limits", &LinkState::keySetAlarm, 1, 'A', "setup: alarm limits"},
      {"start", &LinkState::keyStart, 1, 'D', "download start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    archive_.audit.clear();
    sentLetters();
    app.link.*c.request = c.value;
    linkEventHandler(app, 'k');
    ASSERT_EQ(sentLetters(), std::string(1, c.letter));
    ASSERT_EQ(archive_.audit.size(), 1U);
    EXPECT_EQ(archive_.audit[0].command, c.command);
    EXPECT_EQ(archive_.audit[0].id, "LAB-7");
    EXPECT_EQ(archive_.audit[0].index, 4);
    EXPECT_FALSE(archive_.audit[0].confirmed);
    EXPECT_EQ(archive_.audit[0].sent.front(), c.letter);
    EXPECT_NE(archive_.audit[0].sent.back(), '\r');
    parse(">");
    ASSERT_EQ(archive_.audit.size(), 2U);
    EXPECT_TRUE(archive_.audit[1].confirmed);
    EXPECT_EQ(archive_.audit[1].sent, archive_.audit[0].sent);
    app.link = LinkState{};
    makeReady(4);
    app.link.fDownloadNow = 0;
  }
}

TEST_F(AuditTrail, ARepeatedStopIsOneEntryAndQuestionsAreNone) {
  app.link.keyEnd = 1;
  for (int k = 0; k < 3; ++k)
    linkEventHandler(app, 'k');
  linkEventHandler(app, 'n');  // identification: a question
  linkEventHandler(app, 's');  // status: a question
  EXPECT_EQ(sentLetters(), "QQQIM");
  ASSERT_EQ(archive_.audit.size(), 1U);
  EXPECT_EQ(archive_.audit[0].command, "download stop");
}

}  // namespace
}  // namespace quilm
