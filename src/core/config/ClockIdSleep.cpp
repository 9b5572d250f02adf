#include "core/config/ClockIdSleep.h"

#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/config/LoggerSetup.h"
#include "core/config/SetupChecks.h"
#include "model/clock/Clock.h"

namespace quilm {

namespace {

void colourClockFields(App& app, int rgb) {
  app.ui.setBackColor(Ctl::SetLoggerClockDate, rgb);
  app.ui.setBackColor(Ctl::SetLoggerClockTime, rgb);
}

void stopRunningClock(App& app) {
  app.link.gFlag &= static_cast<std::uint8_t>(~kFlagClockFollowsPc);
}

int clockField(App& app, const UiEvent& event) {
  switch (event.event) {
    case Event::ValueChanged:
      colourClockFields(app, kColorEdited);
      // Typed text must not be overwritten by the next tick, also when the field was
      // reached with the keyboard rather than a click.
      stopRunningClock(app);
      break;
    case Event::LeftClick:
      stopRunningClock(app);
      break;
    default:
      break;
  }
  return 0;
}

// Identifier and sleep mode travel in one command.
void requestIdentifier(App& app) {
  app.lp.lpSleep = app.ui.number(Ctl::SetLoggerSleep) != 0.0 ? 1 : 0;
  app.lp.lpSetId = fieldText(app.ui.text(Ctl::SetLoggerId));
  app.ui.setBackColor(Ctl::SetLoggerId, kColorField);
  app.link.keySetId = 1;
}

}  // namespace

int sRealDateCallBack(App& app, const UiEvent& event) {
  return clockField(app, event);
}

int sRealTimeCallBack(App& app, const UiEvent& event) {
  return clockField(app, event);
}

int cOkClockCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  LoggerParams& lp = app.lp;
  lp.lpRDate = fieldText(app.ui.text(Ctl::SetLoggerClockDate));
  lp.lpRTime = fieldText(app.ui.text(Ctl::SetLoggerClockTime));
  std::uint32_t counter = 0;
  const int warning =
      dateTimeWarning(rtc2CRtc(lp.lpRDate, lp.lpRTime, app.local.dateOrder, counter));
  if (warning != 0) {
    app.ui.messagePopup(app.tx.warn[11], dateTimeWarningText(app, warning));
    return 0;
  }
  lp.rtcValue = counter;
  colourClockFields(app, kColorField);
  app.link.keyClock = 1;
  return 0;
}

int cCancelClockCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  app.link.gFlag |= kFlagClockFollowsPc;
  colourClockFields(app, kColorField);
  return 0;
}

int sIdCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::ValueChanged) app.ui.setBackColor(Ctl::SetLoggerId, kColorEdited);
  return 0;
}

int cOkIdCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  requestIdentifier(app);
  sendResultMessage(app, Ctl::SetLoggerResult, app.tx.msg[11], false);
  return 0;
}

int cCancelIdCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  app.ui.setText(Ctl::SetLoggerId, kBlankIdentifier);
  app.ui.setBackColor(Ctl::SetLoggerId, kColorField);
  return 0;
}

int cSleepModeCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) requestIdentifier(app);
  return 0;
}

}  // namespace quilm
