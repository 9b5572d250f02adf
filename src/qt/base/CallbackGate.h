// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps program callbacks from overlapping.
//
// The program logic assumes that no callback starts while another one runs. Qt runs nested
// event loops inside modal dialogs and while a callback waits, so a timer tick or a serial
// line could otherwise arrive in the middle of a callback. Every entry into program code
// goes through this gate: work that arrives while the gate is busy is queued and runs, in
// order, once the outermost callback has returned.
#pragma once

#include <functional>

namespace quilm::gate {

// True while program code runs (or a callback waits in processEvents).
bool busy();

// Runs `work` now when the gate is free, else queues it for later.
void runWhenIdle(std::function<void()> work);

// Marks a stretch of program code; nestable.
class Hold {
 public:
  Hold();
  ~Hold();
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
};

}  // namespace quilm::gate
