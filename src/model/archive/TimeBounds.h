// SPDX-License-Identifier: GPL-3.0-or-later
// Times typed on the command line to bound a span of the archive.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quilm::archive {

enum class Bound { Start, End };

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" ('T' may stand for the blank)
// as a logger time counter. A date alone, or a time without seconds, means the first
// second of it as a start and the last second of it as an end, so that "--to 2026-03-31"
// includes that day. Empty for text that is no such time or lies outside the counter
// (2000 … 2136).
std::optional<std::uint32_t> counterOfTimeText(std::string_view text, Bound bound);

}  // namespace quilm::archive
