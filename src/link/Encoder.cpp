#include "link/Link.h"

#include "app/App.h"

namespace quilm {

void linkInit(App&) {}
void sendCommand(App&, char) {}
void txCommand(App&, std::string_view) {}
std::string buildCommand(App&, char) { return {}; }

}  // namespace quilm
