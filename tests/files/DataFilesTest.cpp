// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the records in memory and opening them again, through the main window's two
// buttons on the in-memory run-time.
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

TEST_F(DataFiles, ADownloadOfEachLayoutComesBackFromItsFile) {
  struct Case {
    const char* model;
    int records;
    int errorCode;
  } const cases[] = {
      {"KB05", 16000, 0},  // one temperature, full memory, error code 0
      {"KB04", 8000, 3},   // temperature and humidity
      {"KB12", 8000, 12},  // two temperatures
      {"KB13", 5333, 7},   // two temperatures and humidity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    sim::Options options;
    options.model = c.model;
    options.records = c.records;
    options.clock = &kJune2024;
    options.faults.errorRecords = {0, 5, c.records - 1};
    options.faults.errorCode = c.errorCode;
    download(options);
    ASSERT_EQ(app.store.loggedLength, c.records);
    ASSERT_NE(app.link.gFlag & kFlagUnsaved, 0);
    const int index = app.download.index;
    const std::vector<Row> before = rows();
    const auto unit = app.download.unit;

    const std::string file = path(std::string(c.model) + ".txt");
    save(file);
    EXPECT_EQ(message(), "msg5");
    EXPECT_EQ(app.link.gFlag & kFlagUnsaved, 0);
    // The status line of a file open follows the records.
    const std::string text = slurp(file);
    EXPECT_EQ(text.rfind("   #" + std::to_string(index) + "\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nID= SIM001\r\nSample_Rate= 00:01:00\r\n"), std::string::npos);

    // Another model in memory first, so that nothing carries over by chance.
    app.download.index = 1;
    ValPtrInit(app.store, 1);
    clearLoggedData(app.store);
    app.store.loggedLength = 3;
    open(file);
    // The records are described by the file; the logger keeps its own description.
    EXPECT_EQ(app.download.index, index);
    EXPECT_EQ(app.download.interval, 60);
    EXPECT_EQ(app.download.unit, unit);
    EXPECT_EQ(app.download.file, file);  // the file names the data from now on
    EXPECT_EQ(app.dev.eId, "SIM001");
    EXPECT_EQ(app.download.id, "SIM001");
    EXPECT_EQ(app.link.gFlag & (kFlagIdentified | kFlagStatus), kFlagIdentified | kFlagStatus);
    EXPECT_EQ(message(), "msg4");
    EXPECT_EQ(ui.text(Ctl::MonitorStatus), "File name: " + FileNamePrintOut(file));
    const std::vector<Row> after = rows();
    ASSERT_EQ(after.size(), before.size());
    int wrong = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      bool same = after[i].rtc == before[i].rtc;
      for (int ch = 0; ch < 3; ++ch) {
        if (!hasChannel(index, ch)) continue;
        const auto at = static_cast<std::size_t>(ch);
        same = same && std::abs(after[i].values[at] - readBack(before[i].values[at])) < 1e-9;
      }
      if (!same && wrong++ == 0) ADD_FAILURE() << "record " << i << " differs";
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_DOUBLE_EQ(after[5].values[0], kAbsentValue + c.errorCode);
    // The chart shows the file.
    EXPECT_FALSE(ui.control(Ctl::MonitorChart).plots.empty());
  }
}

// Files as other programs or older versions wrote them: each is read as far as it goes.
TEST_F(DataFiles, OpensWhatAFileSaysAndTellsWhatItLeftOut) {
  const std::string head =
      "   #1\r\nDate: 06-15-2024\r\nID= A1\r\nSample_Rate= 00:01:00\r\n"
      "Total_Records= 3\r\nUnit: C\r\n";
  struct Case {
    const char* what;
    std::string text;
    int index;
    int length;
    std::vector<double> firstColumn;
    std::string message;
  } const cases[] = {
      {"a file of index 7 with two values is index 9",
       "   #7\nDate: x\nID= A\nSample_Rate= 00:00:10\nTotal_Records= 2\nUnit: C\n"
       "    1  06-15-2024 12:00:00  20.0   21.0 \n    2  06-15-2024 12:00:10  20.5   21.5 \n",
       9,
       2,
       {20.0, 20.5},
       "msg4"},
      {"an interval in seconds, LF only and no last line end, which may be a cut",
       "   #8\nDate: x\nID= A\nSample_Rate= 10sec.\nTotal_Records= 1\nUnit: F\n"
       "    1  06-15-2024 12:00:00  70.1 ",
       8,
       1,
       {70.1},
       "msg4 The file ends without a line end and may be cut off: its last line was read as far "
       "as it is whole."},
      {"error codes, E00 as the absent value",
       head + "    1  06-15-2024 12:00:00  E00 \r\n    2  06-15-2024 12:01:00  E7 \r\n",
       1,
       2,
       {10000.0, 10007.0},
       "msg4"},
      {"a line of number, date and time ends the reading",
       head + "    1  06-15-2024 12:00:00  20.0 \r\n    2  06-15-2024 12:01:00\r\n"
              "    3  06-15-2024 12:02:00  22.0 \r\n",
       1,
       1,
       {20.0},
       "msg4 Reading ended at a line that is no record: line 8."},
      {"record numbers do not choose the place: file order does",
       head + "    9  06-15-2024 12:00:00  20.0 \r\n99999  06-15-2024 12:01:00  21.0 \r\n",
       1,
       2,
       {20.0, 21.0},
       "msg4"},
      {"dates in another order are timed from the record before",
       head + "    1  06-15-2024 12:00:00  20.0 \r\n    2  15.06.2024 12:01:00  21.0 \r\n",
       1,
       2,
       {20.0, 21.0},
       "msg4 1 records have dates that do not fit the date order; they follow the record before."},
  };
  app.tx.wFileUndated =
      "records have dates that do not fit the date order; they follow the "
      "record before.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = path("case.txt");
    write(file, c.text);
    open(file);
    EXPECT_EQ(app.download.index, c.index);
    ASSERT_EQ(app.store.loggedLength, c.length);
    for (std::size_t i = 0; i < c.firstColumn.size(); ++i)
      EXPECT_NEAR(app.store.vTemPtr[i], c.firstColumn[i], 1e-9) << i;
    EXPECT_EQ(message(), c.message);
  }
  EXPECT_EQ(app.download.interval, 60);
  // The undated record follows the one before by the interval.
  EXPECT_EQ(app.store.rtcPtr[1], app.store.rtcPtr[0] + 60);
}

// A file saved under another date order keeps its times when only that order reads them,
// and the message line says which order was used; the group window reads it the same way.
TEST_F(DataFiles, AFileInAnotherDateOrderKeepsItsTimesAndSaysSo) {
  app.local.dateOrder = kOrderDayMonthYear;
  app.tx.wFileOtherDateOrder = "Dates read in the order";
  const std::string file = path("ymd.txt");
  write(file,
        "   #1\r\nDate: 2024-06-15\r\nID= A1\r\nSample_Rate= 00:01:00\r\nTotal_Records= 2\r\n"
        "Unit: C\r\n    1  2024-06-15 12:00:00  20.0 \r\n    2  2024-06-16 12:01:00  21.0 \r\n");
  open(file);
  ASSERT_EQ(app.store.loggedLength, 2);
  for (const auto& [k, date, time] :
       {std::tuple{0, "2024-06-15", "12:00:00"}, std::tuple{1, "2024-06-16", "12:01:00"}}) {
    std::uint32_t expected = 0;
    ASSERT_EQ(rtc2CRtc(date, time, kOrderYearMonthDay, expected), 0);
    EXPECT_EQ(app.store.rtcPtr[static_cast<std::size_t>(k)], expected) << date;
  }
  EXPECT_EQ(message(), "msg4 Dates read in the order Y-M-D.");
}

TEST_F(DataFiles, LinesPastTheMemoryOfTheLayoutAreCountedNotStored) {
  std::string text =
      "   #10\r\nDate: x\r\nID= A\r\nSample_Rate= 00:01:00\r\nTotal_Records= 1\r\n"
      "Unit: C\r\n";
  const int capacity = recordCapacity(10);
  for (int i = 0; i < capacity + 4; ++i)
    text += std::to_string(i + 1) + "  06-15-2024 12:00:00  1.0  2.0  3.0 \r\n";
  write(path("long.txt"), text);
  app.tx.wFilePastCapacity = "lines left out.";
  open(path("long.txt"));
  EXPECT_EQ(app.store.loggedLength, capacity);
  EXPECT_EQ(message(), "msg4 4 lines left out.");
  EXPECT_EQ(messageColor(), kColorWarning);
}

// Opening must never cost the records in memory unless a whole file replaces them.
TEST_F(DataFiles, AFileThatCannotBeUsedLeavesTheRecordsInMemory) {
  write(path("good.txt"),
        "   #1\nDate: x\nID= A\nSample_Rate= 00:01:00\nTotal_Records= 1\n"
        "Unit: C\n    1  06-15-2024 12:00:00  20.0 \n");
  open(path("good.txt"));
  ASSERT_EQ(app.store.loggedLength, 1);
  fs::create_directories(path("folder.txt"));
  write(path("index25.txt"), "   #25\nDate: x\n");
  write(path("hash.txt"), "   #99999999999\nDate: x\n");
  ASSERT_EQ(::mkfifo(path("pipe.txt").c_str(), 0600), 0);
  write(path("program"), std::string("\x7F"
                                     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\0",
                                     16));
  write(path("notes.txt"), "shopping list\nmilk\n");
  app.tx.wFileIndexRefused = "No model:";
  app.tx.wFileNotRegular = "No ordinary file.";
  app.tx.wFileNotData = "No data file.";
  struct Case {
    std::string file;
    std::string text;  // the box's text begins with the path, then says why
  } const cases[] = {
      {path("missing.txt"), path("missing.txt") + "\nNo such file or directory"},
      {path("folder.txt"), path("folder.txt") + "\nIs a directory"},
      {path("index25.txt"), path("index25.txt") + "\nNo model: #25"},
      {path("hash.txt"), path("hash.txt") + "\nNo model: #99999999999"},
      // Neither waits for a writer or reads without end.
      {path("pipe.txt"), path("pipe.txt") + "\nNo ordinary file."},
      {"/dev/zero", "/dev/zero\nNo ordinary file."},
      {path("program"), path("program") + "\nNo data file."},
      {path("notes.txt"), path("notes.txt") + "\nNo data file."},
  };
  for (const Case& c : cases) {
    ui.clearPopups();
    open(c.file);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u) << c.file;
    EXPECT_EQ(shown[0].title, "File Open Error! ");
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_EQ(app.store.loggedLength, 1) << c.file;
    EXPECT_DOUBLE_EQ(app.store.vTemPtr[0], 20.0) << c.file;
    EXPECT_EQ(app.download.index, 1) << c.file;
  }
}

// Line ends of every kind, and a file cut while it was written: what is whole is read,
// and the message line says when the file may be cut.
TEST_F(DataFiles, ReadsEveryLineEndAndSaysWhenAFileMayBeCut) {
  const std::vector<std::string> lines{"   #5",
                                       "Date: x",
                                       "ID= A",
                                       "Sample_Rate= 00:01:00",
                                       "Total_Records= 2",
                                       "Unit: C",
                                       "    1  06-15-2024 12:00:00  20.5 ",
                                       "    2  06-15-2024 12:01:00  28.5 "};
  const auto joined = [&lines](const std::string& end) {
    std::string text;
    for (const std::string& line : lines)
      text += line + end;
    return text;
  };
  const std::string cutInValue = joined("\r\n").substr(0, joined("\r\n").size() - 6);
  app.tx.wFileCut = "May be cut.";
  struct Case {
    const char* what;
    std::string text;
    std::vector<double> values;
    std::string message;
  } const cases[] = {
      {"CR LF", joined("\r\n"), {20.5, 28.5}, "msg4"},
      {"LF", joined("\n"), {20.5, 28.5}, "msg4"},
      {"CR alone", joined("\r"), {20.5, 28.5}, "msg4"},
      {"cut inside the last value",
       cutInValue,
       {20.5},
       "msg4 Reading ended at a line that is no record: line 8. May be cut."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(path("f.txt"), c.text);
    ui.clearPopups();
    open(path("f.txt"));
    // A file that may be cut says so in a box too, which the next message cannot hide.
    const bool cut = c.message.find("May be cut.") != std::string::npos;
    ASSERT_EQ(boxes().size(), cut ? 1U : 0U);
    if (cut) {
      EXPECT_EQ(boxes()[0].text, path("f.txt") + "\nMay be cut.");
    }
    std::vector<double> values;
    for (const Row& row : rows())
      values.push_back(row.values[0]);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(messageColor(), c.message == "msg4" ? kColorMessage : kColorWarning);
  }
}

// Names as long as the file system allows, links to files kept elsewhere, write-protected
// files and the leftovers of killed runs.
TEST_F(DataFiles, SavesWhereverTheUserMayAndAsksBeforeAProtectedFile) {
  someRecords(3);
  std::string cjk;
  for (int i = 0; i < 80; ++i)
    cjk += "\xE6\xB8\xA9";  // 80 characters of three bytes: 244 bytes with ".txt"
  write(path("elsewhere.txt"), "old");
  fs::create_symlink("elsewhere.txt", path("link.txt"));
  const auto makeProtected = [this](const std::string& name) {
    write(path(name), "protected");
    fs::permissions(path(name), fs::perms::owner_read | fs::perms::group_read);
  };
  makeProtected("no.txt");
  makeProtected("yes.txt");
  // A temporary file of a run that was killed while it saved.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string leftover = ".quilm-" + std::to_string(child) + "-0";
  write(path(leftover), "half");
  app.tx.wFileProtected = "is protected. Replace?";
  struct Case {
    std::string name;
    bool answer;
    std::string question;  // "": none
    std::string saved;     // the file whose content is the records afterwards; "": none
  } const cases[] = {
      {cjk + ".txt", true, "", cjk + ".txt"},
      {"link.txt", true, "warn21 " + path("link.txt") + " warn22", "elsewhere.txt"},
      {"no.txt", false, "warn21 " + path("no.txt") + " is protected. Replace?", ""},
      {"yes.txt", true, "warn21 " + path("yes.txt") + " is protected. Replace?", "yes.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.clearPopups();
    if (!c.question.empty()) ui.answerConfirm(c.answer);
    save(path(c.name));
    std::vector<std::string> questions;
    for (const auto& p : ui.popups()) {
      if (p.kind == MemoryUi::Popup::Kind::Confirm) questions.push_back(p.text);
    }
    EXPECT_EQ(questions, c.question.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{c.question});
    EXPECT_TRUE(boxes().empty());
    if (!c.saved.empty()) {
      EXPECT_EQ(slurp(path(c.saved)).substr(0, 6), "   #5\r");
    }
  }
  EXPECT_EQ(slurp(path("no.txt")), "protected");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path("link.txt"))));
  EXPECT_FALSE(fs::exists(path(leftover)));
}

// A file whose dates read day first and month first alike, and which does not tell: the user
// chooses, seeing its first record read each way; no choice, no dates invented, nothing read.
TEST_F(DataFiles, DatesThatReadInTwoOrdersAreReadAsTheUserChooses) {
  app.local.dateOrder = kOrderYearMonthDay;
  write(path("both.txt"),
        "   #5\nDate: x\nID= A\nSample_Rate= 00:01:00\nTotal_Records= 1\nUnit: C\n"
        "    1  05-06-2024 12:00:00  20.0 \n");
  someRecords(3);
  struct Case {
    int answer;  // -1: cancelled
    int records;
    const char* firstDay;
  };
  const Case cases[] = {{-1, 3, ""}, {0, 1, "2024-06-05"}, {1, 1, "2024-05-06"}};
  for (const Case& c : cases) {
    ui.clearPopups();
    if (c.answer >= 0) ui.answerChoice(c.answer);
    EXPECT_EQ(openDataFile(app, path("both.txt")), c.answer >= 0);
    ASSERT_EQ(ui.popups().size(), 1U);
    EXPECT_EQ(ui.popups()[0].kind, MemoryUi::Popup::Kind::Choice);
    EXPECT_NE(ui.popups()[0].text.find("D-M-Y:  2024-06-05 12:00:00\nM-D-Y:  2024-05-06 12:00:00"),
              std::string::npos)
        << ui.popups()[0].text;
    ASSERT_EQ(app.store.loggedLength, c.records);
    if (c.answer >= 0) {
      EXPECT_EQ(cRtc2Rtc(app.store.rtcPtr[0], kOrderYearMonthDay).date, c.firstDay);
    }
  }
}

}  // namespace
}  // namespace quilm
