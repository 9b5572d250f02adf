// SPDX-License-Identifier: GPL-3.0-or-later
// The audit trail as text: one line per entry, tab-separated, the same from the command
// line's `archive audit` and the archive window's export.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/base/Archive.h"

namespace quilm {

// Seconds since 1970 as "YYYY-MM-DDThh:mm:ssZ" (UTC).
std::string auditTimeText(std::int64_t at);

// A header line naming the columns, then per entry: time (UTC), workstation, user, logger ("-" when
// it had no identifier), command, "sent" or "confirmed", the command's text as sent; each line ends
// in "\n".
std::string auditTrailText(std::span<const AuditEntry> trail);

}  // namespace quilm
