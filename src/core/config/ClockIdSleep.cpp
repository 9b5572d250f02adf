// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/ClockIdSleep.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/App.h"
#include "core/base/Archive.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/config/LoggerSetup.h"
#include "model/clock/Clock.h"
#include "model/config/SetupChecks.h"
#include "model/files/DataFileFormat.h"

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

// An identifier the logger and its data files can hold: at most kIdWordLimit characters,
// each a visible one (a blank would end it in a data file).
bool loggerCanHold(const std::string& id) {
  if (id.size() > datafile::kIdWordLimit) return false;
  return std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// Whether the identifier may be sent, asked before anything goes to the logger: one the
// logger can hold, and, when another history of its model in the archive has it, only on
// the user's word that it is the same logger.
bool identifierMaySend(App& app, const std::string& id) {
  const Texts& tx = app.tx;
  const std::string title = orDefault(tx.wArchive, "Archive");
  if (!loggerCanHold(id)) {
    app.ui.messagePopup(title, orDefault(tx.wIdCannotHold,
                                         "The logger cannot hold this identifier: at most 11 "
                                         "letters, digits or signs, without blanks.") +
                                   "\n" + id);
    return false;
  }
  app.archive.sameLoggerAs.clear();
  if (app.archive.store == nullptr || id == app.dev.eId) return true;
  const int index = app.dev.currDeviceId;
  const std::vector<LoggerSummary> loggers = app.archive.store->loggers();
  const bool taken = std::any_of(loggers.begin(), loggers.end(), [&](const LoggerSummary& l) {
    return l.index == index && l.id == id;
  });
  if (!taken) return true;
  if (!app.ui.confirmPopup(title, orDefault(tx.wIdTaken,
                                            "Another logger of this model already has this "
                                            "identifier in the archive:") +
                                      " " + id + "\n" +
                                      orDefault(tx.wIdSameLogger,
                                                "Is it the same logger? Yes: its history goes on "
                                                "there (audit trail). No: nothing is sent."))) {
    return false;
  }
  app.archive.sameLoggerAs = id;
  return true;
}

// Identifier and sleep mode travel in one command.
void requestIdentifier(App& app) {
  // Checked as typed: a longer one is refused, never cut without a word.
  const std::string id(app.ui.text(Ctl::SetLoggerId));
  if (!identifierMaySend(app, id)) return;
  app.lp.lpSleep = app.ui.number(Ctl::SetLoggerSleep) != 0.0 ? 1 : 0;
  app.lp.lpSetId = id;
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
  if (app.link.keySetId) sendResultMessage(app, Ctl::SetLoggerResult, app.tx.msg[11], false);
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
