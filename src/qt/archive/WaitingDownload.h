// SPDX-License-Identifier: GPL-3.0-or-later
// A download waiting for the site archive, written as text so that it can be sent later
// exactly as it was handed over: every record, reply line and word of its description.
#pragma once

#include <optional>
#include <string>

#include "core/base/Archive.h"

namespace quilm {

std::string waitingPayload(const DownloadToKeep& download);
// Empty for text that is no such payload.
std::optional<DownloadToKeep> downloadOfPayload(const std::string& payload);

}  // namespace quilm
