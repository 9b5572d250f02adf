// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told about the site archive: downloads kept on this computer while it
// was away, and those sent to it later.
#pragma once

#include <string>

#include "core/base/Archive.h"

namespace quilm {

struct App;

// "Kept on this computer, N downloads waiting for the site archive." and why.
std::string siteWaitingText(const App& app, std::int64_t waiting, const std::string& why);
// After a download: tells the user when it was kept here for the site archive.
void tellKeptForSite(App& app, const KeepOutcome& outcome);
// After sending what waited (at start, when the archive window opens).
void tellSiteSync(App& app, const SiteSync& sync);

}  // namespace quilm
