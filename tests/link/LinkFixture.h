// SPDX-License-Identifier: GPL-3.0-or-later
// A running program on the in-memory run-times, for the link tests: windows loaded, the
// port open, the texts the link shows filled with recognisable words.
#pragma once

#include <string>
#include <string_view>

#include "core/base/Controls.h"
#include "core/base/Serial.h"
#include "core/base/state/LinkState.h"
#include "core/link/Link.h"
#include "core/link/PortSettings.h"
#include "support/AppFixture.h"

namespace quilm::testing {

class LinkFixture : public AppFixture {
 protected:
  LinkFixture() {
    loadWindows({PanelId::Monitor, PanelId::SetLogger, PanelId::TempCali, PanelId::RhCali});
    EXPECT_EQ(openLinkPort(app), 0);
  }

  // Receives one reply line (a carriage return is added) and lets the callback read it.
  void reply(const std::string& line) {
    serial.receive(line + "\r");
    serial.deliver();
  }

  // Parses `line` as if it had just been read from the port.
  void parse(std::string_view line) {
    app.io.rx.assign(line);
    analysisComPortData(app);
  }

  // The commands written since the last call, as their letters ('?' for an empty write).
  std::string sentLetters() {
    std::string letters;
    for (const std::string& w : serial.takeWritten())
      letters += w.empty() ? '?' : w[0];
    return letters;
  }

  // The logger after identification, status and setup-lock polling: ready for requests.
  void makeReady(int index = 5) {
    app.dev.currDeviceId = index;
    app.link.gFlag |= kFlagIdentified | kFlagStatus | kFlagLockQuerySent | kFlagControlsSet;
  }
};

}  // namespace quilm::testing
