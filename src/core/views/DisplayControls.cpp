// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/views/DisplayControls.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/views/Chart.h"
#include "core/views/Table.h"

namespace quilm {

namespace {

constexpr Ctl kChart = Ctl::MonitorChart;
// The panel layout's own items of the range list; the large ranges follow them.
constexpr int kLayoutRanges = 6;

// How far the window may be moved and which large ranges the list offers follow the
// model's memory, as the catalogue gives it.
void adaptRangeList(Ui& ui, ChartSpan span) {
  constexpr Ctl list = Ctl::MonitorRange;
  const int count = ui.listCount(list);
  switch (span) {
    case ChartSpan::Long:
      if (count == kLayoutRanges) ui.insertListItem(list, -1, "8k", 8000);
      if (count == kLayoutRanges || count == kLayoutRanges + 1) {
        ui.insertListItem(list, -1, "12k", 12000);
        ui.insertListItem(list, -1, "16k", 16000);
      }
      ui.setRange(Ctl::MonitorOffset, 1, 15000 + 1);
      break;
    case ChartSpan::Short:
      if (count == kLayoutRanges + 1) ui.deleteListItems(list, kLayoutRanges, 1);
      if (count == kLayoutRanges + 3) ui.deleteListItems(list, kLayoutRanges, 3);
      ui.setRange(Ctl::MonitorOffset, 1, 3000 + 1);
      break;
    case ChartSpan::Standard:
      if (count == kLayoutRanges + 3) ui.deleteListItems(list, kLayoutRanges + 1, 2);
      if (count == kLayoutRanges) ui.insertListItem(list, -1, "8k", 8000);
      ui.setRange(Ctl::MonitorOffset, 1, 7500 + 1);
      break;
    case ChartSpan::Unchanged:
      break;
  }
}

int chooseScale(App& app, const UiEvent& event, Ctl item, int mode) {
  if (event.event != Event::Commit) return 0;
  Ui& ui = app.ui;
  if (ui.menuChecked(item)) return 0;
  app.chart.leftYScalMode = mode;
  for (const Ctl c : {Ctl::MenuScaleTemp, Ctl::MenuScaleTemp2, Ctl::MenuScaleAll}) {
    ui.setMenuChecked(c, false);
  }
  ui.setMenuChecked(item, true);
  updateTemperatureChart(app);
  return 0;
}

// The offset field and the range list behave alike: a new value redraws the chart, and the
// focus shows the field's hint on the message line and highlights the field.
int chartScaleFieldEvent(App& app, const UiEvent& event, Ctl field, std::string_view hint) {
  switch (event.event) {
    case Event::ValueChanged:
      updateTemperatureChart(app);
      break;
    case Event::GotFocus:
    case Event::LostFocus:
      showFocusHint(app, event, hint);
      app.ui.setFieldHighlight(field, event.event == Event::GotFocus);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

void getDisplayControlSetting(App& app) {
  const int capacity = recordCapacity(app.download.index);
  // The numeric control is bounded by the panel; the clamp only keeps indexes sane
  // should a value outside the store ever arrive.
  // The control counts records from 1, as the table and the cursor read-outs do.
  const double offset = app.ui.number(Ctl::MonitorOffset) - 1.0;
  app.chart.chartOffset =
      std::isfinite(offset) ? static_cast<int>(std::clamp(offset, 0.0, double{kStoreRecords})) : 0;
  app.chart.chartGain = std::clamp(app.ui.listValue(Ctl::MonitorRange), 0, kStoreRecords);
  if (app.chart.chartOffset + app.chart.chartGain >= capacity) {
    app.chart.chartGain = capacity - app.chart.chartOffset;
  }
}

void updatePanelMonitor(App& app) {
  Ui& ui = app.ui;
  const int index = app.download.index;
  ChartState& chart = app.chart;
  chart.leftYScalMode = kScaleAll;
  chart.fLeftYScalEnable = catalogueRow(index).scaleMenu ? 1 : 0;
  for (const Ctl item : {Ctl::MenuScaleTemp, Ctl::MenuScaleTemp2})
    ui.setMenuChecked(item, false);
  ui.setMenuChecked(Ctl::MenuScaleAll, true);
  // The extremes scale the chart to one channel; they are those of these records.
  chart.lpMaxVal.fill(-10000.0F);
  chart.lpMinVal.fill(10000.0F);
  const bool humidity = hasChannel(index, kChannelRh);
  ui.setAxisLabelsVisible(kChart, Axis::Right, humidity);
  ui.setAxisName(kChart, Axis::Right, humidity ? orDefault(app.tx.wRhAxis, "%Rh") : "");
  adaptRangeList(ui, catalogueRow(index).chartSpan);
  // An open table names its columns after the new records' layout.
  if (app.table.flagOfDataTableOn != 0) updatePanelTable(app);
}

int sChartOffsetCallBack(App& app, const UiEvent& event) {
  return chartScaleFieldEvent(app, event, Ctl::MonitorOffset, app.tx.msg[7]);
}

int sChartGainCallBack(App& app, const UiEvent& event) {
  return chartScaleFieldEvent(app, event, Ctl::MonitorRange, app.tx.msg[8]);
}

int sXLabelCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::ValueChanged) {
    app.ui.setXShowsLabels(kChart, app.ui.number(Ctl::MonitorXLabel) != 0.0);
  }
  return 0;
}

int mXAxisScalTempCallback(App& app, const UiEvent& event) {
  return chooseScale(app, event, Ctl::MenuScaleTemp, 0);
}

int mXAxisScalTemp2Callback(App& app, const UiEvent& event) {
  return chooseScale(app, event, Ctl::MenuScaleTemp2, 1);
}

int mXAxisScalAllCallback(App& app, const UiEvent& event) {
  return chooseScale(app, event, Ctl::MenuScaleAll, kScaleAll);
}

}  // namespace quilm
