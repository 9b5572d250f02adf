// SPDX-License-Identifier: GPL-3.0-or-later
// The transcript records both directions of the conversation, escaped and timed.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cctype>

#include "core/base/Serial.h"
#include "core/link/serial/FakeSerial.h"
#include "core/link/serial/TranscriptSerial.h"

namespace quilm {
namespace {

// Reads the file with getline, which drops each newline; a file that cannot be opened yields an
// empty vector because the first read already fails.
std::vector<std::string> linesOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

TEST(TranscriptSerial, RecordsBothDirectionsWithTimes) {
  // The process id keeps concurrent runs on separate logs, and removing any old file first leaves
  // only this run's lines to check.
  const auto path = std::filesystem::temp_directory_path() /
                    ("quilm-transcript-" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(path);
  FakeSerial fake;
  // Only the exact bytes "I\r" get a reply; every other write gets an empty string.
  fake.setResponder([](std::string_view written) {
    return written == "I\r" ? std::string(">I,12,AB\x01\r") : std::string();
  });
  std::vector<std::string> lines;
  {
    // The inner scope destroys the transcript wrapper before the log file is read back.
    TranscriptSerial serial(fake, path.string());
    ASSERT_TRUE(serial.ok());
    ASSERT_EQ(serial.open(3, LineSettings{}, 1024, 1024), 0);
    serial.installLineCallback(3, [&](int port) {
      std::array<char, 64> buffer{};
      const int n = serial.readTerm(port, buffer, '\r');
      lines.emplace_back(buffer.data(), static_cast<std::size_t>(std::max(n, 0)));
    });
    EXPECT_EQ(serial.write(3, "I\r"), 2);
    fake.deliver();
    serial.close(3);
    EXPECT_EQ(serial.write(3, "M\r"), -1);
  }
  EXPECT_EQ(lines, std::vector<std::string>{">I,12,AB\x01"});

  const std::vector<std::string> log = linesOf(path);
  // Every line starts with a time stamp "YYYY-MM-DD hh:mm:ss.mmm ".
  const std::string shape = "dddd-dd-dd dd:dd:dd.ddd ";
  // A line counts as stamped only if it is longer than the pattern and each 'd' matches a digit
  // and every other character matches exactly; the loop stops at the first mismatch.
  for (const std::string& line : log) {
    bool stamped = line.size() > shape.size();
    for (std::size_t i = 0; stamped && i < shape.size(); ++i) {
      // The cast to unsigned char keeps isdigit defined for bytes above 0x7F.
      const bool digit = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
      stamped = shape[i] == 'd' ? digit : line[i] == shape[i];
    }
    EXPECT_TRUE(stamped) << line;
  }
  std::string all;
  for (const std::string& line : log)
    all += line.substr(24) + "\n";
  EXPECT_NE(all.find("COM3 open 9600 baud, parity 0, 8 data bits, 1 stop bits -> 0\n"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("COM3 > I\\r\n"), std::string::npos) << all;
  // Received bytes are logged escaped, with '\r' written as "\r" and byte 1 as "\x01".
  EXPECT_NE(all.find("COM3 < >I,12,AB\\x01\\r\n"), std::string::npos) << all;
  EXPECT_NE(all.find("COM3 close\n"), std::string::npos) << all;
  EXPECT_NE(all.find("COM3 > (port closed) M\\r\n"), std::string::npos) << all;
  std::filesystem::remove(path);
}

// An unopenable log makes ok() false, yet open and write still reach the fake.
TEST(TranscriptSerial, UnwritableFileLeavesThePortWorking) {
  FakeSerial fake;
  TranscriptSerial serial(fake, "/nonexistent-dir/quilm.log");
  EXPECT_FALSE(serial.ok());
  EXPECT_EQ(serial.open(1, LineSettings{}, 1024, 1024), 0);
  EXPECT_EQ(serial.write(1, "I\r"), 2);
  EXPECT_EQ(fake.written().size(), 1u);
}

// Plain text passes through unchanged, a backslash is doubled, tab, CR and LF get letter escapes,
// any other byte becomes \x plus two upper-case hex digits, and empty input stays empty.
TEST(TranscriptSerial, EscapesEveryByteThatIsNotPlainText) {
  const struct {
    std::string bytes;
    const char* shown;
  } cases[] = {
      {"d,1,215\r", "d,1,215\\r"},
      {std::string("\0\x1b\x7f\xff", 4), "\\x00\\x1B\\x7F\\xFF"},
      {"a\\b\tc\n", "a\\\\b\\tc\\n"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(escapeBytes(c.bytes), c.shown);
}

}  // namespace
}  // namespace quilm
