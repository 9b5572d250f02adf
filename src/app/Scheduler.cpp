/*
 * Writes a text to the main window's message line, in kColorMessage or kColorWarning. The tick
 * callback returns 0 and the link handler ignores its byte.
 */
#include "app/Scheduler.h"

#include "app/App.h"

namespace quilm {

int timeTickCallBack(App&, const UiEvent&) { return 0; }
void linkEventHandler(App&, char) {}
void sendUserMessage(App& app, std::string_view text) {
  app.ui.setTextColor(Ctl::MonitorMessage, kColorMessage);
  app.ui.setText(Ctl::MonitorMessage, text);
}
void sendWarnMessage(App& app, std::string_view text) {
  app.ui.setTextColor(Ctl::MonitorMessage, kColorWarning);
  app.ui.setText(Ctl::MonitorMessage, text);
}

}  // namespace quilm
