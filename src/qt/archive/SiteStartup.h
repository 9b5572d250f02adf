// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the site archive at start: the environment variable QUILM_ARCHIVE, else the
// item Url of the section [Archive] in Quilm.ini, names a PostgreSQL server; without
// either the archive stays on this computer alone.
#pragma once

#include <memory>
#include <string>

#include "core/base/Archive.h"
#include "core/base/Paths.h"
#include "qt/archive/ServerUrl.h"
#include "qt/archive/SqlArchive.h"

namespace quilm {

struct App;

struct SiteChoice {
  bool wanted = false;  // an address was given
  std::string given;    // as given, for messages (may hold a password: never shown)
  archive::ServerUrlRead read;
};
SiteChoice chooseSiteArchive(const QuilmPaths& paths);

struct SiteStart {
  std::unique_ptr<Archive> archive;  // the site archive, or this computer's alone
  std::string problem;               // why the site archive is not used or not reached
};
// Puts the site archive in front of this computer's archive when one is named. A bad
// address or a server away leaves the downloads kept here (and waiting), never lost.
SiteStart startSiteArchive(const QuilmPaths& paths, std::unique_ptr<SqlArchive> local);

// Links the archive into `app` the way start-up does: at the first showing of the windows
// the downloads waiting for the site archive are sent and the user told.
std::unique_ptr<Archive> linkSiteArchive(App& app, std::unique_ptr<SqlArchive> local);

}  // namespace quilm
