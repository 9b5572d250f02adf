/*
 * Routes each user event to one callback through a fixed table. installCallbacks gives the Ui a
 * handler that calls dispatchEvent with the App, so the App must outlive every event the Ui can
 * still raise. dispatchEvent scans the table from the top and runs the callback of the first row
 * that matches. An event with no matching row is dropped.
 */
#include "app/Callbacks.h"

#include <array>

#include "app/App.h"
#include "app/Startup.h"
#include "files/Export.h"
#include "views/DisplayControls.h"

namespace quilm {

namespace {

using Callback = int (*)(App&, const UiEvent&);

// One row of the routing table: either a control's callback or a window's own callback.
struct Route {
  Ctl ctl;        // Ctl::None for a window's own callback (its close request)
  PanelId panel;  // only for window rows
  Callback callback;
};

// Every control and window that has a callback. Events of anything else are ignored.
constexpr auto kRoutes = std::to_array<Route>({
    {Ctl::None, PanelId::Monitor, pMonitorCallBack},
    {Ctl::MonitorTimer, PanelId::Monitor, timeTickCallBack},
    {Ctl::MonitorExit, PanelId::Monitor, cExitCallBack},
    {Ctl::MonitorVersion, PanelId::Monitor, mVersionCallback},
    {Ctl::MonitorStart, PanelId::Monitor, cStartCallBack},
    {Ctl::MonitorStop, PanelId::Monitor, cEndCallBack},
    {Ctl::MonitorChart, PanelId::Monitor, mDataChartCallBack},
    {Ctl::MonitorChartTitle, PanelId::Monitor, tTitle1CallBack},
    {Ctl::MonitorOffset, PanelId::Monitor, sChartOffsetCallBack},
    {Ctl::MonitorRange, PanelId::Monitor, sChartGainCallBack},
    {Ctl::MonitorXLabel, PanelId::Monitor, sXLabelCallBack},
    {Ctl::MonitorHelp, PanelId::Monitor, cHelpCallBack},
    {Ctl::MonitorExport, PanelId::Monitor, cExportCallBack},
    {Ctl::MenuScaleTemp, PanelId::MenuBar, mXAxisScalTempCallback},
    {Ctl::MenuScaleTemp2, PanelId::MenuBar, mXAxisScalTemp2Callback},
    {Ctl::MenuScaleAll, PanelId::MenuBar, mXAxisScalAllCallback},
});

}  // namespace

void dispatchEvent(App& app, const UiEvent& event) {
  for (const Route& route : kRoutes) {
    // A window event (Ctl::None) matches only a Ctl::None row with the same panel. A control event
    // matches on its Ctl alone and ignores the panel. For example, a MonitorTimer tick finds the
    // second row.
    const bool match = event.ctl == Ctl::None ? route.ctl == Ctl::None && route.panel == event.panel
                                              : route.ctl == event.ctl;
    if (match) {
      // Only the first matching row runs, and its return value is discarded.
      route.callback(app, event);
      return;
    }
  }
}

// The lambda holds the App by reference.
void installCallbacks(App& app) {
  app.ui.setEventHandler([&app](const UiEvent& e) { dispatchEvent(app, e); });
}

}  // namespace quilm
