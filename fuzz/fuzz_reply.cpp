// SPDX-License-Identifier: GPL-3.0-or-later
// Reply bytes from a logger through the receive path of a started program.
//
// Input: byte 0 says what the program is doing when the bytes arrive (bit 0: a download
// runs; bits 1-2: how many timer ticks follow each delivery); the rest arrives on the port
// in pieces split at each 0xFF byte, each piece delivered before the next.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/app/Callbacks.h"
#include "core/app/Scheduler.h"
#include "core/app/Startup.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/device/Download.h"
#include "core/link/Link.h"
#include "core/link/serial/FakeSerial.h"
#include "model/clock/PcClock.h"
#include "model/device/RecordStore.h"

namespace quilm {
namespace {

const std::string& projectDir() {
  static const std::string dir = [] {
    const auto path = std::filesystem::temp_directory_path() / "quilm_fuzz_reply";
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return dir;
}

// The program as runQuilm leaves it before its event loop: windows loaded, port open,
// callbacks installed.
struct Program {
  Program() {
    for (const PanelId panel :
         {PanelId::Statistic, PanelId::Monitor, PanelId::Table, PanelId::Monitors,
          PanelId::SetLogger, PanelId::TempCali, PanelId::RhCali, PanelId::Msg}) {
      const int handle = ui.loadPanel(panel);
      if (handle < 0) std::abort();
      if (panel == PanelId::Monitor) app.win.idMonitor = handle;
      if (panel == PanelId::Table) app.win.idTable = handle;
      if (panel == PanelId::Statistic) app.win.idStatistic = handle;
      if (panel == PanelId::Monitors) app.win.idMonitors = handle;
      if (panel == PanelId::SetLogger) app.win.idSetLogger = handle;
      if (panel == PanelId::TempCali) app.win.idTempCali = handle;
      if (panel == PanelId::RhCali) app.win.idRhCali = handle;
      if (panel == PanelId::Msg) app.win.idMsg = handle;
    }
    lpInit(app);
    linkInit(app);
    installCallbacks(app);
  }

  MemoryUi ui;
  FakeSerial serial;
  FixedClock clock{LocalTime{2024, 5, 17, 10, 20, 30}};
  App app{ui, serial, clock, projectDir()};
};

// The one place that hands received bytes to the reply reader: the in-memory port and its
// line callback for now; a reply parser of its own can be called here instead.
void receiveReplies(Program& program, std::string_view bytes) {
  program.serial.receive(bytes);
  program.serial.deliver();
}

void tick(Program& program) {
  timeTickCallBack(program.app, UiEvent{PanelId::Monitor, Ctl::MonitorTimer, Event::TimerTick});
}

}  // namespace
}  // namespace quilm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quilm;
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

  Program program;
  if ((mode & 1) != 0) cStartCallBack(program.app, UiEvent{PanelId::Monitor, Ctl::None});
  const int ticks = (mode >> 1) & 3;
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\xFF');
    receiveReplies(program, rest.substr(0, cut));
    rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
    for (int i = 0; i < ticks; ++i)
      tick(program);
  }
  return 0;
}
