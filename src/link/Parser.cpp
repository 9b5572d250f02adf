#include "link/Link.h"

#include "app/App.h"

namespace quilm {

void comPortCharDetCallBack(App&, int) {}
void analysisComPortData(App&) {}
void eiPaser(App&) {}

}  // namespace quilm
