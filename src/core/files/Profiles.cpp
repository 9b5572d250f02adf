// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/Profiles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "model/base/FileIo.h"
#include "model/clock/Clock.h"
#include "model/config/SetupChecks.h"
#include "model/files/ProfileFile.h"
#include "model/local/Ini.h"

namespace quilm {

namespace {

// This text is used when the language file has no wProfileNotSaved text.
constexpr std::string_view kNotSavedFallback = "The logger setting could not be remembered.";

// A field's number as a whole number, defined for whatever the field holds.
int wholeNumber(double value) {
  // NaN becomes 0, values outside int are clamped, and fractions are cut toward zero: 1e12 gives
  // INT_MAX and 2.9 gives 2.
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, kLow, kHigh));
}

// A limit from the file kept within what the alarm fields accept.
double fieldLimit(double value) {
  // Channel 0's limits, rounded to one decimal, bound every channel's value; a minimum of -40.04
  // would allow down to -40.0.
  const double lowest = std::round(static_cast<double>(LimitMinVal[0]) * 10.0) / 10.0;
  const double highest = std::round(static_cast<double>(LimitMaxVal[0]) * 10.0) / 10.0;
  return std::clamp(value, lowest, highest);
}

// A position the list does not hold leaves its current selection unchanged.
void selectPosition(Ui& ui, Ctl list, const std::optional<int>& position) {
  if (position && *position >= 0 && *position < ui.listCount(list))
    ui.setListIndex(list, *position);
}

void setWhole(Ui& ui, Ctl field, const std::optional<int>& value) {
  if (value) ui.setNumber(field, *value);
}

}  // namespace

void SaveLogSetting2File(App& app) {
  Ui& ui = app.ui;
  const std::string path = app.paths.settingIni();
  // Both failure paths report through this lambda, in the same words.
  const auto notSaved = [&app] {
    sendWarnMessage(app, app.tx.wProfileNotSaved.empty()
                             ? kNotSavedFallback
                             : std::string_view(app.tx.wProfileNotSaved));
  };

  IniDocument doc;
  if (!doc.readForUpdate(path)) {  // the other models' sections would be lost
    notSaved();
    return;
  }

  ProfileFields fields;
  // List positions are stored, not their values, and the recall selects them by position again.
  fields.points = ui.listIndex(Ctl::SetLoggerSamplePoints);
  fields.rateHour = wholeNumber(ui.number(Ctl::SetLoggerRateHour));
  fields.rateMin = wholeNumber(ui.number(Ctl::SetLoggerRateMin));
  fields.rateSec = wholeNumber(ui.number(Ctl::SetLoggerRateSec));
  fields.mode = ui.listIndex(Ctl::SetLoggerStartMode);
  fields.channel = ui.listIndex(Ctl::SetLoggerAlarmChannel);
  // Every channel's limits come from app.lp, because the fields show only the current alarm
  // channel.
  fields.high = app.lp.lpTmpHigh;
  fields.low = app.lp.lpTmpLow;
  std::uint32_t start = 0;
  // rtc2CRtc returns 0 when the date and time parse in the user's date order. Otherwise the
  // profile is saved without a schedule.
  if (rtc2CRtc(fieldText(ui.text(Ctl::SetLoggerStartDate)),
               fieldText(ui.text(Ctl::SetLoggerStartTime)), app.local.dateOrder, start) == 0) {
    fields.schedule = start;
  }
  // The section is keyed by the connected model's id, so each model keeps its own setting.
  putProfile(doc, app.dev.currDeviceId, fields);
  if (!writeFileAtomically(path, doc.text()).empty()) notSaved();
}

void RecallLogSetting(App& app) {
  IniDocument doc;
  // When there is no readable file, the setup window keeps what it shows.
  if (!doc.readFile(app.paths.settingIni())) return;
  const auto profile = readProfile(doc, app.dev.currDeviceId);
  if (!profile) return;

  Ui& ui = app.ui;
  selectPosition(ui, Ctl::SetLoggerSamplePoints, profile->points);
  setWhole(ui, Ctl::SetLoggerRateHour, profile->rateHour);
  setWhole(ui, Ctl::SetLoggerRateMin, profile->rateMin);
  setWhole(ui, Ctl::SetLoggerRateSec, profile->rateSec);
  selectPosition(ui, Ctl::SetLoggerStartMode, profile->mode);

  LoggerParams& lp = app.lp;
  // Only the limits the file holds replace the current ones, each clamped to the field bounds.
  for (std::size_t c = 0; c < lp.lpTmpHigh.size(); ++c) {
    if (profile->high[c]) lp.lpTmpHigh[c] = fieldLimit(*profile->high[c]);
    if (profile->low[c]) lp.lpTmpLow[c] = fieldLimit(*profile->low[c]);
  }
  // The clamp keeps the index valid: a channel of -1 shows channel 0's limits.
  const auto shown = static_cast<std::size_t>(std::clamp(lp.currAlarmChannel, 0, 2));
  ui.setNumber(Ctl::SetLoggerHighAlarm, lp.lpTmpHigh[shown]);
  ui.setNumber(Ctl::SetLoggerLowAlarm, lp.lpTmpLow[shown]);

  // A start time that has passed is of no use again.
  if (profile->schedule && *profile->schedule >= nowCounter(app.clock)) {
    // The scheduled counter is written back as date and time text in the user's date order.
    const DateTimeText start = cRtc2Rtc(*profile->schedule, app.local.dateOrder);
    ui.setText(Ctl::SetLoggerStartDate, start.date);
    ui.setText(Ctl::SetLoggerStartTime, start.time);
  }
}

}  // namespace quilm
