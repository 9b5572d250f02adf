// SPDX-License-Identifier: GPL-3.0-or-later
// The five serial parameters of the link and the bounds of the port search.
#pragma once

#include "core/base/Serial.h"

namespace quilm {

struct PortSettings {
  int portNo = 1;
  int baudRate = 9600;
  int parity = 0;
  int dataBits = 8;
  int stopBits = 1;
  // True while Get_ComPort tries the ports: a second detection is refused.
  bool detecting = false;

  LineSettings line() const { return {baudRate, parity, dataBits, stopBits}; }
};

inline constexpr int kLinkQueueSize = 1024;
inline constexpr int kDetectQueueSize = 256;
inline constexpr double kLinkTimeoutSeconds = 1.0;
inline constexpr int kFirstComPort = 1;
inline constexpr int kLastComPort = 16;
// The port settings are saved as this state of the settings window in Quilm.ini.
inline constexpr int kSavedPortState = 1;

}  // namespace quilm
