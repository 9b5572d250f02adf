// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/archive/AuditText.h"

#include <chrono>
#include <cstdio>

namespace quilm {

// floor<days> splits at the day boundary, so the time of day is never negative; 90061 gives
// 1970-01-02T01:01:01Z.
std::string auditTimeText(std::int64_t at) {
  using namespace std::chrono;
  const sys_seconds time{seconds{at}};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::string auditTrailText(std::span<const AuditEntry> trail) {
  // The columns' names for the programs that read the file; the same in every language.
  std::string text = "time\tworkstation\tuser\tlogger\tcommand\tstate\ttext\n";
  for (const AuditEntry& e : trail) {
    // An entry without an identifier shows "-", and its state column reads "confirmed" or "sent"
    // from its confirmed flag.
    text += auditTimeText(e.at) + '\t' + e.workstation + '\t' + e.user + '\t' +
            (e.id.empty() ? std::string("-") : e.id) + '\t' + e.command + '\t' +
            (e.confirmed ? "confirmed" : "sent") + '\t' + e.sent + '\n';
  }
  return text;
}

}  // namespace quilm
