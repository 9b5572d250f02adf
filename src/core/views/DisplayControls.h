// SPDX-License-Identifier: GPL-3.0-or-later
// The controls around the main chart: offset, range list, x-label switch, scale menu and
// the chart title; and adapting the main window to the connected model.
#pragma once

namespace quilm {

struct App;
struct UiEvent;

void getDisplayControlSetting(App& app);
// The main window follows the records in memory (app.download), when they begin: the right
// axis, the range list, the scale menu and the extremes. A logger identifying changes none
// of it.
void updatePanelMonitor(App& app);
int sChartOffsetCallBack(App& app, const UiEvent& event);
int sChartGainCallBack(App& app, const UiEvent& event);
int sXLabelCallBack(App& app, const UiEvent& event);
int mXAxisScalTempCallback(App& app, const UiEvent& event);
int mXAxisScalTemp2Callback(App& app, const UiEvent& event);
int mXAxisScalAllCallback(App& app, const UiEvent& event);

}  // namespace quilm
