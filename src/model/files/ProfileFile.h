// SPDX-License-Identifier: GPL-3.0-or-later
// The sections of QuilmSetting.ini, the last logger setting per model: one section
// "#<index>" per catalogue index, read and written as plain values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quilm {

class IniDocument;

inline constexpr const char* kProfileFileName = "QuilmSetting.ini";

// One section as the setup window saves it. List items are stored by position, which is
// meaningful only for the model of the section.
struct ProfileFields {
  int points = 0;
  int rateHour = 0;
  int rateMin = 0;
  int rateSec = 0;
  int mode = 0;
  int channel = 0;
  std::array<double, 3> high{};  // per channel: first temperature, second, humidity
  std::array<double, 3> low{};
  std::optional<std::uint32_t> schedule;  // none when the start fields made no time
};

// What a section gives back. An item that is missing or unusable is empty, so that its
// control or limit stays as it was.
struct RecalledProfile {
  std::optional<int> points;
  std::optional<int> rateHour;
  std::optional<int> rateMin;
  std::optional<int> rateSec;
  std::optional<int> mode;
  std::array<std::optional<double>, 3> high;
  std::array<std::optional<double>, 3> low;
  std::optional<std::uint32_t> schedule;
};

std::string profileSection(int index);
// Puts every item of `fields` into the section of `index`, replacing what was there.
void putProfile(IniDocument& doc, int index, const ProfileFields& fields);
// The section of `index`; nullopt when the document has none.
std::optional<RecalledProfile> readProfile(const IniDocument& doc, int index);

}  // namespace quilm
