// SPDX-License-Identifier: GPL-3.0-or-later
// A pseudo-terminal behind port 5, for the tests of the Qt serial run-time.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/Serial.h"
#include "qt/QtTestSupport.h"
#include "qt/link/serial/QtSerial.h"

namespace quilm::test {

inline constexpr int kPort = 5;

// A pseudo-terminal: the program opens its slave side as COM5, the test plays the logger
// on the master side.
class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const char* name = ptsname(master);
    ASSERT_NE(name, nullptr);
    setenv("QUILM_PORT5", name, 1);
    serial = std::make_unique<QtSerial>("");
    ASSERT_EQ(serial->open(kPort, LineSettings{}, 1024, 1024), 0);
    serial->setTimeout(kPort, 1.0);
  }
  void TearDown() override {
    serial.reset();
    if (master >= 0) ::close(master);
    unsetenv("QUILM_PORT5");
  }

  void send(std::string_view bytes) {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the program sent, collected until `count` bytes came or time ran out.
  std::string receive(std::size_t count) {
    std::string got;
    test::runUntil([&] {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
        char buffer[256];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
      }
      return got.size() >= count;
    });
    return got;
  }
  std::string readLine(std::size_t room = 1024) {
    std::vector<char> buffer(room);
    const int n = serial->readTerm(kPort, buffer, '\r');
    return n < 0 ? "<error>" : std::string(buffer.data(), static_cast<std::size_t>(n));
  }

  int master = -1;
  std::unique_ptr<QtSerial> serial;
};

}  // namespace quilm::test
