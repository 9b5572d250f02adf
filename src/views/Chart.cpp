/*
 * Defines the chart functions with empty bodies: the updates, clears and cursor work do nothing,
 * disLength and the chart callback return 0, and both string builders return an empty string.
 */
#include "views/Chart.h"

#include "app/App.h"

namespace quilm {

void updateTemperatureChart(App&) {}
void updateChannelChart(App&, int) {}
int disLength(const App&) { return 0; }
void xLabelString(App&) {}
void updateCursorLocation(App&) {}
std::string BuildCursorValstr(App&, int, int) { return {}; }
std::string BuildValStr(double, std::string_view) { return {}; }
void ClearTemperatureChart(App&) {}
void GetLogMaxMinVal(App&, float, float, float) {}
int mDataChartCallBack(App&, const UiEvent&) { return 0; }

}  // namespace quilm
