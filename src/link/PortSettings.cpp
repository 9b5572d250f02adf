#include "link/PortSettings.h"

#include "app/App.h"

namespace quilm {

int openLinkPort(App&) { return -1; }

}  // namespace quilm
