// SPDX-License-Identifier: GPL-3.0-or-later
// A serial port in memory, for tests. What the program writes is recorded and may be
// answered by a responder; received bytes are queued and delivered one line callback per
// carriage return when the test calls deliver().
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/Serial.h"

namespace quilm {

class FakeSerial final : public Serial {
 public:
  // Gets each written text; what it returns is queued as received bytes ("" for nothing).
  using Responder = std::function<std::string(std::string_view written)>;

  // Ports that open successfully (all 1..16 by default).
  void setAvailablePorts(std::set<int> ports) { available_ = std::move(ports); }
  void setResponder(Responder responder) { responder_ = std::move(responder); }
  // What describePort() tells for `port`. Unscripted numbers 1..16 are named by the user
  // ("fake<n>"), present while they are available.
  void setPortInfo(int port, PortInfo info) { infos_[port] = std::move(info); }
  // Queues bytes as if received on the open port (no callback yet).
  void receive(std::string_view bytes);
  // Runs the line callback once for each carriage return received since the last call.
  void deliver();
  // Everything written since the last take, in order; then forgets it.
  std::vector<std::string> takeWritten();
  const std::vector<std::string>& written() const { return written_; }
  int openCount() const { return opens_; }
  // The device vanishes: the port closes, bytes already received stay readable, and the
  // next takeHangUp() reports it.
  void hangUp();
  int openPort() const { return openPort_; }
  const LineSettings& lastSettings() const { return settings_; }

  int open(int port, const LineSettings& settings, int inQueue, int outQueue) override;
  void close(int port) override;
  bool isOpen(int port) const override;
  void setTimeout(int, double) override {}
  void flushIn(int port) override;
  void flushOut(int) override {}
  void installLineCallback(int port, LineCallback callback) override;
  int inQueueLength(int port) const override;
  int readTerm(int port, std::span<char> buffer, char terminator) override;
  int write(int port, std::string_view bytes) override;
  std::string errorString(int code) const override { return serialErrorText(code); }
  bool takeHangUp(int port) override;
  PortInfo describePort(int port) const override;

 private:
  bool readable(int port) const;

  std::set<int> available_{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  std::map<int, PortInfo> infos_;
  Responder responder_;
  std::string input_;
  int pendingLines_ = 0;
  std::vector<std::string> written_;
  LineCallback callback_;
  int openPort_ = 0;
  int hungUpPort_ = 0;
  int lostPort_ = 0;  // closed by a hang-up, its received bytes not yet all read
  int opens_ = 0;
  LineSettings settings_;
};

}  // namespace quilm
