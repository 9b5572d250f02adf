// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/archive/AuditTrail.h"
#include "core/archive/KeepDownload.h"
#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/config/LoggerSetup.h"
#include "core/device/DeviceMode.h"
#include "core/device/Download.h"
#include "core/files/Profiles.h"
#include "core/link/Link.h"
#include "core/sensor/CalibrationWindows.h"
#include "model/clock/Clock.h"
#include "model/link/Reply.h"
#include "model/link/Tokenizer.h"

namespace quilm {

namespace {

// More than a megabyte of one line without a carriage return is no reply; stop dropping.
constexpr int kDropChunksMax = 1024;

void identification(App& app, Identification& reply) {
  // sameId must be taken before the move on the next line, which leaves reply.id in an unspecified
  // state.
  const bool sameId = reply.id == app.dev.eId;
  app.dev.eId = std::move(reply.id);
  app.dev.eDeviceName = std::move(reply.name);
  updateDeviceName(app);
  // What the windows said of the last logger's answers is not true of another one.
  if (!sameId || app.dev.prevDeviceId != app.dev.currDeviceId) {
    for (const Ctl line : {Ctl::SetLoggerResult, Ctl::TempCaliResult, Ctl::RhCaliResult})
      app.ui.setText(line, "");
  }
  updateId(app);
  if (app.dev.prevDeviceId != app.dev.currDeviceId) {
    updatePanelLogSetting(app);
    RecallLogSetting(app);
  }
}

void status(App& app, const Status& reply) {
  // A status without its interval is cut short: taking it would time the records with a
  // made-up interval. Leaving the status unreceived makes the scheduler ask again.
  if (!reply.complete()) return;
  app.dev.eLength = reply.length;
  app.dev.eSampleRate = sampleRateValue(*reply.interval);
  app.dev.eUnit = reply.unit;
  // The start count arrives in two parts, combined as high * 65536 + low. For example, high 2 and
  // low 5 give 131077, which log2Pc converts for this version.
  app.dev.eSampleTime = log2Pc(reply.high * 65536U + reply.low, app.dev.eVersion, app.clock);
  updateSchedule(app);
}

void data(App& app, const DataRecord& reply) {
  LinkState& link = app.link;
  if (!link.fDownloadNow) {
    // Records while no download runs: tell the logger to stop.
    link.keyEnd = 1;
    link.fEndCnt = kStopTicks;
    return;
  }
  // While a stop is pending, records are neither stored nor plotted. fRecvD is still reset on each
  // record, so the download's silence count starts over.
  if (!link.keyEnd) {
    std::array<std::int32_t*, 3> values{&app.dev.eValue1, &app.dev.eValue2, &app.dev.eValue3};
    // Copies only the first reply.count values; the other value fields keep what they held.
    for (int k = 0; k < reply.count; ++k) {
      const auto at = static_cast<std::size_t>(k);
      *values[at] = reply.values[at];
    }
    app.dev.eValueWhole = reply.whole;
  }
  link.fRecvD = kDownloadSilenceTicks;
  if (!link.keyEnd) updatePoint(app);
}

void calibration(App& app, CalibrationReply& reply) {
  // readBack is fixed before handling. After the read command the values fill the input panel;
  // otherwise the Check functions handle them. Temperature wins if both parts are present.
  // keyTempCali returns to idle even when neither part is present.
  const bool readBack = app.link.keyTempCali == kCaliReadSent;
  if (reply.temperature) {
    app.cali.tempCaliData = *reply.temperature;
    if (readBack) {
      SetTempCaliInput(app);
      app.ui.showPanel(app.win.idTempCali);
    } else {
      CheckTempCaliArray(app);
    }
  } else if (reply.humidity) {
    app.cali.rhCaliZstr = std::move(reply.humidity->first);
    app.cali.rhCaliSstr = std::move(reply.humidity->second);
    if (readBack) {
      SetRhCaliInput(app);
      app.ui.showPanel(app.win.idRhCali);
    } else {
      CheckRhCali(app);
    }
  }
  app.link.keyTempCali = kCaliIdle;
}

void setupLock(App& app, const SetupLock& reply) {
  // Every lock reply marks the controls as set. Only locked == 1 disables them; any other value
  // enables them.
  app.link.gFlag |= kFlagControlsSet;
  if (reply.locked == 1) {
    SetLoggerDisable(app);
  } else {
    SetLoggerEnable(app);
  }
}

bool completes(char first) {
  // A line ends an exchange when it starts with '>' or with a lower-case letter other than 'r' or
  // 't'. For example, "d..." completes and "r..." does not.
  return first == '>' || (first >= 'a' && first <= 'z' && first != 'r' && first != 't');
}

bool waitsOutItsTicks(char command) {
  // These commands keep sendCmdChar set after a completing reply; all others have it cleared
  // there.
  return command == 'A' || command == 'C' || command == 'J' || command == 'R' || command == 'S';
}

}  // namespace

int readReplyLine(App& app, int port) {
  RxBuffer& rx = app.io.rx;
  // One byte more than a line may hold: a full read tells that the line goes on.
  const int n = app.serial.readTerm(
      port, std::span<char>(rx.rxBuf.data(), static_cast<std::size_t>(kRxLineMax) + 1), '\r');
  // A negative result from a read error becomes 0, so it reads as an empty line. A result of
  // kRxLineMax + 1 means no carriage return came within the limit.
  int length = std::clamp(n, 0, kRxLineMax + 1);
  if (length > kRxLineMax) {
    length = kRxLineMax;
    std::array<char, 256> scratch{};
    // Each full 256-byte chunk means the line goes on, and a shorter read ends it. The loop is
    // bounded by kDropChunksMax reads so endless data cannot hold it.
    for (int chunk = 0; chunk < kDropChunksMax; ++chunk) {
      const int r = app.serial.readTerm(port, scratch, '\r');
      if (r < static_cast<int>(scratch.size())) break;  // carriage return, time-out or error
    }
  }
  rx.rxLen = length;
  // Three NULs follow the text for the parser. Since length is at most kRxLineMax, rxBuf needs
  // room for kRxLineMax + 3 chars.
  std::fill_n(rx.rxBuf.begin() + length, 3, '\0');
  return length;
}

void comPortCharDetCallBack(App& app, int port) {
  // Returns without reading when the input queue is empty.
  if (app.serial.inQueueLength(port) <= 0) return;
  if (readReplyLine(app, port) > 0) analysisComPortData(app);
}

void analysisComPortData(App& app) {
  eiPaser(app);
}

void eiPaser(App& app) {
  RxBuffer& rx = app.io.rx;
  if (rx.rxLen <= 0) return;
  // Every non-empty line is noted, including a lone character other than '>', which is then
  // dropped unparsed.
  noteReplyLine(app);
  const char first = rx.rxBuf[0];
  if (rx.rxLen == 1 && first != '>') return;

  // One line can yield several replies. Each is dispatched by type, and types with no branch here
  // are ignored.
  for (Reply& reply : parseReply(rx, app.dev.currDeviceId)) {
    std::visit(
        [&app](auto& r) {
          using T = std::decay_t<decltype(r)>;
          if constexpr (std::is_same_v<T, Identification>) identification(app, r);
          if constexpr (std::is_same_v<T, Status>) status(app, r);
          if constexpr (std::is_same_v<T, DataRecord>) data(app, r);
          if constexpr (std::is_same_v<T, CalibrationReply>) calibration(app, r);
          if constexpr (std::is_same_v<T, SetupLock>) setupLock(app, r);
        },
        reply);
  }

  LinkState& link = app.link;
  // After 'S' or 'C', each parsed line shows the result message, whether or not it completes the
  // exchange.
  if (link.sendCmdChar == 'S') sendResultMessage(app, Ctl::SetLoggerResult, app.tx.msg[9], false);
  if (link.sendCmdChar == 'C') sendResultMessage(app, Ctl::SetLoggerResult, app.tx.msg[10], false);

  // A completing line records the answer and clears the failure count. The check uses the first
  // byte as it was read, before parsing.
  if (completes(first)) {
    noteLoggerAnswer(app);
    link.fCmdFail = 0;
    if (!waitsOutItsTicks(link.sendCmdChar)) link.sendCmdChar = 0;
  }
}

}  // namespace quilm
