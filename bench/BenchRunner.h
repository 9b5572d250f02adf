// SPDX-License-Identifier: GPL-3.0-or-later
// How quilm_bench runs its cases: repetitions and aggregates by default, overridable on the
// command line, and every comparison case summed up as "ours / default = R".
#pragma once

namespace quilm::bench {

// Runs the benchmarks named by the command line (Google Benchmark's flags). Unless the command
// line says otherwise, each case is repeated 15 times and only the aggregates are shown.
// Returns the process' exit status.
int runBenchmarks(int argc, char** argv);

}  // namespace quilm::bench
