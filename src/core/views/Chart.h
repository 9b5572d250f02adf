// SPDX-License-Identifier: GPL-3.0-or-later
// The main chart: one line per channel, error marks, channel names, two cursors with
// their read-outs, the window labels and the running extremes for manual scaling.
#pragma once

#include <string>

namespace quilm {

struct App;
struct UiEvent;

void updateTemperatureChart(App& app);
void updateChannelChart(App& app, int channel);
int disLength(const App& app);
// Draws the time labels under the chart (the name says "string"; it paints).
void xLabelString(App& app);
void updateCursorLocation(App& app);
std::string BuildCursorValstr(App& app, int layout, int index);
// Names the left axis and the statistics read-outs after the temperature unit.
void updateUnit(App& app, char unit);
void ClearTemperatureChart(App& app);
// Updates the running extremes with one record (it gets nothing back).
void GetLogMaxMinVal(App& app, float t1, float t2, float rh);
int mDataChartCallBack(App& app, const UiEvent& event);

}  // namespace quilm
