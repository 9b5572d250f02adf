// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/base/SignalStop.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

namespace quilm {

namespace {

// previousActions keeps one saved action per entry here, at the same index, so the destructor can
// restore each one.
constexpr std::array<int, 3> kStopSignals{SIGTERM, SIGINT, SIGHUP};

// The socket pair's ends: the handler writes to [0], the event loop reads [1].
std::array<int, 2> pairEnds{-1, -1};
// Only the first signal is remembered; later ones do not overwrite it.
volatile std::sig_atomic_t firstSignal = 0;
std::array<struct sigaction, kStopSignals.size()> previousActions{};

// errno is saved and restored because write may change it under the interrupted code. Signal
// numbers fit in the single byte written.
void onStopSignal(int signal) {
  const int saved = errno;
  if (firstSignal == 0) firstSignal = signal;
  const unsigned char byte = static_cast<unsigned char>(signal);
  // Non-blocking: a full pipe only drops a repeated signal.
  [[maybe_unused]] const ssize_t written = ::write(pairEnds[0], &byte, 1);
  errno = saved;
}

}  // namespace

SignalStop::SignalStop(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
  firstSignal = 0;
  // If the pair cannot be made, no handler is installed and the destructor returns at once, since
  // pairEnds[0] stays -1.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pairEnds.data()) != 0) {
    pairEnds = {-1, -1};
    return;  // signals keep their usual effect
  }
  notifier_ = std::make_unique<QSocketNotifier>(pairEnds[1], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readSignal(); });
  for (std::size_t k = 0; k < kStopSignals.size(); ++k) {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action after the first delivery, so a second signal of
    // that kind acts as it would without this class. SA_RESTART resumes interrupted system calls.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(kStopSignals[k], &action, &previousActions[k]);
  }
}

SignalStop::~SignalStop() {
  if (pairEnds[0] < 0) return;
  for (std::size_t k = 0; k < kStopSignals.size(); ++k)
    sigaction(kStopSignals[k], &previousActions[k], nullptr);
  notifier_.reset();
  ::close(pairEnds[0]);
  ::close(pairEnds[1]);
  pairEnds = {-1, -1};
}

int SignalStop::caught() {
  return firstSignal;
}

void SignalStop::readSignal() {
  unsigned char byte = 0;
  // The ends are non-blocking, so the loop ends once no byte is left, calling onSignal_ once per
  // byte read.
  while (::read(pairEnds[1], &byte, 1) == 1) {
    if (onSignal_) onSignal_(byte);
  }
}

}  // namespace quilm
