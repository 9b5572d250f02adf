// Taking in the connected logger's identification and status: the model, the main
// window's read-outs and messages that follow from them.
#pragma once

#include <string>

namespace quilm {

struct App;

// recogniseModel, and the scale menu reset to "all channels".
int chkDeviceMode(App& app, std::string& name);
void updateDeviceName(App& app);
void updateId(App& app);
void updateSchedule(App& app);
void updateUnit(App& app, char unit);
// The title naming the logger or the file the records came from (asks nobody anything).
std::string whoAreYou(App& app);

}  // namespace quilm
