// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a full-memory recording as a spreadsheet file: what the export button and the
// command line spend before the disk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "model/device/Catalogue.h"
#include "model/files/DataFileFormat.h"
#include "model/files/SpreadsheetFormat.h"

namespace {

using quilm::datafile::DataFileRecord;

std::vector<DataFileRecord> fullMemory(int index) {
  std::vector<DataFileRecord> records(static_cast<std::size_t>(quilm::recordCapacity(index)));
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].rtc = 771769800U + static_cast<std::uint32_t>(i) * 60U;
    for (int channel = quilm::kChannelTemp; channel <= quilm::kChannelRh; ++channel) {
      if (!quilm::hasChannel(index, channel)) continue;
      // Every 50th record an error code, as a logger with a loose probe sends.
      records[i].values[static_cast<std::size_t>(channel)] =
          i % 50 == 0 ? 10004.00001 : 20.0 + static_cast<double>(i % 300) / 10.0 + 0.00001;
    }
  }
  return records;
}

void writeSpreadsheet(benchmark::State& state, const char* model,
                      quilm::spreadsheet::Dialect dialect) {
  const int index = quilm::indexOfModel(model);
  const auto records = fullMemory(index);
  const quilm::spreadsheet::SheetHeads heads;
  for (auto _ : state) {
    const std::string text = quilm::spreadsheet::writeSpreadsheet(heads, records, index, dialect);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}

BENCHMARK_CAPTURE(writeSpreadsheet, temperature_16000_comma, "KB05",
                  quilm::spreadsheet::Dialect::CommaPoint)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeSpreadsheet, three_channels_5333_semicolon, "KB13",
                  quilm::spreadsheet::Dialect::SemicolonComma)
    ->Unit(benchmark::kMillisecond);

}  // namespace
