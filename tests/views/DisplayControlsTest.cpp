// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/ui/MemoryUi.h"
#include "core/base/Ui.h"
#include "core/device/Download.h"
#include "core/views/Chart.h"
#include "core/views/DisplayControls.h"
#include "model/device/Catalogue.h"
#include "views/ChartFixture.h"

namespace quilm {
namespace {

// Fixture adding three helpers on top of ChartFixture: one reads the range list's labels, one
// switches the identified model and starts its download, and one builds Monitor-panel events for
// the callbacks.
class DisplayControlsTest : public ChartFixture {
 protected:
  // Collects the MonitorRange labels in list order, so a whole list can be compared against an
  // expected vector in one check.
  std::vector<std::string> rangeLabels() const {
    std::vector<std::string> out;
    for (const auto& item : ui.control(Ctl::MonitorRange).items)
      out.push_back(item.label);
    return out;
  }
  // A logger of model `index` identifies and its download begins.
  void identify(int index) {
    // The device id is set before beginDownload. The range list, offset limits, right axis and
    // store sizes checked below are all observed after that call.
    app.dev.currDeviceId = index;
    beginDownload(app);
  }
  // Every event is addressed to the Monitor panel; only the control and the event kind vary
  // between calls.
  UiEvent on(Ctl ctl, Event event) const { return UiEvent{PanelId::Monitor, ctl, event}; }
};

// Sets download.index directly instead of calling identify, so no download begins and only
// getDisplayControlSetting's reading of the window is checked.
TEST_F(DisplayControlsTest, TheWindowIsClippedToTheCapacityWhileTheControlsKeepTheirValues) {
  struct Case {
    int index, offset, range, gain;
  };
  // The gain is what fits between the offset and the end of the model's store. Index 10 at offset
  // 5000 with range 1000 gets 5333 - 5000 = 333, the store size checked for that index below.
  // Index 4 at 7000 gets 8000 - 7000 = 1000. Index 9 at 100 keeps its full 1000. The range list
  // keeps the value the user picked in every case.
  const Case cases[] = {
      {4, 7000, 8000, 1000}, {1, 0, 16000, 16000}, {1, 15000, 4000, 1000},
      {10, 5000, 1000, 333}, {9, 100, 1000, 1000}, {10, 0, 5333, 5333},
  };
  // SCOPED_TRACE tags each failing expectation with the case's model index.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    app.download.index = c.index;
    setWindow(c.offset, c.range);
    getDisplayControlSetting(app);
    EXPECT_EQ(app.chart.chartOffset, c.offset);
    EXPECT_EQ(app.chart.chartGain, c.gain);
    EXPECT_EQ(ui.listValue(Ctl::MonitorRange), c.range);
    // The offset control shows the zero-based chart offset plus one, so offset 7000 reads 7001.
    EXPECT_EQ(ui.number(Ctl::MonitorOffset), c.offset + 1) << "the user counts from 1";
  }
}

TEST_F(DisplayControlsTest, RangeListAndOffsetMaximumFollowTheModelsMemory) {
  // The six range labels every model offers; models with more memory get "8k" and larger entries
  // appended after them.
  const std::vector<std::string> six = {"100", "250", "500", "1000", "2000", "4000"};
  // Builds an expected list by appending a model's extra labels to the six common ones.
  auto with = [&six](std::vector<std::string> extra) {
    std::vector<std::string> all = six;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  struct Step {
    int index;
    std::vector<std::string> labels;
    double offsetMax;
  };
  // Each model leaves the list as its own row says, whatever came before.
  const Step steps[] = {
      {5, six, 3000},
      {3, with({"8k", "12k", "16k"}), 15000},
      {5, six, 3000},
      {1, with({"8k"}), 7500},
      {3, with({"8k", "12k", "16k"}), 15000},
      {2, with({"8k", "12k", "16k"}), 15000},  // index 2 leaves the panel alone
      {24, with({"8k"}), 7500},
      {4, with({"8k"}), 7500},
      {12, six, 3000},
      {9, six, 3000},
      {10, with({"8k"}), 7500},
      {15, six, 3000},
  };
  // The steps run one after another on the same fixture. Each identify therefore rebuilds the list
  // and the limits from whatever the step before left.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.index);
    identify(s.index);
    EXPECT_EQ(rangeLabels(), s.labels);
    // The offset maximum is the largest zero-based offset plus one, so 15000 shows as 15001. The
    // minimum stays 1 for every model.
    EXPECT_EQ(ui.control(Ctl::MonitorOffset).maximum, s.offsetMax + 1);
    EXPECT_EQ(ui.control(Ctl::MonitorOffset).minimum, 1);
  }
  // The range items' values are checked as well as their labels: positions 6 to 8, after the six
  // common items, carry 8000, 12000 and 16000 records.
  identify(3);
  const auto& items = ui.control(Ctl::MonitorRange).items;
  EXPECT_EQ(items[6].value, 8000);
  EXPECT_EQ(items[7].value, 12000);
  EXPECT_EQ(items[8].value, 16000);
}

TEST_F(DisplayControlsTest, RightAxisIsHumidityForLayoutsWithHumidityOnly) {
  struct Case {
    int index;
    bool shown;
    const char* name;
  };
  // Only indices 4 and 10 show right-axis labels named "%Rh"; indices 9 and 1 hide them and leave
  // the name empty.
  for (const Case c :
       {Case{4, true, "%Rh"}, Case{9, false, ""}, Case{10, true, "%Rh"}, Case{1, false, ""}}) {
    identify(c.index);
    EXPECT_EQ(chart().right.labelsVisible, c.shown) << c.index;
    EXPECT_EQ(chart().right.name, c.name) << c.index;
  }
  // The download's beginning also re-partitions the store for the new layout.
  EXPECT_EQ(app.store.vTemPtr.size(), 16000U);
  identify(10);
  EXPECT_EQ(app.store.vTem2Ptr.size(), 5333U);
}

TEST_F(DisplayControlsTest, ScaleMenuChoosesTheLeftAxisScale) {
  loadRamp(9, 40);
  setWindow(0, 100);
  // Sets the extremes of entry 1, the one the Temp2 menu item uses. The expected axis 15 to 20 is
  // wider than the extremes 15.2 to 19.8.
  app.chart.lpMinVal[1] = 15.2F;
  app.chart.lpMaxVal[1] = 19.8F;
  // All starts out checked, so the test can see the Temp2 choice uncheck it.
  ui.setMenuChecked(Ctl::MenuScaleAll, true);

  // Choosing Temp2 sets mode 1, leaves its menu item as the only checked one, turns off autoscale
  // and fixes the left axis from entry 1's extremes.
  mXAxisScalTemp2Callback(app, on(Ctl::MenuScaleTemp2, Event::Commit));
  EXPECT_EQ(app.chart.leftYScalMode, 1);
  EXPECT_FALSE(ui.menuChecked(Ctl::MenuScaleTemp));
  EXPECT_TRUE(ui.menuChecked(Ctl::MenuScaleTemp2));
  EXPECT_FALSE(ui.menuChecked(Ctl::MenuScaleAll));
  EXPECT_FALSE(chart().left.autoscale);
  EXPECT_DOUBLE_EQ(chart().left.minimum, 15.0);
  EXPECT_DOUBLE_EQ(chart().left.maximum, 20.0);

  // The checked item again: no redraw, even though the extremes moved.
  app.chart.lpMaxVal[1] = 30.0F;
  mXAxisScalTemp2Callback(app, on(Ctl::MenuScaleTemp2, Event::Commit));
  EXPECT_DOUBLE_EQ(chart().left.maximum, 20.0);

  // Temp selects mode 0 and moves the check mark from Temp2 to Temp.
  mXAxisScalTempCallback(app, on(Ctl::MenuScaleTemp, Event::Commit));
  EXPECT_EQ(app.chart.leftYScalMode, 0);
  EXPECT_TRUE(ui.menuChecked(Ctl::MenuScaleTemp));
  EXPECT_FALSE(ui.menuChecked(Ctl::MenuScaleTemp2));

  // All sets kScaleAll, checks only its own item and gives the axis back to autoscale.
  mXAxisScalAllCallback(app, on(Ctl::MenuScaleAll, Event::Commit));
  EXPECT_EQ(app.chart.leftYScalMode, kScaleAll);
  EXPECT_TRUE(ui.menuChecked(Ctl::MenuScaleAll));
  EXPECT_FALSE(ui.menuChecked(Ctl::MenuScaleTemp));
  EXPECT_TRUE(chart().left.autoscale);
}

TEST_F(DisplayControlsTest, OffsetAndRangeRedrawAndHintOnFocus) {
  loadRamp(1, 500);
  setWindow(0, 100);
  // Focus on the offset field puts hint "msg7" into the message line.
  sChartOffsetCallBack(app, on(Ctl::MonitorOffset, Event::GotFocus));
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "msg7");
  // Highlighted by its field, the text stays black: yellow text on white cannot be read.
  EXPECT_TRUE(ui.control(Ctl::MonitorOffset).highlighted);
  EXPECT_EQ(ui.textColor(Ctl::MonitorOffset), 0x000000);
  EXPECT_TRUE(chart().plots.empty());  // focus alone draws nothing

  // A value change redraws at the new window; the chart's x offset is one-based, so offset 200
  // shows as 201.
  setWindow(200, 100);
  sChartOffsetCallBack(app, on(Ctl::MonitorOffset, Event::ValueChanged));
  EXPECT_DOUBLE_EQ(chart().xOffset, 201.0);
  ASSERT_EQ(plots(MemoryUi::Plot::Kind::Y).size(), 1U);
  EXPECT_DOUBLE_EQ(plots(MemoryUi::Plot::Kind::Y)[0].y[0], 40.0);

  // Losing focus clears the hint and the highlight; the text colour stays black in both states.
  sChartOffsetCallBack(app, on(Ctl::MonitorOffset, Event::LostFocus));
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "");
  EXPECT_FALSE(ui.control(Ctl::MonitorOffset).highlighted);
  EXPECT_EQ(ui.textColor(Ctl::MonitorOffset), 0x000000);

  // The range field has its own hint, "msg8".
  sChartGainCallBack(app, on(Ctl::MonitorRange, Event::GotFocus));
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "msg8");
  EXPECT_TRUE(ui.control(Ctl::MonitorRange).highlighted);
  setWindow(200, 250);
  sChartGainCallBack(app, on(Ctl::MonitorRange, Event::ValueChanged));
  // With range 250 the single Y plot has 250 points, so the gain sets how many records are drawn.
  EXPECT_EQ(plots(MemoryUi::Plot::Kind::Y)[0].y.size(), 250U);
  sChartGainCallBack(app, on(Ctl::MonitorRange, Event::LostFocus));
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "");
  EXPECT_FALSE(ui.control(Ctl::MonitorRange).highlighted);
}

// Only ValueChanged reads the switch. A LeftClick with the switch at 0 leaves the labels on until
// the next value change.
TEST_F(DisplayControlsTest, XLabelSwitchChoosesTimesOrNumbers) {
  ui.setNumber(Ctl::MonitorXLabel, 1);
  sXLabelCallBack(app, on(Ctl::MonitorXLabel, Event::ValueChanged));
  EXPECT_TRUE(chart().xShowsLabels);
  ui.setNumber(Ctl::MonitorXLabel, 0);
  sXLabelCallBack(app, on(Ctl::MonitorXLabel, Event::LeftClick));
  EXPECT_TRUE(chart().xShowsLabels);
  sXLabelCallBack(app, on(Ctl::MonitorXLabel, Event::ValueChanged));
  EXPECT_FALSE(chart().xShowsLabels);
}

TEST_F(DisplayControlsTest, TitleClickOnAnEmptyStoreResetsAtOnce) {
  // The flag and both texts are pre-set, so the test can see each one rewritten by the reset.
  app.link.gFlag = 0xFF;
  ui.setText(Ctl::MonitorId, "ID=ABC");
  ui.setText(Ctl::MonitorStatus, "100 records");
  tTitle1CallBack(app, on(Ctl::MonitorChartTitle, Event::LeftClick));
  // No records are stored, so no confirmation is asked: the flag becomes 0x98, the ID keeps only
  // "ID=", the status empties and the data-table flag becomes 1.
  EXPECT_TRUE(ui.popups().empty());
  EXPECT_EQ(app.link.gFlag, 0x98);
  EXPECT_EQ(ui.text(Ctl::MonitorId), "ID=");
  EXPECT_EQ(ui.text(Ctl::MonitorStatus), "");
  EXPECT_EQ(app.table.flagOfDataTableOn, 1);
}

TEST_F(DisplayControlsTest, TitleClickWithRecordsAsksFirst) {
  // This text becomes the first line of the confirmation popup.
  app.tx.wClearChart = "Clear the chart?";
  loadRamp(1, 20);
  setWindow(0, 100);
  // Draws first, so there are plots to remove and a cursor read-out to compare after clearing.
  updateTemperatureChart(app);
  const std::string readout = ui.text(Ctl::MonitorCursor1);
  app.link.gFlag = 0xFF;
  ui.setText(Ctl::MonitorId, "ID=ABC");

  // A right click on the title does nothing, not even asking.
  tTitle1CallBack(app, on(Ctl::MonitorChartTitle, Event::RightClick));
  EXPECT_TRUE(ui.popups().empty());

  // The queued answer "no" leaves the record count, the flag, the ID text and the plots unchanged.
  ui.answerConfirm(false);
  tTitle1CallBack(app, on(Ctl::MonitorChartTitle, Event::LeftClick));
  ASSERT_EQ(ui.popups().size(), 1U);
  EXPECT_EQ(ui.popups()[0].title, "warn9");
  // The popup's title is "warn9"; its text is the translated question followed by "warn3".
  EXPECT_EQ(ui.popups()[0].text, "Clear the chart?\nwarn3") << "in its own words, and what is lost";
  EXPECT_EQ(app.store.loggedLength, 20);
  EXPECT_EQ(app.link.gFlag, 0xFF);
  EXPECT_EQ(ui.text(Ctl::MonitorId), "ID=ABC");
  EXPECT_FALSE(chart().plots.empty());

  // Answering "yes" drops the record count to 0, resets the flag and the ID and removes the plots.
  // The cursor read-out is not rewritten.
  ui.answerConfirm(true);
  tTitle1CallBack(app, on(Ctl::MonitorChartTitle, Event::LeftClick));
  EXPECT_EQ(app.store.loggedLength, 0);
  EXPECT_EQ(app.link.gFlag, 0x98);
  EXPECT_EQ(ui.text(Ctl::MonitorId), "ID=");
  EXPECT_TRUE(chart().plots.empty());
  EXPECT_DOUBLE_EQ(app.store.vTemPtr[19], 21.9);  // values stay; only the count goes
  EXPECT_EQ(ui.text(Ctl::MonitorCursor1), readout);
}

TEST_F(DisplayControlsTest, TitleClickOverRecordsKeptElsewhereSaysNothingIsLost) {
  loadRamp(1, 20);
  // Saved to a file; or not saved, but kept in the archive.
  for (const bool kept : {false, true}) {
    // Popups pile up across iterations, so they are cleared first, leaving index 0 for this
    // click's popup.
    ui.clearPopups();
    // A flag of 0x00, or a flag of 0xFF with the download kept in the archive: in both cases the
    // popup leaves "warn3" out. The test before shows it under 0xFF with nothing kept.
    app.link.gFlag = kept ? 0xFF : 0x00;
    app.archive.lastDownloadKept = kept;
    ui.answerConfirm(false);
    tTitle1CallBack(app, on(Ctl::MonitorChartTitle, Event::LeftClick));
    ASSERT_EQ(ui.popups().size(), 1U);
    EXPECT_EQ(ui.popups()[0].text.find("warn3"), std::string::npos) << kept;
  }
}

}  // namespace
}  // namespace quilm
