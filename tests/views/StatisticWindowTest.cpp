// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window on the in-memory run-time: what each section shows for a channel,
// when it is cleared, and what opening and the window's own controls recompute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/Callbacks.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/device/DeviceMode.h"
#include "core/views/StatisticWindow.h"
#include "model/device/RecordStore.h"
#include "views/ChartFixture.h"

namespace quilm {
namespace {

// Layout indices passed to load; the channel lists checked below show what each layout offers.
constexpr int kTempRh = 19;
constexpr int kTwoTempsT1T2 = 11;
constexpr int kTwoTempsRh = 17;

// Controls of one section: kWhole covers the whole recording and kBetween the records between the
// chart cursors, as the tests below show.
struct SectionCtls {
  Ctl maximum, minimum, mean, deviation, count, kinetic, histogram, cursorX, intervals;
};
constexpr SectionCtls kWhole{Ctl::StatMax1,       Ctl::StatMin1,     Ctl::StatMean1,
                             Ctl::StatStdDev1,    Ctl::StatNum1,     Ctl::StatKinetic1,
                             Ctl::StatHistogram1, Ctl::StatCursorX1, Ctl::StatIntervals1};
constexpr SectionCtls kBetween{Ctl::StatMax2,       Ctl::StatMin2,     Ctl::StatMean2,
                               Ctl::StatStdDev2,    Ctl::StatNum2,     Ctl::StatKinetic2,
                               Ctl::StatHistogram2, Ctl::StatCursorX2, Ctl::StatIntervals2};

class StatisticWindowTest : public ChartFixture {
 protected:
  // Loads the Statistic panel and records its handle, sets the title texts the expectations
  // compare against, starts both sections at 11 intervals, then installs the callbacks.
  StatisticWindowTest() {
    handleOf(app.win, PanelId::Statistic) = ui.loadPanel(PanelId::Statistic);
    app.tx.wHistogramT = "Hist T";
    app.tx.wHistogramT2 = "Hist T2";
    app.tx.wHistogramR = "Hist RH";
    app.tx.wStatistic = "Stats";
    ui.setNumber(Ctl::StatIntervals1, 11);
    ui.setNumber(Ctl::StatIntervals2, 11);
    installCallbacks(app);
  }

  // Records of humidity-and-temperature: temperature `t[i]`, humidity `t[i] + 40`.
  void loadTemps(const std::vector<double>& t) {
    // Each row fills three channels: channels 0 and 1 both get the temperature, channel 2 gets the
    // humidity.
    std::vector<std::array<double, 3>> rows;
    for (double v : t)
      rows.push_back({v, v, v + 40.0});
    load(kTempRh, rows);
  }

  // Opening goes through the Monitor panel's Statistics button, as a user would.
  void open() { ui.fire(Ctl::MonitorStatistics, Event::Commit); }

  // The five numeric figures in display order; the kinetic and cursor fields are checked
  // separately.
  std::vector<std::string> figures(const SectionCtls& s) const {
    return {ui.text(s.maximum), ui.text(s.minimum), ui.text(s.mean), ui.text(s.deviation),
            ui.text(s.count)};
  }
  const std::vector<MemoryUi::Plot>& plotsOf(const SectionCtls& s) const {
    return ui.control(s.histogram).plots;
  }
};

// Values 1 to 10 with the bias added as stored; it shows in the bar positions, which are only near
// k + 0.5.
std::vector<double> oneToTen() {
  std::vector<double> v;
  for (int i = 1; i <= 10; ++i)
    v.push_back(i + kValueBias);
  return v;
}

TEST_F(StatisticWindowTest, TenValuesGiveTheFiguresAndRedBarsOfTheirHistogram) {
  loadTemps(oneToTen());
  open();
  // Max 10, min 1, mean 5.5, population deviation sqrt(8.25) ≈ 2.8723 and count 10. Eleven unit
  // intervals from 0 to 11 leave bar 0 empty and put one value in each other bar. The left axis
  // ends at 2, one above the tallest bar.
  EXPECT_EQ(figures(kWhole), (std::vector<std::string>{"10.00", "1.00", "5.50", "2.8723", "10"}));
  ASSERT_EQ(plotsOf(kWhole).size(), 1U);
  const MemoryUi::Plot& bars = plotsOf(kWhole)[0];
  EXPECT_EQ(bars.kind, MemoryUi::Plot::Kind::Bars);
  EXPECT_EQ(bars.style.color, 0xFF0000);
  ASSERT_EQ(bars.x.size(), 11U);
  ASSERT_EQ(bars.heights.size(), 11U);
  for (std::size_t k = 0; k < 11; ++k) {
    EXPECT_NEAR(bars.x[k], 0.5 + static_cast<double>(k), 1e-4);  // the stored bias
    EXPECT_EQ(bars.heights[k], k == 0 ? 0 : 1);
  }
  const auto& graph = ui.control(kWhole.histogram);
  EXPECT_NEAR(graph.bottom.minimum, 0.0, 1e-4);
  EXPECT_NEAR(graph.bottom.maximum, 11.0, 1e-4);
  EXPECT_EQ(graph.left.minimum, 0.0);
  EXPECT_EQ(graph.left.maximum, 2.0);
  EXPECT_FALSE(ui.text(kWhole.kinetic).empty());
}

TEST_F(StatisticWindowTest, TooFewValidValuesClearTheSection) {
  struct Case {
    const char* name;
    std::vector<double> values;
    std::string count;
  };
  // Twenty values with error codes at indices 5 to 15, eleven of them, leaving nine valid.
  std::vector<double> errorsInside(20, 21.0);
  for (std::size_t i = 5; i <= 15; ++i)
    errorsInside[i] = errorValue(2);
  std::vector<double> nine = oneToTen();
  nine.pop_back();
  const std::vector<Case> cases{
      {"nine", nine, "0"},
      {"ten", oneToTen(), "10"},
      {"error codes leave nine", errorsInside, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadTemps(c.values);
    // A cleared section keeps what its cursor read-outs showed.
    ui.setText(kWhole.cursorX, "kept");
    open();
    EXPECT_EQ(ui.text(kWhole.count), c.count);
    // A cleared section draws no histogram.
    EXPECT_EQ(plotsOf(kWhole).empty(), c.count == "0");
    if (c.count == "0") {
      EXPECT_EQ(figures(kWhole), (std::vector<std::string>{"0.00", "0.00", "0.00", "0.0000", "0"}));
      EXPECT_EQ(ui.text(kWhole.kinetic), "");
      EXPECT_EQ(ui.text(kWhole.cursorX), "kept");
    }
  }
}

TEST_F(StatisticWindowTest, TheCursorSectionTakesTheRecordsBelowTheHigherCursor) {
  // 200 equal records. Cursors 100 and 40, in either order, give 60 records; equal cursors give
  // none. The whole-recording count stays 200 in every case.
  std::vector<double> values(200, 20.0);
  loadTemps(values);
  struct Case {
    int c1, c2;
    std::string count;
  };
  for (const Case& c : {Case{100, 40, "60"}, Case{40, 100, "60"}, Case{70, 70, "0"}}) {
    SCOPED_TRACE(std::to_string(c.c1) + "/" + std::to_string(c.c2));
    app.chart.cursor1X = c.c1;
    app.chart.cursor2X = c.c2;
    open();
    EXPECT_EQ(ui.text(kBetween.count), c.count);
    EXPECT_EQ(ui.text(kWhole.count), "200");
  }
}

TEST_F(StatisticWindowTest, OpeningTitlesTheWindowAndListsTheLayoutsChannels) {
  struct Case {
    int index;
    std::string id;
    std::vector<std::pair<std::string, int>> channels;
  };
  // Each list item pairs a label with its channel number; humidity keeps 2 even in a two-channel
  // list.
  const std::vector<Case> cases{
      {kTempRh, "LOG-7", {{"Air", 0}, {"Hum", 2}}},
      {kTwoTempsT1T2, "", {{"T1", 0}, {"T2", 1}}},
      {kTwoTempsRh, "X", {{"Air", 0}, {"Ext", 1}, {"Hum", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    load(c.index, {});
    app.download.id = c.id;
    open();
    EXPECT_TRUE(ui.isPanelVisible(app.win.idStatistic));
    // The title is the text whoAreYou builds and includes the "Stats" text.
    EXPECT_EQ(ui.panelTitle(app.win.idStatistic), whoAreYou(app));
    EXPECT_NE(ui.panelTitle(app.win.idStatistic).find("Stats"), std::string::npos);
    const auto& items = ui.control(Ctl::StatChannel).items;
    ASSERT_EQ(items.size(), c.channels.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
      EXPECT_EQ(items[k].label, c.channels[k].first);
      EXPECT_EQ(items[k].value, c.channels[k].second);
    }
    // Every list starts with channel 0, and the histogram carries the temperature title.
    EXPECT_EQ(ui.label(kWhole.histogram), "Hist T");
  }
}

TEST_F(StatisticWindowTest, TitlesUnitsAndKineticTemperatureFollowTheChannel) {
  loadTemps(oneToTen());
  struct Case {
    int channel;
    char unit;
    std::string title, caption;
    bool kinetic;
  };
  // The unit letter is read without case, so 'f' gives "F". 'K' gives a blank caption and no
  // kinetic temperature; the humidity channel gives "%" and none either.
  const std::vector<Case> cases{
      {0, 'C', "Hist T", "C", true},
      {0, 'f', "Hist T", "F", true},
      {0, 'K', "Hist T", "  ", false},
      {2, 'C', "Hist RH", "%", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channel) + c.unit);
    app.download.unit = c.unit;
    open();
    // Choosing a channel through the list retitles both sections.
    ui.setListValue(Ctl::StatChannel, c.channel);
    ui.fire(Ctl::StatChannel, Event::ValueChanged);
    for (const SectionCtls* s : {&kWhole, &kBetween}) {
      EXPECT_EQ(ui.label(s->histogram), c.title);
      EXPECT_EQ(ui.label(s->cursorX), c.caption);
    }
    EXPECT_EQ(ui.text(kWhole.kinetic).empty(), !c.kinetic);
  }
}

TEST_F(StatisticWindowTest, AnIntervalCountRecomputesOnlyItsSectionForTheSelectedChannel) {
  // Thirty values cycling 10 to 19. Humidity on channel 2 is 40 higher, so its maximum is 59.
  std::vector<double> t(30);
  for (std::size_t i = 0; i < t.size(); ++i)
    t[i] = 10.0 + static_cast<double>(i % 10);
  loadTemps(t);
  app.chart.cursor1X = 0;
  app.chart.cursor2X = 30;
  open();
  ui.setListValue(Ctl::StatChannel, 2);
  ui.fire(Ctl::StatChannel, Event::ValueChanged);
  EXPECT_EQ(ui.text(kWhole.maximum), "59.00");
  // A new interval count redraws only its own section. Section 2 keeps 11 bars, and the channel
  // stays humidity, with the maximum still 59.
  ui.setNumber(kWhole.intervals, 5);
  ui.fire(kWhole.intervals, Event::ValueChanged);
  EXPECT_EQ(plotsOf(kWhole)[0].x.size(), 5U);
  EXPECT_EQ(plotsOf(kBetween)[0].x.size(), 11U);
  EXPECT_EQ(ui.text(kWhole.maximum), "59.00");
  // 131 intervals are drawn as asked; 131 is the upper limit of the interval count.
  ui.setNumber(kBetween.intervals, 131);
  ui.fire(kBetween.intervals, Event::ValueChanged);
  EXPECT_EQ(plotsOf(kBetween)[0].x.size(), 131U);
}

TEST_F(StatisticWindowTest, HistogramCursorsAreReadOutWhenReleased) {
  loadTemps(oneToTen());
  open();
  // Histogram cursors snap to points; releasing cursor 1 at 3.5 writes "3.50".
  EXPECT_TRUE(ui.control(kWhole.histogram).cursorSnap);
  ui.setCursorX(kWhole.histogram, 1, 3.5);
  ui.fire(kWhole.histogram, Event::Commit, 1);
  EXPECT_EQ(ui.text(kWhole.cursorX), "3.50");
}

TEST_F(StatisticWindowTest, ClosingHidesTheWindow) {
  // The window's close box and the Exit button both hide the window; reopening in between shows it
  // again.
  open();
  ui.fireClose(PanelId::Statistic);
  EXPECT_FALSE(ui.isPanelVisible(app.win.idStatistic));
  open();
  ui.fire(Ctl::StatExit, Event::Commit);
  EXPECT_FALSE(ui.isPanelVisible(app.win.idStatistic));
}

}  // namespace
}  // namespace quilm
