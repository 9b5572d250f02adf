// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app/Scheduler.h"

#include "core/archive/AuditTrail.h"
#include "core/archive/KeepDownload.h"
#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/clock/ClockReadout.h"
#include "core/config/LoggerSetup.h"
#include "core/device/DeviceMode.h"
#include "core/device/Download.h"
#include "core/link/Link.h"
#include "core/link/PortSettings.h"

namespace quilm {

namespace {

// The repeated warnings show when the tick count modulo 16 reaches this.
constexpr int kWarningPhase = 3;
constexpr int kWarningPeriod = 16;
// The end-of-download drain reads what is queued; a queue that refills faster than it is
// read must not keep the timer callback forever.
constexpr int kDrainLinesMax = 20000;

bool anySettingRequest(const LinkState& link) {
  return link.keySetId || link.keyClock || link.keySetAlarm || link.keySetting || link.keyTempCali;
}

// The outstanding command has had its five ticks.
void closeCommand(App& app) {
  LinkState& link = app.link;
  const char command = link.sendCmdChar;
  if (link.fCmdFail && command != 't') {
    // A setting command went unanswered: the link may be stuck, start it afresh.
    if (link.gFlag & kFlagIdentified) {
      sendResultMessage(app, resultLineFor(app, command), app.tx.warn[16], true);
    }
    link.keyStart = 0;
    app.serial.close(app.port.portNo);
    openLinkPort(app);  // a failed re-open shows nothing
  }
  if (link.setLoggerStep) {
    if (link.fCmdFail) {
      link.setLoggerStep = 0;
      link.keySetting = 0;
      // A calibration exchange that went unanswered is dropped whole: its read-back
      // would only compare against a write that never arrived, and a late reply must
      // not open the calibration window after the user was told it failed.
      link.keyTempCali = kCaliIdle;
      app.ui.messagePopup(app.tx.warn[9], app.tx.warn[16]);
    } else {
      if (command != 'A') link.setLoggerStep = 0;  // 'S' follows 'A'
      if (command == 'S') app.ui.hidePanel(app.win.idSetLogger);
    }
  }
  if (command == 'J' && !link.fCmdFail) {
    // The logger took its new identifier: the main window names it at once, and its
    // history in the archive goes on under the new name.
    const std::string previous = app.dev.eId;
    app.dev.eId = app.lp.lpSetId;
    followNewIdentifier(app, app.dev.currDeviceId, previous, app.dev.eId);
    showIdReadout(app);
    sendResultMessage(app, Ctl::SetLoggerResult,
                      orDefault(app.tx.wIdDone, "The logger took the identifier and sleep mode."),
                      false);
  }
  link.cmdRecvCnt = 0;
  link.sendCmdChar = 0;
}

void chooseNextCommand(App& app) {
  LinkState& link = app.link;
  link.cmdRecvCnt = 0;
  if (link.keyEnd) {
    linkEventHandler(app, 'k');
  } else if (!(link.gFlag & kFlagIdentified)) {
    linkEventHandler(app, 'n');
  } else if (!(link.gFlag & kFlagStatus)) {
    linkEventHandler(app, 's');
  } else if (!(link.gFlag & kFlagLockQuerySent)) {
    linkEventHandler(app, 't');
    link.gFlag |= kFlagLockQuerySent;
  } else if (!(link.gFlag & kFlagControlsSet)) {
    // The logger did not answer the setup-lock query.
    if (hasAbility(app.dev.currDeviceId, kLockedWhenSilent)) {
      SetLoggerDisable(app);
    } else {
      SetLoggerEnable(app);
    }
    link.gFlag |= kFlagControlsSet;
  } else if (link.keyStart) {
    linkEventHandler(app, 'k');
  } else if (anySettingRequest(link)) {
    link.setLoggerStep = 1;
    linkEventHandler(app, 'k');
    if (link.sendCmdChar) {
      link.fCmdFail = 1;
    } else {
      // Nothing had a form for this model: no exchange to wait for, nothing failed.
      link.setLoggerStep = 0;
    }
  }
}

void finishDownload(App& app) {
  const int port = app.port.portNo;
  for (int lines = 0; lines < kDrainLinesMax && app.serial.inQueueLength(port) > 0; ++lines) {
    const int before = app.serial.inQueueLength(port);
    if (readReplyLine(app, port) > 0) analysisComPortData(app);
    if (app.serial.inQueueLength(port) >= before) break;  // the read took nothing
  }
  updateAllPoint(app);
  app.link.fDownloadNow = 0;
  app.link.keyEnd = 0;
}

// The logger's device vanished (cable pulled, logger switched off): forget it, so that
// identification starts again and reopens the port once the device is back. A running
// download ends through its silence count as usual.
void forgetVanishedLogger(App& app) {
  if (!app.serial.takeHangUp(app.port.portNo)) return;
  app.link.gFlag &= kMaskIdentifyAgain;
  app.link.sendCmdChar = 0;
  app.link.cmdRecvCnt = 0;
  SetLoggerDisable(app);
  app.ui.setText(Ctl::MonitorId, "ID=");
  sendWarnMessage(app, app.tx.warn[2]);
}

void tick(App& app) {
  LinkState& link = app.link;
  showClock(app);
  forgetVanishedLogger(app);

  if (link.sendCmdChar != 0) {
    if (++link.cmdRecvCnt >= kCommandTicks) closeCommand(app);
  } else {
    chooseNextCommand(app);
  }

  if (link.fDownloadNow && link.fRecvD == 0) {
    finishDownload(app);
  }
  if (link.fDownloadNow) keepingTick(app);
  if (link.fDownloadNow && link.fRecvD > 0) --link.fRecvD;
  if (link.fDownloadNow) ++link.downloadTicks;
  if (link.fEndCnt > 0) {
    --link.fEndCnt;
  } else {
    link.keyEnd = 0;
  }
}

}  // namespace

int timeTickCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::TimerTick) tick(app);
  LinkState& link = app.link;
  ++link.ticks;
  // A result stays readable for a while before the reminders take the line again.
  if (link.resultHoldTicks > 0) {
    --link.resultHoldTicks;
  } else if (link.ticks % kWarningPeriod == kWarningPhase) {
    if (!(link.gFlag & kFlagIdentified)) sendWarnMessage(app, app.tx.warn[2]);
    // A download kept in the archive needs no reminder to save it.
    if ((link.gFlag & kFlagUnsaved) && !app.archive.lastDownloadKept) {
      sendWarnMessage(app, app.tx.warn[3]);
    }
  }
  return 0;
}

void linkEventHandler(App& app, char code) {
  LinkState& link = app.link;
  char command = 0;
  switch (code) {
    case 'n':
      command = 'I';
      break;
    case 's':
      command = 'M';
      break;
    case 't':
      command = 't';
      break;
    case 'k':
      if (link.keyEnd) {
        command = 'Q';  // keyEnd stays: the stop is repeated until fEndCnt runs out
      } else if (link.keyStart) {
        command = 'D';
        link.keyStart = 0;
        // The logger has just been identified and its status read for this download.
        beginDownload(app);
      } else if (link.keySetId) {
        command = 'J';
        link.keySetId = 0;
      } else if (link.keyClock) {
        command = 'C';
        link.keyClock = 0;
      } else if (link.keySetAlarm) {
        command = 'A';
        link.keySetAlarm = 0;
      } else if (link.keySetting) {
        command = 'S';
        link.keySetting = 0;
      } else if (link.keyTempCali == kCaliWriteAsked) {
        command = 'R';
        link.keyTempCali = kCaliWritten;
      } else if (link.keyTempCali == kCaliWritten) {
        command = 'r';
        link.keyTempCali = kCaliIdle;
      } else if (link.keyTempCali == kCaliReadAsked) {
        command = 'r';
        link.keyTempCali = kCaliReadSent;
      }
      break;
    default:
      break;
  }
  if (command == 0) return;
  if (sendCommand(app, command)) {
    link.sendCmdChar = command;
    noteLoggerCommand(app, command);
  } else if (command == 'R') {
    // No calibration form for this model: reading back a write that never happened would
    // only report a mismatch, so the whole calibration request is dropped.
    link.keyTempCali = kCaliIdle;
  }
}

}  // namespace quilm
