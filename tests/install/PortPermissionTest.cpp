// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app/Startup.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/link/serial/FakeSerial.h"
#include "model/clock/PcClock.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

// A serial run-time whose open() fails the way a real port can; all else is FakeSerial's.
class RefusingSerial final : public Serial {
 public:
  // openResult is what every open() call returns, whatever the port or settings; each other member
  // forwards to the inner FakeSerial.
  explicit RefusingSerial(int openResult) : openResult_(openResult) {}

  int open(int, const LineSettings&, int, int) override { return openResult_; }
  void close(int port) override { inner_.close(port); }
  bool isOpen(int port) const override { return inner_.isOpen(port); }
  void setTimeout(int port, double seconds) override { inner_.setTimeout(port, seconds); }
  void flushIn(int port) override { inner_.flushIn(port); }
  void flushOut(int port) override { inner_.flushOut(port); }
  void installLineCallback(int port, LineCallback callback) override {
    inner_.installLineCallback(port, std::move(callback));
  }
  int inQueueLength(int port) const override { return inner_.inQueueLength(port); }
  int readTerm(int port, std::span<char> buffer, char terminator) override {
    return inner_.readTerm(port, buffer, terminator);
  }
  int write(int port, std::string_view bytes) override { return inner_.write(port, bytes); }
  std::string errorString(int code) const override { return inner_.errorString(code); }
  bool takeHangUp(int port) override { return inner_.takeHangUp(port); }
  PortInfo describePort(int port) const override { return inner_.describePort(port); }

 private:
  int openResult_;
  FakeSerial inner_;
};

// tellsAboutTheGroup says whether the port warning must mention the dialout group and logging out
// and in again; only the no-permission row expects it.
struct OpenFailureCase {
  const char* what;
  int openResult;
  bool tellsAboutTheGroup;
};

class PortOpenFailure : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(PortOpenFailure, TellsAUserWithoutTheDevicesGroupHowToGetIt) {
  const OpenFailureCase& c = GetParam();
  // One folder per case: CTest runs the cases at the same time.
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("quilm_port_open_failure_" + std::to_string(c.openResult));
  // The folder name carries the open result, so each case gets its own folder as long as the codes
  // differ.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // local.ini names Lang.ini as the language file, and Lang.ini maps WARN1 to "No port", which
  // gives the port warning a known prefix to search for.
  std::ofstream(dir / "local.ini") << "[General]\nLanguage File = Lang.ini\n"
                                      "[TableProcess]\ndefaultHigh = 30\ndefaultLow = 10\n";
  std::ofstream(dir / "Lang.ini") << "[Message]\nWARN1 = No port\nWARN9 = Warning\n";

  MemoryUi ui;
  RefusingSerial serial(c.openResult);
  FixedClock clock{LocalTime{2024, 5, 17, 10, 20, 30}};
  App app(ui, serial, clock, dir.string());
  // lpInit runs the startup against the refusing port; any boxes it shows are collected by
  // MemoryUi for the checks below.
  lpInit(app);

  // Other boxes (words missing from the small language file) do not matter here.
  std::vector<std::string> portBoxes;
  for (const auto& popup : ui.popups()) {
    // rfind with position 0 is a prefix test: it matches only popups whose text starts with "No
    // port".
    if (popup.text.rfind("No port", 0) == 0) portBoxes.push_back(popup.text);
  }
  // Exactly one port box is required, so a warning that is missing or shown twice fails the case.
  ASSERT_EQ(portBoxes.size(), 1u) << c.what;
  const std::string& text = portBoxes[0];
  // Both phrases must appear for the permission error and neither for the others.
  EXPECT_EQ(text.find("dialout") != std::string::npos, c.tellsAboutTheGroup) << c.what;
  EXPECT_EQ(text.find("log out and in again") != std::string::npos, c.tellsAboutTheGroup) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Startup, PortOpenFailure,
    ::testing::Values(OpenFailureCase{"no permission", kSerialNoPermission, true},
                      OpenFailureCase{"no such port", kSerialNoSuchPort, false},
                      OpenFailureCase{"in use", kSerialOpenFailed, false},
                      OpenFailureCase{"settings refused", kSerialBadSettings, false}),
    [](const ::testing::TestParamInfo<OpenFailureCase>& info) {
      // Rows are named by index because the what texts hold spaces that gtest does not accept in
      // test names.
      return "Case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace quilm
