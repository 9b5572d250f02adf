// SPDX-License-Identifier: GPL-3.0-or-later
// The INI reader on any bytes: no undefined behaviour, and what is written and read again
// equals what was read.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/local/Ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quilm::IniDocument first;
  first.parse(text);
  const std::string written = first.text();

  quilm::IniDocument second;
  second.parse(written);
  if (second.sectionCount() != first.sectionCount()) std::abort();
  for (std::size_t i = 0; i < first.sections().size(); ++i) {
    const auto& a = first.sections()[i];
    const auto& b = second.sections()[i];
    if (a.name != b.name || a.items.size() != b.items.size()) std::abort();
    for (std::size_t k = 0; k < a.items.size(); ++k) {
      if (a.items[k].name != b.items[k].name || a.items[k].value != b.items[k].value) {
        std::abort();
      }
      // Every item is found again by its name, and reads as a number without harm.
      if (second.getRaw(a.name, a.items[k].name) != a.items[k].value) std::abort();
      (void)second.getDouble(a.name, a.items[k].name);
      (void)second.getInt(a.name, a.items[k].name);
    }
  }
  if (second.text() != written) std::abort();
  return 0;
}
