// SPDX-License-Identifier: GPL-3.0-or-later
// A serial run-time that records the conversation.
//
// Wraps another Serial and writes every byte sent and every byte read, with the time and
// with control characters escaped, to a transcript file; also the opening, closing and
// flushing of ports. main() switches it on when the environment variable QUILM_TRANSCRIPT
// names a file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "core/base/Serial.h"

namespace quilm {

class TranscriptSerial final : public Serial {
 public:
  // Appends to the file at `path`; ok() tells whether it could be opened.
  TranscriptSerial(Serial& inner, const std::string& path);
  ~TranscriptSerial() override;
  TranscriptSerial(const TranscriptSerial&) = delete;
  TranscriptSerial& operator=(const TranscriptSerial&) = delete;

  bool ok() const { return file_ != nullptr; }

  int open(int port, const LineSettings& settings, int inQueue, int outQueue) override;
  void close(int port) override;
  bool isOpen(int port) const override { return inner_.isOpen(port); }
  void setTimeout(int port, double seconds) override { inner_.setTimeout(port, seconds); }
  void flushIn(int port) override;
  void flushOut(int port) override { inner_.flushOut(port); }
  void installLineCallback(int port, LineCallback callback) override {
    inner_.installLineCallback(port, std::move(callback));
  }
  int inQueueLength(int port) const override { return inner_.inQueueLength(port); }
  int readTerm(int port, std::span<char> buffer, char terminator) override;
  int write(int port, std::string_view bytes) override;
  std::string errorString(int code) const override { return inner_.errorString(code); }
  bool takeHangUp(int port) override;
  PortInfo describePort(int port) const override { return inner_.describePort(port); }

 private:
  void record(int port, std::string_view what, std::string_view bytes = {}, bool escape = false);

  Serial& inner_;
  std::FILE* file_ = nullptr;
};

// Printable form of bytes: \r, \n, \t, \\ and \xHH for every other control or 8-bit byte.
std::string escapeBytes(std::string_view bytes);

}  // namespace quilm
