// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator on a real pseudo-terminal: what a serial client sees.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Simulator.h"

namespace quilm::sim {
namespace {

using namespace std::chrono_literals;
constexpr auto kDeadline = 10s;  // generous: only a hang makes a test wait this long

// A serial client on the terminal's device.
class Client {
 public:
  // Raw mode turns off echo, line editing and carriage-return translation, so the bytes read back
  // are exactly what the simulator wrote. If open fails, fd_ stays negative and ok() reports it.
  explicit Client(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {
    if (fd_ >= 0) {
      termios tio{};
      tcgetattr(fd_, &tio);
      cfmakeraw(&tio);
      tcsetattr(fd_, TCSANOW, &tio);
    }
  }
  // Closing the device ends this client. Each round of ClientsMayComeAndGo depends on its client
  // closing here before the next one opens.
  ~Client() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  // ASSERT_EQ inside a void method returns only from send() on a short write. The failure is
  // recorded, but the calling test goes on.
  void send(const std::string& text) {
    ASSERT_EQ(::write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // Lines up to each carriage return; stops after `count` lines, at the deadline or when
  // the other side has gone (then `hungUp` is set).
  std::vector<std::string> lines(std::size_t count) {
    std::vector<std::string> out;
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (out.size() < count && std::chrono::steady_clock::now() < end) {
      // Polls in 100 ms slices, so the deadline is checked even while nothing arrives.
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char c = 0;
      // Reads one byte at a time, so nothing after the last counted line is taken off the device
      // early.
      const ssize_t n = ::read(fd_, &c, 1);
      // After poll reports the device ready, a read of zero bytes or an error is taken to mean the
      // other side has closed.
      if (n <= 0) {
        hungUp = true;
        break;
      }
      // Only a carriage return ends a line. Any other byte, a line feed included, joins the line
      // being built.
      if (c == '\r') {
        out.push_back(partial_);
        partial_.clear();
      } else {
        partial_ += c;
      }
    }
    return out;
  }

  bool hungUp = false;

 private:
  int fd_;
  // partial_ carries bytes received after the last carriage return from one call of lines() to the
  // next, so a line split across two calls is not lost.
  std::string partial_;
};

// Adding the process id keeps concurrent test runs from sharing a link. For example, "basic" in
// process 4242 gives quilm-sim-test-basic-4242 in the temporary directory.
std::string uniqueLink(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string("quilm-sim-test-") + name + "-" + std::to_string(getpid())))
      .string();
}

// Checks done() every 10 ms. It returns false only once kDeadline has passed, so callers can
// ASSERT on the result instead of hanging.
template <typename Predicate>
bool waitFor(Predicate done) {
  const auto end = std::chrono::steady_clock::now() + kDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(SimTerminal, AnswersOverTheTerminalAndCleansUp) {
  Options o;
  o.model = "KB13";
  o.records = 4;
  o.baud = 0;
  o.link = uniqueLink("basic");
  std::string device;
  {
    Simulator sim(o);
    std::string error;
    ASSERT_TRUE(sim.start(error)) << error;
    device = sim.devicePath();
    EXPECT_EQ(std::filesystem::read_symlink(o.link).string(), device);

    // Opens the link rather than the device, which also shows that the link leads to a working
    // terminal.
    Client client(o.link);
    ASSERT_TRUE(client.ok());
    client.send("I\r");
    EXPECT_EQ(client.lines(1), std::vector<std::string>{"i SIM001 KB13"});
    // Two commands in one write, and a stray line feed, are taken apart correctly.
    client.send("t\r\nD\r");
    // With four records, the six lines are "t 0" and ">" for t, then lines starting "d " for the
    // download. A stray empty command from the line feed would shift these positions.
    const auto reply = client.lines(6);
    ASSERT_EQ(reply.size(), 6U);
    EXPECT_EQ(reply[0], "t 0");
    EXPECT_EQ(reply[1], ">");
    EXPECT_EQ(reply[2].substr(0, 2), "d ");
    EXPECT_EQ(sim.commandCount('D'), 1);
  }
  // Leaving the scope destroys the simulator, which must remove its link. symlink_status is used
  // so that a link left dangling would still count as existing.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(o.link)));
}

TEST(SimTerminal, ClientsMayComeAndGo) {
  Options o;
  o.baud = 0;
  Simulator sim(o);
  std::string error;
  ASSERT_TRUE(sim.start(error)) << error;
  // Each Client closes at the end of the loop body, so every round connects to a device whose
  // previous client has just gone.
  for (int round = 0; round < 3; ++round) {
    Client client(sim.devicePath());
    ASSERT_TRUE(client.ok());
    client.send("I\r");
    EXPECT_EQ(client.lines(1).size(), 1U) << "round " << round;
  }
  EXPECT_EQ(sim.commandCount('I'), 3);
}

TEST(SimTerminal, OverlongCommandLineIsDropped) {
  Options o;
  o.baud = 0;
  Simulator sim(o);
  std::string error;
  ASSERT_TRUE(sim.start(error)) << error;
  Client client(sim.devicePath());
  client.send(std::string(5000, 'J') + "\rI\r");
  EXPECT_EQ(client.lines(1), std::vector<std::string>{"i SIM001 KB13"});
  EXPECT_EQ(sim.commandCount('J'), 0);
}

TEST(SimTerminal, PacedOutputArrivesWhole) {
  Options o;
  o.records = 20;
  o.baud = 115200;
  Simulator sim(o);
  std::string error;
  ASSERT_TRUE(sim.start(error)) << error;
  Client client(sim.devicePath());
  client.send("D\r");
  // Each line must be "d " followed by the three raw numbers of the record at the same index, with
  // none lost or merged by the pacing.
  const auto lines = client.lines(20);
  ASSERT_EQ(lines.size(), 20U);
  for (int i = 0; i < 20; ++i) {
    const auto raw = sim.rawRecord(i);
    EXPECT_EQ(lines[static_cast<std::size_t>(i)], "d " + std::to_string(raw[0]) + " " +
                                                      std::to_string(raw[1]) + " " +
                                                      std::to_string(raw[2]));
  }
}

TEST(SimTerminal, StopCutsTheDownloadShort) {
  Options o;
  o.records = 5000;
  o.baud = 9600;  // slow enough that the stop meets a running download
  Simulator sim(o);
  std::string error;
  ASSERT_TRUE(sim.start(error)) << error;
  Client client(sim.devicePath());
  client.send("D\r");
  // Waiting for three records makes sure the download is running before Q is sent.
  ASSERT_EQ(client.lines(3).size(), 3U);
  client.send("Q\r");
  std::vector<std::string> rest;
  // Reads one line at a time until the ">" line, or until lines() returns nothing because of the
  // deadline or a hang-up.
  for (auto line = client.lines(1); !line.empty() && line[0] != ">"; line = client.lines(1))
    rest.push_back(line[0]);
  // Only what was already queued ahead of the wire follows the stop.
  EXPECT_LT(rest.size(), 20U);
}

TEST(SimTerminal, HangsUpMidDownloadAndComesBack) {
  Options o;
  o.records = 50;
  o.baud = 0;
  o.link = uniqueLink("hangup");
  // The test expects the link to drop after no more than ten download lines and the terminal to
  // return after 200 ms.
  o.faults.hangUpAfter = 10;
  o.faults.comeBackAfterMs = 200;
  Simulator sim(o);
  std::string error;
  ASSERT_TRUE(sim.start(error)) << error;
  {
    Client client(o.link);
    client.send("D\r");
    const auto lines = client.lines(50);
    EXPECT_TRUE(client.hungUp);
    EXPECT_LE(lines.size(), 10U);
  }
  // The 200 ms return is asynchronous, so the test waits, up to kDeadline, for the plug-in counter
  // to reach one.
  ASSERT_TRUE(waitFor([&] { return sim.plugIns() == 1; }));
  EXPECT_EQ(sim.hangUps(), 1);
  EXPECT_EQ(std::filesystem::read_symlink(o.link).string(), sim.devicePath());
  // The logger kept its memory: the whole recording is there, and no second hang-up.
  Client again(o.link);
  ASSERT_TRUE(again.ok());
  again.send("D\r");
  // All 50 records come back on the second client, and hungUp stays false.
  EXPECT_EQ(again.lines(50).size(), 50U);
  EXPECT_FALSE(again.hungUp);
}

TEST(SimTerminal, UnplugAndPlugInOnRequest) {
  Options o;
  o.baud = 0;
  o.link = uniqueLink("unplug");
  Simulator sim(o);
  std::string error;
  ASSERT_TRUE(sim.start(error)) << error;
  Client client(o.link);
  // hangUp() takes effect asynchronously, so the counter is awaited before the device path and
  // link are checked.
  sim.hangUp();
  ASSERT_TRUE(waitFor([&] { return sim.hangUps() == 1; }));
  EXPECT_TRUE(sim.devicePath().empty());
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(o.link)));
  // The lines are ignored. The read on the dropped terminal is what sets hungUp.
  client.lines(1);
  EXPECT_TRUE(client.hungUp);

  // plugIn() is asynchronous as well. A new link appears and a new client can connect once
  // plugIns() reaches one.
  sim.plugIn();
  ASSERT_TRUE(waitFor([&] { return sim.plugIns() == 1; }));
  Client again(o.link);
  again.send("I\r");
  EXPECT_EQ(again.lines(1).size(), 1U);
}

}  // namespace
}  // namespace quilm::sim
