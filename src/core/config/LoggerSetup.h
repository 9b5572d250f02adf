// SPDX-License-Identifier: GPL-3.0-or-later
// The logger-setup window: recording setting, alarm limits and the write buttons.
#pragma once

#include <string>

namespace quilm {

struct App;
struct UiEvent;

// Field backgrounds of the clock and identifier sections: changed and not yet sent, or not.
inline constexpr int kColorEdited = 0xFFFF00;
inline constexpr int kColorField = 0xFFFFFF;

// Humidity alarm limits before the user sets any, in %RH.
inline constexpr double kHumidityHighDefault = 70.0;
inline constexpr double kHumidityLowDefault = 30.0;
// The warning number of a date that does not read.
inline constexpr int kWarnBadDate = 12;

// Every channel's alarm limits to their defaults.
void defaultAlarmLimits(App& app);
// The text of a refused date or time (dateTimeWarning's number); a bad date says the form
// it expects in the date order set.
std::string dateTimeWarningText(const App& app, int warning);

void SetLoggerEnable(App& app);
void SetLoggerDisable(App& app);
void updatePanelLogSetting(App& app);
void ChangeLogSetAlarmRange(App& app);

int cSetLoggerCallBack(App& app, const UiEvent& event);
int sStartModeCallBack(App& app, const UiEvent& event);
int sAlarmChannelCallBack(App& app, const UiEvent& event);
int sUnitCallBack(App& app, const UiEvent& event);
int cOkLogCallBack(App& app, const UiEvent& event);
int cCancelLogCallBack(App& app, const UiEvent& event);
int cLogExitCallBack(App& app, const UiEvent& event);
int pSetLoggerCallBack(App& app, const UiEvent& event);

}  // namespace quilm
