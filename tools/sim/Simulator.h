// SPDX-License-Identifier: GPL-3.0-or-later
// The logger simulator: plays a catalogue model on a pseudo-terminal.
//
// Two layers. `Logger` (SimLogger.h) is the logger's side of the text protocol without any
// I/O. `Simulator` puts a Logger on a pseudo-terminal, on its own thread, paces the output
// at a baud rate and plays the transport faults (hanging up, coming back on a new terminal).
// The options and faults both take are in SimOptions.h; this header includes both.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "SimLogger.h"
#include "SimOptions.h"

namespace quilm::sim {

// A Logger on a pseudo-terminal, served by its own thread.
class Simulator {
 public:
  explicit Simulator(Options options);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Opens the terminal, makes the link and starts the thread. False and `error` on failure.
  bool start(std::string& error);
  // Stops the thread, closes the terminal and removes the link. Safe to call twice.
  void stop();

  // The device path of the terminal's client side (changes after a come-back); empty
  // while hung up.
  std::string devicePath() const;
  const std::string& linkPath() const { return options_.link; }

  // Unplugs the logger now (closes the terminal, removes the link); plugIn makes a new
  // terminal and points the link at it.
  void hangUp();
  void plugIn();
  int hangUps() const { return hangUps_.load(); }
  int plugIns() const { return plugIns_.load(); }

  // Read under the lock, for tests.
  int commandCount(char letter) const;
  // Data records written to the terminal so far, every download counted.
  int recordsSent() const { return recordsSent_.load(); }
  LoggerState state() const;
  std::array<std::int32_t, 3> rawRecord(int i) const;

 private:
  bool openTerminal(std::string& error);
  void closeTerminal();
  void run();
  void readCommands();
  void refillStream();
  void sendPaced();
  void wake();

  Options options_;
  mutable std::mutex mutex_;  // guards logger_, path_
  Logger logger_;
  std::string path_;
  int master_ = -1;
  int slave_ = -1;  // held open so the master never reads end-of-file between clients
  std::array<int, 2> wakePipe_{-1, -1};
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> hangUpRequests_{0};
  std::atomic<int> plugInRequests_{0};
  std::atomic<int> hangUps_{0};
  std::atomic<int> plugIns_{0};
  bool hungUpOnce_ = false;
  std::atomic<int> recordsSent_{0};

  // Thread-only state.
  std::string inLine_;
  bool inLineTooLong_ = false;
  struct Pending {
    std::string bytes;
    bool record = false;
  };
  std::deque<Pending> out_;
  std::size_t outOffset_ = 0;  // bytes of out_.front() already written
  int recordsWritten_ = 0;
  double nextSend_ = 0.0;  // steady seconds at which the next character may go
  double comeBackAt_ = -1.0;
  double hangUpAt_ = -1.0;  // a hang-up fault waiting for the client to read what it has
};

}  // namespace quilm::sim
