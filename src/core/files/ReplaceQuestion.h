// SPDX-License-Identifier: GPL-3.0-or-later
// The question before a save replaces a file that is there.
#pragma once

#include <optional>
#include <string>

#include "model/base/FileIo.h"

namespace quilm {

struct App;

// Asks whether the file at `path` may be replaced, when there is one: the ordinary
// question, or for a write-protected file whether to replace it anyway. Returns how the
// writer is to treat a write-protected file, or none when the user said no.
std::optional<WriteProtected> askBeforeReplacing(App& app, const std::string& path);

}  // namespace quilm
