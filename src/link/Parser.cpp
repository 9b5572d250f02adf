#include <algorithm>
#include <array>
#include <span>

#include "app/App.h"
#include "clock/Clock.h"
#include "files/Profiles.h"
#include "link/Link.h"

namespace quilm {

namespace {

// More than a megabyte of one line without a carriage return is no reply; stop dropping.
constexpr int kDropChunksMax = 1024;

void identification(App& app, Tokenizer& tk) {
  app.dev.eId = tk.isString();
  app.dev.eDeviceName = tk.isString();
  updateDeviceName(app);
  updateId(app);
  if (app.dev.prevDeviceId != app.dev.currDeviceId) {
    updatePanelLogSetting(app);
    RecallLogSetting(app);
  }
}

void status(App& app, Tokenizer& tk) {
  const std::int32_t length = tk.isNumber();
  const auto interval = tk.nextToken();
  const char unit = tk.isCharacter();
  const auto high = static_cast<std::uint32_t>(tk.isHexNumber());
  const auto low = static_cast<std::uint32_t>(tk.isHexNumber());
  // A status without its interval is cut short: taking it would time the records with a
  // made-up interval. Leaving the status unreceived makes the scheduler ask again.
  if (!interval) return;
  app.dev.eLength = length;
  app.dev.eSampleRate = sampleRateValue(interval);
  app.dev.eUnit = unit;
  app.dev.eSampleTime = log2Pc(high * 65536U + low, app.dev.eVersion, app.clock);
  updateSchedule(app);
}

void data(App& app, Tokenizer& tk) {
  LinkState& link = app.link;
  if (!link.fDownloadNow) {
    // Records while no download runs: tell the logger to stop.
    link.keyEnd = 1;
    link.fEndCnt = kStopTicks;
    return;
  }
  if (!link.keyEnd) {
    const int count = std::clamp(LOGGER_DATANUM(app.dev.currDeviceId), 0, 3);
    std::array<std::int32_t*, 3> values{&app.dev.eValue1, &app.dev.eValue2, &app.dev.eValue3};
    for (int k = 0; k < count; ++k)
      *values[static_cast<std::size_t>(k)] = tk.isNumber();
  }
  link.fRecvD = kDownloadSilenceTicks;
  if (!link.keyEnd) updatePoint(app);
}

// keyTempCali 4: the calibration window asked to read the values.
constexpr std::uint8_t kCaliReadSent = 4;

void calibration(App& app, Tokenizer& tk) {
  const int index = app.dev.currDeviceId;
  const bool readBack = app.link.keyTempCali == kCaliReadSent;
  if (hasAbility(index, kTempCalibration)) {
    for (auto& v : app.cali.tempCaliData)
      v = tk.isNumber();
    if (readBack) {
      SetTempCaliInput(app);
      app.ui.showPanel(app.win.idTempCali);
    } else {
      CheckTempCaliArray(app);
    }
  } else if (hasAbility(index, kRhCalibration)) {
    app.cali.rhCaliZstr = tk.isString();
    app.cali.rhCaliSstr = tk.isString();
    if (readBack) {
      SetRhCaliInput(app);
      app.ui.showPanel(app.win.idRhCali);
    } else {
      CheckRhCali(app);
    }
  }
  app.link.keyTempCali = 0;
}

void setupLock(App& app, Tokenizer& tk) {
  const std::int32_t locked = tk.isNumber();
  app.link.gFlag |= kFlagControlsSet;
  if (locked == 1) {
    SetLoggerDisable(app);
  } else {
    SetLoggerEnable(app);
  }
}

bool completes(char first) {
  return first == '>' || (first >= 'a' && first <= 'z' && first != 'r' && first != 't');
}

bool waitsOutItsTicks(char command) {
  return command == 'A' || command == 'C' || command == 'J' || command == 'R' || command == 'S';
}

}  // namespace

int readReplyLine(App& app, int port) {
  RxBuffer& rx = app.io.rx;
  // One byte more than a line may hold: a full read tells that the line goes on.
  const int n = app.serial.readTerm(
      port, std::span<char>(rx.rxBuf.data(), static_cast<std::size_t>(kRxLineMax) + 1), '\r');
  int length = std::clamp(n, 0, kRxLineMax + 1);
  if (length > kRxLineMax) {
    length = kRxLineMax;
    std::array<char, 256> scratch{};
    for (int chunk = 0; chunk < kDropChunksMax; ++chunk) {
      const int r = app.serial.readTerm(port, scratch, '\r');
      if (r < static_cast<int>(scratch.size())) break;  // carriage return, time-out or error
    }
  }
  rx.rxLen = length;
  std::fill_n(rx.rxBuf.begin() + length, 3, '\0');
  return length;
}

void comPortCharDetCallBack(App& app, int port) {
  if (app.serial.inQueueLength(port) <= 0) return;
  if (readReplyLine(app, port) > 0) analysisComPortData(app);
}

void analysisComPortData(App& app) {
  eiPaser(app);
}

void eiPaser(App& app) {
  RxBuffer& rx = app.io.rx;
  if (rx.rxLen <= 0) return;
  const char first = rx.rxBuf[0];
  if (rx.rxLen == 1 && first != '>') return;

  Tokenizer tk(rx);
  char keyword = tk.isCommand(true);
  for (;;) {
    switch (keyword) {
      case 'i':
        identification(app, tk);
        break;
      case 'm':
        status(app, tk);
        break;
      case 'd':
        data(app, tk);
        break;
      case 'r':
        calibration(app, tk);
        break;
      case 't':
        setupLock(app, tk);
        break;
      default:  // the prompt, and tokens that are no keyword
        break;
    }
    if (tk.endOfLine()) break;
    keyword = tk.isCommand();
  }

  LinkState& link = app.link;
  if (link.sendCmdChar == 'S') sendUserMessage(app, app.tx.msg[9]);
  if (link.sendCmdChar == 'C') sendUserMessage(app, app.tx.msg[10]);

  if (completes(first)) {
    link.fCmdFail = 0;
    if (!waitsOutItsTicks(link.sendCmdChar)) link.sendCmdChar = 0;
  }
}

}  // namespace quilm
