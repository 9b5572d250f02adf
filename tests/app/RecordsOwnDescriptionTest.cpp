// SPDX-License-Identifier: GPL-3.0-or-later
// The records in memory keep the description they began with, whatever the logger on the
// port or the group window does afterwards: a save, the chart, the table, the statistics
// and a report of records from model A stay A's when a logger of model B identifies, when
// B reports another unit and interval, and when a file of B is opened into the group.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app/Callbacks.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/base/state/LinkState.h"
#include "core/base/state/TableState.h"
#include "core/group/Group.h"
#include "core/views/Chart.h"
#include "model/clock/PcClock.h"
#include "model/device/Catalogue.h"
#include "model/views/TablePage.h"
#include "support/DownloadAndFileSteps.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;
using Kind = MemoryUi::Plot::Kind;

const FixedClock kJune2024({2024, 6, 15, 12, 30, 0});

// Model A: two temperatures and humidity, in °C, a record a minute.
sim::Options loggerA() {
  sim::Options o;
  o.model = "KB13";
  o.id = "LOGA";
  o.unit = 'C';
  o.interval = 60;
  o.records = 12;
  o.clock = &kJune2024;
  return o;
}

// Model B: one temperature and humidity, in °F, a record every five minutes.
sim::Options loggerB() {
  sim::Options o;
  o.model = "KB04";
  o.id = "LOGB";
  o.unit = 'F';
  o.interval = 300;
  o.records = 7;
  o.clock = &kJune2024;
  return o;
}

enum class Source { Download, File };
enum class Later { BIdentifies, BReportsStatus, BFileIntoGroup };

class RecordsOwnDescription : public testing::DownloadAndFileSteps {
 protected:
  RecordsOwnDescription() {
    dir_ = fs::path(::testing::TempDir()) /
           ("quilm-own-description-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    handleOf(app.win, PanelId::Table) = ui.loadPanel(PanelId::Table);
    ui.setTableSize(Ctl::TableGrid, kTableRows, kTableColumns);
    for (const PanelId panel : {PanelId::Statistic, PanelId::Monitors})
      handleOf(app.win, panel) = ui.loadPanel(panel);
    app.tx.wTemperature = "Air";
    app.tx.wTemperature2 = "Ext";
    app.tx.wHumidity = "Hum";
    app.tx.wDegree = {"C", "F"};
    app.tx.wRh = "RH%";
    app.tx.wTemp1C = "T1 C";
    app.tx.wTemp1F = "T1 F";
    app.tx.wTemp2C = "T2 C";
    app.tx.wTemp2F = "T2 F";
    app.tx.msg[14] = "Range?";
    for (int range : {100, 250, 500, 1000, 2000, 4000})
      ui.insertListItem(Ctl::MonitorRange, -1, std::to_string(range), range);
    ui.setListValue(Ctl::MonitorRange, 4000);
    for (int range : {100, 250, 500, 1000, 2000, 4000, 8000, 16000})
      ui.insertListItem(Ctl::GroupRange, -1, std::to_string(range), range);
    ui.setListValue(Ctl::GroupRange, 1000);
    getDefaultMSetting(app);
    installCallbacks(app);
  }
  ~RecordsOwnDescription() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  void identify(const sim::Options& o, bool withStatus) {
    sim::Logger logger(o);
    for (const std::string& line : logger.command("I"))
      parse(line);
    if (!withStatus) return;
    for (const std::string& line : logger.command("M"))
      parse(line);
  }

  // Opens `file` in place of records the user no longer needs.
  void openInstead(const std::string& file) {
    app.link.gFlag = static_cast<std::uint8_t>(app.link.gFlag & ~kFlagUnsaved);
    open(file);
  }

  // Records of A in memory, from a download or from a file of A.
  void recordsOfA(Source source) {
    download(loggerA());
    if (source == Source::File) {
      save(path("a.txt"));
      openInstead(path("a.txt"));
    }
  }

  void happen(Later later) {
    switch (later) {
      case Later::BIdentifies:
        identify(loggerB(), false);
        break;
      case Later::BReportsStatus:
        identify(loggerB(), true);
        break;
      case Later::BFileIntoGroup: {
        std::ofstream(path("b.txt"), std::ios::binary)
            << "   #" << indexOfModel("KB04")
            << "\r\nDate: 06-15-2024\r\nID= LOGB\r\nSample_Rate= 00:05:00\r\n"
               "Total_Records= 4\r\nUnit: F\r\n"
               "    1  06-15-2024 12:00:00  70.0  40.0 \r\n"
               "    2  06-15-2024 12:05:00  71.0  41.0 \r\n";
        ASSERT_TRUE(loadGroupFile(app, 0, path("b.txt")));
        break;
      }
    }
  }

  fs::path dir_;
};

std::string nameOf(Source s, Later l) {
  const char* source = s == Source::Download ? "download of A" : "file of A";
  const char* later = l == Later::BIdentifies      ? "B identifies"
                      : l == Later::BReportsStatus ? "B reports its status"
                                                   : "a file of B opens into the group";
  return std::string(source) + ", then " + later;
}

TEST_F(RecordsOwnDescription, EveryReaderOfTheRecordsKeepsTheirOwnDescription) {
  const int indexA = indexOfModel("KB13");
  for (const Source source : {Source::Download, Source::File}) {
    for (const Later later : {Later::BIdentifies, Later::BReportsStatus, Later::BFileIntoGroup}) {
      SCOPED_TRACE(nameOf(source, later));
      recordsOfA(source);
      ASSERT_EQ(app.store.loggedLength, 12);
      happen(later);

      // The store keeps A's three columns.
      EXPECT_EQ(app.store.vTem2Ptr.size(), 5333U);
      EXPECT_FALSE(app.store.vRhPtr.empty());

      // The chart draws A's three channels under A's names.
      ClearTemperatureChart(app);
      updateTemperatureChart(app);
      std::vector<std::string> names;
      for (const auto& p : ui.control(Ctl::MonitorChart).plots)
        if (p.kind == Kind::Text) names.push_back(p.text);
      EXPECT_EQ(names, (std::vector<std::string>{"Air", "Ext", "Hum"}));

      // The table heads A's columns in A's unit.
      ui.fire(Ctl::MonitorTable, Event::Commit);
      const auto& grid = ui.control(Ctl::TableGrid);
      EXPECT_EQ(grid.visibleColumns, 6);
      ASSERT_GE(grid.captions.size(), 6U);
      EXPECT_EQ(grid.captions[3], "T1 C");
      EXPECT_EQ(grid.captions[4], "T2 C");
      EXPECT_EQ(grid.captions[5], "RH%");

      // The statistics measure in A's unit.
      ui.fire(Ctl::MonitorStatistics, Event::Commit);
      EXPECT_EQ(ui.label(Ctl::StatCursorX1), "C");

      // A report is titled after A, or after A's file.
      ui.clearPopups();
      ui.answerPrompt("1");
      ui.fire(Ctl::TablePrint, Event::Commit);
      ASSERT_FALSE(ui.printJobs().empty());
      const std::string title = ui.printJobs().back().texts.front();
      if (source == Source::Download) {
        EXPECT_NE(title.find("ID=LOGA"), std::string::npos) << title;
      } else {
        EXPECT_NE(title.find("File: "), std::string::npos) << title;
      }

      // Saving writes A's header over A's records.
      save(path("again.txt"));
      const std::string text = slurp(path("again.txt"));
      EXPECT_EQ(text.rfind("   #" + std::to_string(indexA) + "\r\n", 0), 0U) << text.substr(0, 80);
      EXPECT_NE(text.find("\r\nID= LOGA\r\nSample_Rate= 00:01:00\r\n"), std::string::npos);
      EXPECT_NE(text.find("\r\nUnit: C\r\n"), std::string::npos);
    }
  }
}

// Opening a file describes the records, never the logger: the logger keeps its name, and
// what the setup window would send with the sleep setting is that name.
TEST_F(RecordsOwnDescription, OpeningAFileLeavesTheLoggersIdentifier) {
  download(loggerB());
  save(path("b.txt"));
  identify(loggerA(), true);
  ASSERT_EQ(app.dev.eId, "LOGA");
  openInstead(path("b.txt"));
  EXPECT_EQ(app.download.id, "LOGB");
  EXPECT_EQ(app.download.file, path("b.txt"));
  EXPECT_EQ(app.dev.eId, "LOGA");
  EXPECT_EQ(app.dev.currDeviceId, indexOfModel("KB13"));
  EXPECT_EQ(ui.text(Ctl::MonitorId), "ID=LOGA");
}

}  // namespace
}  // namespace quilm
