/*
 * Defines the display-control functions with empty bodies: the setting and monitor updates do
 * nothing, and each offset, gain, label, title and axis-scale callback returns 0 without reading
 * its event.
 */
#include "views/DisplayControls.h"

#include "app/App.h"

namespace quilm {

void getDisplayControlSetting(App&) {}
void updatePanelMonitor(App&) {}
int sChartOffsetCallBack(App&, const UiEvent&) { return 0; }
int sChartGainCallBack(App&, const UiEvent&) { return 0; }
int sXLabelCallBack(App&, const UiEvent&) { return 0; }
int tTitle1CallBack(App&, const UiEvent&) { return 0; }
int mXAxisScalTempCallback(App&, const UiEvent&) { return 0; }
int mXAxisScalTemp2Callback(App&, const UiEvent&) { return 0; }
int mXAxisScalAllCallback(App&, const UiEvent&) { return 0; }

}  // namespace quilm
