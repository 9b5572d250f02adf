// SPDX-License-Identifier: GPL-3.0-or-later
// The number of a logger's gaps kept up to date as downloads arrive, so that listing the
// loggers never reads their records. A download changes the gaps only near its own
// records and the times its session newly expects: the count moves by what changes there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "model/archive/KeptRecords.h"

namespace quilm::archive {

// A download about to be kept, as the gaps see it.
struct GapUpdate {
  std::span<const LoggerSession> sessions;  // the logger's downloads kept so far
  LoggerSession added;                      // the download's own session
  std::span<const std::uint32_t> fresh;     // times it adds to the history, ascending
};

// The times (inclusive) whose kept records gapRunChange() needs; none when the download
// cannot change the gaps.
std::optional<std::pair<std::uint32_t, std::uint32_t>> gapWindow(const GapUpdate& update);

// By how much the count of gaps (findGaps(...).size()) changes when the download is kept.
// `keptBefore` holds the history's times in gapWindow() (more do no harm), ascending.
std::int64_t gapRunChange(const GapUpdate& update, std::span<const std::uint32_t> keptBefore);

}  // namespace quilm::archive
