// SPDX-License-Identifier: GPL-3.0-or-later
// The logger's side of the protocol: identification, status, setup, memory and download.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "SimLogger.h"
#include "SimSupport.h"
#include "model/clock/Clock.h"
#include "model/clock/PcClock.h"
#include "model/device/Catalogue.h"
#include "model/files/SpreadsheetFormat.h"
#include "model/sensor/Sensor.h"

namespace quilm::sim {

namespace {

// A start schedule below this is a start-mode code, not a start time.
constexpr std::uint32_t kLargestStartMode = 100;
constexpr int kLongLineBytes = 1500;

// Splits on spaces only, so runs of blanks collapse and leading or trailing blanks give no empty
// words; "S  60 C" gives S, 60 and C.
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ')
      ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ')
      ++pos;
    if (pos > start) words.push_back(line.substr(start, pos - start));
  }
  return words;
}

// A counter as the program writes it with %d: negative for times past 2068.
bool parseCounter(std::string_view text, std::uint32_t& value) {
  // The text is parsed into 64 bits so that both the negative values of %d and full unsigned
  // counters fit. A negative value wraps to its unsigned twin, so -1 becomes 4294967295.
  std::int64_t wide = 0;
  if (!parseWhole(text, wide)) return false;
  if (wide < std::numeric_limits<std::int32_t>::min() ||
      wide > std::numeric_limits<std::uint32_t>::max())
    return false;
  value = static_cast<std::uint32_t>(wide);
  return true;
}

// Deterministic noise in [-1, 1] for one value of one record.
double noise(std::uint32_t seed, int record, int channel) {
  // The seed fills the high half and the record is shifted left by two beside the channel's bits.
  // The add-and-multiply steps that follow scatter neighbouring inputs across all 64 bits.
  std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) ^
                    (static_cast<std::uint64_t>(static_cast<std::uint32_t>(record)) << 2) ^
                    static_cast<std::uint64_t>(channel);
  z += 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // z >> 11 keeps 53 bits, from 0 to 2^53 - 1. Dividing by 2^52 gives a value in [0, 2), and
  // subtracting 1 gives [-1, 1).
  return static_cast<double>(z >> 11) / static_cast<double>(1ULL << 52) - 1.0;
}

// Counts the channels this model has, from temperature to humidity. The 'A' command needs two
// limits for each of them.
int valuesOfLayout(int index) {
  int n = 0;
  for (int channel = kChannelTemp; channel <= kChannelRh; ++channel)
    if (hasChannel(index, channel)) ++n;
  return n;
}

}  // namespace

// XOR-ing the seed gives the line-noise generator a starting state different from the seed used
// for record noise.
Logger::Logger(const Options& options)
    : faults_(options.faults),
      seed_(options.seed),
      pcClock_(options.clock),
      garbageSeed_(options.seed ^ 0x5A5A5A5AU) {
  state_.index = indexOfModel(options.model);
  // rawRecord holds at most three values, and nextRecordLine reads raw[k] for each k below this
  // count.
  state_.valuesPerRecord = std::clamp(LOGGER_DATANUM(state_.index), 1, 3);
  state_.name = options.model;
  if (!options.version.empty()) {
    state_.name += "V" + options.version;
    // The float version is passed to pc2Log wherever counters are converted.
    state_.version = std::strtof(options.version.c_str(), nullptr);
  }
  state_.id = options.id;
  // The record count is capped at the model's capacity, and an interval of at least 1 keeps the
  // time arithmetic moving.
  state_.records = std::clamp(options.records, 0, recordCapacity(state_.index));
  state_.interval = std::max(options.interval, 1);
  state_.unit = options.unit;
  const std::uint32_t now = pcNow();
  // The product is taken in 64 bits so it cannot overflow. The recording is placed to end now: 100
  // records at 60 s start 6000 s ago, and a span longer than the clock gives a start of 0.
  const std::uint64_t span =
      static_cast<std::uint64_t>(state_.records) * static_cast<std::uint64_t>(state_.interval);
  const std::uint32_t start = span < now ? now - static_cast<std::uint32_t>(span) : 0;
  state_.startLog = pc2Log(start, state_.version);
  // This default calibration is what 'r' reports until 'R' replaces it.
  state_.tempCali = {701, 1000, 1350, 1800, 2550};
}

std::uint32_t Logger::pcNow() const {
  const SystemClock system;
  // When no clock was given, a local SystemClock supplies the time.
  return nowCounter(pcClock_ != nullptr ? *pcClock_ : system);
}

std::uint32_t Logger::loggerNow() const {
  // A clockLog of 0 means 'C' has not been received, so the logger follows the PC clock. Once it
  // is set, for example to X at steady second 100, a call at steady second 130 gives X + 30.
  if (state_.clockLog == 0) return pc2Log(pcNow(), state_.version);
  // The clock written last, run on since.
  return state_.clockLog + static_cast<std::uint32_t>(steadySeconds() - clockSetAt_);
}

int Logger::commandCount(char letter) const {
  // command() counts each letter before deciding whether to answer, so ignored and unanswered
  // commands are counted too.
  const auto it = counts_.find(letter);
  return it == counts_.end() ? 0 : it->second;
}

bool Logger::answers(char letter) const {
  // silent outranks everything else, and ignore outranks answerOnly. An empty answerOnly lets
  // every other letter through.
  if (faults_.silent) return false;
  if (faults_.ignore.find(letter) != std::string::npos) return false;
  return faults_.answerOnly.empty() || faults_.answerOnly.find(letter) != std::string::npos;
}

std::string Logger::garbageLine() {
  // Line noise, led by a character that neither completes an exchange nor is a keyword.
  std::string line = "#";
  // Each character steps the linear congruential state and takes its top byte. Lengths run from 10
  // to 59. A carriage return becomes a line feed, so the noise can hold line feeds but no carriage
  // returns.
  garbageSeed_ = garbageSeed_ * 1664525U + 1013904223U;
  const int length = 10 + static_cast<int>((garbageSeed_ >> 16) % 50);
  for (int k = 0; k < length; ++k) {
    garbageSeed_ = garbageSeed_ * 1664525U + 1013904223U;
    char c = static_cast<char>(garbageSeed_ >> 24);
    if (c == '\r') c = '\n';
    line += c;
  }
  return line;
}

std::string Logger::identificationLine() const {
  std::string id = state_.id;
  if (faults_.longTokens) id += "-TOOLONGTOKEN";
  return "i " + id + " " + state_.name;
}

std::string Logger::statusLine() const {
  // The status reports values, not records: 100 records of two values give "m 200 …".
  const int values = state_.records * state_.valuesPerRecord;
  char line[64];
  // The start counter is printed as two four-digit hex halves, the high half first.
  std::snprintf(line, sizeof line, "m %d %d %c %04X %04X", values, state_.interval, state_.unit,
                static_cast<unsigned>(state_.startLog >> 16),
                static_cast<unsigned>(state_.startLog & 0xFFFFU));
  return line;
}

double Logger::channelValue(int record, int channel) const {
  // A day-long swing peaking mid-afternoon, with a little noise.
  const std::uint64_t t = static_cast<std::uint64_t>(state_.startLog) +
                          static_cast<std::uint64_t>(record) * state_.interval;
  const double day = static_cast<double>(t % 86400) / 86400.0;
  // The sine peaks at day 0.625, which is 15:00 of the counter's day. Humidity follows the
  // opposite swing, is clamped to 1–99, and is never converted to Fahrenheit.
  const double wave = std::sin(2.0 * std::numbers::pi * (day - 0.375));
  const double n = noise(seed_, record, channel);
  double celsius = 0.0;
  switch (channel) {
    case kChannelTemp:
      celsius = 21.0 + 4.0 * wave + 0.3 * n;
      break;
    case kChannelTemp2:
      celsius = 6.0 + 7.0 * wave + 0.4 * n;
      break;
    default:
      return std::clamp(55.0 - 12.0 * wave + 1.5 * n, 1.0, 99.0);
  }
  // Fahrenheit applies only when the unit asks for it and the model has neither the
  // Celsius-records nor the thermistor ability.
  const bool fahrenheit = (state_.unit == 'F' || state_.unit == 'f') &&
                          !hasAbility(state_.index, kCelsiusRecords) &&
                          !hasAbility(state_.index, kThermistor);
  return fahrenheit ? celsius * 1.8 + 32.0 : celsius;
}

// Fills columns in channel order for the channels the model has. Error records get 100000 + 10 ×
// the error code, thermistor models get a resistance count, and other models get tenths of a
// degree, so 21.34 becomes 213.
std::array<std::int32_t, 3> Logger::rawRecord(int i) const {
  std::array<std::int32_t, 3> raw{};
  const auto& errors = faults_.errorRecords;
  const bool error = std::find(errors.begin(), errors.end(), i) != errors.end();
  int column = 0;
  for (int channel = kChannelTemp; channel <= kChannelRh && column < 3; ++channel) {
    if (!hasChannel(state_.index, channel)) continue;
    std::int32_t value = 0;
    if (error) {
      value = 100000 + 10 * faults_.errorCode;
    } else if (hasAbility(state_.index, kThermistor)) {
      value = ohmsToCount(temp2Res(static_cast<float>(channelValue(i, channel)), 'C'));
    } else {
      value = static_cast<std::int32_t>(std::lround(channelValue(i, channel) * 10.0));
    }
    raw[static_cast<std::size_t>(column++)] = value;
  }
  return raw;
}

std::optional<std::string> Logger::nextRecordLine() {
  if (!streaming_) return std::nullopt;
  // A negative stopAfter disables the early stop. Reaching either limit ends streaming, so later
  // calls return nothing until 'D' starts it again.
  if (sent_ >= state_.records || (faults_.stopAfter >= 0 && sent_ >= faults_.stopAfter)) {
    streaming_ = false;
    return std::nullopt;
  }
  const auto& errors = faults_.errorRecords;
  const bool error = std::find(errors.begin(), errors.end(), sent_) != errors.end();
  const auto raw = rawRecord(sent_);
  std::string line = "d";
  for (int k = 0; k < state_.valuesPerRecord; ++k) {
    char value[24];
    // Error records are sent as "E<code>" tokens rather than their raw values. The longTokens
    // fault zero-pads each value to twelve digits.
    if (error)
      std::snprintf(value, sizeof value, " E%d", faults_.errorCode);
    else if (faults_.longTokens)
      std::snprintf(value, sizeof value, " %012d", raw[static_cast<std::size_t>(k)]);
    else
      std::snprintf(value, sizeof value, " %d", raw[static_cast<std::size_t>(k)]);
    line += value;
  }
  ++sent_;
  return line;
}

std::vector<std::string> Logger::command(std::string_view line) {
  // Spaces and line feeds are trimmed from both ends. The first remaining character picks the
  // command.
  while (!line.empty() && (line.back() == ' ' || line.back() == '\n'))
    line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\n'))
    line.remove_prefix(1);
  if (line.empty()) return {};
  ++counts_[line.front()];
  if (!answers(line.front())) return {};
  // A refusal: a reply, but none that ends the exchange, and nothing is taken.
  const bool refused = faults_.refuse.find(line.front()) != std::string::npos;
  // A refused letter gets "?" and its answer() never runs, so nothing it would set is changed.
  std::vector<std::string> replies = refused ? std::vector<std::string>{"?"} : answer(line);
  // When no reply is sent, neither a noise line nor a long line is sent, and replyLines_ counts
  // only exchanges that got a reply.
  if (replies.empty()) return replies;
  ++replyLines_;
  std::vector<std::string> out;
  // With garbageEvery at 3, a noise line comes before the 3rd, 6th and later replies. Noise lines
  // always come before the real replies.
  if (faults_.garbageEvery > 0 && replyLines_ % faults_.garbageEvery == 0)
    out.push_back(garbageLine());
  if (faults_.longLines) {
    // Runs longer than a token, never a keyword, never led by a lower-case letter even
    // where a reader cuts the line into pieces.
    std::string longLine = "#";
    // Each 17-character piece is appended until the length reaches 1500, so the line ends at 1 +
    // 17 × 89 = 1514 bytes.
    while (static_cast<int>(longLine.size()) < kLongLineBytes)
      longLine += "X123456789012345 ";
    out.push_back(longLine);
  }
  out.insert(out.end(), replies.begin(), replies.end());
  return out;
}

std::vector<std::string> Logger::answer(std::string_view line) {
  const char letter = line.front();
  const auto words = splitWords(line);
  const bool single = words.size() == 1 && words[0].size() == 1;
  // A write lock makes J, C, A, S and R return nothing; 't' reports the lock as "t 1".
  const bool settingRefused = faults_.writeLocked;
  switch (letter) {
    case 'I':
      if (!single) return {};
      return {identificationLine()};
    case 'M':
      if (!single) return {};
      return {statusLine()};
    case 't':
      if (!single) return {};
      return {faults_.writeLocked ? "t 1" : "t 0", ">"};
    case 'D':
      if (!single) return {};
      // Records follow later through nextRecordLine. The prompt is held back until then, except
      // when there is nothing to send.
      streaming_ = true;
      sent_ = 0;
      // With nothing recorded the prompt alone ends the exchange.
      if (state_.records == 0 || faults_.stopAfter == 0) return {">"};
      return {};
    case 'Q':
      if (!single) return {};
      streaming_ = false;
      return {">"};
    case 'r':
      if (!single) return {};
      if (hasAbility(state_.index, kTempCalibration)) {
        std::string reply = "r";
        for (const auto v : state_.tempCali)
          reply += " " + std::to_string(v);
        return {reply, ">"};
      }
      if (hasAbility(state_.index, kRhCalibration))
        return {"r " + state_.rhCaliZ + " " + state_.rhCaliS, ">"};
      return {">"};
    case 'J': {
      // "J <identifier> <sleep>": the identifier is everything up to the last blank.
      if (settingRefused || line.size() < 2 || line[1] != ' ') return {};
      const std::string_view rest = line.substr(2);
      // The identifier may contain blanks and is cut to 11 characters, so "J my box 30" sets "my
      // box" with a sleep of 30.
      const std::size_t blank = rest.rfind(' ');
      int sleep = 0;
      if (blank == std::string_view::npos || !parseWhole(rest.substr(blank + 1), sleep)) return {};
      state_.id = rest.substr(0, std::min<std::size_t>(blank, 11));
      state_.sleep = sleep;
      return {">"};
    }
    case 'C': {
      std::uint32_t counter = 0;
      if (settingRefused || words.size() != 2 || !parseCounter(words[1], counter)) return {};
      state_.clockLog = counter;
      // The steady time is recorded so that loggerNow can run the written clock on.
      clockSetAt_ = steadySeconds();
      return {">"};
    }
    case 'A': {
      // Models whose unit picks the alarm channel take two limits; others take two for each
      // channel, so a temperature-and-humidity model expects four numbers after the letter.
      const std::size_t expected =
          hasAbility(state_.index, kUnitPicksAlarmChannel)
              ? 2U
              : 2U * static_cast<std::size_t>(valuesOfLayout(state_.index));
      if (settingRefused || words.size() != expected + 1) return {};
      std::vector<std::int32_t> limits(expected);
      for (std::size_t k = 0; k < expected; ++k)
        if (!parseWhole(words[k + 1], limits[k])) return {};
      state_.alarm = std::move(limits);
      return {">"};
    }
    case 'S': {
      int rate = 0;
      int points = 0;
      std::uint32_t schedule = 0;
      // The rate must be 1 to 43200, the unit one of C, F, c or f, and the points 0 to 255. Any
      // failure leaves all settings unchanged.
      if (settingRefused || words.size() != 5 || !parseWhole(words[1], rate) || rate < 1 ||
          rate > 43200 || words[2].size() != 1 ||
          std::string_view("CFcf").find(words[2][0]) == std::string_view::npos ||
          !parseCounter(words[3], schedule) || !parseWhole(words[4], points) || points < 0 ||
          points > 255)
        return {};
      state_.interval = rate;
      state_.unit = words[2][0];
      state_.schedule = schedule;
      state_.samplePoints = points;
      // A schedule of 100 or more is itself the start counter. Below that it is a start-mode code,
      // and the held records are back-dated from the logger's clock.
      if (schedule >= kLargestStartMode) {
        state_.startLog = schedule;
      } else {
        // Started now: the recording held so far is taken to end at the logger's clock.
        const std::uint64_t span = static_cast<std::uint64_t>(state_.records) *
                                   static_cast<std::uint64_t>(state_.interval);
        const std::uint32_t clock = loggerNow();
        state_.startLog = span < clock ? clock - static_cast<std::uint32_t>(span) : 0;
      }
      return {">"};
    }
    case 'R': {
      if (settingRefused) return {};
      if (hasAbility(state_.index, kTempCalibration)) {
        std::array<std::int32_t, 5> values{};
        // Temperature calibration takes exactly five whole numbers.
        if (words.size() != 6) return {};
        for (std::size_t k = 0; k < values.size(); ++k)
          if (!parseWhole(words[k + 1], values[k])) return {};
        state_.tempCali = values;
        return {">"};
      }
      if (hasAbility(state_.index, kRhCalibration)) {
        // Humidity calibration takes two words of at most 11 characters each, stored as text and
        // echoed by 'r'. A model with neither calibration gets no reply.
        if (words.size() != 3 || words[1].size() > 11 || words[2].size() > 11) return {};
        state_.rhCaliZ = words[1];
        state_.rhCaliS = words[2];
        return {">"};
      }
      return {};
    }
    default:
      // Unknown letters get no reply, though command() has already counted them.
      return {};
  }
}

}  // namespace quilm::sim
