// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGINT and SIGHUP as a request to stop: the handler only writes the signal's
// number into a socket pair, and the event loop reads it there and calls the program
// back, so that nothing but write(2) runs inside the handler. A second signal of the same
// kind ends the program at once, as it would without this.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace quilm {

class SignalStop final : public QObject {
 public:
  // Catches the three signals while it lives; `onSignal` runs in the event loop with the
  // signal's number, once per signal.
  explicit SignalStop(std::function<void(int)> onSignal);
  ~SignalStop() override;
  SignalStop(const SignalStop&) = delete;
  SignalStop& operator=(const SignalStop&) = delete;

  // The first signal caught, 0 when none (also before the event loop read it).
  static int caught();
  // The exit status a shell expects of a program ended by `signal`: 128 + its number.
  static int exitStatus(int signal) { return 128 + signal; }

 private:
  void readSignal();

  std::function<void(int)> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace quilm
