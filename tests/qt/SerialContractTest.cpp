// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory port and the real run-time on a pseudo-terminal must read the same bytes
// into the same lines at every buffer boundary, or the tests on the in-memory port prove
// nothing about the program.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/Serial.h"
#include "core/link/Link.h"
#include "core/link/serial/FakeSerial.h"
#include "model/clock/PcClock.h"
#include "qt/PtyFixture.h"
#include "qt/QtTestSupport.h"

namespace quilm {
namespace {

using test::kPort;

// `n` bytes that differ from line to line position, so a shifted line shows.
std::string line(std::size_t n) {
  std::string s(n, ' ');
  for (std::size_t i = 0; i < n; ++i)
    s[i] = static_cast<char>('a' + i % 26);
  return s;
}

// Reads the way the program does: one reply line per call while bytes wait.
std::vector<std::string> replyLines(Serial& serial) {
  MemoryUi ui;
  FixedClock clock;
  App app(ui, serial, clock, ::testing::TempDir());
  std::vector<std::string> lines;
  while (serial.inQueueLength(kPort) > 0) {
    const int n = readReplyLine(app, kPort);
    lines.emplace_back(app.io.rx.rxBuf.data(), static_cast<std::size_t>(std::max(n, 0)));
  }
  return lines;
}

// Runs `read` on the in-memory port and on the pseudo-terminal with the same bytes.
class BothPorts : public test::PtyTest {
 protected:
  enum class Device { Stays, Vanishes };

  template <typename Read>
  void expectOnBoth(const std::string& bytes, const Read& read,
                    const std::vector<std::string>& expected, Device device = Device::Stays) {
    FakeSerial fake;
    ASSERT_EQ(fake.open(kPort, LineSettings{}, 1024, 1024), 0);
    fake.receive(bytes);
    if (device == Device::Vanishes) fake.hangUp();
    EXPECT_EQ(read(static_cast<Serial&>(fake)), expected) << "in memory";

    serial->setTimeout(kPort, 0.2);
    send(bytes);
    ASSERT_TRUE(test::runUntil(
        [&] { return serial->inQueueLength(kPort) == static_cast<int>(bytes.size()); }));
    if (device == Device::Vanishes) {
      ::close(master);
      master = -1;
      ASSERT_TRUE(test::runUntil([&] { return !serial->isOpen(kPort); }));
    }
    EXPECT_EQ(read(static_cast<Serial&>(*serial)), expected) << "on the pseudo-terminal";
  }
};

struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.what;
}

class ReplyLines : public BothPorts, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReplyLines, AreTheSameOnBothPorts) {
  expectOnBoth(GetParam().bytes, replyLines, GetParam().lines);
}

using namespace std::string_literals;

// The program reads 1025 bytes, then drops the rest of a longer line in 256-byte chunks.
INSTANTIATE_TEST_SUITE_P(
    BufferEdges, ReplyLines,
    ::testing::Values(
        LineCase{"1023 bytes", line(1023) + "\r>M,1\r", {line(1023), ">M,1"}},
        LineCase{"1024 bytes fill the line", line(1024) + "\r>M,1\r", {line(1024), ">M,1"}},
        LineCase{"1025 bytes fill the read", line(1025) + "\r>M,1\r", {line(1024), ">M,1"}},
        LineCase{"1026 bytes", line(1026) + "\r>M,1\r", {line(1024), ">M,1"}},
        LineCase{"CR last in a dropped chunk", line(1280) + "\r>M,1\r", {line(1024), ">M,1"}},
        LineCase{"CR right after a dropped chunk", line(1281) + "\r>M,1\r", {line(1024), ">M,1"}},
        LineCase{"CR after two dropped chunks", line(1537) + "\r>M,1\r", {line(1024), ">M,1"}},
        LineCase{"two long lines",
                 line(1025) + "\r" + line(1281) + "\r>I\r",
                 {line(1024), line(1024), ">I"}},
        LineCase{"zero bytes are bytes", "a\0b\r\0\r>M,1\r"s, {"a\0b"s, "\0"s, ">M,1"}},
        LineCase{"empty lines", "\r\r>I\r", {"", "", ">I"}},
        LineCase{"a line whose end has not come", line(1100), {line(1024)}}));

struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<std::size_t> buffers;  // the size of each read in turn
  std::vector<std::string> reads;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.what;
}

class TerminatedReads : public BothPorts, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(TerminatedReads, StopAtTheSameByte) {
  const ReadCase& c = GetParam();
  const auto read = [&](Serial& port) {
    std::vector<std::string> got;
    for (const std::size_t size : c.buffers) {
      std::vector<char> buffer(size);
      const int n = port.readTerm(kPort, buffer, '\r');
      got.push_back(n < 0 ? "<error>" : std::string(buffer.data(), static_cast<std::size_t>(n)));
    }
    got.push_back("left " + std::to_string(port.inQueueLength(kPort)));
    return got;
  };
  expectOnBoth(c.bytes, read, c.reads);
}

INSTANTIATE_TEST_SUITE_P(
    Contract, TerminatedReads,
    ::testing::Values(
        ReadCase{"room for the CR: consumed", "abc\rd\r", {4, 4}, {"abc", "d", "left 0"}},
        ReadCase{"full buffer: the CR waits", "abc\rd\r", {3, 3, 3}, {"abc", "", "d", "left 0"}},
        ReadCase{
            "full buffer mid-line", "abcdef\r", {2, 2, 2, 2}, {"ab", "cd", "ef", "", "left 0"}},
        ReadCase{"empty buffer reads nothing", "ab\r", {0, 8}, {"", "ab", "left 0"}},
        ReadCase{"zero bytes are kept", "a\0\0b\r\0"s, {8}, {"a\0\0b"s, "left 1"}}));

// The cable is pulled after a download's last lines came: they must still be read.
TEST_F(BothPorts, WhatCameBeforeAHangUpIsStillRead) {
  const auto readAfterHangUp = [](Serial& port) {
    std::vector<std::string> got;
    got.push_back(port.isOpen(kPort) ? "open" : "closed");
    got.push_back(port.takeHangUp(kPort) ? "hang-up" : "no hang-up");
    for (int i = 0; i < 4; ++i) {
      std::array<char, 16> buffer{};
      const int n = port.readTerm(kPort, buffer, '\r');
      got.push_back(n < 0 ? "<error>" : std::string(buffer.data(), static_cast<std::size_t>(n)));
    }
    got.push_back("left " + std::to_string(port.inQueueLength(kPort)));
    got.push_back(port.takeHangUp(kPort) ? "hang-up" : "no hang-up");
    got.push_back(port.write(kPort, "I\r") < 0 ? "not written" : "written");
    return got;
  };
  expectOnBoth(
      "a\rb\rpart", readAfterHangUp,
      {"closed", "hang-up", "a", "b", "part", "<error>", "left 0", "no hang-up", "not written"},
      Device::Vanishes);
}

}  // namespace
}  // namespace quilm
