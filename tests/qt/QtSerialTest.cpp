// SPDX-License-Identifier: GPL-3.0-or-later
// The QSerialPort run-time against a pseudo-terminal, and the port-number rules.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/Serial.h"
#include "qt/PtyFixture.h"
#include "qt/QtTestSupport.h"
#include "qt/base/CallbackGate.h"
#include "qt/link/serial/PortMap.h"
#include "qt/link/serial/QtSerial.h"

namespace quilm {
namespace {

using test::kPort;
using test::PtyTest;

TEST_F(PtyTest, WritesReachTheDevice) {
  EXPECT_TRUE(serial->isOpen(kPort));
  EXPECT_EQ(serial->write(kPort, "I\r"), 2);
  EXPECT_EQ(receive(2), "I\r");
}

// The callback gets only the port number and must fetch the line itself with readLine, so each
// callback here takes exactly one line off the queue.
TEST_F(PtyTest, EveryCarriageReturnBringsOneCallbackAndItsLine) {
  std::vector<std::string> lines;
  serial->installLineCallback(kPort, [&](int port) {
    EXPECT_EQ(port, kPort);
    lines.push_back(readLine());
  });
  // The first line is complete, but ">M,100" has no carriage return yet, so only one callback may
  // follow.
  send(">I,12,ABC\r>M,100");
  ASSERT_TRUE(test::runUntil([&] { return lines.size() == 1; }));
  // Gives a wrongly raised second callback time to fire before the count is checked.
  test::runFor(30);
  EXPECT_EQ(lines.size(), 1u) << "no callback for a line without its carriage return";
  // The six bytes of ">M,100" stay queued until their carriage return comes.
  EXPECT_EQ(serial->inQueueLength(kPort), 6);
  send(",2\rd,1,215\r");
  ASSERT_TRUE(test::runUntil([&] { return lines.size() == 3; }));
  // The queued ">M,100" joins with the later ",2" into one line, and no returned line carries its
  // carriage return.
  EXPECT_EQ(lines, (std::vector<std::string>{">I,12,ABC", ">M,100,2", "d,1,215"}));
  // Zero shows that each callback's read took its line together with its terminator.
  EXPECT_EQ(serial->inQueueLength(kPort), 0);
}

TEST_F(PtyTest, ReadingStopsAtAFullBufferOrTheTimeOut) {
  send("0123456789\r");
  // Eleven bytes: ten digits plus the carriage return, all queued before anything is read.
  ASSERT_TRUE(test::runUntil([&] { return serial->inQueueLength(kPort) == 11; }));
  // A buffer of four stops the read at "0123" and leaves "456789\r" queued for the next read,
  // which ends at the carriage return.
  EXPECT_EQ(readLine(4), "0123");
  EXPECT_EQ(readLine(), "456789");
  // With a short time-out set, a read of bytes that never get a carriage return returns what
  // arrived, and a read with nothing queued returns an empty string.
  serial->setTimeout(kPort, 0.05);
  send("partial");
  EXPECT_EQ(readLine(), "partial") << "the time-out hands over what came";
  EXPECT_EQ(readLine(), "");
}

// Lines that arrive while a gate::Hold exists and are flushed before it ends must never raise a
// callback.
TEST_F(PtyTest, FlushedLinesAreNotAnnounced) {
  int calls = 0;
  serial->installLineCallback(kPort, [&](int) { ++calls; });
  {
    gate::Hold busy;  // as if a callback were running
    send("a\rb\r");
    // "a\rb\r" is four bytes: two one-character lines, each with its carriage return.
    test::runUntil([&] { return serial->inQueueLength(kPort) == 4; });
    serial->flushIn(kPort);
  }
  // Leaves time after the hold has ended for any late announcement to show up.
  test::runFor(50);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(serial->inQueueLength(kPort), 0);
}

// Lines that arrive during a hold are announced only after it ends, in arrival order.
TEST_F(PtyTest, LinesWaitForTheRunningCallback) {
  std::vector<std::string> lines;
  serial->installLineCallback(kPort, [&](int) { lines.push_back(readLine()); });
  {
    gate::Hold busy;
    send("x\ry\r");
    test::runUntil([&] { return serial->inQueueLength(kPort) == 4; });
    // Although all four bytes are already queued, no callback may run while the hold is in place.
    test::runFor(30);
    EXPECT_TRUE(lines.empty());
  }
  // Leaving the block ends the hold, so both queued lines are now announced, one callback each.
  ASSERT_TRUE(test::runUntil([&] { return lines.size() == 2; }));
  EXPECT_EQ(lines, (std::vector<std::string>{"x", "y"}));
}

// A logger at 9600 baud sends a byte or two at a time, and the port batches them while
// they stream: every line must still come whole and once, the last one included.
TEST_F(PtyTest, LinesThatTrickleInArriveWholeAndNoneIsHeldBack) {
  std::vector<std::string> lines;
  serial->installLineCallback(kPort, [&](int) { lines.push_back(readLine()); });
  const std::string stream = "d 215 198 560\rd 216 199 561\r>\r";
  // One byte per send, with about a millisecond of event loop between them, so the port sees the
  // stream in tiny pieces.
  for (const char c : stream) {
    send(std::string(1, c));
    test::runFor(1);
  }
  ASSERT_TRUE(test::runUntil([&] { return lines.size() == 3; }));
  // Waits further so that a duplicate or split line would show up as a fourth entry.
  test::runFor(50);
  EXPECT_EQ(lines, (std::vector<std::string>{"d 215 198 560", "d 216 199 561", ">"}));
  EXPECT_EQ(serial->inQueueLength(kPort), 0);
}

TEST_F(PtyTest, AWaitForTheRestOfALineEndsWhenItComesWhileBytesAreBatched) {
  send("abc");
  // Waiting here until the three bytes are queued puts the port into its batching state before the
  // rest of the line is sent.
  ASSERT_TRUE(test::runUntil([&] { return serial->inQueueLength(kPort) == 3; }));
  // Bytes just came, so the port batches what follows; a reader that waits must not.
  send("def\r");
  serial->setTimeout(kPort, 0.5);
  // The read must end as soon as "def\r" arrives and join it to "abc", not wait out the 0.5
  // time-out.
  EXPECT_EQ(readLine(), "abcdef");
}

// Closing the master end of the pseudo-terminal hangs up the line.
TEST_F(PtyTest, HangUpClosesThePortWithoutSpinning) {
  int calls = 0;
  serial->installLineCallback(kPort, [&](int) { ++calls; });
  ::close(master);
  master = -1;
  ASSERT_TRUE(test::runUntil([&] { return !serial->isOpen(kPort); }));
  // Over 200 ms, at most five error signals may come, so the port is not re-raising the same error
  // in a loop.
  test::runFor(200);
  EXPECT_LE(serial->errorSignals(kPort), 5);
  EXPECT_EQ(calls, 0);
  // Once the port has closed itself, write and readTerm both return -1.
  EXPECT_EQ(serial->write(kPort, "I\r"), -1);
  std::array<char, 8> buffer{};
  EXPECT_EQ(serial->readTerm(kPort, buffer, '\r'), -1);
  serial->close(kPort);  // harmless
}

TEST_F(PtyTest, ReopeningStartsWithAnEmptyQueue) {
  send("stale\r");
  ASSERT_TRUE(test::runUntil([&] { return serial->inQueueLength(kPort) > 0; }));
  // Opening a port that is already open returns 0 and drops the "stale" line that was queued.
  ASSERT_EQ(serial->open(kPort, LineSettings{19200, 2, 7, 2}, 1024, 1024), 0);
  EXPECT_EQ(serial->inQueueLength(kPort), 0);
  serial->close(kPort);
  EXPECT_FALSE(serial->isOpen(kPort));
  EXPECT_EQ(serial->inQueueLength(kPort), 0);
}

// Each QUILM_PORTn variable names the device for port n, so ports 6 to 9 here reach a missing
// path, /dev/null, a folder and a plain file.
TEST(QtSerialOpen, RefusesWhatCannotBeOpened) {
  setenv("QUILM_PORT6", "/nonexistent/tty-quilm", 1);
  setenv("QUILM_PORT7", "/dev/null", 1);  // exists, but is no serial line
  const std::string folder = ::testing::TempDir();
  const std::string plainFile = folder + "/quilm-not-a-port.txt";
  std::ofstream(plainFile) << "text";
  setenv("QUILM_PORT8", folder.c_str(), 1);
  setenv("QUILM_PORT9", plainFile.c_str(), 1);
  QtSerial serial("");
  const struct {
    int port;
    LineSettings settings;
    std::vector<int> expected;
  } cases[] = {
      {0, {}, {kSerialNoSuchPort}},
      {17, {}, {kSerialNoSuchPort}},
      {6, {}, {kSerialNoSuchPort, kSerialOpenFailed}},
      {7, {}, {kSerialOpenFailed, kSerialBadSettings}},
      {8, {}, {kSerialNotADevice}},
      {9, {}, {kSerialNotADevice}},
      {6, {9600, 0, 9, 1}, {kSerialBadSettings}},
      {6, {0, 0, 8, 1}, {kSerialBadSettings}},
      {6, {9600, 7, 8, 1}, {kSerialBadSettings}},
      {6, {9600, 0, 8, 3}, {kSerialBadSettings}},
  };
  for (const auto& c : cases) {
    const int result = serial.open(c.port, c.settings, 1024, 1024);
    // Some rows accept more than one code, and every row must leave its port closed.
    EXPECT_TRUE(std::find(c.expected.begin(), c.expected.end(), result) != c.expected.end())
        << "port " << c.port << " gave " << result;
    EXPECT_FALSE(serial.isOpen(c.port));
  }
  // Port 6 never opened, so reads and writes return -1 and its queue length is 0.
  std::array<char, 4> buffer{};
  EXPECT_EQ(serial.write(6, "I\r"), -1);
  EXPECT_EQ(serial.readTerm(6, buffer, '\r'), -1);
  EXPECT_EQ(serial.inQueueLength(6), 0);
  EXPECT_FALSE(serial.errorString(kSerialOpenFailed).empty());
  EXPECT_NE(serial.errorString(kSerialNotADevice).find("not a serial device"), std::string::npos);
  // The environment is shared by the whole test process, so these mappings are removed for the
  // tests that run later.
  unsetenv("QUILM_PORT6");
  unsetenv("QUILM_PORT7");
  unsetenv("QUILM_PORT8");
  unsetenv("QUILM_PORT9");
  std::remove(plainFile.c_str());
}

// The section and key names match regardless of case, CRLF line ends are accepted, and quotes are
// stripped. COM13 does not answer for port 3, keys outside [Ports] count for nothing, a ';' line
// is skipped, and a section header with no closing bracket yields nothing.
TEST(PortMap, IniSectionNamesDevices) {
  const struct {
    const char* ini;
    int port;
    const char* device;
  } cases[] = {
      {"[Ports]\nCOM3 = /dev/ttyUSB0\n", 3, "/dev/ttyUSB0"},
      {"[ports]\r\ncom3=/dev/ttyACM1\r\n", 3, "/dev/ttyACM1"},
      {"[Ports]\nCOM3 = \"/dev/pts/4\"\n", 3, "/dev/pts/4"},
      {"[Ports]\nCOM3 = /dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0\n", 3,
       "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0"},
      {"[State 1]\nSettingPortNo = 3\n\n[Ports]\nCOM1 = /dev/ttyUSB0\n", 1, "/dev/ttyUSB0"},
      {"[Ports]\nCOM13 = /dev/ttyS4\n", 3, ""},
      {"[Setting]\nCOM3 = /dev/ttyUSB0\n[Ports]\n", 3, ""},
      {"[Ports]\n; COM3 = /dev/ttyUSB0\n", 3, ""},
      {"[Ports\nCOM3 = /dev/ttyUSB0\n", 3, ""},
      {"", 3, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(portFromIni(c.ini, c.port), c.device) << c.ini;
}

class PortMapDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name make the folder unique to each test, so parallel runs do
    // not share files.
    dir = std::filesystem::temp_directory_path() /
          ("quilm-ports-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir / "dev");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Writes a one-byte regular file under dev, so only the name counts in the listing.
  void touch(const std::string& name) { std::ofstream(dir / "dev" / name).put('\n'); }
  std::string dev(const std::string& name) const { return (dir / "dev" / name).string(); }
  std::filesystem::path dir;
};

// The expected order is ttyS0, then ttyUSB and ttyACM devices, then the remaining ttyS devices by
// number, so ttyS10 follows ttyS2. ttyUSBx and tty0 are left out.
TEST_F(PortMapDir, DefaultPutsUsbCablesRightAfterTheFirstSerialPort) {
  for (const char* name :
       {"ttyS10", "ttyS2", "ttyS0", "ttyUSB1", "ttyACM0", "ttyUSB0", "ttyS1", "ttyUSBx", "tty0"}) {
    touch(name);
  }
  EXPECT_EQ(defaultPortDevices((dir / "dev").string()),
            (std::vector<std::string>{dev("ttyS0"), dev("ttyUSB0"), dev("ttyUSB1"), dev("ttyACM0"),
                                      dev("ttyS1"), dev("ttyS2"), dev("ttyS10")}));
}

// For port 4 the variable beats the file's COM4 line, and port 2 comes from the file. With no
// settings folder, port 1 is ttyS0 even though no ttyS0 file was made, port 2 is ttyUSB0, and port
// 3 has nothing. Ports 0 and 17 give an empty string.
TEST_F(PortMapDir, EnvironmentBeatsSettingsFileBeatsDefault) {
  touch("ttyUSB0");
  std::ofstream(dir / "Quilm.ini") << "[Ports]\nCOM2 = /dev/pts/9\nCOM4 = /dev/pts/7\n";
  const std::string devDir = (dir / "dev").string();
  setenv("QUILM_PORT4", "/dev/pts/3", 1);
  EXPECT_EQ(portDevice(4, dir.string(), devDir), "/dev/pts/3");
  EXPECT_EQ(portDevice(2, dir.string(), devDir), "/dev/pts/9");
  EXPECT_EQ(portDevice(2, "", devDir), dev("ttyUSB0"));
  EXPECT_EQ(portDevice(1, "", devDir), dev("ttyS0"));
  EXPECT_EQ(portDevice(3, "", devDir), "");
  EXPECT_EQ(portDevice(0, dir.string(), devDir), "");
  EXPECT_EQ(portDevice(17, dir.string(), devDir), "");
  unsetenv("QUILM_PORT4");
}

}  // namespace
}  // namespace quilm
