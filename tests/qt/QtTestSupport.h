// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the Qt tests.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/Controls.h"
#include "core/base/Ui.h"
#include "model/clock/PcClock.h"
#include "qt/app/ui/QtUi.h"

namespace quilm::test {

// Runs the event loop until `done` holds or five seconds have passed (a guard against a
// hanging test, not a speed check). Returns `done()`.
inline bool runUntil(const std::function<bool()>& done, int limitMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

// Runs the event loop for a while, for things that must NOT happen.
inline void runFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The object name a control's widget carries in its window.
inline QString objectNameOf(Ctl ctl) {
  const std::string_view name = ctlInfo(ctl)->name;
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// The Qt run-time on its own, with every event it raises recorded.
class QtUiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ui = makeQtUi();
    ui->setEventHandler([this](const UiEvent& e) { events.push_back(e); });
  }
  void TearDown() override {
    ui.reset();
    QCoreApplication::processEvents();  // windows discarded with deleteLater
  }

  QWidget* window(PanelId panel) { return qtPanelWidget(*ui, panel); }

  std::unique_ptr<Ui> ui;
  std::vector<UiEvent> events;
};

}  // namespace quilm::test
