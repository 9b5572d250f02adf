// The logger simulator: plays a catalogue model on a pseudo-terminal.
//
// Two layers. `Logger` is the logger's side of the text protocol without any I/O: it takes
// one command line and gives back the reply lines, streams records during a download and
// keeps whatever was written to it, so tests can drive it directly. `Simulator` puts a
// Logger on a pseudo-terminal, on its own thread, paces the output at a baud rate and plays
// the transport faults (hanging up, coming back on a new terminal).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "clock/PcClock.h"

namespace quilm::sim {

// Misbehaviour on demand. Everything off by default.
struct Faults {
  bool silent = false;            // reads every command, answers none
  std::string answerOnly;         // when not empty: only these command letters are answered
  bool writeLocked = false;       // the setup-lock query is answered with 1
  int garbageEvery = 0;           // a garbage line before every Nth reply line (0: never)
  bool longTokens = false;        // identifier and data values longer than a 10-character token
  bool longLines = false;         // a 1500-byte line before every reply
  int stopAfter = -1;             // a download stops after this many records (-1: never)
  int hangUpAfter = -1;           // the terminal is closed after this many records, once
  int comeBackAfterMs = -1;       // after a hang-up a new terminal appears after this delay
  std::vector<int> errorRecords;  // records (from 0) whose values are error tokens
  int errorCode = 3;              // the n of the error token "E<n>"
};

struct Options {
  std::string model = "KB13";  // catalogue model code, without version suffix
  std::string version;         // firmware version "x.y"; empty: the name carries none
  std::string id = "SIM001";
  int records = 100;
  int interval = 60;  // seconds between records
  char unit = 'C';
  std::uint32_t seed = 1;
  int baud = 9600;       // 0: as fast as the terminal takes it
  std::string link;      // symbolic link to the terminal's device, made and removed by us
  bool verbose = false;  // report every command line on standard error
  Faults faults;
  // The logger's idea of "now" (the recording ends here). Null: the system clock.
  const PcClock* clock = nullptr;
};

// Parses the command-line arguments (without the program name) into `options`. Returns
// false and a message in `error` for an unknown option or a bad value; `help` is set
// for --help.
bool parseArguments(std::span<const std::string> args, Options& options, std::string& error,
                    bool& help);
std::string usage();

// What the logger holds: the recording's status and everything that was written to it.
struct LoggerState {
  int index = 1;  // catalogue index of the model
  int valuesPerRecord = 1;
  std::string name;  // the device name as sent, version suffix included
  float version = 2.4F;
  std::string id;
  int sleep = 0;
  int records = 0;
  int interval = 60;
  char unit = 'C';
  std::uint32_t startLog = 0;  // start of the recording, in the logger's own counter form
  std::uint32_t clockLog = 0;  // last clock written, in the logger's form (0: never set)
  std::uint32_t schedule = 0;  // start mode code or start time of the last setup
  int samplePoints = 3;
  std::vector<std::int32_t> alarm;  // limits of the last alarm command, in its order
  std::array<std::int32_t, 5> tempCali{};
  std::string rhCaliZ = "-1.0";
  std::string rhCaliS = "5.0";
};

class Logger {
 public:
  explicit Logger(const Options& options);

  // One command line as received (carriage return removed). Returns the reply lines,
  // each without its carriage return; empty when the logger stays silent.
  std::vector<std::string> command(std::string_view line);
  // The next data line of a running download; nullopt when the download has ended.
  std::optional<std::string> nextRecordLine();
  bool streaming() const { return streaming_; }
  // Records sent since the download command.
  int recordsSent() const { return sent_; }

  // The raw values of record i as sent (tenths, or converter counts for a thermistor
  // model; an error record gives 100000 + 10 n here, as the reply parser reads "E<n>").
  std::array<std::int32_t, 3> rawRecord(int i) const;
  // The status line the logger would send now.
  std::string statusLine() const;
  const LoggerState& state() const { return state_; }
  // How many command lines of each letter arrived.
  int commandCount(char letter) const;

 private:
  std::vector<std::string> answer(std::string_view line);
  bool answers(char letter) const;
  std::string garbageLine();
  std::string identificationLine() const;
  double channelValue(int record, int channel) const;  // in the recording's unit
  std::uint32_t pcNow() const;
  std::uint32_t loggerNow() const;  // the logger's clock, in its own form

  Faults faults_;
  std::uint32_t seed_;
  const PcClock* pcClock_;
  double clockSetAt_ = 0.0;
  LoggerState state_;
  bool streaming_ = false;
  int sent_ = 0;
  int replyLines_ = 0;
  std::uint32_t garbageSeed_;
  std::map<char, int> counts_;
};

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
