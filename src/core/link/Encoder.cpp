// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/App.h"
#include "core/base/Serial.h"
#include "core/link/Link.h"
#include "model/link/Command.h"

namespace quilm {

// Builds a command from a letter with encodeCommand, using the device id, version, lp and cali.
// The text is kept in txBuf and at most kCommandMax bytes of it are written to the link port.
void linkInit(App& app) {
  app.io.txBuf.clear();
  app.io.txBuf.reserve(kCommandMax);
}

std::string buildCommand(App& app, char letter) {
  return encodeCommand(letter, app.dev.currDeviceId, app.dev.eVersion, app.lp, app.cali);
}

bool sendCommand(App& app, char letter) {
  std::string text = buildCommand(app, letter);
  if (text.empty()) return false;
  app.io.txBuf = std::move(text);
  txCommand(app, app.io.txBuf);
  return true;
}

void txCommand(App& app, std::string_view text) {
  app.serial.write(app.port.portNo, text.substr(0, kCommandMax));
}

}  // namespace quilm
