#include "core/device/Download.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/app/App.h"
#include "core/views/DisplayControls.h"

namespace quilm {

namespace {

std::string downloadCutText(const App& app) {
  if (!app.tx.wDownloadCut.empty()) return app.tx.wDownloadCut;
  return "Download cut: the store is full, later records were not stored.";
}

std::string damagedText(const App& app) {
  const std::string& words = app.tx.wDownloadDamaged.empty()
                                 ? std::string("records arrived damaged and show as E99.")
                                 : app.tx.wDownloadDamaged;
  return std::to_string(app.store.damagedRecords) + " " + words;
}

std::string progressText(const App& app) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4d ", app.store.loggedLength);
  return buf + app.tx.wPoints + ".";
}

}  // namespace

void beginDownload(App& app) {
  beginRecording(app.download, app.dev);
  updatePanelMonitor(app);
}

void updatePoint(App& app) {
  const DeviceState& d = app.dev;
  RawRecord raw;
  raw.values = {d.eValue1, d.eValue2, d.eValue3};
  raw.whole = d.eValueWhole;
  const Appended added = appendRecord(app.download, raw);
  if (!added.stored) {
    sendWarnMessage(app, progressText(app) + " " + downloadCutText(app));
    return;
  }
  GetLogMaxMinVal(app, static_cast<float>(added.values[0]), static_cast<float>(added.values[1]),
                  static_cast<float>(added.values[2]));
  sendUserMessage(app, progressText(app));
}

void updateAllPoint(App& app) {
  keepDownload(app);  // before anything is shown or asked
  // Index 0 has no values per record; count its records one by one instead of dividing
  // by zero.
  const int perRecord = std::max(1, LOGGER_DATANUM(app.download.index));
  const int expected = app.download.loggerValues / perRecord;
  if (app.store.loggedLength >= expected || app.link.keyEnd != 0) {
    updateTemperatureChart(app);
    app.link.gFlag |= kFlagUnsaved;
    sendUserMessage(app, app.tx.msg[3]);
  } else {
    sendWarnMessage(app, app.tx.warn[8]);
    app.ui.messagePopup(app.tx.warn[11], app.tx.warn[8]);
  }
  // One message line: a cut download and damaged records are told together.
  std::string problems;
  if (app.store.droppedRecords > 0) problems = downloadCutText(app);
  if (app.store.damagedRecords > 0) {
    if (!problems.empty()) problems += ' ';
    problems += damagedText(app);
  }
  if (!problems.empty()) sendWarnMessage(app, problems);
}

int cStartCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  LinkState& l = app.link;
  if (l.keyEnd != 0) return 0;
  if (app.store.loggedLength != 0 && !app.ui.confirmPopup(app.tx.warn[9], app.tx.warn[10])) {
    return 0;
  }
  const int port = app.port.portNo;
  app.serial.flushIn(port);
  app.serial.installLineCallback(port, [&app](int p) { comPortCharDetCallBack(app, p); });

  l.gFlag &= kMaskNewRecording;
  SetLoggerDisable(app);
  l.keyStart = 1;
  l.keyEnd = 0;
  l.fDownloadNow = 1;
  l.fRecvD = kDownloadSilenceTicks;
  clearLoggedData(app.store);
  app.store.loggedLength = 0;
  ClearTemperatureChart(app);
  updateTable(app);
  sendWarnMessage(app, app.tx.warn[4]);
  return 0;
}

int cEndCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit || app.link.fRecvD == 0) return 0;
  app.link.keyEnd = 1;
  app.link.fEndCnt = kStopTicks;
  updateTemperatureChart(app);
  sendWarnMessage(app, app.tx.warn[5]);
  return 0;
}

}  // namespace quilm
