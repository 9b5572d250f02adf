// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the site archive on a PostgreSQL server through Qt SQL's QPSQL driver.
#pragma once

#include <string>

#include "qt/archive/ServerUrl.h"
#include "qt/archive/SqlArchive.h"

namespace quilm {

// Connects, checks that the database holds a Quilm archive (or nothing yet) and brings
// its schema up to date in one transaction. A database holding other tables, or an
// archive of a newer version, is refused and left as it is. `error` says why, naming the
// server by its address without the password.
ArchiveOpening openServerArchive(const archive::ServerUrl& url);

}  // namespace quilm
