// A running program on the in-memory run-times, for the link tests: windows loaded, the
// port open, the texts the link shows filled with recognisable words.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "app/ui/MemoryUi.h"
#include "clock/PcClock.h"
#include "link/serial/FakeSerial.h"

namespace quilm::testing {

class LinkFixture : public ::testing::Test {
 protected:
  LinkFixture() : app(ui, serial, clock, ::testing::TempDir()) {
    app.win.idMonitor = ui.loadPanel(PanelId::Monitor);
    app.win.idSetLogger = ui.loadPanel(PanelId::SetLogger);
    app.win.idTempCali = ui.loadPanel(PanelId::TempCali);
    app.win.idRhCali = ui.loadPanel(PanelId::RhCali);
    for (int n = 1; n < static_cast<int>(app.tx.msg.size()); ++n) {
      app.tx.msg[static_cast<std::size_t>(n)] = "msg" + std::to_string(n);
    }
    for (int n = 1; n < static_cast<int>(app.tx.warn.size()); ++n) {
      app.tx.warn[static_cast<std::size_t>(n)] = "warn" + std::to_string(n);
    }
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

  MemoryUi ui;
  FakeSerial serial;
  FixedClock clock{LocalTime{2024, 5, 17, 10, 20, 30}};
  App app;
};

}  // namespace quilm::testing
