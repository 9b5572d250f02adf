// SPDX-License-Identifier: GPL-3.0-or-later
// The one hash of the archive: downloads, their records, imported files and the chain
// entries are all named by their SHA-256.
#pragma once

#include <string>
#include <string_view>

namespace quilm {

// The SHA-256 of `bytes` in lowercase hexadecimal.
std::string sha256Hex(std::string_view bytes);

}  // namespace quilm
