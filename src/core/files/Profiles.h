// SPDX-License-Identifier: GPL-3.0-or-later
// The last logger setting per model, kept in QuilmSetting.ini. A convenience memory only:
// recalling it sends nothing to a logger.
#pragma once

namespace quilm {

struct App;

// Writes the setup window's setting into the section of the connected model; a file that
// cannot be written is reported in the message line.
void SaveLogSetting2File(App& app);
// Puts the connected model's section back into the setup window, when there is one.
void RecallLogSetting(App& app);

}  // namespace quilm
