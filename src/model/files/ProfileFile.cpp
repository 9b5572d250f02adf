// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/files/ProfileFile.h"

#include <cmath>
#include <limits>
#include <system_error>

#include "model/local/Ini.h"

namespace quilm {

namespace {

// Item names per channel: first temperature, second temperature, humidity.
constexpr std::array<const char*, 3> kHighItems{"TEMP_HI", "TEMP2_HI", "RH_HI"};
// Both tables are indexed by channel position 0..2 and must stay the same length, since putProfile
// and readProfile walk them with one index.
constexpr std::array<const char*, 3> kLowItems{"TEMP_LO", "TEMP2_LO", "RH_LO"};

// Empty when the item is missing, unreadable or outside int, so an out-of-range number leaves the
// caller's value alone instead of being cut down to an int.
std::optional<int> intItem(const IniDocument& doc, const std::string& section, const char* name) {
  const auto value = doc.getInt(section, name);
  if (!value || *value < std::numeric_limits<int>::min() ||
      *value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*value);
}

// Infinities and NaN read as missing, so a limit is only ever replaced by a finite number.
std::optional<double> limitItem(const IniDocument& doc, const std::string& section,
                                const char* name) {
  const auto number = doc.getDouble(section, name);
  if (!number || !std::isfinite(number->value)) return std::nullopt;
  return number->value;
}

std::optional<std::uint32_t> counterItem(const IniDocument& doc, const std::string& section,
                                         const char* name) {
  const auto number = doc.getDouble(section, name);
  // The negated comparison also rejects NaN, which fails every comparison; values above the uint32
  // maximum are refused rather than wrapped.
  if (!number || !(number->value >= 0.0) ||
      number->value > static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
    return std::nullopt;
  // Any fraction is dropped: 3.7 gives 3.
  return static_cast<std::uint32_t>(number->value);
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
  // The counter is written as a double and read back by counterItem through getDouble; every
  // uint32 fits a double exactly, so it comes back unchanged.
  if (fields.schedule) doc.putDouble(section, "Schedule", static_cast<double>(*fields.schedule));
}

std::optional<RecalledProfile> readProfile(const IniDocument& doc, int index) {
  const std::string section = profileSection(index);
  // A section that is present but holds none of the items still gives a profile, with every field
  // empty.
  if (!doc.hasSection(section)) return std::nullopt;
  RecalledProfile p;
  p.points = intItem(doc, section, "POINTS");
  p.rateHour = intItem(doc, section, "Rate_Hour");
  p.rateMin = intItem(doc, section, "Rate_Min");
  p.rateSec = intItem(doc, section, "Rate_Sec");
  p.mode = intItem(doc, section, "Mode");
  // Each limit is read on its own, so a bad high value leaves its low value usable.
  for (std::size_t c = 0; c < kHighItems.size(); ++c) {
    p.high[c] = limitItem(doc, section, kHighItems[c]);
    p.low[c] = limitItem(doc, section, kLowItems[c]);
  }
  p.schedule = counterItem(doc, section, "Schedule");
  return p;
}

}  // namespace quilm
