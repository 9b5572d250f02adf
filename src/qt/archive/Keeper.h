// SPDX-License-Identifier: GPL-3.0-or-later
// Who keeps an entry in the archive, as the audit trail names them: the operating-system
// account the program runs as and the computer it runs on. The account is looked up in the
// system's user database by the effective user id, never read from the environment
// (USER, LOGNAME, USERNAME), which whoever starts the program can set to any name.
#pragma once

#include <string>

namespace quilm {

// The effective user's login name; "uid N" for an account the user database lacks.
std::string accountName();
// This computer's host name.
std::string workstationName();

}  // namespace quilm
