// SPDX-License-Identifier: GPL-3.0-or-later
// quilm-sim: a logger on a pseudo-terminal, for trying Quilm without hardware.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "Simulator.h"

namespace {

// Written only by onSignal; a volatile sig_atomic_t is the type a signal handler may set.
volatile std::sig_atomic_t quitRequested = 0;

void onSignal(int) {
  quitRequested = 1;
}

}  // namespace

// Exit status 2 for bad arguments (with usage on standard error), 1 when the simulator cannot
// start, and 0 after --help or a quit signal.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  quilm::sim::Options options;
  std::string error;
  bool help = false;
  if (!quilm::sim::parseArguments(args, options, error, help)) {
    std::fprintf(stderr, "quilm-sim: %s\n%s", error.c_str(), quilm::sim::usage().c_str());
    return 2;
  }
  if (help) {
    std::printf("%s", quilm::sim::usage().c_str());
    return 0;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::signal(SIGHUP, onSignal);

  quilm::sim::Simulator simulator(options);
  if (!simulator.start(error)) {
    std::fprintf(stderr, "quilm-sim: %s\n", error.c_str());
    return 1;
  }
  // The device path alone on the first line, so scripts can read it.
  std::printf("%s\n", simulator.devicePath().c_str());
  std::fflush(stdout);
  const auto state = simulator.state();
  std::fprintf(stderr, "quilm-sim: %s (catalogue index %d), id %s, %d records every %d s%s%s\n",
               state.name.c_str(), state.index, state.id.c_str(), state.records, state.interval,
               options.link.empty() ? "" : ", link ", options.link.c_str());
  // The flag is checked every 100 ms, so a signal takes effect within about that time.
  while (quitRequested == 0)
    ::usleep(100000);
  // Joins the thread, closes the terminal and removes the link before the process exits.
  simulator.stop();
  return 0;
}
