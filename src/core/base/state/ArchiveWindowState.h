// SPDX-License-Identifier: GPL-3.0-or-later
// What the archive window keeps between refreshes: the loggers it lists, the one chosen,
// its gaps and the span on its timeline.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/Archive.h"
#include "model/archive/KeptRecords.h"

namespace quilm {

struct ArchiveWindowState {
  std::vector<LoggerSummary> loggers;    // as the window lists them
  int chosen = -1;                       // the logger the timeline shows, by list position
  std::vector<archive::Gap> chosenGaps;  // its gaps
  std::vector<AuditEntry> chosenAudit;   // its audit trail, oldest first
  int spanPlot = 0;                      // the timeline's plot of the span; 0: none
};

}  // namespace quilm
