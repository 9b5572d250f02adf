// SPDX-License-Identifier: GPL-3.0-or-later
// The window program under SIGTERM, SIGINT and SIGHUP (a logout, systemd, kill): the
// running download stops as with the Stop button and is kept as stopped, then the program
// ends as it does from its menu.
#pragma once

namespace quilm {

struct App;

// runQuilm() with the signals caught; returns its result, or 128 + the signal's number
// when a signal ended the program.
int runQuilmEndingOnSignals(App& app);

}  // namespace quilm
