// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchRunner.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "PostgresServer.h"

namespace quilm::bench {
namespace {

constexpr std::string_view kRepetitionsFlag = "--benchmark_repetitions";
constexpr std::string_view kAggregatesFlag = "--benchmark_report_aggregates_only";

bool given(int argc, char** argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).starts_with(flag)) return true;
  }
  return false;
}

// The console report, and after each comparison case (a case with a "ratio" counter) a line
// with the median of its per-repetition ratios: the figure its budget is set against.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  // Coloured only on a terminal: the figures are often kept in a file.
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const auto ratio = run.counters.find("ratio");
      if (!(median || single) || ratio == run.counters.end()) continue;
      const auto counter = [&run](const char* name) {
        const auto it = run.counters.find(name);
        return it == run.counters.end() ? 0.0 : it->second.value;
      };
      std::fprintf(stdout, "%s: ours / default = %.3f  (ours %.2f ms, default %.2f ms)\n",
                   run.run_name.function_name.c_str(), ratio->second.value, counter("ours_ms"),
                   counter("default_ms"));
      std::fflush(stdout);
    }
  }
};

}  // namespace

int runBenchmarks(int argc, char** argv) {
  std::vector<std::string> added;
  if (!given(argc, argv, kRepetitionsFlag)) added.push_back(std::string(kRepetitionsFlag) + "=15");
  if (!given(argc, argv, kAggregatesFlag)) added.push_back(std::string(kAggregatesFlag) + "=true");
  std::vector<char*> args(argv, argv + argc);
  for (std::string& a : added)
    args.push_back(a.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The site archive cases' server, if they started one.
  testing::PostgresServer::stopShared();
  return 0;
}

}  // namespace quilm::bench
