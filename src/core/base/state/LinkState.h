// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the link scheduler: the outstanding command, the requests waiting and the
// flags of what is known of the logger.
#pragma once

#include <cstdint>

namespace quilm {

// The timer's period. Every time rule of the link is counted in ticks: a command is given
// five ticks to be answered and a download ends fifteen ticks after its last record.
// 100 ms makes the answer window half a second, which a logger at 9600 baud meets with
// room to spare (an identification reply is about 20 characters, 21 ms on the wire),
// while a silent port costs only 0.6 s per retry.
inline constexpr int kTickMilliseconds = 100;

// Bits of LinkState::gFlag.
inline constexpr std::uint8_t kFlagIdentified = 0x01;
inline constexpr std::uint8_t kFlagStatus = 0x02;
inline constexpr std::uint8_t kFlagUnsaved = 0x04;
inline constexpr std::uint8_t kFlagClockFollowsPc = 0x10;
inline constexpr std::uint8_t kFlagLockQuerySent = 0x20;
inline constexpr std::uint8_t kFlagControlsSet = 0x40;
// Applying this mask forgets the logger: identification, status and the setup-lock query
// start again (0x9C). The flag of unsaved records and the clock choice stay.
inline constexpr std::uint8_t kMaskIdentifyAgain = static_cast<std::uint8_t>(
    ~(kFlagIdentified | kFlagStatus | kFlagLockQuerySent | kFlagControlsSet));
// Forgets the logger and the recording: a new download or a reset of the main window.
inline constexpr std::uint8_t kMaskNewRecording =
    static_cast<std::uint8_t>(kMaskIdentifyAgain & ~kFlagUnsaved);

// States of LinkState::keyTempCali, the calibration window's request.
inline constexpr std::uint8_t kCaliIdle = 0;
inline constexpr std::uint8_t kCaliWriteAsked = 1;  // write the typed values
inline constexpr std::uint8_t kCaliWritten = 2;     // written: read them back to check
inline constexpr std::uint8_t kCaliReadAsked = 3;   // read the logger's values
inline constexpr std::uint8_t kCaliReadSent = 4;    // read sent: the reply fills the window

inline constexpr int kCommandTicks = 5;
inline constexpr std::uint8_t kDownloadSilenceTicks = 15;
inline constexpr std::uint8_t kStopTicks = 20;

struct LinkState {
  std::uint8_t gFlag = 0;
  // Requests raised by the windows, served by the scheduler.
  std::uint8_t keyStart = 0;
  std::uint8_t keyEnd = 0;
  std::uint8_t keySetId = 0;
  std::uint8_t keyClock = 0;
  std::uint8_t keySetAlarm = 0;
  std::uint8_t keySetting = 0;
  std::uint8_t keyTempCali = 0;  // kCaliIdle … kCaliReadSent
  // Bookkeeping of the outstanding command.
  char sendCmdChar = 0;
  int cmdRecvCnt = 0;
  std::uint8_t fCmdFail = 0;
  int setLoggerStep = 0;
  std::uint8_t fDownloadNow = 0;
  std::uint8_t fRecvD = 0;
  std::uint8_t fEndCnt = 0;
  std::uint8_t ticks = 0;
  // The timer's period as set at start-up, and how many more ticks the repeated
  // reminders leave a result in the message line alone.
  int tickMs = kTickMilliseconds;
  int resultHoldTicks = 0;
  // Ticks since the download started, and the tick its first record arrived at (-1:
  // none yet): the pace that tells the time left.
  int downloadTicks = 0;
  int firstRecordTick = -1;
  // The running download was asked to stop (the Stop button or a signal).
  bool downloadStopped = false;
};

}  // namespace quilm
