// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up with a large Quilm.ini: everything runQuilm() does before the event loop (it
// reads the saved port settings, the link's tick, the recent files and window places), on
// the in-memory run-time so that the settings file's share shows. The argument is the
// file's size in MiB (0: no file; 15: just within what is read).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/app/Startup.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/link/PortSettings.h"
#include "core/link/serial/FakeSerial.h"
#include "model/clock/PcClock.h"
#include "model/local/Ini.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

// A settings folder holding a Quilm.ini of about `mib` MiB: the saved port state, and
// sections of items such as other programs or old versions may leave.
fs::path settingsFolder(int mib) {
  const fs::path dir =
      fs::temp_directory_path() /
      ("quilm-bench-settings-" + std::to_string(::getpid()) + "-" + std::to_string(mib));
  fs::create_directories(dir);
  if (mib == 0) return dir;
  std::ofstream out(dir / "Quilm.ini", std::ios::binary);
  out << "[State 1]\nSettingPortNo = 3\nSettingBaudRate = 9600\n\n";
  const std::size_t bytes = (static_cast<std::size_t>(mib) << 20) - 64;
  std::size_t written = 0;
  for (int section = 0; written < bytes; ++section) {
    const std::string head = "[Section " + std::to_string(section) + "]\n";
    out << head;
    written += head.size();
    for (int item = 0; item < 1000 && written < bytes; ++item) {
      const std::string line =
          "Item" + std::to_string(item) + " = value of item " + std::to_string(item) + "\n";
      out << line;
      written += line.size();
    }
  }
  return dir;
}

void BM_StartWithQuilmIniOfMiB(benchmark::State& state) {
  const fs::path dir = settingsFolder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    MemoryUi ui;
    FakeSerial serial;
    FixedClock clock;
    App app(ui, serial, clock, dir.string());
    const IniReadOnce readOnce;  // as runQuilm() holds it
    if (startQuilm(app) < 0) state.SkipWithError("a window did not load");
    benchmark::DoNotOptimize(linkTickMilliseconds(app));
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}
BENCHMARK(BM_StartWithQuilmIniOfMiB)->Arg(0)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilm
