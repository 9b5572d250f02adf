#include "config/LoggerSetup.h"

#include "app/App.h"

namespace quilm {

namespace {

// The buttons that make the logger write something, on the setup window and the main one.
void dimLoggerWrites(App& app, bool dimmed) {
  Ui& ui = app.ui;
  if (dimmed || !hasAbility(app.dev.currDeviceId, kNoSetupButton)) {
    ui.setDimmed(Ctl::MonitorLoggerSetup, dimmed);
  }
  ui.setDimmed(Ctl::SetLoggerOk, dimmed);
  ui.setDimmed(Ctl::SetLoggerClockOk, dimmed);
  ui.setDimmed(Ctl::SetLoggerIdOk, dimmed);
  // The calibration button counts only for a model that can be calibrated.
  if (!ui.dimmed(Ctl::SetLoggerCaliTitle)) ui.setDimmed(Ctl::SetLoggerCali, dimmed);
}

}  // namespace

void SetLoggerEnable(App& app) {
  dimLoggerWrites(app, false);
}
void SetLoggerDisable(App& app) {
  dimLoggerWrites(app, true);
}
void updatePanelLogSetting(App&) {}

}  // namespace quilm
