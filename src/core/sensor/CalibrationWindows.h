// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration windows' side of a calibration read-back: showing the logger's values,
// and comparing them with what the user typed.
#pragma once

namespace quilm {

struct App;

void SetTempCaliInput(App& app);
void CheckTempCaliArray(App& app);
void SetRhCaliInput(App& app);
void CheckRhCali(App& app);

}  // namespace quilm
