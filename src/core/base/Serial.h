// SPDX-License-Identifier: GPL-3.0-or-later
// The serial run-time: the few port operations the link relies on.
//
// Ports are numbered 1..16. QtSerial drives real devices; FakeSerial is scripted by tests.
// TranscriptSerial wraps either one and writes every byte sent and received to a log.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quilm {

enum class Parity { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };

struct LineSettings {
  int baudRate = 9600;
  int parity = 0;  // Parity as integer, the form the settings window stores
  int dataBits = 8;
  int stopBits = 1;
};

// What the system tells about the device behind a port number.
enum class PortKind { Unknown, Usb, BuiltIn, PseudoTerminal };

struct PortInfo {
  std::string device;        // the device the number opens; "" when none is known
  bool present = false;      // the device exists now
  bool namedByUser = false;  // chosen in the environment or in Quilm.ini, not by default
  PortKind kind = PortKind::Unknown;
  std::string manufacturer;  // as the system reports them; may be empty
  std::string product;
  std::string usbIds;  // "vvvv:pppp" for a USB device, else ""
};

// Negative results of open().
inline constexpr int kSerialNoSuchPort = -2;
inline constexpr int kSerialOpenFailed = -3;
inline constexpr int kSerialBadSettings = -4;
// The device exists but the user may not open it (not in the group that owns it).
inline constexpr int kSerialNoPermission = -5;
// The path names something that is no serial device: a folder or a plain file.
inline constexpr int kSerialNotADevice = -6;

class Serial {
 public:
  // Called on the user-interface thread once for each carriage return that arrives, but
  // only while a carriage return is still waiting unread (an earlier call may have read it).
  using LineCallback = std::function<void(int port)>;

  virtual ~Serial() = default;

  // Opens port 1..16; returns 0 or a negative error. Opening an open port reopens it.
  virtual int open(int port, const LineSettings& settings, int inQueue, int outQueue) = 0;
  // Closing a port that is not open is harmless.
  virtual void close(int port) = 0;
  virtual bool isOpen(int port) const = 0;
  virtual void setTimeout(int port, double seconds) = 0;
  virtual void flushIn(int port) = 0;
  virtual void flushOut(int port) = 0;
  // Registers the callback for carriage return; registering again replaces it.
  virtual void installLineCallback(int port, LineCallback callback) = 0;
  // Bytes received and not yet read.
  virtual int inQueueLength(int port) const = 0;
  // Reads one line, or as much of it as fits, into `buffer`; returns the count stored or a
  // negative error. It stops at the first of:
  //  - the terminator, arriving while the buffer still has room: consumed, not stored;
  //  - a full buffer: nothing more is taken, not even a terminator that is next in line.
  //    So a full buffer means "the line may go on", and a reader that then drops bytes up
  //    to the terminator drops exactly the rest of this line, never the next one;
  //  - the time-out (or the device went away): what came is handed over.
  // Zero bytes are bytes like any other. An empty buffer reads nothing.
  virtual int readTerm(int port, std::span<char> buffer, char terminator) = 0;
  // Queues bytes for sending; returns the count queued or a negative error.
  virtual int write(int port, std::string_view bytes) = 0;
  virtual std::string errorString(int code) const = 0;
  // True once after the device behind an open port vanished (cable pulled, peer hung
  // up). The port then counts as closed, but what had arrived stays readable (reading past
  // it is an error); the run-time opens it again by itself on a later write once the device
  // is back.
  virtual bool takeHangUp(int port) = 0;
  // The device behind port 1..16, looked up afresh; an empty PortInfo for other numbers.
  virtual PortInfo describePort(int port) const = 0;
};

std::string serialErrorText(int code);

}  // namespace quilm
