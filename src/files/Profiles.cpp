/*
 * Saves and restores the logger setting dialog per model in an INI document, with one section
 * named "#" plus the device index. SaveLogSetting2File reads the whole file and overwrites only
 * the current model's section with the dialog's values. It then replaces the file through a
 * temporary copy. RecallLogSetting reads that section back and applies only items that are present
 * and valid. It clamps alarm limits to the field range and skips a start time that has passed.
 */
#include "files/Profiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "app/App.h"
#include "app/Startup.h"
#include "clock/Clock.h"
#include "config/SetupChecks.h"
#include "local/Ini.h"

namespace quilm {

namespace {

// Item names per channel: first temperature, second temperature, humidity.
constexpr std::array<const char*, 3> kHighItems{"TEMP_HI", "TEMP2_HI", "RH_HI"};
constexpr std::array<const char*, 3> kLowItems{"TEMP_LO", "TEMP2_LO", "RH_LO"};

constexpr std::string_view kNotSavedFallback = "The logger setting could not be remembered.";

// Absent items and numbers outside the int range both give nullopt, so a caller never sees a
// wrapped value.
std::optional<int> intItem(const IniDocument& doc, const std::string& section, const char* name) {
  const auto value = doc.getInt(section, name);
  if (!value || *value < std::numeric_limits<int>::min() ||
      *value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*value);
}

// NaN and infinite numbers count as absent, so they never reach the alarm limits.
std::optional<double> limitItem(const IniDocument& doc, const std::string& section,
                                const char* name) {
  const auto number = doc.getDouble(section, name);
  if (!number || !std::isfinite(number->value)) return std::nullopt;
  return number->value;
}

// The negated comparison also rejects NaN; the cast drops any fraction, so 12.9 becomes counter
// 12.
std::optional<std::uint32_t> counterItem(const IniDocument& doc, const std::string& section,
                                         const char* name) {
  const auto number = doc.getDouble(section, name);
  if (!number || !(number->value >= 0.0) ||
      number->value > static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
    return std::nullopt;
  return static_cast<std::uint32_t>(number->value);
}

// A field's number as a whole number, defined for whatever the field holds.
int wholeNumber(double value) {
  // NaN has no integer form, so it maps to 0; clamping first keeps the cast defined, so 1e12
  // becomes INT_MAX.
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, kLow, kHigh));
}

// A limit from the file kept within what the alarm fields accept.
double fieldLimit(double value) {
  // Both bounds come from channel 0 and are rounded to one decimal, and every channel's limits are
  // clamped to them.
  const double lowest = std::round(static_cast<double>(LimitMinVal[0]) * 10.0) / 10.0;
  const double highest = std::round(static_cast<double>(LimitMaxVal[0]) * 10.0) / 10.0;
  return std::clamp(value, lowest, highest);
}

// A missing or out-of-range position leaves the list's current selection as it is.
void selectPosition(Ui& ui, Ctl list, const std::optional<int>& position) {
  if (position && *position >= 0 && *position < ui.listCount(list))
    ui.setListIndex(list, *position);
}

// An absent value leaves the field showing what it had.
void setWhole(Ui& ui, Ctl field, const std::optional<int>& value) {
  if (value) ui.setNumber(field, *value);
}

}  // namespace

// Index 5 gives section "#5".
std::string profileSection(int index) {
  return "#" + std::to_string(index);
}

void putProfile(IniDocument& doc, int index, const ProfileFields& fields) {
  const std::string section = profileSection(index);
  doc.putInt(section, "POINTS", fields.points);
  doc.putInt(section, "Rate_Hour", fields.rateHour);
  doc.putInt(section, "Rate_Min", fields.rateMin);
  doc.putInt(section, "Rate_Sec", fields.rateSec);
  doc.putInt(section, "Mode", fields.mode);
  doc.putInt(section, "CHANNEL", fields.channel);
  for (std::size_t c = 0; c < kHighItems.size(); ++c) {
    doc.putDouble(section, kHighItems[c], fields.high[c]);
    doc.putDouble(section, kLowItems[c], fields.low[c]);
  }
  // The schedule is written only when the dialog's start date and time were parsed.
  if (fields.schedule) doc.putDouble(section, "Schedule", static_cast<double>(*fields.schedule));
}

// Returns nullopt only when the section is missing; otherwise each item is separately optional.
std::optional<RecalledProfile> readProfile(const IniDocument& doc, int index) {
  const std::string section = profileSection(index);
  if (!doc.hasSection(section)) return std::nullopt;
  RecalledProfile p;
  p.points = intItem(doc, section, "POINTS");
  p.rateHour = intItem(doc, section, "Rate_Hour");
  p.rateMin = intItem(doc, section, "Rate_Min");
  p.rateSec = intItem(doc, section, "Rate_Sec");
  p.mode = intItem(doc, section, "Mode");
  for (std::size_t c = 0; c < kHighItems.size(); ++c) {
    p.high[c] = limitItem(doc, section, kHighItems[c]);
    p.low[c] = limitItem(doc, section, kLowItems[c]);
  }
  p.schedule = counterItem(doc, section, "Schedule");
  return p;
}

// The text goes to path plus ".tmp" first, so the old file stays in place until the rename
// succeeds. On any failure the temporary file is removed and false is returned.
bool writeFileAtomically(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing before the check makes a failed final flush count as a failure.
    out.close();
    if (out.fail()) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

void SaveLogSetting2File(App& app) {
  Ui& ui = app.ui;
  const std::string path = profilePath(app);
  // The built-in text is used when the translated warning is empty.
  const auto notSaved = [&app] {
    sendWarnMessage(app, app.tx.wProfileNotSaved.empty()
                             ? kNotSavedFallback
                             : std::string_view(app.tx.wProfileNotSaved));
  };

  IniDocument doc;
  // The error_code form of exists does not throw, and it reports false on error. A file that is
  // simply missing therefore starts an empty document.
  std::error_code error;
  // A file that is there but cannot be read would lose the other models' sections.
  if (!doc.readFile(path) && std::filesystem::exists(path, error)) {
    notSaved();
    return;
  }

  ProfileFields fields;
  fields.points = ui.listIndex(Ctl::SetLoggerSamplePoints);
  fields.rateHour = wholeNumber(ui.number(Ctl::SetLoggerRateHour));
  fields.rateMin = wholeNumber(ui.number(Ctl::SetLoggerRateMin));
  fields.rateSec = wholeNumber(ui.number(Ctl::SetLoggerRateSec));
  fields.mode = ui.listIndex(Ctl::SetLoggerStartMode);
  fields.channel = ui.listIndex(Ctl::SetLoggerAlarmChannel);
  fields.high = app.lp.lpTmpHigh;
  fields.low = app.lp.lpTmpLow;
  std::uint32_t start = 0;
  // The start counter is stored only when the conversion returns 0.
  if (rtc2CRtc(fieldText(ui.text(Ctl::SetLoggerStartDate)),
               fieldText(ui.text(Ctl::SetLoggerStartTime)), app.local.dateOrder, start) == 0) {
    fields.schedule = start;
  }
  // Only this model's section is replaced; the sections read from the file are written back
  // unchanged.
  putProfile(doc, app.dev.currDeviceId, fields);
  if (!writeFileAtomically(path, doc.text())) notSaved();
}

void RecallLogSetting(App& app) {
  IniDocument doc;
  // A missing or unreadable file leaves the dialog untouched.
  if (!doc.readFile(profilePath(app))) return;
  const auto profile = readProfile(doc, app.dev.currDeviceId);
  if (!profile) return;

  Ui& ui = app.ui;
  selectPosition(ui, Ctl::SetLoggerSamplePoints, profile->points);
  setWhole(ui, Ctl::SetLoggerRateHour, profile->rateHour);
  setWhole(ui, Ctl::SetLoggerRateMin, profile->rateMin);
  setWhole(ui, Ctl::SetLoggerRateSec, profile->rateSec);
  selectPosition(ui, Ctl::SetLoggerStartMode, profile->mode);

  LoggerParams& lp = app.lp;
  // Limits missing from the file keep their current values.
  for (std::size_t c = 0; c < lp.lpTmpHigh.size(); ++c) {
    if (profile->high[c]) lp.lpTmpHigh[c] = fieldLimit(*profile->high[c]);
    if (profile->low[c]) lp.lpTmpLow[c] = fieldLimit(*profile->low[c]);
  }
  // The dialog shows one channel's pair; an out-of-range channel is clamped, so 5 shows channel 2.
  const auto shown = static_cast<std::size_t>(std::clamp(lp.currAlarmChannel, 0, 2));
  ui.setNumber(Ctl::SetLoggerHighAlarm, lp.lpTmpHigh[shown]);
  ui.setNumber(Ctl::SetLoggerLowAlarm, lp.lpTmpLow[shown]);

  // A start time that has passed is of no use again.
  if (profile->schedule && *profile->schedule >= nowCounter(app.clock)) {
    // A counter equal to now still counts as not passed.
    const DateTimeText start = cRtc2Rtc(*profile->schedule, app.local.dateOrder);
    ui.setText(Ctl::SetLoggerStartDate, start.date);
    ui.setText(Ctl::SetLoggerStartTime, start.time);
  }
}

}  // namespace quilm
