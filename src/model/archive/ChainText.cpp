// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/archive/ChainText.h"

namespace quilm::archive {

// E.g. previous "ab", table "t", seq 3 and a null number field "v" give "ab\nt\nchain_seq 3\nv
// null\n".
std::string chainText(std::string_view previous, std::string_view table, std::int64_t seq,
                      std::span<const ChainField> fields) {
  std::string bytes;
  bytes.append(previous).append("\n").append(table).append("\nchain_seq ");
  bytes.append(std::to_string(seq)).append("\n");
  for (const ChainField& f : fields) {
    bytes.append(f.name).append(" ");
    if (f.number) {
      bytes.append(f.value ? std::to_string(*f.value) : std::string("null"));
    } else {
      // Text "a\nb" in field "note" gives "note 3 a\nb": the length, not the newline, marks where
      // it ends.
      bytes.append(std::to_string(f.text.size())).append(" ").append(f.text);
    }
    bytes.append("\n");
  }
  return bytes;
}

}  // namespace quilm::archive
