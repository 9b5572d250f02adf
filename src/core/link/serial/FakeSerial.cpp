// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/link/serial/FakeSerial.h"
#include "core/base/Serial.h"

#include <algorithm>

namespace quilm {

// Bytes that arrive while no port is open are dropped. Each carriage return counts as one pending
// line, so "12\r34\r" adds two, and no callback runs until deliver() is called.
void FakeSerial::receive(std::string_view bytes) {
  if (openPort_ == 0) return;  // nothing arrives on a closed port
  input_.append(bytes);
  pendingLines_ += static_cast<int>(std::count(bytes.begin(), bytes.end(), '\r'));
}

void FakeSerial::deliver() {
  // After hangUp() openPort_ is 0 but lostPort_ still holds the number, so lines that arrived
  // before the device vanished are still announced on that port.
  const int port = openPort_ != 0 ? openPort_ : lostPort_;
  // callback_ is checked on every pass because a callback may close the port, and close() empties
  // the callback.
  while (pendingLines_ > 0 && callback_ && port != 0) {
    --pendingLines_;
    // As on a real port: an earlier call may have read the line already.
    if (input_.find('\r') == std::string::npos) continue;
    callback_(port);
  }
  // Lines counted while no callback was installed are discarded, so a later deliver() does not
  // announce them.
  pendingLines_ = 0;
}

std::vector<std::string> FakeSerial::takeWritten() {
  std::vector<std::string> out;
  out.swap(written_);
  return out;
}

// The count includes failed attempts. Closing first means a reopen drops the earlier callback and
// the queued input, and a failed open leaves no port open.
int FakeSerial::open(int port, const LineSettings& settings, int, int) {
  ++opens_;
  close(port);
  if (port < 1 || port > 16 || !available_.contains(port)) return kSerialNoSuchPort;
  openPort_ = port;
  settings_ = settings;
  input_.clear();
  pendingLines_ = 0;
  return 0;
}

void FakeSerial::close(int port) {
  if (port != 0 && (port == openPort_ || port == lostPort_)) {
    openPort_ = 0;
    lostPort_ = 0;
    callback_ = nullptr;
    input_.clear();
    pendingLines_ = 0;
  }
}

bool FakeSerial::isOpen(int port) const {
  return port != 0 && port == openPort_;
}

void FakeSerial::flushIn(int port) {
  if (readable(port)) {
    input_.clear();
    pendingLines_ = 0;
  }
}

void FakeSerial::installLineCallback(int port, LineCallback callback) {
  if (port == openPort_) callback_ = std::move(callback);
}

int FakeSerial::inQueueLength(int port) const {
  return readable(port) ? static_cast<int>(input_.size()) : 0;
}

int FakeSerial::readTerm(int port, std::span<char> buffer, char terminator) {
  // A port lost to a hang-up stays readable until its queue is empty; after that it fails with -1.
  if (!readable(port) || (port == lostPort_ && input_.empty())) return -1;
  std::size_t n = 0;
  std::size_t used = 0;
  // Copies up to the terminator, which is consumed but not stored, or until the buffer is full.
  // Input "12\r34" gives 2 and leaves "34" queued.
  while (used < input_.size() && n < buffer.size()) {
    const char c = input_[used++];
    if (c == terminator) break;
    buffer[n++] = c;
  }
  input_.erase(0, used);
  return static_cast<int>(n);
}

void FakeSerial::hangUp() {
  if (openPort_ == 0) return;
  // What had arrived stays readable and its lines are still announced, as on a real port.
  hungUpPort_ = lostPort_ = openPort_;
  openPort_ = 0;
}

bool FakeSerial::readable(int port) const {
  return port != 0 && (port == openPort_ || port == lostPort_);
}

bool FakeSerial::takeHangUp(int port) {
  // This is a one-shot report: a second call for the same hang-up returns false.
  if (port == 0 || port != hungUpPort_) return false;
  hungUpPort_ = 0;
  return true;
}

PortInfo FakeSerial::describePort(int port) const {
  if (port < 1 || port > 16) return {};
  // A scripted PortInfo wins; otherwise one is made with device "fake<n>".
  if (const auto it = infos_.find(port); it != infos_.end()) return it->second;
  PortInfo info;
  info.device = "fake" + std::to_string(port);
  info.present = available_.contains(port);
  info.namedByUser = true;
  return info;
}

int FakeSerial::write(int port, std::string_view bytes) {
  if (port != openPort_ || openPort_ == 0) return -1;
  written_.emplace_back(bytes);
  // The responder's answer is queued at once but announced only by the next deliver().
  if (responder_) receive(responder_(bytes));
  return static_cast<int>(bytes.size());
}

}  // namespace quilm
