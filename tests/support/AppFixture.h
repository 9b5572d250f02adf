// SPDX-License-Identifier: GPL-3.0-or-later
// A running program on the in-memory run-times, the base of the tests that need App:
// the memory windows, a fake port, a fixed clock, and message texts that name themselves
// ("msg3", "warn8") so that a test sees which message was shown.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/link/serial/FakeSerial.h"
#include "model/clock/PcClock.h"

namespace quilm::testing {

class AppFixture : public ::testing::Test {
 protected:
  AppFixture() {
    for (std::size_t n = 1; n < app.tx.msg.size(); ++n)
      app.tx.msg[n] = "msg" + std::to_string(n);
    for (std::size_t n = 1; n < app.tx.warn.size(); ++n)
      app.tx.warn[n] = "warn" + std::to_string(n);
  }

  // Loads windows into the memory run-time; the program learns the handles of those it
  // keeps in app.win.
  void loadWindows(std::initializer_list<PanelId> panels) {
    for (const PanelId panel : panels)
      handleOf(app.win, panel) = ui.loadPanel(panel);
  }

  // Every window the program shows must have been loaded: a handle it never kept would show
  // nothing on the screen.
  void TearDown() override {
    EXPECT_EQ(ui.missingWindowsShown(), 0) << "a window that is not loaded was asked to show";
  }

  // The main window's message line and its colour.
  std::string message() const { return ui.text(Ctl::MonitorMessage); }
  int messageColor() const { return ui.textColor(Ctl::MonitorMessage); }

  MemoryUi ui;
  FakeSerial serial;
  FixedClock clock{LocalTime{2024, 5, 17, 10, 20, 30}};
  App app{ui, serial, clock, ::testing::TempDir()};
};

}  // namespace quilm::testing
