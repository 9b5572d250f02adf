// SPDX-License-Identifier: GPL-3.0-or-later
// The archive window on the memory run-time over a real archive file: the loggers and
// their histories, a span opened as the records in memory or written to a file whatever
// its length, and data files dropped on the window kept.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/Callbacks.h"
#include "core/app/ui/MemoryUi.h"
#include "core/archive/ArchiveWindow.h"
#include "core/base/Archive.h"
#include "core/base/Ui.h"
#include "core/base/state/GroupState.h"
#include "core/base/state/LinkState.h"
#include "core/group/Group.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"
#include "model/device/Recording.h"
#include "model/files/DataFileFormat.h"
#include "model/link/Reply.h"
#include "qt/archive/ArchiveStartup.h"
#include "support/AppFixture.h"

namespace quilm {
namespace {

constexpr int kOneChannel = 5;  // a model with the temperature alone

// A model with all three channels, whose memory holds the fewest records.
int threeChannelIndex() {
  for (const CatalogueRow& row : catalogue()) {
    if (row.index > 0 && hasChannel(row.index, kChannelTemp) &&
        hasChannel(row.index, kChannelTemp2) && hasChannel(row.index, kChannelRh)) {
      return row.index;
    }
  }
  return 0;
}

DownloadToKeep download(const std::string& id, int index, std::uint32_t start,
                        std::int32_t interval, int count, double base = 20.0) {
  DownloadToKeep d;
  d.index = index;
  d.id = id;
  d.modelCode = "TH-" + std::to_string(index);
  d.interval = interval;
  d.startTime = start;
  d.valuesHeld = count * std::max(1, LOGGER_DATANUM(index));
  d.expectedRecords = count;
  for (int k = 0; k < count; ++k) {
    datafile::DataFileRecord r;
    r.rtc = start + static_cast<std::uint32_t>(k * interval);
    for (int channel = 0; channel < 3; ++channel) {
      r.values[static_cast<std::size_t>(channel)] =
          hasChannel(index, channel) ? base + (r.rtc / 60 % 50) / 10.0 + kValueBias : kAbsentValue;
    }
    d.records.push_back(r);
  }
  return d;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class ArchiveWindow : public testing::AppFixture {
 protected:
  ArchiveWindow() {
    app.paths.archiveDir = dir_.path().toStdString();
    archive_ = startArchive(app);
    loadWindows({PanelId::Monitor, PanelId::Archive});
    installCallbacks(app);
  }

  void keep(const DownloadToKeep& d) {
    ASSERT_NE(archive_, nullptr);
    ASSERT_NE(archive_->keep(d).status, KeepOutcome::Status::Failed);
  }
  // Opens the window; the boxes of a missing language file are not the window's.
  void openWindow() {
    ui.fire(Ctl::MonitorArchive, Event::Commit);
    ui.clearPopups();
  }
  void choose(const std::string& id) {
    const auto& items = ui.control(Ctl::ArchiveLogger).items;
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (items[k].label.starts_with(id + " ")) {
        ui.setListIndex(Ctl::ArchiveLogger, static_cast<int>(k));
        ui.fire(Ctl::ArchiveLogger, Event::ValueChanged);
        return;
      }
    }
    FAIL() << "no logger " << id << " in the list";
  }
  void typeSpan(const std::string& from, const std::string& to) {
    ui.setText(Ctl::ArchiveFrom, from);
    ui.setText(Ctl::ArchiveTo, to);
  }
  std::string cell(int row, int column) const {
    return ui.cellText(Ctl::ArchiveLoggers, row, column);
  }
  std::string path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }

  QTemporaryDir dir_;
  std::unique_ptr<Archive> archive_;
};

constexpr std::uint32_t kDay = 86400;
// 2026-03-01 00:00 as a logger counter.
constexpr std::uint32_t kMarch1 = 825638400;

TEST_F(ArchiveWindow, ListsEachLoggerWithItsHistoryAndDrawsTheChosenOnesTimeline) {
  // LAB-7: two downloads that overlap by ten records, then one whose first 20 records
  // never arrived.
  keep(download("LAB-7", kOneChannel, kMarch1, 600, 100));
  keep(download("LAB-7", kOneChannel, kMarch1 + 90 * 600, 600, 50));
  DownloadToKeep cut = download("LAB-7", kOneChannel, kMarch1 + 140 * 600, 600, 60);
  cut.records.erase(cut.records.begin(), cut.records.begin() + 20);
  cut.state = DownloadState::Cut;
  keep(cut);
  keep(download("COLD-2", kOneChannel, kMarch1, 3600, 24));
  keep(download("COLD-2", kOneChannel, kMarch1, 3600, 2, 5.0));  // other values, same times
  openWindow();

  EXPECT_TRUE(ui.isPanelVisible(app.win.idArchive));
  ASSERT_EQ(ui.control(Ctl::ArchiveLoggers).rows, 2);
  ASSERT_EQ(ui.listCount(Ctl::ArchiveLogger), 2);
  struct Row {
    const char* id;
    const char* records;
    const char* first;
    const char* last;
    const char* downloads;
    const char* gaps;
    const char* conflicts;
    const char* lastDownload;  // how the latest download ended
  };
  const Row rows[] = {
      {"COLD-2", "24", "2026-03-01 00:00", "2026-03-01 23:00", "2", "0", "2", "complete"},
      {"LAB-7", "180", "2026-03-01 00:00", "2026-03-02 09:10", "3", "1", "0",
       "cut short, 40 of 60"},
  };
  for (int r = 0; r < 2; ++r) {
    const Row& want = rows[r];
    SCOPED_TRACE(want.id);
    EXPECT_EQ(cell(r, 0), want.id);
    EXPECT_EQ(cell(r, 1), "TH-5");
    EXPECT_EQ(cell(r, 2), want.records);
    EXPECT_EQ(cell(r, 3), want.first);
    EXPECT_EQ(cell(r, 4), want.last);
    EXPECT_EQ(cell(r, 5), want.downloads);
    EXPECT_EQ(cell(r, 6), want.gaps);
    EXPECT_EQ(cell(r, 7), want.conflicts);
    EXPECT_EQ(cell(r, 8), want.lastDownload);
  }

  choose("LAB-7");
  // The whole history is the span at first.
  EXPECT_EQ(ui.text(Ctl::ArchiveFrom), "2026-03-01 00:00");
  EXPECT_EQ(ui.text(Ctl::ArchiveTo), "2026-03-02 09:10");
  // Coverage from the first to the last record, the gap (records 140 … 159) in red, the
  // span below them.
  const auto& plots = ui.control(Ctl::ArchiveTimeline).plots;
  ASSERT_EQ(plots.size(), 3U);
  const double lastDay = 199 * 600.0 / kDay;
  EXPECT_DOUBLE_EQ(plots[0].x.back(), lastDay);
  EXPECT_EQ(plots[1].style.color, 0xB22222);
  ASSERT_EQ(plots[1].x.size(), 2U);
  EXPECT_DOUBLE_EQ(plots[1].x[0], 140 * 600.0 / kDay);
  EXPECT_DOUBLE_EQ(plots[1].x[1], 159 * 600.0 / kDay);
  EXPECT_DOUBLE_EQ(plots[2].x[1], lastDay);

  // The cursors pick a span: the fields follow, in time order.
  ui.setCursorX(Ctl::ArchiveTimeline, 1, 1.0);
  ui.setCursorX(Ctl::ArchiveTimeline, 2, 0.25);
  ui.fire(Ctl::ArchiveTimeline, Event::Commit, 1);
  EXPECT_EQ(ui.text(Ctl::ArchiveFrom), "2026-03-01 06:00");
  EXPECT_EQ(ui.text(Ctl::ArchiveTo), "2026-03-02 00:00");
}

TEST_F(ArchiveWindow, ASpanOpensAsTheRecordsInMemoryWithTheLoggersDescription) {
  keep(download("LAB-7", kOneChannel, kMarch1, 600, 200));
  app.dev.eId = "OTHER";  // the logger on the port is not the one the span describes
  openWindow();
  choose("LAB-7");
  typeSpan("2026-03-01 01:00", "2026-03-01 02:00");
  ui.fire(Ctl::ArchiveOpen, Event::Commit);

  const Recording& rec = app.download;
  EXPECT_EQ(rec.id, "LAB-7");
  EXPECT_EQ(rec.index, kOneChannel);
  EXPECT_EQ(rec.interval, 600);
  EXPECT_EQ(rec.startTime, kMarch1 + 3600);
  EXPECT_TRUE(rec.file.empty());
  ASSERT_EQ(rec.store.loggedLength, 7);  // 01:00, 01:10 … 02:00
  EXPECT_EQ(rec.store.rtcPtr[6], kMarch1 + 7200);
  EXPECT_NEAR(rec.store.vTemPtr[0], 20.0 + ((kMarch1 + 3600) / 60 % 50) / 10.0, 1e-4);
  EXPECT_EQ(app.dev.eId, "OTHER");
  EXPECT_EQ(app.link.gFlag & kFlagUnsaved, 0);
  EXPECT_NE(ui.text(Ctl::MonitorStatus).find("LAB-7"), std::string::npos);
  EXPECT_TRUE(ui.popups().empty());
}

TEST_F(ArchiveWindow, ASpanPastTheMemoryOpensItsFirstRecordsAndSaysHowManyWereLeftOut) {
  const int index = threeChannelIndex();
  ASSERT_NE(index, 0);
  const int capacity = recordCapacity(index);
  keep(download("WIDE", index, kMarch1, 60, capacity + 67));
  openWindow();
  choose("WIDE");
  ui.fire(Ctl::ArchiveOpen, Event::Commit);

  EXPECT_EQ(app.download.store.loggedLength, capacity);
  EXPECT_EQ(app.download.store.rtcPtr[static_cast<std::size_t>(capacity - 1)],
            kMarch1 + static_cast<std::uint32_t>((capacity - 1) * 60));
  EXPECT_TRUE(message().starts_with("67 records of the span were left out")) << message();
  EXPECT_NE(message().find(std::to_string(capacity)), std::string::npos);

  // The export writes the whole span, whatever the memory holds.
  const struct {
    int type;
    const char* name;
    std::size_t headLines;
  } exports[] = {{0, "wide.csv", 1}, {2, "wide.txt", 6}};
  for (const auto& e : exports) {
    SCOPED_TRACE(e.name);
    ui.answerFile(path(e.name));
    ui.answerFileType(e.type);
    ui.fire(Ctl::ArchiveExport, Event::Commit);
    EXPECT_EQ(lineCount(fileText(path(e.name))),
              static_cast<std::size_t>(capacity + 67) + e.headLines);
  }
  EXPECT_EQ(app.download.store.loggedLength, capacity);  // the records in memory stay
}

TEST_F(ArchiveWindow, ASpanThatCannotOpenLeavesTheRecordsInMemory) {
  keep(download("LAB-7", kOneChannel, kMarch1, 600, 20));
  openWindow();
  choose("LAB-7");
  app.download.id = "MINE";
  app.download.store.loggedLength = 3;
  app.link.gFlag |= kFlagUnsaved;  // a download the archive did not keep
  const struct {
    const char* what;
    const char* from;
    const char* to;
    bool askedToReplace;
  } cases[] = {
      {"a time that does not read", "1.3.2026", "2026-03-02", false},
      {"a span without records", "2026-04-01", "2026-04-02", false},
      {"the user keeps the unsaved records", "2026-03-01", "2026-03-02", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.clearPopups();
    typeSpan(c.from, c.to);
    if (c.askedToReplace) ui.answerConfirm(false);
    ui.fire(Ctl::ArchiveOpen, Event::Commit);
    ASSERT_EQ(ui.popups().size(), 1U);
    EXPECT_EQ(ui.popups()[0].kind == MemoryUi::Popup::Kind::Confirm, c.askedToReplace);
    EXPECT_EQ(app.download.id, "MINE");
    EXPECT_EQ(app.download.store.loggedLength, 3);
  }
}

TEST_F(ArchiveWindow, DataFilesDroppedOnTheWindowAreKeptOnce) {
  openWindow();
  EXPECT_EQ(ui.control(Ctl::ArchiveLoggers).rows, 0);
  EXPECT_TRUE(ui.dimmed(Ctl::ArchiveOpen));
  const DownloadToKeep d = download("FIELD-3", kOneChannel, kMarch1, 600, 12);
  datafile::DataFileHeader header;
  header.currDeviceId = kOneChannel;
  header.eId = "FIELD-3";
  header.eSampleRate = 600;
  header.eLength = 12;
  {
    std::ofstream out(path("field.txt"), std::ios::binary);
    out << datafile::writeDataFile(header, d.records, app.local.dateOrder, "2026-03-02");
  }
  {
    std::ofstream out(path("notes.txt"), std::ios::binary);
    out << "shopping list\n";
  }

  ui.fireDrop(PanelId::Archive, Ctl::None, {path("field.txt"), path("notes.txt")});
  ASSERT_EQ(ui.control(Ctl::ArchiveLoggers).rows, 1);
  EXPECT_EQ(cell(0, 0), "FIELD-3");
  EXPECT_EQ(cell(0, 2), "12");
  EXPECT_FALSE(ui.dimmed(Ctl::ArchiveOpen));
  const std::string report = ui.text(Ctl::ArchiveStatus);
  EXPECT_NE(report.find("field.txt: 12 new records, 0 already kept, 0 conflicts."),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("notes.txt: not a data file"), std::string::npos) << report;

  ui.fireDrop(PanelId::Archive, Ctl::None, {path("field.txt")});
  EXPECT_NE(ui.text(Ctl::ArchiveStatus).find("kept before, nothing changed"), std::string::npos);
  EXPECT_EQ(cell(0, 5), "1");  // downloads: the file once
}

TEST_F(ArchiveWindow, TheChosenLoggersAuditTrailIsShownAndExported) {
  keep(download("LAB-7", kOneChannel, kMarch1, 600, 10));
  keep(download("COLD-1", kOneChannel, kMarch1, 600, 10));
  const AuditEntry entries[] = {
      {1'800'000'000, "bench-2", "erika", kOneChannel, "LAB-7", "clock", "C 270115080000", false},
      {1'800'000'001, "bench-2", "erika", kOneChannel, "LAB-7", "clock", "C 270115080000", true},
      {1'800'000'005, "desk-1", "max", kOneChannel, "COLD-1", "calibration", "R +0.5 \xb0", false},
  };
  for (const AuditEntry& e : entries)
    ASSERT_TRUE(archive_->keepAudit(e)) << archive_->lastError();
  // The history follows its logger to a new identifier, the trail with it.
  ASSERT_EQ(archive_->renameLogger(kOneChannel, "LAB-7", "LAB-8"), "");
  openWindow();
  // The table names a command in the user's language; the archive and its export keep the
  // fixed name.
  app.tx.wAuditCalibration = "Kalibrierung";

  choose("LAB-8");
  ASSERT_EQ(ui.control(Ctl::ArchiveAudit).rows, 2);
  EXPECT_EQ(ui.cellText(Ctl::ArchiveAudit, 0, 0), "2027-01-15T08:00:00Z");
  EXPECT_EQ(ui.cellText(Ctl::ArchiveAudit, 0, 1), "bench-2");
  EXPECT_EQ(ui.cellText(Ctl::ArchiveAudit, 0, 2), "erika");
  EXPECT_EQ(ui.cellText(Ctl::ArchiveAudit, 0, 3), "clock");
  EXPECT_EQ(ui.cellText(Ctl::ArchiveAudit, 0, 4), "sent");
  EXPECT_EQ(ui.cellText(Ctl::ArchiveAudit, 1, 4), "confirmed");

  choose("COLD-1");
  ASSERT_EQ(ui.control(Ctl::ArchiveAudit).rows, 1);
  EXPECT_EQ(ui.cellText(Ctl::ArchiveAudit, 0, 3), "Kalibrierung");
  EXPECT_EQ(ui.cellText(Ctl::ArchiveAudit, 0, 5), "R +0.5 \xc2\xb0");  // the byte as its character
  ui.answerFile(path("trail.txt"));
  ui.fire(Ctl::ArchiveAuditExport, Event::Commit);
  // The bytes `quilm archive audit` prints, the command's as sent.
  EXPECT_EQ(fileText(path("trail.txt")),
            "time\tworkstation\tuser\tlogger\tcommand\tstate\ttext\n"
            "2027-01-15T08:00:05Z\tdesk-1\tmax\tCOLD-1\tcalibration\tsent\tR +0.5 \xb0\n");
  EXPECT_NE(ui.text(Ctl::ArchiveStatus).find("1 audit entries written to"), std::string::npos);

  // A file that cannot be written is said, and nothing is left behind.
  ui.clearPopups();
  ui.answerFile(path("no-such-folder/trail.txt"));
  ui.fire(Ctl::ArchiveAuditExport, Event::Commit);
  ASSERT_FALSE(ui.popups().empty());
  EXPECT_EQ(ui.popups().back().kind, MemoryUi::Popup::Kind::Message);
  EXPECT_NE(ui.popups().back().text.find("no-such-folder/trail.txt"), std::string::npos);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path("no-such-folder/trail.txt"))));

  // A logger never commanded from here has no trail to export.
  keep(download("QUIET", kOneChannel, kMarch1, 600, 10));
  updateArchiveWindow(app);
  choose("QUIET");
  EXPECT_EQ(ui.control(Ctl::ArchiveAudit).rows, 0);
  EXPECT_TRUE(ui.dimmed(Ctl::ArchiveAuditExport));
}

TEST_F(ArchiveWindow, WithoutAnArchiveTheWindowSaysSo) {
  archive_.reset();
  app.archive.store = nullptr;
  openWindow();
  EXPECT_EQ(ui.control(Ctl::ArchiveLoggers).rows, 0);
  EXPECT_EQ(ui.text(Ctl::ArchiveStatus), "No archive is open in this run of the program.");
  ui.fireDrop(PanelId::Archive, Ctl::None, {path("field.txt")});
  ASSERT_EQ(ui.popups().size(), 1U);
}

// Loggers compared over the same days: each span goes to the group window's next free
// slot, and the slots line up by clock time.
TEST_F(ArchiveWindow, SpansOfSeveralLoggersOpenInTheGroupWindowAlignedByTime) {
  loadWindows({PanelId::Monitors});
  for (int range : {100, 1000, 16000})
    ui.insertListItem(Ctl::GroupRange, -1, std::to_string(range), range);
  ui.setListValue(Ctl::GroupRange, 1000);
  for (int align : {0, 1})
    ui.insertListItem(Ctl::GroupAlign, -1, std::to_string(align), align);
  getDefaultMSetting(app);
  keep(download("LAB-7", kOneChannel, kMarch1, 600, 200));
  keep(download("COLD-2", kOneChannel, kMarch1 + 7200, 3600, 30));
  openWindow();
  // The archive's own boxes (the group window's missing language file brings others).
  const auto boxes = [this] {
    return std::count_if(ui.popups().begin(), ui.popups().end(),
                         [](const MemoryUi::Popup& p) { return p.title == "Archive"; });
  };
  const auto slotsLoaded = [this] {
    int n = 0;
    for (const GroupSlot& s : app.group.groupSlots)
      n += s.loaded ? 1 : 0;
    return n;
  };

  // Nothing to show: a box, and the group window stays as it was.
  choose("LAB-7");
  const struct {
    const char* what;
    const char* from;
    const char* to;
  } refused[] = {{"a time that does not read", "1.3.2026", "2026-03-02"},
                 {"a span without records", "2026-04-01", "2026-04-02"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    ui.clearPopups();
    typeSpan(c.from, c.to);
    ui.fire(Ctl::ArchiveCompare, Event::Commit);
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(slotsLoaded(), 0);
  }
  EXPECT_FALSE(app.group.alignByTime);
  ui.clearPopups();

  typeSpan("2026-03-01", "2026-03-01 12:00");  // 73 records of ten minutes
  ui.fire(Ctl::ArchiveCompare, Event::Commit);
  choose("COLD-2");  // its whole history: 30 hours from 02:00
  ui.fire(Ctl::ArchiveCompare, Event::Commit);
  EXPECT_EQ(boxes(), 0);
  EXPECT_TRUE(ui.isPanelVisible(app.win.idMonitors));
  EXPECT_TRUE(app.group.alignByTime);
  EXPECT_EQ(ui.listValue(Ctl::GroupAlign), 1);
  EXPECT_EQ(ui.label(Ctl::GroupFileA), "A  LAB-7  2026-03-01 - 2026-03-01");
  EXPECT_TRUE(ui.label(Ctl::GroupFileB).starts_with("B  COLD-2  2026-03-01 - 2026-03-02"))
      << ui.label(Ctl::GroupFileB);
  EXPECT_NE(ui.text(Ctl::GroupStatus).find("COLD-2"), std::string::npos);
  ASSERT_EQ(app.group.groupSlots[0].groupLength(), 73);
  ASSERT_EQ(app.group.groupSlots[1].groupLength(), 30);
  EXPECT_EQ(app.group.groupSlots[1].rec->interval, 3600);
  // Ten-minute steps from 00:00: COLD-2's first record, at 02:00, stands at step 12.
  std::vector<std::pair<int, double>> firstX;
  for (const auto& p : ui.control(Ctl::GroupChart).plots) {
    if (p.kind == MemoryUi::Plot::Kind::XY) firstX.emplace_back(p.style.color, p.x.front());
  }
  EXPECT_EQ(firstX, (std::vector<std::pair<int, double>>{{kGroupDefaultColors[0], 0.0},
                                                         {kGroupDefaultColors[1], 12.0}}));

  // Eight slots, then a box and nothing replaced.
  for (int k = 2; k < kGroupSlots; ++k)
    ui.fire(Ctl::ArchiveCompare, Event::Commit);
  EXPECT_EQ(slotsLoaded(), kGroupSlots);
  EXPECT_EQ(boxes(), 0);
  ui.fire(Ctl::ArchiveCompare, Event::Commit);
  ASSERT_EQ(boxes(), 1);
  EXPECT_NE(ui.popups().back().text.find("eight slots"), std::string::npos);
  EXPECT_EQ(ui.label(Ctl::GroupFileA), "A  LAB-7  2026-03-01 - 2026-03-01");
}

}  // namespace
}  // namespace quilm
