// SPDX-License-Identifier: GPL-3.0-or-later
// Taking in the connected logger's identification and status: the model, the main
// window's read-outs and messages that follow from them.
#pragma once

#include <string>

namespace quilm {

struct App;

// recogniseModel: the model of the logger on the port (the records in memory keep theirs).
int chkDeviceMode(App& app, std::string& name);
void updateDeviceName(App& app);
void updateId(App& app);
// The main window's read-out of the connected logger's identifier.
void showIdReadout(App& app);
void updateSchedule(App& app);

}  // namespace quilm
