// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/link/serial/FakeSerial.h"
#include "core/views/Chart.h"
#include "model/clock/PcClock.h"
#include "model/views/CursorReadout.h"
#include "views/ChartFixture.h"

namespace quilm {
namespace {

using Kind = MemoryUi::Plot::Kind;

class ChartTest : public ChartFixture {};

// Layout 10 has three channels; 8000 is not among the fixture's ranges, so setWindow adds it
// before selecting it, and the window then shows all 100 records.
TEST_F(ChartTest, ThreeChannelsAreDrawnWithTheirNamesColoursAndAxes) {
  loadRamp(10, 100);
  setWindow(0, 8000);
  updateTemperatureChart(app);

  const auto lines = plots(Kind::Y);
  ASSERT_EQ(lines.size(), 3U);
  const int colors[] = {0x000000, 0x800080, 0x0000FF};
  const Axis axes[] = {Axis::Left, Axis::Left, Axis::Right};
  const double firsts[] = {20.0, 10.0, 50.0};
  for (std::size_t c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(lines[c].y.size(), 100U);
    EXPECT_EQ(lines[c].style.color, colors[c]);
    EXPECT_EQ(lines[c].style.yAxis, axes[c]);
    EXPECT_EQ(lines[c].style.marker, Marker::Dot);
    EXPECT_TRUE(lines[c].style.line);
    EXPECT_DOUBLE_EQ(lines[c].y[0], firsts[c]);
  }
  const auto names = plots(Kind::Text);
  ASSERT_EQ(names.size(), 3U);
  const char* texts[] = {"Air", "Ext", "Hum"};
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_EQ(names[c].text, texts[c]);
    EXPECT_EQ(names[c].style.color, colors[c]);
    EXPECT_EQ(names[c].style.yAxis, axes[c]);
    EXPECT_DOUBLE_EQ(names[c].x[0], 0.0);
    EXPECT_DOUBLE_EQ(names[c].y[0], firsts[c]);
  }
  EXPECT_TRUE(plots(Kind::Point).empty());
  // The x axis counts records from 1 while the plot data start at index 0.
  EXPECT_DOUBLE_EQ(chart().xOffset, 1.0);  // x = 0 is record number 1

  // Records a minute apart from 20:26:40 to 22:05:40: a time label every ten minutes from
  // 20:30, each where its moment falls between two records.
  ASSERT_EQ(timeOf(0), "20:26:40");
  // Record 0 is at 20:26:40, so 20:30 lies 200 s in, 200/60 of a record; each next label is 600 s,
  // ten records, further, and the last record at 22:05:40 leaves room for ten labels, 20:30 to
  // 22:00.
  ASSERT_EQ(chart().xLabels.size(), 10U);
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_DOUBLE_EQ(chart().xLabels[k].first, (200.0 + 600.0 * k) / 60.0);
  }
  EXPECT_EQ(chart().xLabels[0].second, "20:30");
  EXPECT_EQ(chart().xLabels[9].second, "22:00");
}

TEST_F(ChartTest, InvalidRecordsAreMarkedAndDrawnAtTheNearestEarlierValue) {
  const double e = errorValue(3);
  load(5, {{e}, {e}, {e}, {20.0}, {e}, {21.0}});
  setWindow(0, 100);
  updateTemperatureChart(app);

  const auto lines = plots(Kind::Y);
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_EQ(lines[0].y, (std::vector<double>{20.0, 20.0, 20.0, 20.0, 20.0, 21.0}));
  const auto marks = plots(Kind::Point);
  ASSERT_EQ(marks.size(), 4U);
  const double markedAt[] = {0, 1, 2, 4};
  for (std::size_t k = 0; k < marks.size(); ++k) {
    EXPECT_DOUBLE_EQ(marks[k].x[0], markedAt[k]);
    EXPECT_DOUBLE_EQ(marks[k].y[0], 20.0);
    EXPECT_EQ(marks[k].marker, Marker::Cross);
    EXPECT_EQ(marks[k].style.color, 0xFF0000);
  }
  // The marks lie under the line: drawn first.
  EXPECT_EQ(chart().plots.front().kind, Kind::Point);
  // Four marks come first, then the line at index 4, and the channel name comes last, placed at
  // the first drawn value even though record 0 itself is an error.
  EXPECT_EQ(chart().plots[4].kind, Kind::Y);
  EXPECT_EQ(chart().plots.back().kind, Kind::Text);
  EXPECT_DOUBLE_EQ(chart().plots.back().y[0], 20.0);
}

// The second record is an error code 0 as a download stores it, with the bias added; only it gets
// a mark.
TEST_F(ChartTest, ExactlyTenThousandIsDrawnAsANumber) {
  // Error code 0 read back from a file is stored as exactly 10000.0.
  load(5, {{10000.0}, {10000.0 + kValueBias}});
  setWindow(0, 100);
  updateTemperatureChart(app);
  ASSERT_EQ(plots(Kind::Y).size(), 1U);
  EXPECT_EQ(plots(Kind::Y)[0].y[0], 10000.0);
  EXPECT_EQ(plots(Kind::Point).size(), 1U);
}

// The middle channel holds only errors, so it gets neither a line, a name nor crosses, and the
// other two keep their own colours, black and blue, rather than moving up.
TEST_F(ChartTest, AChannelWithoutAnyValidRecordIsLeftOut) {
  std::vector<std::array<double, 3>> rows;
  for (int i = 0; i < 20; ++i)
    rows.push_back({20.0, errorValue(2), 40.0});
  load(10, rows);
  setWindow(0, 100);
  updateTemperatureChart(app);
  const auto lines = plots(Kind::Y);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].style.color, 0x000000);
  EXPECT_EQ(lines[1].style.color, 0x0000FF);
  const auto names = plots(Kind::Text);
  ASSERT_EQ(names.size(), 2U);
  EXPECT_EQ(names[0].text, "Air");
  EXPECT_EQ(names[1].text, "Hum");
  EXPECT_TRUE(plots(Kind::Point).empty());
}

// Layouts 11 and 14 have two temperature channels; their names come from the T1/T2 words, not the
// Air/Ext ones.
TEST_F(ChartTest, TwoTemperatureModelsNamedT1T2UseTheirOwnWords) {
  for (int index : {11, 14}) {
    loadRamp(index, 10);
    setWindow(0, 100);
    updateTemperatureChart(app);
    const auto names = plots(Kind::Text);
    ASSERT_EQ(names.size(), 2U) << index;
    EXPECT_EQ(names[0].text, "T1");
    EXPECT_EQ(names[1].text, "T2");
  }
}

// Five records span 20:26:40 to 20:30:40; the first half-minute mark, 20:27:00, lies 20 s in, and
// 20:27:00 to 20:30:30 gives eight labels.
TEST_F(ChartTest, AWindowPartlyPastTheEndShowsTheRecordsThatExist) {
  loadRamp(1, 5);
  setWindow(0, 8000);
  updateTemperatureChart(app);
  ASSERT_EQ(plots(Kind::Y).size(), 1U);
  EXPECT_EQ(plots(Kind::Y)[0].y.size(), 5U);
  // Four minutes of records: a label every half minute, none repeated.
  ASSERT_EQ(chart().xLabels.size(), 8U);
  EXPECT_DOUBLE_EQ(chart().xLabels[0].first, 20.0 / 60.0);
  EXPECT_EQ(chart().xLabels[0].second, "20:27:00");
  EXPECT_EQ(chart().xLabels[7].second, "20:30:30");
  EXPECT_EQ(ui.text(Ctl::MonitorWindowStart), "[" + when(0));
  EXPECT_EQ(ui.text(Ctl::MonitorWindowEnd), when(4) + "]");
}

// 250 records with the window at 300 leave nothing to draw; each cursor's record number is still
// the offset plus its position, so cursor 2 at 10.0 gives 310.
TEST_F(ChartTest, AnOffsetPastTheLastRecordDrawsNothingAndEmptiesTheReadouts) {
  loadRamp(1, 250);
  ui.setText(Ctl::MonitorCursor1, "old");
  ui.setText(Ctl::MonitorCursor2, "old");
  ui.setCursorX(Ctl::MonitorChart, 2, 10.0);
  setWindow(300, 100);
  updateTemperatureChart(app);
  EXPECT_TRUE(chart().plots.empty());
  EXPECT_EQ(ui.text(Ctl::MonitorCursor1), "");
  EXPECT_EQ(ui.text(Ctl::MonitorCursor2), "");
  EXPECT_EQ(app.chart.cursor1X, 300);
  EXPECT_EQ(app.chart.cursor2X, 310);
  // No record in the window, so neither a time nor a date to show.
  EXPECT_TRUE(chart().xLabels.empty());
  EXPECT_EQ(ui.text(Ctl::MonitorWindowStart), "");
  EXPECT_EQ(ui.text(Ctl::MonitorWindowEnd), "");
}

// Window from record 10, fifty long: cursor 1 counts as position 1, record 11, shown numbered from
// 1 as 12 with 20 + 11/10 = 21.1; cursor 2 at 95 lands on record 105, past the 100 records.
TEST_F(ChartTest, CursorsReadTheRecordUnderThemFromTheWindowStart) {
  loadRamp(1, 100);
  setWindow(10, 50);
  // Just below a whole number still means that point.
  ui.setCursorX(Ctl::MonitorChart, 1, 0.9999995);
  ui.setCursorX(Ctl::MonitorChart, 2, 95.0);
  updateTemperatureChart(app);
  EXPECT_TRUE(chart().cursorSnap);
  EXPECT_EQ(app.chart.cursor1X, 11);
  EXPECT_EQ(ui.text(Ctl::MonitorCursor1), "#   12 T= 21.1C  03-07-2022 20:37:40");
  ASSERT_EQ(when(11), "03-07-2022 20:37:40");  // month first, the default order
  EXPECT_EQ(app.chart.cursor2X, 105);
  EXPECT_EQ(ui.text(Ctl::MonitorCursor2), "");  // past the recording
  EXPECT_EQ(ui.text(Ctl::MonitorWindowStart), "[" + when(10));
  EXPECT_EQ(ui.text(Ctl::MonitorWindowEnd), when(59) + "]");

  // Moving a cursor recomputes it without a redraw.
  ui.setCursorX(Ctl::MonitorChart, 2, 3.0);
  // Cursor 2 at 3 gives record 10 + 3 = 13, reading 20 + 1.3 = 21.3.
  mDataChartCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorChart, Event::Commit});
  EXPECT_EQ(app.chart.cursor2X, 13);
  EXPECT_EQ(ui.text(Ctl::MonitorCursor2), "#   14 T= 21.3C  " + when(13));

  // A position that is no number reads nothing.
  ui.setCursorX(Ctl::MonitorChart, 1, std::nan(""));
  updateCursorLocation(app);
  EXPECT_EQ(ui.text(Ctl::MonitorCursor1), "");
}

// A new recording shows both cursors inside its records and apart, wherever the last one
// left them; redrawing the same recording leaves them where the user put them.
TEST_F(ChartTest, ANewRecordingPlacesTheCursorsInsideItsRecordsAndApart) {
  // In every case the cursors land symmetric in the shown records, their sum one less than the
  // number shown: with 1000 shown, 249 and 750; with 250 shown from offset 100, 62 and 187.
  struct Case {
    int records, offset, range;
    double cursor1, cursor2;
  };
  const Case cases[] = {
      {2000, 0, 1000, 249, 750},  // more records than the window shows
      {101, 0, 1000, 25, 75},     // a short recording in a wide window
      {2, 0, 100, 0, 1},
      {500, 100, 250, 62, 187},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    ui.setCursorX(Ctl::MonitorChart, 1, 0.0);
    ui.setCursorX(Ctl::MonitorChart, 2, 3999.0);
    // Cursors are first parked at 0 and 3999, as a previous recording could leave them, and the
    // chart is cleared so the load counts as a new recording.
    ClearTemperatureChart(app);
    loadRamp(1, c.records);
    setWindow(c.offset, c.range);
    updateTemperatureChart(app);
    EXPECT_EQ(ui.cursorX(Ctl::MonitorChart, 1), c.cursor1);
    EXPECT_EQ(ui.cursorX(Ctl::MonitorChart, 2), c.cursor2);
    EXPECT_NE(ui.text(Ctl::MonitorCursor1), "");
    EXPECT_NE(ui.text(Ctl::MonitorCursor2), "");
  }
  // A second draw of the same recording must not move a cursor the user placed.
  ui.setCursorX(Ctl::MonitorChart, 1, 3.0);
  updateTemperatureChart(app);
  EXPECT_EQ(ui.cursorX(Ctl::MonitorChart, 1), 3.0) << "the user's place is kept";
}

// With nothing logged the chart, its readouts and the window labels stay as they were, yet the
// cursors still snap to points.
TEST_F(ChartTest, AnEmptyStoreChangesNothing) {
  ui.plotY(Ctl::MonitorChart, std::vector<double>{1.0, 2.0}, PlotStyle{});
  ui.setText(Ctl::MonitorCursor1, "kept");
  ui.setText(Ctl::MonitorWindowStart, "kept");
  updateTemperatureChart(app);
  EXPECT_EQ(chart().plots.size(), 1U);
  updateCursorLocation(app);
  EXPECT_TRUE(chart().cursorSnap);
  EXPECT_EQ(ui.text(Ctl::MonitorCursor1), "kept");
  EXPECT_EQ(ui.text(Ctl::MonitorWindowStart), "kept");
}

// The store is partitioned for layout 1's single column while the index says three channels; only
// the partitioned column is drawn.
TEST_F(ChartTest, ColumnsThePartitionLacksAreNotDrawn) {
  // The model changed but the store was not re-partitioned: nothing reads past a column.
  loadRamp(1, 100);
  app.download.index = 10;
  setWindow(0, 4000);
  updateTemperatureChart(app);
  EXPECT_EQ(plots(Kind::Y).size(), 1U);
}

TEST_F(ChartTest, ManualLeftAxisScaleFollowsTheChosenChannelsExtremes) {
  struct Case {
    int mode;
    float minimum, maximum;  // extremes of that channel; NaN: none seen yet
    bool autoscale;
    double axisMin, axisMax;
  };
  const float none = std::nanf("");
  const Case cases[] = {
      {0, 18.7F, 24.2F, false, 18.0, 25.0}, {0, -3.4F, 5.0F, false, -3.0, 6.0},
      {1, 15.2F, 19.8F, false, 15.0, 20.0}, {1, none, none, true, 0, 0},
      {255, 15.2F, 19.8F, true, 0, 0},
  };
  loadRamp(9, 50);
  setWindow(0, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    app.chart = ChartState{};
    app.chart.leftYScalMode = c.mode;
    if (!std::isnan(c.minimum)) {
      // Mode 255 gets extremes in slot 0 to show they are ignored for that mode.
      const auto m = static_cast<std::size_t>(c.mode == 255 ? 0 : c.mode);
      app.chart.lpMinVal[m] = c.minimum;
      app.chart.lpMaxVal[m] = c.maximum;
    }
    // The axis is put back on autoscale before each case, so a case expecting autoscale does not
    // pass on a scale set by the one before.
    ui.setAxisAuto(Ctl::MonitorChart, Axis::Left);
    updateTemperatureChart(app);
    EXPECT_EQ(chart().left.autoscale, c.autoscale);
    if (!c.autoscale) {
      EXPECT_DOUBLE_EQ(chart().left.minimum, c.axisMin);
      EXPECT_DOUBLE_EQ(chart().left.maximum, c.axisMax);
    }
  }
}

// The middle channel always gets 10000 and so never moves from its starting extremes; the first
// skips 10000 and 10001, and the third, 50 - v, falls as far as -9951.
TEST(ChartValues, RunningExtremesSkipErrorCodesAndAbsentChannels) {
  MemoryUi ui;
  FakeSerial serial;
  FixedClock clock;
  App app(ui, serial, clock, ".");
  for (float v : {20.0F, 21.0F, 22.0F, 21.5F, 10000.0F, 10001.0F}) {
    GetLogMaxMinVal(app, v, 10000.0F, 50.0F - v);
  }
  EXPECT_FLOAT_EQ(app.chart.lpMaxVal[0], 22.0F);
  EXPECT_FLOAT_EQ(app.chart.lpMinVal[0], 20.0F);
  EXPECT_FLOAT_EQ(app.chart.lpMaxVal[1], -10000.0F);
  EXPECT_FLOAT_EQ(app.chart.lpMinVal[1], 10000.0F);
  EXPECT_FLOAT_EQ(app.chart.lpMaxVal[2], 30.0F);
  // 50 - 10001 is a value, however odd; the test is only "below 10000".
  EXPECT_FLOAT_EQ(app.chart.lpMinVal[2], -9951.0F);
}

// A value is one decimal with its unit and a space; one above 10000 becomes E with the code in at
// least two digits, where 10000.0 exactly stays a number and 1e300 stops at the largest int.
TEST(ChartValues, ValueTexts) {
  struct Case {
    double value;
    const char* unit;
    const char* text;
  };
  const Case cases[] = {
      {23.26, "C", " 23.3C "},      {-5.04, "C", " -5.0C "},     {55.0, "%", " 55.0% "},
      {0.0000001, "C", "  0.0C "},  {10000.0, "C", "10000.0C "}, {10001.00001, "C", "E01 "},
      {10012.00001, "C", "E12 "},   {10123.00001, "F", "E123 "}, {1e300, "C", "E2147483647 "},
      {-1234.56, "F", "-1234.6F "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildValStr(c.value, c.unit), c.text) << c.value;
  EXPECT_FALSE(BuildValStr(-1e300, "C").empty());  // absurd, but no overflow
}

// Layout 0 shows T alone, 1 adds RH, 2 shows T1 and T2, 3 all three; the record number counts from
// 1, the lowercase 'f' unit reads as F, and errors show as their E codes.
TEST_F(ChartTest, ReadoutTextPerLayout) {
  load(10, {{23.26, -5.04, 55.0}, {errorValue(1), 10.0, errorValue(7)}});
  app.chart.rtcDate = "D";
  app.chart.rtcTime = "T";
  struct Case {
    int layout;
    int index;
    char unit;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 'C', "#    1 T= 23.3C  D T"},
      {1, 0, 'C', "#    1 T= 23.3C  RH= 55.0%  D T"},
      {2, 0, 'C', "#    1 T1= 23.3C  T2= -5.0C  D T"},
      {3, 0, 'C', "#    1 T1= 23.3C  T2= -5.0C  RH= 55.0%  D T"},
      {0, 0, 'f', "#    1 T= 23.3F  D T"},
      {3, 1, 'F', "#    2 T1=E01  T2= 10.0F  RH=E07  D T"},
  };
  for (const Case& c : cases) {
    app.download.unit = c.unit;
    EXPECT_EQ(BuildCursorValstr(app, c.layout, c.index), c.text) << c.layout;
  }
  app.download.unit = 'C';
  // A 40-character degree word would stretch layout 3 past the 79 characters a readout holds.
  app.tx.wDegree[0] = std::string(40, 'x');
  EXPECT_EQ(BuildCursorValstr(app, 3, 0).size(), 79U);  // a read-out holds 79 characters
}

// A right click opens the popup menu only while left-axis scaling is enabled; focus shows message
// 6 and losing it clears the line.
TEST_F(ChartTest, ChartEvents) {
  loadRamp(1, 10);
  const UiEvent right{PanelId::Monitor, Ctl::MonitorChart, Event::RightClick, 120, 300};
  app.chart.fLeftYScalEnable = 0;
  mDataChartCallBack(app, right);
  EXPECT_EQ(ui.popupMenuRuns(), 0);
  app.chart.fLeftYScalEnable = 1;
  mDataChartCallBack(app, right);
  EXPECT_EQ(ui.popupMenuRuns(), 1);

  mDataChartCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorChart, Event::GotFocus});
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "msg6");
  mDataChartCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorChart, Event::LostFocus});
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "");

  // Other events are not the chart's business.
  ui.setText(Ctl::MonitorCursor1, "kept");
  mDataChartCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorChart, Event::LeftClick});
  EXPECT_EQ(ui.text(Ctl::MonitorCursor1), "kept");
  EXPECT_EQ(ui.popupMenuRuns(), 1);
}

// Shown records are the gain cut at the records left after the offset, and an offset past the end
// gives a negative count: 250 logged from 300 gives -50.
TEST_F(ChartTest, RecordsShownInTheWindow) {
  struct Case {
    int logged, offset, gain, shown;
  };
  const Case cases[] = {
      {100, 0, 1000, 100}, {2000, 0, 1000, 1000}, {150, 100, 50, 50},
      {100, 100, 50, 0},   {250, 300, 100, -50},
  };
  for (const Case& c : cases) {
    app.store.loggedLength = c.logged;
    app.chart.chartOffset = c.offset;
    app.chart.chartGain = c.gain;
    EXPECT_EQ(disLength(app), c.shown) << c.logged << " " << c.offset << " " << c.gain;
  }
}

// Clearing drops only the plots; the time labels and cursor readouts from the last draw remain.
TEST_F(ChartTest, ClearingRemovesPlotsButKeepsLabelsAndReadouts) {
  loadRamp(1, 30);
  setWindow(0, 100);
  updateTemperatureChart(app);
  const std::string readout = ui.text(Ctl::MonitorCursor1);
  ClearTemperatureChart(app);
  EXPECT_TRUE(chart().plots.empty());
  EXPECT_FALSE(chart().xLabels.empty());
  EXPECT_EQ(ui.text(Ctl::MonitorCursor1), readout);
  EXPECT_FALSE(readout.empty());
}

}  // namespace
}  // namespace quilm
