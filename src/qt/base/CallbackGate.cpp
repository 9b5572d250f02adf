// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/base/CallbackGate.h"

#include <QCoreApplication>
#include <QTimer>
#include <deque>

namespace quilm::gate {
namespace {

int depth = 0;
bool drainPosted = false;
std::deque<std::function<void()>> pending;

void drain() {
  drainPosted = false;
  // Each queued item runs as its own callback; one that makes the gate busy again (it
  // cannot, it holds the gate itself) would leave the rest for the next drain.
  while (depth == 0 && !pending.empty()) {
    auto work = std::move(pending.front());
    pending.pop_front();
    Hold hold;
    work();
  }
}

void postDrain() {
  if (drainPosted || pending.empty() || QCoreApplication::instance() == nullptr) return;
  drainPosted = true;
  // Queued, so the queued work never runs inside the stack frame of the callback that
  // just ended (which may still be unwinding through widget code).
  QTimer::singleShot(0, QCoreApplication::instance(), [] { drain(); });
}

}  // namespace

bool busy() {
  return depth > 0;
}

void runWhenIdle(std::function<void()> work) {
  if (!work) return;
  if (depth > 0 || !pending.empty()) {
    pending.push_back(std::move(work));
    if (depth == 0) postDrain();
    return;
  }
  Hold hold;
  work();
}

Hold::Hold() {
  ++depth;
}

Hold::~Hold() {
  if (--depth == 0) postDrain();
}

}  // namespace quilm::gate
