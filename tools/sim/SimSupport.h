// SPDX-License-Identifier: GPL-3.0-or-later
// Small pieces the simulator's parts share.
#pragma once

#include <charconv>
#include <chrono>
#include <string_view>
#include <system_error>

namespace quilm::sim {

// The whole of `text` as a number; false for an empty text, trailing characters or overflow.
template <typename T>
bool parseWhole(std::string_view text, T& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

inline double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace quilm::sim
