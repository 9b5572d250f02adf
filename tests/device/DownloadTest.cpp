// SPDX-License-Identifier: GPL-3.0-or-later
// A download fed through the parser: what the store and the main window make of records.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/base/state/LinkState.h"
#include "core/device/Download.h"
#include "link/LinkFixture.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"

namespace quilm {
namespace {

using namespace std::string_literals;

class Download : public testing::LinkFixture {
 protected:
  Download() {
    app.dev.currDeviceId = 10;  // temperature, second temperature, humidity
    app.dev.eUnit = 'C';
    beginDownload(app);
    app.store.loggedLength = 0;
    app.link.fDownloadNow = 1;
    app.tx.wDownloadDamaged = "damaged";
  }
};

// A record whose values did not all arrive is no reading: the views must show an error
// mark where a lost value would otherwise read as 0.0.
TEST_F(Download, RecordsWithLostValuesAreStoredAsErrorsAndCounted) {
  struct Case {
    std::string line;
    std::array<double, 3> stored;
  };
  const double w = kDamagedValue;
  const std::vector<Case> cases{
      {"d 235 240 500", {23.50001, 24.00001, 50.00001}},
      {"d 238", {23.80001, w, w}},                          // cut short
      {"d 238\0 240 500"s, {23.80001, w, w}},               // a zero byte ends the line
      {"d 1x 250 510", {w, 25.00001, 51.00001}},            // garbled
      {"d 236 E3 501", {23.60001, 10003.00001, 50.10001}},  // an error code is whole
  };
  for (const Case& c : cases)
    parse(c.line);
  ASSERT_EQ(app.store.loggedLength, static_cast<int>(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_DOUBLE_EQ(channelColumn(app.store, ch)[i],
                       cases[i].stored[static_cast<std::size_t>(ch)])
          << cases[i].line << " channel " << ch;
    }
  }
  // Only whole values reach the running extremes.
  EXPECT_FLOAT_EQ(app.chart.lpMinVal[1], 24.00001F);
  EXPECT_FLOAT_EQ(app.chart.lpMinVal[2], 50.00001F);
  EXPECT_EQ(app.store.damagedRecords, 3);

  // The end of the download says how many records were damaged.
  app.download.loggerValues = 15;
  updateAllPoint(app);
  EXPECT_EQ(app.link.gFlag & kFlagUnsaved, kFlagUnsaved);
  EXPECT_EQ(message(), "3 damaged");
  EXPECT_EQ(messageColor(), kColorWarning);
}

TEST_F(Download, AWholeDownloadEndsWithoutADamageMessageAndANewOneForgetsTheCount) {
  parse("d 238");
  ASSERT_EQ(app.store.damagedRecords, 1);
  clearLoggedData(app.store);
  app.store.loggedLength = 0;
  parse("d 235 240 500");
  app.download.loggerValues = 3;
  updateAllPoint(app);
  EXPECT_EQ(app.store.damagedRecords, 0);
  EXPECT_EQ(message(), "msg3");
}

// While records arrive the user sees how many of how many, a bar, and once the pace is
// known the time left.
TEST_F(Download, ProgressCountsOutOfTheReportedTotalWithABarAndTheTimeLeft) {
  app.tx.wPoints = "records";
  app.download.loggerValues = 3 * 1000;  // 1000 records of three values
  app.link.tickMs = 100;
  app.link.downloadTicks = 7;  // identification and status went first
  parse("d 235 240 500");
  EXPECT_EQ(message(), "1 of 1000 records") << "no pace yet";
  EXPECT_NEAR(ui.number(Ctl::MonitorProgress), kProgressAll / 1000.0, 1e-9);

  // 200 more records in 4 s: 50 a second, the 799 left take 16 s.
  app.link.downloadTicks += 40;
  for (int i = 0; i < 200; ++i)
    parse("d 235 240 500");
  EXPECT_EQ(message(), "201 of 1000 records, time left: 16 s");
  EXPECT_NEAR(ui.number(Ctl::MonitorProgress), kProgressAll * 0.201, 1e-9);

  app.tx.wProgressOf = "von";
  app.tx.wTimeLeft = "Restzeit:";
  app.link.downloadTicks += 1;
  parse("d 235 240 500");
  EXPECT_TRUE(message().starts_with("202 von 1000 records, Restzeit: ")) << message();

  // A count the logger did not report gives the count alone.
  app.download.loggerValues = 0;
  parse("d 235 240 500");
  EXPECT_EQ(message(), "203 records");
}

TEST_F(Download, ProgressTellsLongWaitsInMinutesAndHours) {
  app.tx.wPoints = "records";
  app.link.tickMs = 100;
  app.download.loggerValues = 3 * 5333;
  parse("d 235 240 500");
  app.link.downloadTicks += 150;  // 10 more records in 15 s: the 5322 left take 2 h 13 min 3 s
  for (int i = 0; i < 10; ++i)
    parse("d 235 240 500");
  EXPECT_EQ(message(), "11 of 5333 records, time left: 2 h 13 min");
  app.link.downloadTicks -= 149;  // had they come in 0.1 s, it would be too soon to tell
  parse("d 235 240 500");
  EXPECT_EQ(message(), "12 of 5333 records");
}

TEST_F(Download, ACutDownloadAndDamagedRecordsAreToldTogether) {
  app.tx.wDownloadCut = "Cut!";
  app.store.loggedLength = recordCapacity(10) - 1;
  parse("d 238");
  parse("d 239 240 500");  // finds no room
  app.download.loggerValues = 3 * recordCapacity(10);
  updateAllPoint(app);
  EXPECT_EQ(message(), "Cut! 1 damaged");
}

}  // namespace
}  // namespace quilm
