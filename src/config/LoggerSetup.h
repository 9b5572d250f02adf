// The logger-setup window: recording setting, alarm limits and the write buttons.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quilm {

struct App;
struct UiEvent;

struct LoggerParams {
  std::int32_t lpStartMode = 0;
  std::int32_t lpSamplePoints = 3;
  std::int32_t lpSampleRate = 2;
  std::uint32_t lpSchedule = 0;
  char lpUnit = 'C';
  std::array<double, 3> lpTmpHigh{};
  std::array<double, 3> lpTmpLow{};
  std::int32_t currAlarmChannel = 0;
  std::array<std::int32_t, 3> lpHighLimit{};
  std::array<std::int32_t, 3> lpLowLimit{};
  std::string lpDate;  // at most 11 characters
  std::string lpTime;
  std::string lpRDate;
  std::string lpRTime;
  std::uint32_t rtcValue = 0;
  std::string lpSetId;  // at most 11 characters
  std::int32_t lpSleep = 0;
};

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
