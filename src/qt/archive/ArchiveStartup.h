// SPDX-License-Identifier: GPL-3.0-or-later
// The archive as the program starts it: where it lives, opening it, and data files taken
// into it (imports and the downloads waiting in the spool folder).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/base/Archive.h"
#include "core/base/Paths.h"
#include "qt/archive/SqlArchive.h"

namespace quilm {

struct App;

// The archive's folder: the user's data folder when installed (~/.local/share/Quilm),
// beside the program otherwise; the environment variable QUILM_ARCHIVE_DIR names another
// (for scripts and tests).
void placeArchive(QuilmPaths& paths);

// Keeps a data file in the archive: the file's name and the SHA-256 of its bytes go with
// it, so the same file kept twice changes nothing. Failed, with the reason, when the file
// cannot be read or is no data file.
ImportOutcome importDataFile(Archive& archive, const std::string& path, int dateOrder);
// The same for a data file's bytes read elsewhere (standard input); `source` names it.
ImportOutcome importDataBytes(Archive& archive, const std::string& bytes, const std::string& source,
                              int dateOrder);

// Keeps every data file of the spool folder and removes those kept. Returns how many.
int keepSpooledDownloads(Archive& archive, const std::string& spoolDir, int dateOrder);

// The damaged archive files set aside beside `archiveFile`, until the user removes them.
std::vector<std::string> setAsideArchives(const std::string& archiveFile);

// Opens the archive for `app` and links it in (app.archive): what went wrong is told once
// the windows show, and the spool folder is kept then, in the date order of the settings.
std::unique_ptr<Archive> startArchive(App& app);

}  // namespace quilm
