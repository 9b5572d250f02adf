// The controls around the main chart: offset, range list, x-label switch, scale menu and
// the chart title; and adapting the main window to the connected model.
#pragma once

namespace quilm {

struct App;
struct UiEvent;

void getDisplayControlSetting(App& app);
void updatePanelMonitor(App& app);
int sChartOffsetCallBack(App& app, const UiEvent& event);
int sChartGainCallBack(App& app, const UiEvent& event);
int sXLabelCallBack(App& app, const UiEvent& event);
int tTitle1CallBack(App& app, const UiEvent& event);
int mXAxisScalTempCallback(App& app, const UiEvent& event);
int mXAxisScalTemp2Callback(App& app, const UiEvent& event);
int mXAxisScalAllCallback(App& app, const UiEvent& event);

}  // namespace quilm
