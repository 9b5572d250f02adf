// SPDX-License-Identifier: GPL-3.0-or-later
// The two calibration windows. Neither writes to the port: each fills the calibration
// values and raises keyTempCali; the scheduler sends the write and the read-back, and the
// reply parser fills the window or judges the read-back.
#pragma once

namespace quilm {

struct App;
struct UiEvent;

// The setup window's calibration button: reads the logger's calibration, whose reply
// then shows the window of the model.
int cCaliStartCallBack(App& app, const UiEvent& event);

int cOkTempCaliCallBack(App& app, const UiEvent& event);
int cRefreshTempCaliCallBack(App& app, const UiEvent& event);
int cTempCaliExitCallBack(App& app, const UiEvent& event);
int pTempCaliCallBack(App& app, const UiEvent& event);

int cOkRhCaliCallBack(App& app, const UiEvent& event);
int cRefreshRhCaliCallBack(App& app, const UiEvent& event);
int cRhCaliExitCallBack(App& app, const UiEvent& event);
int pRhCaliCallBack(App& app, const UiEvent& event);

}  // namespace quilm
