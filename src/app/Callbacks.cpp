#include "app/Callbacks.h"

#include "app/App.h"

namespace quilm {

void dispatchEvent(App&, const UiEvent&) {}
void installCallbacks(App& app) {
  app.ui.setEventHandler([&app](const UiEvent& e) { dispatchEvent(app, e); });
}

}  // namespace quilm
