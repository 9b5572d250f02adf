// SPDX-License-Identifier: GPL-3.0-or-later
// Saved window states: every control value of a window, kept under a state number in an
// INI file (section "State <n>", one item per control named as in the control table).
#pragma once

#include <string>

#include "core/base/Controls.h"

namespace quilm {

struct App;

// Writes the values of `panel`'s controls as state `stateNumber` into the file at `path`,
// keeping the file's other states. Returns 0, or -1 when the file cannot be written.
int savePanelState(App& app, PanelId panel, const std::string& path, int stateNumber);
// Puts the values saved as state `stateNumber` back into `panel`'s controls. Returns 0, or
// -1 when the file or the state does not exist. A list value that no item carries leaves
// the list as it is.
int recallPanelState(App& app, PanelId panel, const std::string& path, int stateNumber);

}  // namespace quilm
