// A download fed through the parser: what the store and the main window make of records.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "link/LinkFixture.h"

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
