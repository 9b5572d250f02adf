// Helpers shared by the Qt tests.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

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

}  // namespace quilm::test
