// SPDX-License-Identifier: GPL-3.0-or-later
// Running a command of the command line: the same start-up, scheduler and link code as the
// windows, on an in-memory user interface, the real serial port and an event loop without
// a display.
#pragma once

#include "core/app/cli/CommandLine.h"

namespace quilm::cli {

// The whole program for a command: makes the event loop, finds the program's files, runs
// `argv`'s command and returns the exit code. No window is ever made.
int commandLineMain(int argc, char** argv);

}  // namespace quilm::cli
