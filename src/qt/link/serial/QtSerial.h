// SPDX-License-Identifier: GPL-3.0-or-later
// The serial run-time on QSerialPort.
//
// Port numbers 1..16 map to devices by the rules of PortMap.h. Received bytes go into a
// buffer of our own; for every carriage return that arrives the line callback is queued to
// run on the user-interface thread, never inside another callback. While bytes stream in,
// the port reads them in batches (a pause of 20 ms after each), not one wake-up per byte. A
// port whose device goes away (the other side hangs up, the cable is pulled) is closed at
// once.
#pragma once

#include <memory>
#include <string>

#include "core/base/Serial.h"

namespace quilm {

class QtSerial final : public Serial {
 public:
  // configDir holds Quilm.ini with the optional [Ports] section.
  explicit QtSerial(std::string configDir);
  ~QtSerial() override;

  int open(int port, const LineSettings& settings, int inQueue, int outQueue) override;
  void close(int port) override;
  bool isOpen(int port) const override;
  void setTimeout(int port, double seconds) override;
  void flushIn(int port) override;
  void flushOut(int port) override;
  void installLineCallback(int port, LineCallback callback) override;
  int inQueueLength(int port) const override;
  int readTerm(int port, std::span<char> buffer, char terminator) override;
  int write(int port, std::string_view bytes) override;
  std::string errorString(int code) const override;
  bool takeHangUp(int port) override;
  PortInfo describePort(int port) const override;

  // Error signals the port has raised since it was opened (to check that a vanished device
  // does not keep the program busy).
  int errorSignals(int port) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The Qt serial run-time with Quilm.ini looked up next to the program.
std::unique_ptr<Serial> makeQtSerial();
std::unique_ptr<Serial> makeQtSerial(std::string configDir);

}  // namespace quilm
