// SPDX-License-Identifier: GPL-3.0-or-later
// The logger's side of the text protocol without any I/O: it takes one command line and
// gives back the reply lines, streams records during a download and keeps whatever was
// written to it, so tests can drive it directly.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SimOptions.h"
#include "model/clock/PcClock.h"

namespace quilm::sim {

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

}  // namespace quilm::sim
