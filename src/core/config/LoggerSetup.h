// The logger-setup window: recording setting, alarm limits and the write buttons.
#pragma once

namespace quilm {

struct App;
struct UiEvent;

// Field backgrounds of the clock and identifier sections: changed and not yet sent, or not.
inline constexpr int kColorEdited = 0xFFFF00;
inline constexpr int kColorField = 0xFFFFFF;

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
