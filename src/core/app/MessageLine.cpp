/*
 * Writes text to the main window's message line after setting its colour by kind; a focus hint
 * shows when focus is gained, is blanked when it is lost, and other events change nothing.
 */
#include "core/app/MessageLine.h"

#include "core/app/App.h"

namespace quilm {

void sendUserMessage(App& app, std::string_view text) {
  app.ui.setTextColor(Ctl::MonitorMessage, kColorMessage);
  app.ui.setText(Ctl::MonitorMessage, text);
}

void sendWarnMessage(App& app, std::string_view text) {
  app.ui.setTextColor(Ctl::MonitorMessage, kColorWarning);
  app.ui.setText(Ctl::MonitorMessage, text);
}

void showFocusHint(App& app, const UiEvent& event, std::string_view text) {
  if (event.event == Event::GotFocus) sendUserMessage(app, text);
  if (event.event == Event::LostFocus) sendUserMessage(app, "");
}

}  // namespace quilm
