// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/app/ui/MemoryUi.h"
#include "core/base/MessageLine.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/base/state/LinkState.h"
#include "core/device/Download.h"
#include "core/views/Chart.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"
#include "support/AppFixture.h"

namespace quilm {
namespace {

// A parsed value is read as raw / 10 + 0.00001. For example, 235 is stored as 23.50001 and
// errorToken(3) = 100030 as 10003.00001.
constexpr std::int32_t errorToken(int n) {
  return 100000 + 10 * n;
}  // "E"n as the parser reads it

// Each test starts with the Monitor window loaded and the store laid out for model 1.
class RecordStoreTest : public testing::AppFixture {
 protected:
  RecordStoreTest() {
    loadWindows({PanelId::Monitor});
    app.tx.wPoints = "points";
    app.ui.insertListItem(Ctl::MonitorRange, -1, "1k", 1000);
    useModel(1);
  }

  // The records in memory are of model `index` in `unit`.
  void useModel(int index, char unit = 'C') {
    // ValPtrInit lays out the store's columns for the model's values. Records come from
    // download.index and download.unit, not from the identified logger.
    app.download.index = index;
    app.download.unit = unit;
    ValPtrInit(app.store, index);
  }

  // Each call appends one record: the raw values go into the dev fields, and updatePoint converts
  // and stores them.
  void record(std::int32_t v1, std::int32_t v2 = 0, std::int32_t v3 = 0) {
    app.dev.eValue1 = v1;
    app.dev.eValue2 = v2;
    app.dev.eValue3 = v3;
    updatePoint(app);
  }

  // Byte offset of a column in the one 192000-byte block: the value area follows the
  // 64000 bytes of the time column.
  std::optional<long> byteOffset(std::span<const double> column) const {
    if (column.empty()) return std::nullopt;
    return 64000 + 8 * static_cast<long>(column.data() - app.store.values.data());
  }

  int plotCount() const { return static_cast<int>(ui.control(Ctl::MonitorChart).plots.size()); }
};

TEST_F(RecordStoreTest, ColumnsFollowTheLayoutOfTheModel) {
  struct Case {
    int index;
    std::size_t temEntries;
    std::optional<long> tem2Byte;
    std::size_t tem2Entries;
    std::optional<long> rhByte;
    std::size_t rhEntries;
  };
  // Index 10 splits the value area into 5333 + 5333 + 5334 entries. The second column starts at
  // 64000 + 8 × 5333 = 106664 and the third at 64000 + 8 × 10666 = 149328. The last column takes
  // whatever remains.
  const Case cases[] = {
      {1, 16000, std::nullopt, 0, std::nullopt, 0},  // T
      {4, 8000, std::nullopt, 0, 128000, 8000},      // T, RH
      {9, 8000, 128000, 8000, std::nullopt, 0},      // T, T2
      {10, 5333, 106664, 5333, 149328, 5334},        // T, T2, RH
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    useModel(c.index);
    // The time column keeps all 16000 entries whatever the model.
    EXPECT_EQ(app.store.rtcPtr.size(), 16000U);
    EXPECT_EQ(byteOffset(app.store.vTemPtr), 64000);
    EXPECT_EQ(app.store.vTemPtr.size(), c.temEntries);
    EXPECT_EQ(byteOffset(app.store.vTem2Ptr), c.tem2Byte);
    EXPECT_EQ(app.store.vTem2Ptr.size(), c.tem2Entries);
    EXPECT_EQ(byteOffset(app.store.vRhPtr), c.rhByte);
    EXPECT_EQ(app.store.vRhPtr.size(), c.rhEntries);
  }
}

TEST_F(RecordStoreTest, RepartitioningKeepsTheDataAndClearingKeepsTheCount) {
  // The temperature column starts at the same place in every layout, so a record written under
  // model 5 is still at vTemPtr[0] after switching to model 10. loggedLength is not reset.
  useModel(5);
  record(235);
  useModel(10);
  EXPECT_DOUBLE_EQ(app.store.vTemPtr[0], 23.50001);
  EXPECT_EQ(app.store.loggedLength, 1);

  // Clearing zeroes every time, fills every value with kClearedValue and leaves the count alone.
  clearLoggedData(app.store);
  EXPECT_EQ(app.store.loggedLength, 1);
  for (std::uint32_t t : app.store.rtc)
    ASSERT_EQ(t, 0U);
  for (double v : app.store.values)
    ASSERT_EQ(v, kClearedValue);
}

TEST_F(RecordStoreTest, RecordsAreConvertedPerModel) {
  const double absent = std::nan("");
  struct Case {
    int index;
    char unit;
    std::int32_t v1, v2, v3;
    double t, t2, rh;  // NaN: the model has no such column
  };
  // Only models 3, 4 and 24 convert to Fahrenheit: 25.00001 × 1.8 + 32 = 77.000018, and -9.99999 ×
  // 1.8 + 32 = 14.000018. Models 5, 9 and 18 store F values as they arrive. Humidity is never
  // converted.
  const Case cases[] = {
      {5, 'C', 235, 0, 0, 23.50001, absent, absent},
      {5, 'C', -55, 0, 0, -5.49999, absent, absent},
      {5, 'C', errorToken(1), 0, 0, 10001.00001, absent, absent},
      {5, 'F', 250, 0, 0, 25.00001, absent, absent},  // the logger already sends F
      {3, 'F', 250, 0, 0, 77.000018, absent, absent},
      {3, 'f', 250, 0, 0, 77.000018, absent, absent},
      {3, 'C', 250, 0, 0, 25.00001, absent, absent},
      {4, 'F', 250, 550, 0, 77.000018, absent, 55.00001},  // humidity never converted
      {24, 'F', -100, 310, 0, 14.000018, absent, 31.00001},
      {18, 'F', 250, 550, 0, 25.00001, absent, 55.00001},
      {9, 'F', 250, 300, 0, 25.00001, 30.00001, absent},
      {10, 'C', 1, 2, 3, 0.10001, 0.20001, 0.30001},
      {13, 'C', 215, errorToken(3), 456, 21.50001, 10003.00001, 45.60001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "index " << c.index << " raw " << c.v1);
    useModel(c.index, c.unit);
    // Resetting the count makes each case write record 0 of its own layout.
    app.store.loggedLength = 0;
    record(c.v1, c.v2, c.v3);
    ASSERT_EQ(app.store.loggedLength, 1);
    EXPECT_NEAR(app.store.vTemPtr[0], c.t, 1e-9);
    if (std::isnan(c.t2)) {
      EXPECT_TRUE(app.store.vTem2Ptr.empty());
    } else {
      EXPECT_NEAR(app.store.vTem2Ptr[0], c.t2, 1e-9);
    }
    if (std::isnan(c.rh)) {
      EXPECT_TRUE(app.store.vRhPtr.empty());
    } else {
      EXPECT_NEAR(app.store.vRhPtr[0], c.rh, 1e-9);
    }
  }
}

// Model 1 converts counts without the +0.00001, so 703 gives exactly 25.0. Each rejected count
// repeats the last accepted one.
TEST_F(RecordStoreTest, ThermistorCountsReplaceImplausibleOnesByTheLastGoodCount) {
  useModel(1);
  // 703 is 25.0 °C; the others are outside the divider's plausible counts.
  for (std::int32_t raw : {703, 74, 5110, errorToken(2), 0, -5})
    record(raw);
  ASSERT_EQ(app.store.loggedLength, 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_DOUBLE_EQ(app.store.vTemPtr[i], 25.0) << i;

  // The last good count also carries into the next download.
  ui.answerConfirm(true);
  // Start, once confirmed, empties the store but keeps the last good count for the next download.
  cStartCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorStart, Event::Commit});
  ASSERT_EQ(app.store.loggedLength, 0);
  record(74);
  EXPECT_DOUBLE_EQ(app.store.vTemPtr[0], 25.0);

  // The same count under 'F' gives 25.0 × 1.8 + 32 = 77.0.
  useModel(1, 'F');
  app.store.loggedLength = 0;
  record(703);
  EXPECT_DOUBLE_EQ(app.store.vTemPtr[0], 77.0);
}

TEST_F(RecordStoreTest, RecordTimesFollowTheStartAndTheIntervalAndProgressIsShown) {
  // Record i is stamped startTime + i × interval.
  const std::uint32_t start = 700000000;
  app.download.startTime = start;
  app.download.interval = 60;
  for (int i = 0; i < 3; ++i)
    record(200 + i);
  EXPECT_EQ(app.store.rtcPtr[0], start);
  EXPECT_EQ(app.store.rtcPtr[1], start + 60);
  EXPECT_EQ(app.store.rtcPtr[2], start + 120);
  EXPECT_EQ(message(), "3 points") << "the logger reported no count: no total to show";
  EXPECT_EQ(messageColor(), kColorMessage);

  // A counter near its end wraps like the logger's own.
  app.store.loggedLength = 0;
  // 0xFFFFFFF0 + 60 overflows 32 bits and wraps to 44, which is 0x2C.
  app.download.startTime = 0xFFFFFFF0U;
  record(1);
  record(1);
  EXPECT_EQ(app.store.rtcPtr[1], 0x2CU);
}

TEST_F(RecordStoreTest, RecordsFeedTheRunningExtremesOfTheirChannelsOnly) {
  // Error tokens are stored but skipped by the extremes. The untouched second-temperature channel
  // keeps its starting bounds, -10000 for the maximum and 10000 for the minimum.
  useModel(4);
  record(200, 400);
  record(errorToken(4), 350);
  record(-30, errorToken(1));
  EXPECT_FLOAT_EQ(app.chart.lpMaxVal[0], 20.00001F);
  EXPECT_FLOAT_EQ(app.chart.lpMinVal[0], -2.99999F);
  EXPECT_FLOAT_EQ(app.chart.lpMaxVal[2], 40.00001F);
  EXPECT_FLOAT_EQ(app.chart.lpMinVal[2], 35.00001F);
  EXPECT_FLOAT_EQ(app.chart.lpMaxVal[1], -10000.0F);  // no second temperature
  EXPECT_FLOAT_EQ(app.chart.lpMinVal[1], 10000.0F);
}

TEST_F(RecordStoreTest, RecordsBeyondTheCapacityAreDroppedAndTheCutIsReported) {
  struct Case {
    int index;
    int capacity;
  };
  // Once a layout is full, further records are counted as dropped, nothing in the value area
  // changes, and a warning is shown. Model 1's 16000 temperatures fill the entire value area.
  for (const Case c : {Case{1, 16000}, Case{4, 8000}, Case{9, 8000}, Case{10, 5333}}) {
    SCOPED_TRACE(c.index);
    useModel(c.index);
    app.store.loggedLength = 0;
    clearLoggedData(app.store);
    for (int i = 0; i < c.capacity; ++i)
      record(100, 200, 300);
    // Whatever follows the last column of the layout must stay as it was.
    const std::vector<double> before = app.store.values;
    record(999, 999, 999);
    record(999, 999, 999);
    EXPECT_EQ(app.store.loggedLength, c.capacity);
    EXPECT_EQ(app.store.droppedRecords, 2);
    EXPECT_EQ(app.store.values, before);
    EXPECT_NE(message().find("Download cut"), std::string::npos) << message();
    EXPECT_EQ(messageColor(), kColorWarning);

    // The end of the download keeps the cut visible.
    app.download.loggerValues = 16000;
    app.link.gFlag = 0;
    updateAllPoint(app);
    EXPECT_EQ(app.link.gFlag & kFlagUnsaved, kFlagUnsaved);
    EXPECT_NE(message().find("Download cut"), std::string::npos) << message();
  }
  // The store is still full from model 10, so one more record is dropped. The total is 16000 / 3 =
  // 5333.
  app.tx.wDownloadCut = "Cut!";
  record(1);
  EXPECT_EQ(message(), "5333 of 5333 points Cut!");
}

TEST_F(RecordStoreTest, EndOfDownloadJudgesCompleteness) {
  struct Case {
    int index;
    int reported;  // eLength: values in the logger
    int records;
    std::uint8_t keyEnd;
    bool complete;
  };
  // A download counts as complete when records × values per record reaches the reported count, or
  // when a stop was requested. Example: model 4 with 50 records gives 50 × 2 = 100, which is
  // complete, while 49 records give 98, which is not unless keyEnd is set. Model 10 with 33
  // records gives 33 × 3 = 99.
  const Case cases[] =
      {
          {1, 100, 100, 0, true}, {1, 100, 99, 0, false}, {4, 100, 50, 0, true},
          {4, 100, 49, 0, false}, {4, 100, 49, 1, true},  {10, 99, 33, 0, true},
          {0, 5, 5, 0, true},  // no values per record: judged without dividing by zero
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "index " << c.index << " records " << c.records);
    useModel(c.index);
    ui.clearPopups();
    app.store.loggedLength = 0;
    ClearTemperatureChart(app);
    for (int i = 0; i < c.records; ++i)
      record(200, 500, 600);
    app.download.loggerValues = c.reported;
    app.link.keyEnd = c.keyEnd;
    app.link.gFlag = 0;
    updateAllPoint(app);
    EXPECT_EQ(app.store.loggedLength, c.records);  // kept either way
    // A stopped download says so and how many records came (no archive here: the reminder
    // that they are not saved follows). Complete or not, the records are in memory only:
    // leaving them asks first.
    const std::string stopped = "Download stopped after " + std::to_string(c.records) + " of " +
                                std::to_string(c.reported / std::max(1, LOGGER_DATANUM(c.index))) +
                                " points; warn3";
    // In every case the flags go from 0 to exactly kFlagUnsaved.
    EXPECT_EQ(app.link.gFlag, kFlagUnsaved);
    // A complete download draws the chart with no popup. An incomplete one shows warn8 both as the
    // message and as a popup, and draws nothing.
    if (c.complete) {
      EXPECT_EQ(message(), c.keyEnd != 0 ? stopped : "msg3");
      EXPECT_TRUE(ui.popups().empty());
      EXPECT_GT(plotCount(), 0);
    } else {
      EXPECT_EQ(message(), "warn8");
      EXPECT_EQ(messageColor(), kColorWarning);
      ASSERT_EQ(ui.popups().size(), 1U);
      EXPECT_EQ(ui.popups()[0].kind, MemoryUi::Popup::Kind::Message);
      EXPECT_EQ(ui.popups()[0].title, "warn11");
      EXPECT_EQ(ui.popups()[0].text, "warn8");
      EXPECT_EQ(plotCount(), 0);
    }
  }
}

// Port 1 is open, and every flag bit starts set so the tests can see which bits Start clears.
class StartStopTest : public RecordStoreTest {
 protected:
  StartStopTest() {
    serial.open(1, LineSettings{}, 1024, 1024);
    app.port.portNo = 1;
    app.link.gFlag = 0xFF;
  }
  // Start goes to cStartCallBack, and any other button goes to cEndCallBack.
  void press(Ctl button, Event event = Event::Commit) {
    const UiEvent e{PanelId::Monitor, button, event};
    if (button == Ctl::MonitorStart) {
      cStartCallBack(app, e);
    } else {
      cEndCallBack(app, e);
    }
  }
  // Values 100, 101, … are recorded and then drawn, so plots and cursor texts exist before Start
  // is pressed.
  void fill(int records) {
    for (int i = 0; i < records; ++i)
      record(100 + i);
    updateTemperatureChart(app);
  }
};

TEST_F(StartStopTest, StartOnAnEmptyStoreBeginsTheDownloadAtOnce) {
  // A reply left in the input queue and a leftover value in the column are both gone after Start,
  // and no confirmation is asked for because the store is empty.
  serial.receive("stale reply");
  app.store.vTemPtr[3] = 42.0;
  press(Ctl::MonitorStart);
  EXPECT_TRUE(ui.popups().empty());
  EXPECT_EQ(serial.inQueueLength(1), 0);
  EXPECT_EQ(app.link.gFlag, 0x98);  // only the bits that do not describe the logger stay
  EXPECT_EQ(app.link.keyStart, 1);
  EXPECT_EQ(app.link.keyEnd, 0);
  EXPECT_EQ(app.link.fDownloadNow, 1);
  EXPECT_EQ(app.link.fRecvD, 15);
  EXPECT_EQ(app.store.vTemPtr[3], kClearedValue);
  EXPECT_EQ(message(), "warn4");
}

TEST_F(StartStopTest, StartWithRecordsAsksFirst) {
  fill(10);
  ASSERT_GT(plotCount(), 0);
  ASSERT_NE(ui.text(Ctl::MonitorCursor1), "");
  // Declining leaves the records, the flags, the chart and the window texts as they were.
  ui.answerConfirm(false);
  press(Ctl::MonitorStart);
  ASSERT_EQ(ui.popups().size(), 1U);
  EXPECT_EQ(ui.popups()[0].kind, MemoryUi::Popup::Kind::Confirm);
  EXPECT_EQ(ui.popups()[0].title, "warn9");
  EXPECT_EQ(ui.popups()[0].text, "warn10");
  EXPECT_EQ(app.store.loggedLength, 10);
  EXPECT_EQ(app.link.gFlag, 0xFF);
  EXPECT_EQ(app.link.keyStart, 0);
  EXPECT_EQ(app.link.fDownloadNow, 0);
  EXPECT_GT(plotCount(), 0);

  EXPECT_NE(ui.text(Ctl::MonitorWindowStart), "");

  // Accepting clears the store and every plot and text drawn from it.
  ui.answerConfirm(true);
  press(Ctl::MonitorStart);
  EXPECT_EQ(app.store.loggedLength, 0);
  EXPECT_EQ(app.link.keyStart, 1);
  EXPECT_EQ(plotCount(), 0);
  // Nothing on the window names the records that are gone.
  for (const Ctl shown :
       {Ctl::MonitorWindowStart, Ctl::MonitorWindowEnd, Ctl::MonitorCursor1, Ctl::MonitorCursor2})
    EXPECT_EQ(ui.text(shown), "") << ctlInfo(shown)->name;
}

// Records saved to a file, kept in the archive, or opened from either are not lost by a
// new download: only records kept nowhere else are asked about.
TEST_F(StartStopTest, StartAsksOnlyWhenTheRecordsAreKeptNowhereElse) {
  // A confirmation appears only for records that are unsaved and not kept in the archive. In every
  // case the download starts and the store is emptied.
  struct Case {
    const char* name;
    bool unsaved;
    bool keptInArchive;
    bool asks;
  };
  const Case cases[] = {
      {"a download kept nowhere", true, false, true},
      {"a download the archive kept", true, true, false},
      {"saved, or opened from a file or the archive", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.clearPopups();
    // keyStart is reset so the next case's Start is not taken as already started.
    app.link.keyStart = 0;
    fill(10);
    app.link.gFlag = c.unsaved ? 0xFF : 0xFF & ~kFlagUnsaved;
    app.archive.lastDownloadKept = c.keptInArchive;
    if (c.asks) ui.answerConfirm(true);
    press(Ctl::MonitorStart);
    EXPECT_EQ(ui.popups().size(), c.asks ? 1U : 0U);
    EXPECT_EQ(app.link.keyStart, 1);
    EXPECT_EQ(app.store.loggedLength, 0);
  }
}

TEST_F(StartStopTest, StartIsIgnoredWhileAStopIsPendingOrForOtherEvents) {
  // Start does nothing while a stop is pending, and Start events other than Commit are ignored as
  // well.
  app.link.keyEnd = 1;
  press(Ctl::MonitorStart);
  app.link.keyEnd = 0;
  press(Ctl::MonitorStart, Event::LeftClick);
  EXPECT_EQ(app.link.keyStart, 0);
  EXPECT_EQ(app.link.gFlag, 0xFF);
  EXPECT_TRUE(ui.popups().empty());
}

TEST_F(StartStopTest, StopActsOnlyWhileRecordsAreArriving) {
  fill(5);
  ClearTemperatureChart(app);
  // With fRecvD at 0, Stop changes nothing and draws nothing.
  app.link.fRecvD = 0;
  press(Ctl::MonitorStop);
  EXPECT_EQ(app.link.keyEnd, 0);
  EXPECT_EQ(app.link.fEndCnt, 0);
  EXPECT_EQ(plotCount(), 0);

  app.link.fRecvD = 7;
  // A non-Commit event is ignored. A Commit while fRecvD is non-zero sets keyEnd and fEndCnt to
  // 20, draws the records received so far and shows warn5.
  press(Ctl::MonitorStop, Event::GotFocus);
  EXPECT_EQ(app.link.keyEnd, 0);
  press(Ctl::MonitorStop);
  EXPECT_EQ(app.link.keyEnd, 1);
  EXPECT_EQ(app.link.fEndCnt, 20);
  EXPECT_GT(plotCount(), 0);  // what arrived so far is drawn
  EXPECT_EQ(message(), "warn5");
}

}  // namespace
}  // namespace quilm
