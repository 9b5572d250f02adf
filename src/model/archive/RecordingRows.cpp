// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/archive/RecordingRows.h"

#include <algorithm>
#include <span>

#include "model/device/RecordStore.h"

namespace quilm {

// Each row's values array sets how many channels are read. A channel whose column is shorter than
// position i leaves that value as the row was built.
std::vector<datafile::DataFileRecord> keptRecordRows(const Recording& recording, std::size_t from,
                                                     std::size_t to) {
  const RecordStore& store = recording.store;
  // A negative loggedLength counts as 0, and rtcPtr caps the rest: loggedLength 500 with 300 times
  // held gives at most 300 rows.
  const std::size_t held =
      std::min(static_cast<std::size_t>(std::max(store.loggedLength, 0)), store.rtcPtr.size());
  to = std::min(to, held);
  // A start at or past the clamped end yields no rows rather than failing.
  if (from >= to) return {};
  std::vector<datafile::DataFileRecord> rows(to - from);
  for (std::size_t i = from; i < to; ++i) {
    datafile::DataFileRecord& row = rows[i - from];
    row.rtc = store.rtcPtr[i];
    for (std::size_t channel = 0; channel < row.values.size(); ++channel) {
      const std::span<const double> column = channelColumn(store, static_cast<int>(channel));
      if (i < column.size()) row.values[channel] = column[i];
    }
  }
  return rows;
}

}  // namespace quilm
