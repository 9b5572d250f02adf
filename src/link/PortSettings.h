// The five serial parameters of the link, and opening the port with them.
#pragma once

#include "link/serial/Serial.h"

namespace quilm {

struct App;

struct PortSettings {
  int portNo = 1;
  int baudRate = 9600;
  int parity = 0;
  int dataBits = 8;
  int stopBits = 1;

  LineSettings line() const { return {baudRate, parity, dataBits, stopBits}; }
};

inline constexpr int kLinkQueueSize = 1024;
inline constexpr double kLinkTimeoutSeconds = 1.0;

// Opens `app.port.portNo` with the current settings; on success sets the time-out, empties
// both queues and registers the receive callback for carriage return. Returns the open result.
int openLinkPort(App& app);

// Fills the five value lists of the communication-settings window (items carry the value
// the link uses, e.g. 9600 or parity code 0) and selects the values of `app.port`.
void fillPortSettingLists(App& app);

}  // namespace quilm
