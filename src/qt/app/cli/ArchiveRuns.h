// SPDX-License-Identifier: GPL-3.0-or-later
// The archive commands of the command line: list, export, import, verify.
#pragma once

#include "core/app/cli/CommandLine.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm {
struct App;
}

namespace quilm::cli {

// Runs `line`'s archive command on the archive of `app`'s paths; returns the exit code.
int runArchive(const CommandLine& line, App& app, spreadsheet::Dialect dialect);

}  // namespace quilm::cli
