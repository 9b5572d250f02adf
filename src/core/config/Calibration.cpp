// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/Calibration.h"

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/local/Local.h"
#include "model/device/Catalogue.h"
#include "model/sensor/Sensor.h"

namespace quilm {

namespace {

// This only raises the request; the scheduler later sends the read, and its reply fills the
// window.
void requestRead(App& app) {
  app.link.keyTempCali = kCaliReadAsked;
}

// Reads the field as typed and cuts it to kRhCaliTextMax characters, so a stored text is never
// longer than that.
std::string rhCaliField(App& app, Ctl field) {
  std::string text = app.ui.text(field);
  if (text.size() > kRhCaliTextMax) text.resize(kRhCaliTextMax);
  return text;
}

// Returns 0 for every event, as each callback here does; only Commit hides the panel.
int hideOnCommit(App& app, const UiEvent& event, int panel) {
  if (event.event == Event::Commit) app.ui.hidePanel(panel);
  return 0;
}

// The window's close box hides the panel just as the exit button does.
int hideOnClose(App& app, const UiEvent& event, int panel) {
  if (event.event == Event::Close) app.ui.hidePanel(panel);
  return 0;
}

}  // namespace

int cCaliStartCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  // The model is the device chosen now; a model with both abilities gets the temperature window,
  // since that test comes first.
  const int index = app.dev.currDeviceId;
  if (hasAbility(index, kTempCalibration)) {
    localTempCaliWindow(app);
  } else if (hasAbility(index, kRhCalibration)) {
    localRhCaliWindow(app);
  } else {
    // A model without a calibration has nothing to read back or show.
    return 0;
  }
  // The window appears only with the logger's answer, so a silent logger shows none.
  requestRead(app);
  return 0;
}

int cOkTempCaliCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  // The three fields become the calibration data before the write is asked, so the values sent are
  // those shown at OK.
  app.cali.tempCaliData =
      tempCaliFromInputs(app.ui.number(Ctl::TempCaliValue1), app.ui.number(Ctl::TempCaliValue2),
                         app.ui.number(Ctl::TempCaliValue3));
  // keyTempCali serves both windows; this value replaces a read still waiting in it.
  app.link.keyTempCali = kCaliWriteAsked;
  return 0;
}

int cRefreshTempCaliCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) requestRead(app);
  return 0;
}

int cTempCaliExitCallBack(App& app, const UiEvent& event) {
  return hideOnCommit(app, event, app.win.idTempCali);
}

int pTempCaliCallBack(App& app, const UiEvent& event) {
  return hideOnClose(app, event, app.win.idTempCali);
}

int cOkRhCaliCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  // Kept as typed, also when rejected: the read-back compares the logger with the fields.
  app.cali.rhCaliZstr = rhCaliField(app, Ctl::RhCaliZero);
  app.cali.rhCaliSstr = rhCaliField(app, Ctl::RhCaliSpan);
  // Rejected input shows warn[19] under the title warn[11] and raises no write.
  if (!rhCaliInputAccepted(app.cali.rhCaliZstr, app.cali.rhCaliSstr)) {
    app.ui.messagePopup(app.tx.warn[11], app.tx.warn[19]);
    return 0;
  }
  app.link.keyTempCali = kCaliWriteAsked;
  return 0;
}

int cRefreshRhCaliCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) requestRead(app);
  return 0;
}

int cRhCaliExitCallBack(App& app, const UiEvent& event) {
  return hideOnCommit(app, event, app.win.idRhCali);
}

int pRhCaliCallBack(App& app, const UiEvent& event) {
  return hideOnClose(app, event, app.win.idRhCali);
}

}  // namespace quilm
