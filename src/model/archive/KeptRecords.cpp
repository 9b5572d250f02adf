// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/archive/KeptRecords.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "model/device/Catalogue.h"

namespace quilm::archive {

// An absent channel gives the default Kind::Absent, whatever was stored.
KeptValue keptValueOf(double stored, bool channelPresent) {
  if (!channelPresent) return {};
  // At or above kAbsentValue the value is an error code, the excess truncated toward zero by the
  // cast.
  if (stored >= kAbsentValue) {
    return {KeptValue::Kind::Error, static_cast<std::int32_t>(stored - kAbsentValue)};
  }
  // 23.456 times 100 is 2345.6, rounded to the nearest and kept as 2346.
  return {KeptValue::Kind::Measurement, static_cast<std::int32_t>(std::llround(stored * 100.0))};
}

double storedValueOf(const KeptValue& value) {
  switch (value.kind) {
    case KeptValue::Kind::Measurement:
      return value.number / 100.0;
    case KeptValue::Kind::Error:
      // The bias keeps error code 0 above 10000.0, which would read as an absent channel.
      return kAbsentValue + value.number + kValueBias;
    case KeptValue::Kind::Absent:
      break;
  }
  return kAbsentValue;
}

KeptRecord keptRecordOf(const datafile::DataFileRecord& record, int index) {
  KeptRecord kept;
  kept.time = record.rtc;
  // hasChannel decides for each of the three slots whether the stored value counts.
  for (int channel = 0; channel < 3; ++channel) {
    const auto at = static_cast<std::size_t>(channel);
    kept.values[at] = keptValueOf(record.values[at], hasChannel(index, channel));
  }
  return kept;
}

datafile::DataFileRecord dataFileRecordOf(const KeptRecord& record) {
  datafile::DataFileRecord out;
  out.rtc = record.time;
  for (std::size_t k = 0; k < 3; ++k)
    out.values[k] = storedValueOf(record.values[k]);
  return out;
}

std::string canonicalRecordsText(std::span<const KeptRecord> records) {
  std::string text;
  text.reserve(records.size() * 24);
  // Time 120 with 23.46, no second channel and error 5 gives "120 m2346 - e5".
  for (const KeptRecord& r : records) {
    text += std::to_string(r.time);
    for (const KeptValue& v : r.values) {
      switch (v.kind) {
        case KeptValue::Kind::Absent:
          text += " -";
          break;
        case KeptValue::Kind::Measurement:
          text += " m" + std::to_string(v.number);
          break;
        case KeptValue::Kind::Error:
          text += " e" + std::to_string(v.number);
          break;
      }
    }
    text += '\n';
  }
  return text;
}

MergePlan planMerge(std::span<const KeptRecord> history, std::span<const KeptRecord> incoming) {
  std::unordered_map<std::uint32_t, KeptRecord> known;
  known.reserve(history.size() + incoming.size());
  // emplace never overwrites, so among history records sharing a time the first one wins.
  for (const KeptRecord& r : history)
    known.emplace(r.time, r);
  MergePlan plan;
  for (const KeptRecord& r : incoming) {
    // Incoming records are inserted too. == compares time and every value's kind and number: with
    // history 100 m2000, incoming 100 m2000 counts as same, 100 m2010 is a conflict, 160 is fresh.
    const auto [at, added] = known.emplace(r.time, r);
    if (added) {
      plan.fresh.push_back(r);
    } else if (at->second == r) {
      ++plan.same;
    } else {
      plan.conflicts.push_back(r);
    }
  }
  return plan;
}

std::vector<Gap> findGaps(std::span<const LoggerSession> sessions,
                          std::span<const std::uint32_t> keptTimes) {
  // One count per session: the longest download of it.
  std::map<std::pair<std::uint32_t, std::int32_t>, std::int64_t> longest;
  for (const LoggerSession& s : sessions) {
    if (s.interval <= 0 || s.records <= 0) continue;
    // Sessions sharing start and interval collapse to one key with their largest count: counts 3
    // and 5 give 5.
    std::int64_t& count = longest[{s.start, s.interval}];
    count = std::max(count, s.records);
  }
  std::vector<Gap> gaps;
  for (const auto& [key, count] : longest) {
    const auto [start, interval] = key;
    Gap run;
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t wide = static_cast<std::int64_t>(start) + k * interval;
      if (wide > UINT32_MAX) break;  // past the end of the counter: the logger cannot be there
      const auto time = static_cast<std::uint32_t>(wide);
      const bool kept = std::binary_search(keptTimes.begin(), keptTimes.end(), time);
      // Start 100, interval 60, count 4 and kept {100, 280}: 160 and 220 form one gap from 160 to
      // 220 with 2 missing.
      if (!kept) {
        if (run.missing == 0) run.from = time;
        run.to = time;
        ++run.missing;
      } else if (run.missing > 0) {
        gaps.push_back(run);
        run = {};
      }
    }
    // A run still open where the session or the counter ends is pushed too.
    if (run.missing > 0) gaps.push_back(run);
  }
  // Runs from several sessions are merged by first missing time; runs with equal starts keep no
  // set order.
  std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.from < b.from; });
  return gaps;
}

}  // namespace quilm::archive
