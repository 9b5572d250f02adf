// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/serial/TranscriptSerial.h"
#include "core/base/Serial.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace quilm {
namespace {

// Gives local time as "YYYY-MM-DD HH:MM:SS.mmm". The milliseconds are taken from the same clock
// reading as the seconds.
std::string timestamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  char out[48];
  // "%.*s" prints only the n characters strftime wrote, so a zero result yields just the
  // milliseconds part.
  std::snprintf(out, sizeof out, "%.*s.%03d", static_cast<int>(n), text, static_cast<int>(millis));
  return out;
}

}  // namespace

// Turns bytes into one readable line: "OK\r" with byte 0x01 becomes "OK\\r\\x01". The backslash
// itself is doubled, so an escape in the output cannot be confused with a literal backslash.
std::string escapeBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 8);
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        // All other bytes below 0x20 and every byte from 0x7F up become two hex digits. For 0x1B,
        // u >> 4 is 1 and u & 0x0F is 11, giving "\x1B".
        if (u < 0x20 || u >= 0x7F) {
          static constexpr char kHex[] = "0123456789ABCDEF";
          out += "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 0x0F];
        } else {
          out += c;
        }
    }
  }
  return out;
}

TranscriptSerial::TranscriptSerial(Serial& inner, const std::string& path) : inner_(inner) {
  file_ = std::fopen(path.c_str(), "a");
  if (file_) record(0, "transcript started");
}

TranscriptSerial::~TranscriptSerial() {
  if (file_) {
    record(0, "transcript ended");
    std::fclose(file_);
  }
}

void TranscriptSerial::record(int port, std::string_view what, std::string_view bytes,
                              bool escape) {
  if (!file_) return;
  // Port 0 marks lines about the transcript itself, which carry no "COMn".
  const std::string line = timestamp() + (port > 0 ? " COM" + std::to_string(port) : "") + " " +
                           std::string(what) + (escape ? " " + escapeBytes(bytes) : "") + "\n";
  std::fputs(line.c_str(), file_);
  std::fflush(file_);  // a crash must not take the last lines with it
}

int TranscriptSerial::open(int port, const LineSettings& s, int inQueue, int outQueue) {
  // The attempted settings and the result are recorded even when opening fails, so a refused port
  // is visible in the file.
  const int result = inner_.open(port, s, inQueue, outQueue);
  record(port, "open " + std::to_string(s.baudRate) + " baud, parity " + std::to_string(s.parity) +
                   ", " + std::to_string(s.dataBits) + " data bits, " + std::to_string(s.stopBits) +
                   " stop bits -> " + std::to_string(result));
  return result;
}

void TranscriptSerial::close(int port) {
  // Asked before closing, so closing a port that was not open leaves no line.
  const bool wasOpen = inner_.isOpen(port);
  inner_.close(port);
  if (wasOpen) record(port, "close");
}

void TranscriptSerial::flushIn(int port) {
  // The length is taken before the flush, since the flush empties the queue.
  const int dropped = inner_.inQueueLength(port);
  inner_.flushIn(port);
  if (dropped > 0) record(port, "flush: " + std::to_string(dropped) + " bytes dropped");
}

int TranscriptSerial::readTerm(int port, std::span<char> buffer, char terminator) {
  // Comparing queue lengths shows whether the terminator was consumed. With 5 bytes "12\r34"
  // queued, the read returns 2 and leaves 2, and 5 − 2 = 3 = 2 + 1, so '\r' is added to the
  // record.
  const int before = inner_.inQueueLength(port);
  const int result = inner_.readTerm(port, buffer, terminator);
  // Failed reads leave no line.
  if (result < 0) return result;
  const auto n = static_cast<std::size_t>(result);
  std::string got(buffer.data(), std::min(n, buffer.size()));
  // The terminator is taken from the line but was received all the same; when the read had
  // to wait, whether it came cannot be told, so it is left out.
  if (before - inner_.inQueueLength(port) == result + 1) got += terminator;
  record(port, "<", got, true);
  return result;
}

int TranscriptSerial::write(int port, std::string_view bytes) {
  const int result = inner_.write(port, bytes);
  // Writes to a closed port are recorded too, marked so, with the bytes that were not sent.
  record(port, result < 0 ? "> (port closed)" : ">", bytes, true);
  return result;
}

bool TranscriptSerial::takeHangUp(int port) {
  const bool hungUp = inner_.takeHangUp(port);
  if (hungUp) record(port, "device vanished");
  return hungUp;
}

}  // namespace quilm
