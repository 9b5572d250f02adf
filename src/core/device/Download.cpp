// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/Download.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/archive/KeepDownload.h"
#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/config/LoggerSetup.h"
#include "core/files/DataFiles.h"
#include "core/link/Link.h"
#include "core/views/Chart.h"
#include "core/views/DisplayControls.h"
#include "core/views/Table.h"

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

// The records the logger reported it holds, 0 when it has not said.
int expectedRecords(const App& app) {
  // Index 0 has no values per record; count its records one by one instead of dividing
  // by zero.
  const int perRecord = std::max(1, LOGGER_DATANUM(app.download.index));
  return std::max(0, app.download.loggerValues / perRecord);
}

// "45 s", "1 min 20 s", "1 h 5 min": seconds rounded up, as a wait is better overrated.
std::string durationText(int seconds) {
  seconds = std::max(0, seconds);
  if (seconds < 60) return std::to_string(seconds) + " s";
  if (seconds < 3600) {
    return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
  }
  return std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min";
}

std::string progressText(const App& app) {
  const int got = app.store.loggedLength;
  const int total = expectedRecords(app);
  std::string text = std::to_string(got);
  if (total > 0) text += " " + orDefault(app.tx.wProgressOf, "of") + " " + std::to_string(total);
  // "of 3000 records" takes the case the language asks for ("von 3000 Messwerten").
  text += " " + (total > 0 ? orDefault(app.tx.wProgressRecords, app.tx.wPoints) : app.tx.wPoints);
  const LinkState& link = app.link;
  const int ticksSoFar = link.downloadTicks - link.firstRecordTick;
  // The pace is known once records have come for a second or so.
  if (total > got && link.firstRecordTick >= 0 && got > 1 && ticksSoFar * link.tickMs >= 1000) {
    const double msPerRecord = static_cast<double>(ticksSoFar) * link.tickMs / (got - 1);
    const int secondsLeft = static_cast<int>(std::ceil(msPerRecord * (total - got) / 1000.0));
    text += ", " + orDefault(app.tx.wTimeLeft, "time left:") + " " + durationText(secondsLeft);
  }
  return text;
}

void showProgress(App& app) {
  const int total = expectedRecords(app);
  const int got = app.store.loggedLength;
  const double done = total > 0 ? std::min(1.0, static_cast<double>(got) / total) : 0.0;
  app.ui.setNumber(Ctl::MonitorProgress, done * kProgressAll);
}

}  // namespace

void beginDownload(App& app) {
  beginRecording(app.download, app.dev);
  app.link.downloadStopped = false;
  beginKeepingDownload(app);
  updatePanelMonitor(app);
}

void updatePoint(App& app) {
  const DeviceState& d = app.dev;
  RawRecord raw;
  raw.values = {d.eValue1, d.eValue2, d.eValue3};
  raw.whole = d.eValueWhole;
  const Appended added = appendRecord(app.download, raw);
  if (app.link.firstRecordTick < 0) app.link.firstRecordTick = app.link.downloadTicks;
  keepArrivedRecords(app, false);
  showProgress(app);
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
  const int expected = expectedRecords(app);
  // A partial download says how it ended and what was kept: "Download stopped after 876
  // of 3000 records; kept in the archive."
  const std::string partial =
      partialText(app, app.archive.lastState, app.store.loggedLength, expected);
  // Not kept in the archive, it is not saved anywhere yet.
  const std::string keptWords = app.archive.lastDownloadKept
                                    ? orDefault(app.tx.wArchiveKeptPartial, "kept in the archive.")
                                    : app.tx.warn[3];
  if (app.store.loggedLength >= expected || app.archive.lastState == DownloadState::Stopped) {
    updateTemperatureChart(app);
    app.link.gFlag |= kFlagUnsaved;
    if (!partial.empty()) {
      sendWarnMessage(app, partial + "; " + keptWords);
    } else {
      // Kept in the archive, the download is safe: the message does not ask to save it.
      sendUserMessage(app, app.archive.lastDownloadKept
                               ? orDefault(app.tx.wArchiveDownloadKept,
                                           "Download complete and kept in the archive.")
                               : app.tx.msg[3]);
    }
    if (app.link.keyEnd == 0) app.ui.setNumber(Ctl::MonitorProgress, kProgressAll);
  } else {
    // The records that did come are in memory only, like a whole download, unless kept.
    if (app.store.loggedLength > 0 && !app.archive.lastDownloadKept) app.link.gFlag |= kFlagUnsaved;
    // Not kept, the request to download again says enough.
    sendWarnMessage(app, app.archive.lastDownloadKept && !partial.empty()
                             ? partial + "; " + keptWords
                             : app.tx.warn[8]);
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
  tableRecordsChanged(app);
}

int cStartCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  LinkState& l = app.link;
  if (l.keyEnd != 0) return 0;
  // Records kept in the archive or in a saved file are not lost by a new download.
  if (!mayReplaceRecords(app)) return 0;
  const int port = app.port.portNo;
  app.serial.flushIn(port);
  app.serial.installLineCallback(port, [&app](int p) { comPortCharDetCallBack(app, p); });

  l.gFlag &= kMaskNewRecording;
  SetLoggerDisable(app);
  l.keyStart = 1;
  l.keyEnd = 0;
  l.fDownloadNow = 1;
  l.fRecvD = kDownloadSilenceTicks;
  l.downloadTicks = 0;
  l.firstRecordTick = -1;
  app.ui.setNumber(Ctl::MonitorProgress, 0);
  clearLoggedData(app.store);
  app.store.loggedLength = 0;
  ClearTemperatureChart(app);
  // The range and the read-outs named the records just cleared, not the coming ones.
  for (const Ctl shown :
       {Ctl::MonitorWindowStart, Ctl::MonitorWindowEnd, Ctl::MonitorCursor1, Ctl::MonitorCursor2})
    app.ui.setText(shown, "");
  tableRecordsChanged(app);
  sendWarnMessage(app, app.tx.warn[4]);
  return 0;
}

int cEndCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit || app.link.fRecvD == 0) return 0;
  app.link.keyEnd = 1;
  app.link.fEndCnt = kStopTicks;
  app.link.downloadStopped = true;
  updateTemperatureChart(app);
  sendWarnMessage(app, app.tx.warn[5]);
  return 0;
}

int tTitle1CallBack(App& app, const UiEvent& event) {
  if (event.event != Event::LeftClick) return 0;
  // A click on a heading is easily made by chance: it asks what it does, and says so when
  // the records it takes off the chart are kept nowhere else.
  if (app.store.loggedLength != 0) {
    std::string question =
        orDefault(app.tx.wClearChart, "Clear the chart and identify the logger again?");
    if ((app.link.gFlag & kFlagUnsaved) != 0 && !app.archive.lastDownloadKept)
      question += "\n" + app.tx.warn[3];
    if (!app.ui.confirmPopup(app.tx.warn[9], question)) return 0;
  }
  app.link.gFlag &= kMaskNewRecording;
  SetLoggerDisable(app);
  app.ui.setText(Ctl::MonitorId, "ID=");
  app.ui.setText(Ctl::MonitorStatus, "");
  app.store.loggedLength = 0;
  app.store.droppedRecords = 0;
  ClearTemperatureChart(app);
  app.table.flagOfDataTableOn = 1;
  updateTable(app);
  return 0;
}

void stopForSignal(App& app) {
  if (app.link.fDownloadNow == 0) return;
  cEndCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorStop, Event::Commit});
  // Also when no record came yet (the button is refused then): the logger is told to stop.
  app.link.keyEnd = 1;
  app.link.fEndCnt = kStopTicks;
  app.link.downloadStopped = true;
}

}  // namespace quilm
