// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up from local.ini and a language file, then every window's texts.
//
// Input: the bytes of local.ini, a line "%%", then the bytes of the language file, which
// is saved as Lang.ini (the name the seeds give in local.ini).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/app/Startup.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/link/serial/FakeSerial.h"
#include "core/local/Local.h"
#include "model/clock/PcClock.h"

namespace quilm {
namespace {

const std::string& projectDir() {
  static const std::string dir = [] {
    const auto path = std::filesystem::temp_directory_path() / "quilm_fuzz_startup";
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return dir;
}

void save(const std::string& name, std::string_view bytes) {
  std::ofstream out(projectDir() + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

}  // namespace
}  // namespace quilm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quilm;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSeparator = "\n%%\n";
  const std::size_t cut = input.find(kSeparator);
  save("local.ini", input.substr(0, cut));
  save("Lang.ini",
       cut == std::string_view::npos ? std::string_view{} : input.substr(cut + kSeparator.size()));

  MemoryUi ui;
  FakeSerial serial;
  FixedClock clock{LocalTime{2024, 5, 17, 10, 20, 30}};
  App app(ui, serial, clock, projectDir());
  if (runQuilm(app) != 0) std::abort();
  for (const PanelId panel : {PanelId::Setting, PanelId::Monitor}) {
    if (ui.loadPanel(panel) < 0) std::abort();
  }
  localCommSetWindow(app);
  localLoggerSetWindow(app);
  localTempCaliWindow(app);
  localRhCaliWindow(app);
  localTableWindow(app);
  localStatisticWindow(app);
  localGroupFilesWindow(app);
  return 0;
}
