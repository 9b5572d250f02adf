// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/LoggerSetup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/files/Profiles.h"
#include "core/local/Local.h"
#include "model/clock/Clock.h"
#include "model/config/SetupChecks.h"

namespace quilm {

namespace {

// The buttons that make the logger write something, on the setup window and the main one.
void dimLoggerWrites(App& app, bool dimmed) {
  Ui& ui = app.ui;
  if (dimmed || !hasAbility(app.dev.currDeviceId, kNoSetupButton)) {
    ui.setDimmed(Ctl::MonitorLoggerSetup, dimmed);
  }
  ui.setDimmed(Ctl::SetLoggerOk, dimmed);
  ui.setDimmed(Ctl::SetLoggerClockOk, dimmed);
  ui.setDimmed(Ctl::SetLoggerIdOk, dimmed);
  // The calibration button counts only for a model that can be calibrated.
  if (!ui.dimmed(Ctl::SetLoggerCaliTitle)) ui.setDimmed(Ctl::SetLoggerCali, dimmed);
}

std::string_view startModeWord(const Texts& tx, int code) {
  switch (code) {
    case 0:
      return tx.wStartMode0;
    case 1:
      return tx.wStartMode1;
    case 2:
      return tx.wStartMode2;
    case 3:
      return tx.wStartMode3;
    case 4:
      return tx.wStartMode4;
    case 20:
      return tx.wStartMode20;
    default:
      return {};
  }
}

std::string_view channelWord(const App& app, int channel) {
  return quilm::channelWord(app.tx, app.dev.currDeviceId, channel);
}

std::string_view unitWord(const Texts& tx, char letter) {
  switch (letter) {
    case 'C':
      return tx.wUnit1;
    case 'F':
      return tx.wUnit2;
    case 'c':
      return tx.wUnit3;
    default:
      return tx.wUnit4;
  }
}

std::size_t shownChannel(const App& app) {
  return static_cast<std::size_t>(std::clamp(app.lp.currAlarmChannel, kChannelTemp, kChannelRh));
}

char selectedUnit(const App& app) {
  if (app.ui.listIndex(Ctl::SetLoggerUnit) < 0) return app.lp.lpUnit;
  return static_cast<char>(app.ui.listValue(Ctl::SetLoggerUnit));
}

// The unit of the limits shown: the humidity's, or the temperature unit chosen.
std::string limitUnit(const App& app) {
  if (shownChannel(app) == static_cast<std::size_t>(kChannelRh))
    return orDefault(app.tx.wRhUnit, "%RH");
  const char unit = selectedUnit(app);
  return app.tx.wDegree[unit == 'F' || unit == 'f' ? 1 : 0];
}

// The limit fields' labels name the unit of the limits they show.
void showLimitUnits(App& app) {
  Ui& ui = app.ui;
  const std::string unit = " (" + limitUnit(app) + ")";
  ui.setLabel(Ctl::SetLoggerHighAlarm, orDefault(app.tx.wHighAlarm, "High limit") + unit);
  ui.setLabel(Ctl::SetLoggerLowAlarm, orDefault(app.tx.wLowAlarm, "Low limit") + unit);
}

void showAlarmLimits(App& app) {
  const std::size_t c = shownChannel(app);
  app.ui.setNumber(Ctl::SetLoggerHighAlarm, app.lp.lpTmpHigh[c]);
  app.ui.setNumber(Ctl::SetLoggerLowAlarm, app.lp.lpTmpLow[c]);
  showLimitUnits(app);
}

// The fields start from what the logger reported: its interval, and the smallest count of
// records to take that holds what it has recorded. OK as shown then changes nothing the user
// did not choose.
void showLoggersRecording(App& app) {
  if ((app.link.gFlag & kFlagStatus) == 0) return;
  Ui& ui = app.ui;
  const int rate = app.dev.eSampleRate;
  if (rate > 0) {
    ui.setNumber(Ctl::SetLoggerRateHour, rate / 3600);
    ui.setNumber(Ctl::SetLoggerRateMin, (rate % 3600) / 60);
    ui.setNumber(Ctl::SetLoggerRateSec, rate % 60);
  }
  const int index = app.dev.currDeviceId;
  const int records = app.dev.eLength / std::max(1, LOGGER_DATANUM(index));
  if (records <= 0) return;
  int chosen = -1;
  for (const SamplePointsItem& item : samplePointsItems(index)) {  // largest first
    int points = 0;
    const char* end = item.label.data() + item.label.size();
    if (std::from_chars(item.label.data(), end, points).ptr != end) continue;
    if (points >= records) chosen = item.code;
  }
  if (chosen >= 0) ui.setListValue(Ctl::SetLoggerSamplePoints, chosen);
}

// The alarm fields into the limits of the channel they show. A high limit below the low
// one lifts the low limit to it; returns whether the limits were in order.
bool takeAlarmLimits(App& app) {
  const std::size_t c = shownChannel(app);
  LoggerParams& lp = app.lp;
  lp.lpTmpHigh[c] = app.ui.number(Ctl::SetLoggerHighAlarm);
  lp.lpTmpLow[c] = app.ui.number(Ctl::SetLoggerLowAlarm);
  if (lp.lpTmpHigh[c] >= lp.lpTmpLow[c]) return true;
  lp.lpTmpLow[c] = lp.lpTmpHigh[c];
  app.ui.setNumber(Ctl::SetLoggerLowAlarm, lp.lpTmpLow[c]);
  return false;
}

int selectedChannel(const App& app) {
  return std::clamp(app.ui.listValue(Ctl::SetLoggerAlarmChannel), kChannelTemp, kChannelRh);
}

// Only a start at a given date and time reads the date and time fields.
void dimStartFields(App& app) {
  const bool dated = app.lp.lpStartMode == kStartAtDate;
  app.ui.setDimmed(Ctl::SetLoggerStartDate, !dated);
  app.ui.setDimmed(Ctl::SetLoggerStartTime, !dated);
}

void closeWindow(App& app) {
  app.link.gFlag &= static_cast<std::uint8_t>(~kFlagClockFollowsPc);
  app.ui.hidePanel(app.win.idSetLogger);
}

// The bounds of the alarm fields as the fields show them: in tenths.
double tenthsOf(float bound) {
  return std::round(static_cast<double>(bound) * 10.0) / 10.0;
}

}  // namespace

void defaultAlarmLimits(App& app) {
  LoggerParams& lp = app.lp;
  lp.lpTmpHigh.fill(app.local.defaultHigh);
  lp.lpTmpLow.fill(app.local.defaultLow);
  // The preferences' limits are temperatures; humidity has a band of its own.
  lp.lpTmpHigh[static_cast<std::size_t>(kChannelRh)] = kHumidityHighDefault;
  lp.lpTmpLow[static_cast<std::size_t>(kChannelRh)] = kHumidityLowDefault;
}

std::string dateTimeWarningText(const App& app, int warning) {
  if (warning < 1 || warning >= static_cast<int>(app.tx.warn.size())) return {};
  std::string text = app.tx.warn[static_cast<std::size_t>(warning)];
  if (warning != kWarnBadDate) return text;
  // The form in the user's letters for day, month and year, in the order the dates take.
  std::string letters = orDefault(app.tx.wDateLetters, "DMY");
  if (letters.size() != 3) letters = "DMY";
  const std::string day(2, letters[0]);
  const std::string month(2, letters[1]);
  const std::string year(4, letters[2]);
  std::string form = month + "-" + day + "-" + year;
  if (app.local.dateOrder == 1) form = day + "-" + month + "-" + year;
  if (app.local.dateOrder == 2) form = year + "-" + month + "-" + day;
  return text + " " + orDefault(app.tx.wDateFormHint, "Enter it as") + " " + form + ".";
}

void SetLoggerEnable(App& app) {
  dimLoggerWrites(app, false);
}
void SetLoggerDisable(App& app) {
  dimLoggerWrites(app, true);
}

void updatePanelLogSetting(App& app) {
  Ui& ui = app.ui;
  LoggerParams& lp = app.lp;
  const int index = app.dev.currDeviceId;

  ui.clearList(Ctl::SetLoggerSamplePoints);
  for (const SamplePointsItem& item : samplePointsItems(index))
    ui.insertListItem(Ctl::SetLoggerSamplePoints, -1, item.label, item.code);

  ui.clearList(Ctl::SetLoggerStartMode);
  for (const int code : startModes(index))
    ui.insertListItem(Ctl::SetLoggerStartMode, -1, startModeWord(app.tx, code), code);

  ui.clearList(Ctl::SetLoggerAlarmChannel);
  for (const int channel : alarmChannels(index))
    ui.insertListItem(Ctl::SetLoggerAlarmChannel, -1, channelWord(app, channel), channel);
  ui.setDimmed(Ctl::SetLoggerAlarmChannel, alarmChannelListFixed(index));

  defaultAlarmLimits(app);

  ui.clearList(Ctl::SetLoggerUnit);
  for (const char letter : unitLetters(index))
    ui.insertListItem(Ctl::SetLoggerUnit, -1, unitWord(app.tx, letter), letter);
  const char eUnit = app.dev.eUnit;
  ui.setListIndex(Ctl::SetLoggerUnit, eUnit == 'F' || eUnit == 'f' ? 1 : 0);

  const bool humidity = hasAbility(index, kUnitPicksAlarmChannel) &&
                        std::islower(static_cast<unsigned char>(eUnit)) != 0;
  lp.currAlarmChannel = humidity ? kChannelRh : kChannelTemp;
  showAlarmLimits(app);

  ui.setNumber(Ctl::SetLoggerRateHour, 0);
  ui.setNumber(Ctl::SetLoggerRateMin, 0);
  ui.setNumber(Ctl::SetLoggerRateSec, 1);
  ui.setText(Ctl::SetLoggerStartDate, dateStr(app.clock, app.local.dateOrder));
  ui.setText(Ctl::SetLoggerStartTime, timeStr(app.clock));

  // A locked logger keeps every write button disabled, the calibration one too.
  const bool calibratable =
      hasAbility(index, kTempCalibration) || hasAbility(index, kRhCalibration);
  ui.setDimmed(Ctl::SetLoggerCaliTitle, !calibratable);
  // Said only of a logger it is true of.
  ui.setText(Ctl::SetLoggerCaliTitle, calibratable ? app.tx.wCaliTitle : "");
  ui.setDimmed(Ctl::SetLoggerCali, !calibratable || ui.dimmed(Ctl::SetLoggerOk));
}

void ChangeLogSetAlarmRange(App& app) {
  Ui& ui = app.ui;
  const int slot = alarmRangeSlot(ui.dimmed(Ctl::SetLoggerAlarmChannel), selectedUnit(app),
                                  ui.listValue(Ctl::SetLoggerAlarmChannel));
  const auto s = static_cast<std::size_t>(slot);
  const double lowest = tenthsOf(LimitMinVal.at(s));
  const double highest = tenthsOf(LimitMaxVal.at(s));
  ui.setRange(Ctl::SetLoggerHighAlarm, lowest, highest);
  ui.setRange(Ctl::SetLoggerLowAlarm, lowest, highest);
}

int cSetLoggerCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  Ui& ui = app.ui;
  localLoggerSetWindow(app);
  updatePanelLogSetting(app);
  RecallLogSetting(app);
  showLoggersRecording(app);

  for (const Ctl field : {Ctl::SetLoggerStartDate, Ctl::SetLoggerStartTime, Ctl::SetLoggerClockDate,
                          Ctl::SetLoggerClockTime, Ctl::SetLoggerId}) {
    ui.setMaxLength(field, kFieldTextMax);
  }
  ui.setText(Ctl::SetLoggerClockDate, dateStr(app.clock, app.local.dateOrder));
  ui.setText(Ctl::SetLoggerClockTime, timeStr(app.clock));
  ui.setText(Ctl::SetLoggerId, fieldText(app.dev.eId));
  // A result belongs to the moment it came: the window opens without the last one.
  ui.setText(Ctl::SetLoggerResult, "");
  // Edits left unsent when the window was last closed are gone: nothing is marked.
  for (const Ctl field : {Ctl::SetLoggerClockDate, Ctl::SetLoggerClockTime, Ctl::SetLoggerId})
    ui.setBackColor(field, kColorField);

  app.lp.lpStartMode = ui.listValue(Ctl::SetLoggerStartMode);
  dimStartFields(app);
  ChangeLogSetAlarmRange(app);
  ui.showPanel(app.win.idSetLogger);
  app.link.gFlag |= kFlagClockFollowsPc;
  return 0;
}

int sStartModeCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::ValueChanged) return 0;
  app.lp.lpStartMode = app.ui.listValue(Ctl::SetLoggerStartMode);
  dimStartFields(app);
  return 0;
}

int sAlarmChannelCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::ValueChanged) return 0;
  if (takeAlarmLimits(app)) {
    ChangeLogSetAlarmRange(app);
    app.lp.currAlarmChannel = selectedChannel(app);
    showAlarmLimits(app);
  } else {
    app.ui.setListValue(Ctl::SetLoggerAlarmChannel, app.lp.currAlarmChannel);
    app.ui.messagePopup(app.tx.warn[11], app.tx.warn[14]);
  }
  return 0;
}

int sUnitCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::ValueChanged) return 0;
  app.lp.lpUnit = selectedUnit(app);
  showLimitUnits(app);
  if (!hasAbility(app.dev.currDeviceId, kUnitPicksAlarmChannel)) return 0;
  // The unit doubles as the alarm channel; the numbers stay as typed, unconverted.
  takeAlarmLimits(app);
  ChangeLogSetAlarmRange(app);
  app.lp.currAlarmChannel = app.lp.lpUnit >= 'a' ? kChannelRh : kChannelTemp;
  showAlarmLimits(app);
  return 0;
}

int cOkLogCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  Ui& ui = app.ui;
  LoggerParams& lp = app.lp;
  const auto refuse = [&app](int warning) {
    app.ui.messagePopup(app.tx.warn[11], app.tx.warn[static_cast<std::size_t>(warning)]);
    return 0;
  };

  lp.lpSamplePoints = ui.listValue(Ctl::SetLoggerSamplePoints);
  const std::int64_t rate =
      sampleRateSeconds(ui.number(Ctl::SetLoggerRateHour), ui.number(Ctl::SetLoggerRateMin),
                        ui.number(Ctl::SetLoggerRateSec));
  if (!sampleRateValid(rate)) return refuse(18);
  lp.lpSampleRate = static_cast<std::int32_t>(rate);

  lp.lpStartMode = ui.listValue(Ctl::SetLoggerStartMode);
  if (lp.lpStartMode == kStartAtDate) {
    lp.lpDate = fieldText(ui.text(Ctl::SetLoggerStartDate));
    lp.lpTime = fieldText(ui.text(Ctl::SetLoggerStartTime));
    std::uint32_t start = 0;
    const int warning = dateTimeWarning(rtc2CRtc(lp.lpDate, lp.lpTime, app.local.dateOrder, start));
    if (warning != 0) {
      app.ui.messagePopup(app.tx.warn[11], dateTimeWarningText(app, warning));
      return 0;
    }
    lp.lpSchedule = start;
  } else {
    lp.lpSchedule = static_cast<std::uint32_t>(lp.lpStartMode);
  }

  if (!takeAlarmLimits(app)) return refuse(14);
  lp.lpUnit = selectedUnit(app);
  convertLimits(app.dev.currDeviceId, lp.lpUnit, lp.lpTmpHigh, lp.lpTmpLow, lp.lpHighLimit,
                lp.lpLowLimit);

  app.link.keySetAlarm = 1;
  app.link.keySetting = 1;
  SaveLogSetting2File(app);
  app.link.gFlag &= static_cast<std::uint8_t>(~kFlagClockFollowsPc);
  return 0;
}

int cCancelLogCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) closeWindow(app);
  return 0;
}

int cLogExitCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) closeWindow(app);
  return 0;
}

int pSetLoggerCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Close) closeWindow(app);
  return 0;
}

}  // namespace quilm
