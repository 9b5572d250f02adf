// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a reply line into typed replies, without acting on them.
//
// One line may carry several replies ("i ID NAME m 100 60 C 0 0 >"). What a data record
// or a calibration reply holds depends on the connected model, so the catalogue index is
// part of the input; everything else comes from the line alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/link/Tokenizer.h"

namespace quilm {

struct Identification {
  std::string id;
  std::string name;
};

struct Status {
  std::int32_t length = 0;
  // The interval token: without it the status is cut short and not to be taken.
  std::optional<std::string> interval;
  char unit = '\0';
  std::uint32_t high = 0;  // upper and lower 16 bits of the logger counter of the
  std::uint32_t low = 0;   // first record
  bool complete() const { return interval.has_value(); }
};

struct DataRecord {
  int count = 0;  // values the model sends per record (0..3)
  std::array<std::int32_t, 3> values{};
  // Whether each value arrived as a number; a missing one reads as 0 and is not whole.
  std::array<bool, 3> whole{true, true, true};
  bool damaged() const;
};

struct CalibrationReply {
  // Five temperature values for a model with temperature calibration.
  std::optional<std::array<std::int32_t, 5>> temperature;
  // Zero and span texts for a model with humidity calibration.
  std::optional<std::pair<std::string, std::string>> humidity;
};

struct SetupLock {
  std::int32_t locked = 0;  // 1: the logger's setup may not be written
};

struct Prompt {};

using Reply = std::variant<Identification, Status, DataRecord, CalibrationReply, SetupLock, Prompt>;

// Whether a value token is a number: optional sign and digits, or "E" and digits (a
// logger error code). Anything else, or no token, is no reading.
bool isValueToken(std::optional<std::string_view> token);

// The replies of `line`, in order, for the model of catalogue index `index` (or of the model
// an identification earlier on the line names). Tokens that are no keyword are skipped.
std::vector<Reply> parseReply(std::string_view line, int index);
// The same on a received line in place.
std::vector<Reply> parseReply(RxBuffer& rx, int index);

}  // namespace quilm
