// SPDX-License-Identifier: GPL-3.0-or-later
// Downloads for archive tests.
#pragma once

#include <string>
#include <vector>

#include "core/base/Archive.h"
#include "model/device/RecordStore.h"
#include "model/files/DataFileFormat.h"

namespace quilm::testing {

inline constexpr int kOneChannel = 5;  // a model with the temperature alone

// A download of a one-channel logger: readings in tenths from `start` every `interval`.
inline DownloadToKeep download(const std::string& id, std::uint32_t start, std::int32_t interval,
                               const std::vector<int>& tenths) {
  DownloadToKeep d;
  d.index = kOneChannel;
  d.id = id;
  d.modelCode = "TH-5";
  d.firmware = "2.4";
  d.interval = interval;
  d.startTime = start;
  d.valuesHeld = static_cast<std::int32_t>(tenths.size());
  d.expectedRecords = static_cast<std::int64_t>(tenths.size());
  for (std::size_t k = 0; k < tenths.size(); ++k) {
    datafile::DataFileRecord r;
    r.rtc = start + static_cast<std::uint32_t>(k) * static_cast<std::uint32_t>(interval);
    r.values[0] = tenths[k] / 10.0 + kValueBias;
    d.records.push_back(r);
    d.replyLines.push_back("d " + std::to_string(tenths[k]));
  }
  return d;
}

}  // namespace quilm::testing
