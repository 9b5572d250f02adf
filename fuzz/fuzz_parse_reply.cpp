// SPDX-License-Identifier: GPL-3.0-or-later
// Reply bytes straight into the reply parser, for every model: whatever the line holds, the
// replies come out typed and within their bounds. Links the model library alone.
//
// Input: byte 0 picks the catalogue index (0..24); the rest is one received line.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "model/device/Catalogue.h"
#include "model/link/Reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quilm;
  if (size == 0) return 0;
  const int index = data[0] % kCatalogueSize;
  const std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (const Reply& reply : parseReply(line, index)) {
    if (const auto* record = std::get_if<DataRecord>(&reply)) {
      if (record->count < 0 || record->count > 3) std::abort();
    }
  }
  return 0;
}
