// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/views/Chart.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <span>

#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/local/Local.h"
#include "core/views/DisplayControls.h"
#include "core/views/Table.h"
#include "model/clock/Clock.h"
#include "model/views/ChartSeries.h"
#include "model/views/CursorReadout.h"
#include "model/views/TimeTicks.h"

namespace quilm {

namespace {

constexpr Ctl kChart = Ctl::MonitorChart;
constexpr int kTimeLabels = 11;

// Humidity (channel 2) is drawn against the right axis; both temperatures are drawn against the
// left one.
Axis channelAxis(int channel) {
  return channel == 2 ? Axis::Right : Axis::Left;
}

const std::string& channelName(const App& app, int channel) {
  return channelWord(app.tx, app.download.index, channel);
}

// A layout number outside 0..3 falls back to 0, so the read-out builder always gets a known
// layout.
int layoutOf(const App& app) {
  const int layout = LOGGER_TYPE(app.download.index);
  return layout >= 0 && layout <= 3 ? layout : 0;
}

// The index must lie both within the logged count and within the stored timestamps. A timestamp is
// then never read past rtcPtr, even if loggedLength ran ahead of it.
bool holdsRecord(const App& app, int index) {
  return index >= 0 && index < app.store.loggedLength &&
         static_cast<std::size_t>(index) < app.store.rtcPtr.size();
}

// Writes app.chart.rtcDate and rtcTime, which BuildCursorValstr reads afterwards. It must
// therefore run just before each read-out is built.
void setDateTime(App& app, int index) {
  const DateTimeText dt =
      cRtc2Rtc(app.store.rtcPtr[static_cast<std::size_t>(index)], app.local.dateOrder);
  app.chart.rtcDate = dt.date;
  app.chart.rtcTime = dt.time;
}

// Record index under a cursor at plot position x; -1 for a position that is no number.
int cursorIndex(double x, int offset) {
  // Adding 0.001 before truncating keeps a cursor at 2.9999 on position 3. Adding the offset turns
  // the window position into a record index: x = 5 with offset 100 gives record 105. NaN, infinity
  // or a value beyond int gives -1, which holdsRecord rejects.
  const double whole = std::trunc(x + 0.001) + offset;
  if (!std::isfinite(whole) || whole < INT_MIN || whole > INT_MAX) return -1;
  return static_cast<int>(whole);
}

// A new recording's first drawing puts the cursors a quarter of the window in from each
// end: inside the data, apart, clear of the axes (where an earlier, longer recording or the
// start would leave them).
void placeCursors(App& app) {
  const int shown = disLength(app);
  // The flag is cleared only once records are shown, so a drawing with nothing in the window
  // leaves the placement for a later one.
  if (!app.chart.cursorsToPlace || shown < 1) return;
  app.chart.cursorsToPlace = false;
  const double last = shown - 1;
  // With 101 records shown, last is 100, so cursor 1 goes to 25 and cursor 2 to 75. With a single
  // record, both go to 0.
  app.ui.setCursorX(kChart, 1, std::floor(last / 4.0));
  app.ui.setCursorX(kChart, 2, std::ceil(last * 3.0 / 4.0));
}

}  // namespace

void updateTemperatureChart(App& app) {
  // getDisplayControlSetting runs first, because the labels, the series and the cursors all read
  // the chartOffset and chartGain it sets. Old plots are deleted before anything is redrawn.
  if (app.store.loggedLength == 0) return;
  getDisplayControlSetting(app);
  xLabelString(app);
  updateUnit(app, app.download.unit);
  Ui& ui = app.ui;
  ui.deletePlots(kChart);
  // The x axis is offset by the first record number counted from 1, matching the offset control.
  ui.setXOffset(kChart, app.chart.chartOffset + 1.0);

  // A channel that has had no valid value yet still holds its starting extremes
  // (-10000/+10000): there is no range to show, so autoscale instead.
  const int mode = app.chart.leftYScalMode;
  bool manual = false;
  // Only modes 0 to 2 select one channel's extremes; any other mode autoscales. The range is
  // widened to whole numbers at the top: hi 24.2 gives 25, and lo 18.7 gives 18.
  if (mode >= 0 && mode < 3) {
    const float lo = app.chart.lpMinVal[static_cast<std::size_t>(mode)];
    const float hi = app.chart.lpMaxVal[static_cast<std::size_t>(mode)];
    manual = std::isfinite(lo) && std::isfinite(hi) && lo <= hi;
    if (manual) ui.setAxisRange(kChart, Axis::Left, std::trunc(lo), std::trunc(hi + 1.0));
  }
  if (!manual) {
    ui.setAxisAuto(kChart, Axis::Left);
  }

  for (const int channel : {kChannelTemp, kChannelTemp2, kChannelRh}) {
    // Only channels the model records are drawn, each with its own line, error marks and name.
    if (hasChannel(app.download.index, channel)) updateChannelChart(app, channel);
  }
  placeCursors(app);
  updateCursorLocation(app);
}

void updateChannelChart(App& app, int channel) {
  if (channel < 0 || channel > 2) return;
  auto& values = app.chart.tmpValArray;
  // chartSeries fills values and chartFlag for the window. It returns where the shown records
  // start in those arrays (first) and how many there are (count). With no record in the window,
  // nothing of this channel is drawn.
  const SeriesWindow window = chartSeries(app.store, channel, app.chart.chartOffset,
                                          app.chart.chartGain, values, app.chart.chartFlag);
  if (window.count < 1) return;

  const Axis axis = channelAxis(channel);
  const int color = kChannelColors[channel];
  for (int k = 0; k < window.count; ++k) {
    const auto at = window.first + static_cast<std::size_t>(k);
    // Error marks are placed at the window-relative position k, the same x that plotY uses for the
    // k-th value of its span.
    if (app.chart.chartFlag[at] != 0) {
      app.ui.plotPoint(kChart, k, values[at], Marker::Cross, kErrorMarkColor, axis);
    }
  }
  const PlotStyle style{color, Marker::Dot, true, axis};
  app.ui.plotY(
      kChart,
      std::span<const double>(values).subspan(window.first, static_cast<std::size_t>(window.count)),
      style);
  // The channel name is written at the left edge, at the height of the first shown value, on the
  // channel's own axis.
  app.ui.plotText(kChart, 0.0, static_cast<float>(values[window.first]), channelName(app, channel),
                  color, axis);
}

int disLength(const App& app) {
  // The number of records the window shows, as windowLength derives it from the logged count, the
  // offset and the range.
  return windowLength(app.store.loggedLength, app.chart.chartOffset, app.chart.chartGain);
}

void xLabelString(App& app) {
  Ui& ui = app.ui;
  ui.clearXLabels(kChart);
  const int offset = app.chart.chartOffset;
  // The window end is clipped to the logged records: offset 100, range 500 and 350 logged give end
  // 350, so 250 timestamps are labelled.
  const int end = std::min(offset + app.chart.chartGain, app.store.loggedLength);
  // With no record in the window there is no time to show; only a window set directly (not
  // read from its controls) could reach outside the records.
  if (end <= offset || !holdsRecord(app, offset) || !holdsRecord(app, end - 1)) return;
  const auto times =
      std::span<const std::uint32_t>(app.store.rtcPtr)
          .subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(end - offset));
  // Records out of time order have no place for a round time: no labels rather than lies.
  if (!std::is_sorted(times.begin(), times.end())) return;
  // Ticks on round times, each where its moment falls between the records around it.
  const TimeTicks ticks = roundTimeTicks(times.front(), times.back(), kTimeLabels - 1);
  for (const std::uint32_t t : ticks.times) {
    // A tick between two records gets a fractional position. With records at relative indexes 4
    // and 5 timed 100 and 160, a tick at 130 gives k = 5 - (1 - 30/60) = 4.5. A tick equal to a
    // record's time lands exactly on that record. Ticks before the first or after the last record
    // sit at 0 or at the count.
    const auto after = std::lower_bound(times.begin(), times.end(), t);
    auto k = static_cast<double>(after - times.begin());
    if (after != times.begin() && after != times.end() && *after != t) {
      const std::uint32_t before = *(after - 1);
      k -= 1.0 - static_cast<double>(t - before) / static_cast<double>(*after - before);
    }
    const DateTimeText dt = cRtc2Rtc(t, app.local.dateOrder);
    ui.addXLabel(kChart, k, timeTickLabel(ticks, dt.date, dt.time));
  }
}

void updateCursorLocation(App& app) {
  Ui& ui = app.ui;
  // Snapping is switched on even when there are no records. With no records, the window and cursor
  // texts keep whatever they showed.
  ui.setCursorSnap(kChart, true);
  if (app.store.loggedLength == 0) return;
  ChartState& c = app.chart;
  const int first = c.chartOffset;
  // The last shown record is clipped to the last logged one.
  const int last = std::min(c.chartOffset + c.chartGain - 1, app.store.loggedLength - 1);

  if (first <= last && holdsRecord(app, first) && holdsRecord(app, last)) {
    setDateTime(app, first);
    ui.setText(Ctl::MonitorWindowStart, "[" + c.rtcDate + " " + c.rtcTime);
    setDateTime(app, last);
    ui.setText(Ctl::MonitorWindowEnd, c.rtcDate + " " + c.rtcTime + "]");
  } else {
    // No record in the window: a date would name a record that does not exist.
    ui.setText(Ctl::MonitorWindowStart, "");
    ui.setText(Ctl::MonitorWindowEnd, "");
  }

  const int layout = layoutOf(app);
  for (int cursor = 1; cursor <= 2; ++cursor) {
    // Each cursor's record index is stored even when it is -1 or outside the records. The
    // statistics between the cursors and the table page read these stored indexes.
    const int index = cursorIndex(ui.cursorX(kChart, cursor), c.chartOffset);
    (cursor == 1 ? c.cursor1X : c.cursor2X) = index;
    const Ctl readout = cursor == 1 ? Ctl::MonitorCursor1 : Ctl::MonitorCursor2;
    if (holdsRecord(app, index)) {
      setDateTime(app, index);
      ui.setText(readout, BuildCursorValstr(app, layout, index));
    } else {
      ui.setText(readout, "");
    }
  }
  // The table is refreshed last, so an open table follows the page of cursor 1.
  updateTable(app);
}

std::string BuildCursorValstr(App& app, int layout, int index) {
  // A unit of 'F' or 'f' picks wDegree[1]; any other unit picks wDegree[0]. The read-out takes its
  // date and time from rtcDate and rtcTime, and its decimal points are localized afterwards.
  const bool fahrenheit = app.download.unit == 'F' || app.download.unit == 'f';
  const Layout shown = layout >= 0 && layout <= 3 ? static_cast<Layout>(layout) : Layout::Temp;
  return localizedDecimals(
      app.tx, cursorReadout(app.store, shown, index,
                            {app.tx.wDegree[fahrenheit ? 1 : 0], app.tx.wRhUnit, app.chart.rtcDate,
                             app.chart.rtcTime}));
}

void updateUnit(App& app, char unit) {
  // A unit other than C or F leaves the axis named "Temp." and blank degree captions.
  std::string_view axisName = "Temp.";
  std::string_view degree = "  ";
  if (unit == 'F' || unit == 'f') {
    axisName = app.tx.wTempF;
    degree = app.tx.wDegree[1];
  } else if (unit == 'C' || unit == 'c') {
    axisName = app.tx.wTempC;
    degree = app.tx.wDegree[0];
  }
  app.ui.setAxisName(Ctl::MonitorChart, Axis::Left, axisName);
  app.ui.setLabel(Ctl::StatCursorX1, degree);
  app.ui.setLabel(Ctl::StatCursorX2, degree);
}

void ClearTemperatureChart(App& app) {
  app.ui.deletePlots(kChart);
  // The next drawing that shows records will place the cursors afresh.
  app.chart.cursorsToPlace = true;
}

void GetLogMaxMinVal(App& app, float t1, float t2, float rh) {
  // Index 0 is the first temperature, 1 the second, 2 the humidity. These match the indexes of
  // lpMaxVal and lpMinVal and the manual scale modes. Values that countsForStatistics rejects
  // leave the extremes untouched.
  const float values[3] = {t1, t2, rh};
  for (std::size_t c = 0; c < 3; ++c) {
    const float v = values[c];
    if (!countsForStatistics(v)) continue;
    if (v > app.chart.lpMaxVal[c]) app.chart.lpMaxVal[c] = v;
    if (v < app.chart.lpMinVal[c]) app.chart.lpMinVal[c] = v;
  }
}

int mDataChartCallBack(App& app, const UiEvent& event) {
  switch (event.event) {
    case Event::Commit:
      updateCursorLocation(app);
      break;
    case Event::RightClick:
      // The scale popup opens only where the catalogue gives the model a scale menu;
      // updatePanelMonitor sets fLeftYScalEnable from it. Any event other than Commit or
      // RightClick shows the msg[6] hint. The callback always returns 0.
      if (app.chart.fLeftYScalEnable == 1) app.ui.runPopupMenu(event.data1, event.data2);
      break;
    default:
      showFocusHint(app, event, app.tx.msg[6]);
      break;
  }
  return 0;
}

}  // namespace quilm
