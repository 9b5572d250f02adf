// SPDX-License-Identifier: GPL-3.0-or-later
// What the simulator plays: the model, its recording and the faults, as set on the command
// line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/clock/PcClock.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm::sim {

// Misbehaviour on demand. Everything off by default.
struct Faults {
  bool silent = false;            // reads every command, answers none
  std::string answerOnly;         // when not empty: only these command letters are answered
  std::string ignore;             // these command letters are read and never answered
  std::string refuse;             // these command letters are answered "?" and change nothing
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

}  // namespace quilm::sim
