#include "Simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>

#include "clock/Clock.h"
#include "device/Catalogue.h"
#include "sensor/Sensor.h"

namespace quilm::sim {

namespace {

// Largest command line the logger keeps; longer ones are dropped whole.
constexpr std::size_t kCommandLineMax = 256;
// Data lines queued ahead of the wire, so a stop command takes effect at once.
constexpr std::size_t kStreamAhead = 128;
// A start schedule below this is a start-mode code, not a start time.
constexpr std::uint32_t kLargestStartMode = 100;
constexpr int kLongLineBytes = 1500;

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

template <typename T>
bool parseWhole(std::string_view text, T& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// A counter as the program writes it with %d: negative for times past 2068.
bool parseCounter(std::string_view text, std::uint32_t& value) {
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
  std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) ^
                    (static_cast<std::uint64_t>(static_cast<std::uint32_t>(record)) << 2) ^
                    static_cast<std::uint64_t>(channel);
  z += 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) / static_cast<double>(1ULL << 52) - 1.0;
}

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int valuesOfLayout(int index) {
  int n = 0;
  for (int channel = kChannelTemp; channel <= kChannelRh; ++channel)
    if (hasChannel(index, channel)) ++n;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Command line.

std::string usage() {
  return "usage: quilm-sim [--model CODE] [--version X.Y] [--id TEXT] [--records N]\n"
         "                 [--interval S] [--unit C|F] [--seed N] [--fast | --baud N]\n"
         "                 [--link PATH] [--verbose] [faults...]\n"
         "faults: --silent  --answer-only LETTERS  --locked  --garbage N  --long-tokens\n"
         "        --long-lines  --stop-after N  --hang-up-after N  --come-back MS\n"
         "        --errors R1,R2,...  --error-code N\n"
         "Plays a logger on a pseudo-terminal and prints the terminal's device path.\n";
}

bool parseArguments(std::span<const std::string> args, Options& options, std::string& error,
                    bool& help) {
  help = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](int& out, int lowest, int highest) {
      std::string_view text;
      if (!value(text)) return false;
      int n = 0;
      if (!parseWhole(text, n) || n < lowest || n > highest) {
        error = arg + ": expected a number from " + std::to_string(lowest) + " to " +
                std::to_string(highest) + ", got \"" + std::string(text) + "\"";
        return false;
      }
      out = n;
      return true;
    };
    std::string_view text;
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--model") {
      if (!value(text)) return false;
      const auto codes = modelCodes();
      if (std::find(codes.begin(), codes.end(), text) == codes.end()) {
        error = "unknown model \"" + std::string(text) + "\"; known models:";
        for (const auto code : codes)
          error += " " + std::string(code);
        return false;
      }
      options.model = text;
    } else if (arg == "--version") {
      if (!value(text)) return false;
      // One digit, a point, one digit: the device name has room for no more.
      if (text.size() != 3 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
          text[1] != '.' || !std::isdigit(static_cast<unsigned char>(text[2]))) {
        error = "--version: expected the form X.Y, got \"" + std::string(text) + "\"";
        return false;
      }
      options.version = text;
    } else if (arg == "--id") {
      if (!value(text)) return false;
      if (text.empty() || text.size() > 10 || text.find(' ') != std::string_view::npos) {
        error = "--id: expected 1 to 10 characters without blanks";
        return false;
      }
      options.id = text;
    } else if (arg == "--records") {
      if (!number(options.records, 0, 16000)) return false;
    } else if (arg == "--interval") {
      if (!number(options.interval, 1, 43200)) return false;
    } else if (arg == "--unit") {
      if (!value(text)) return false;
      if (text != "C" && text != "F") {
        error = "--unit: expected C or F";
        return false;
      }
      options.unit = text[0];
    } else if (arg == "--seed") {
      int seed = 0;
      if (!number(seed, 0, std::numeric_limits<int>::max())) return false;
      options.seed = static_cast<std::uint32_t>(seed);
    } else if (arg == "--fast") {
      options.baud = 0;
    } else if (arg == "--baud") {
      if (!number(options.baud, 50, 4000000)) return false;
    } else if (arg == "--link") {
      if (!value(text)) return false;
      options.link = text;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--silent") {
      options.faults.silent = true;
    } else if (arg == "--answer-only") {
      if (!value(text)) return false;
      options.faults.answerOnly = text;
    } else if (arg == "--locked") {
      options.faults.writeLocked = true;
    } else if (arg == "--garbage") {
      if (!number(options.faults.garbageEvery, 1, 1000000)) return false;
    } else if (arg == "--long-tokens") {
      options.faults.longTokens = true;
    } else if (arg == "--long-lines") {
      options.faults.longLines = true;
    } else if (arg == "--stop-after") {
      if (!number(options.faults.stopAfter, 0, 16000)) return false;
    } else if (arg == "--hang-up-after") {
      if (!number(options.faults.hangUpAfter, 0, 16000)) return false;
    } else if (arg == "--come-back") {
      if (!number(options.faults.comeBackAfterMs, 0, 600000)) return false;
    } else if (arg == "--errors") {
      if (!value(text)) return false;
      options.faults.errorRecords.clear();
      for (std::size_t pos = 0; pos <= text.size();) {
        const std::size_t comma = std::min(text.find(',', pos), text.size());
        int record = 0;
        if (!parseWhole(text.substr(pos, comma - pos), record) || record < 0) {
          error = "--errors: expected record numbers separated by commas";
          return false;
        }
        options.faults.errorRecords.push_back(record);
        pos = comma + 1;
      }
    } else if (arg == "--error-code") {
      if (!number(options.faults.errorCode, 0, 99)) return false;
    } else {
      error = "unknown option \"" + arg + "\"";
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// The logger's side of the protocol.

Logger::Logger(const Options& options)
    : faults_(options.faults),
      seed_(options.seed),
      pcClock_(options.clock),
      garbageSeed_(options.seed ^ 0x5A5A5A5AU) {
  state_.index = indexOfModel(options.model);
  state_.valuesPerRecord = std::clamp(LOGGER_DATANUM(state_.index), 1, 3);
  state_.name = options.model;
  if (!options.version.empty()) {
    state_.name += "V" + options.version;
    state_.version = std::strtof(options.version.c_str(), nullptr);
  }
  state_.id = options.id;
  state_.records = std::clamp(options.records, 0, recordCapacity(state_.index));
  state_.interval = std::max(options.interval, 1);
  state_.unit = options.unit;
  const std::uint32_t now = pcNow();
  const std::uint64_t span =
      static_cast<std::uint64_t>(state_.records) * static_cast<std::uint64_t>(state_.interval);
  const std::uint32_t start = span < now ? now - static_cast<std::uint32_t>(span) : 0;
  state_.startLog = pc2Log(start, state_.version);
  state_.tempCali = {701, 1000, 1350, 1800, 2550};
}

std::uint32_t Logger::pcNow() const {
  const SystemClock system;
  return nowCounter(pcClock_ != nullptr ? *pcClock_ : system);
}

std::uint32_t Logger::loggerNow() const {
  if (state_.clockLog == 0) return pc2Log(pcNow(), state_.version);
  // The clock written last, run on since.
  return state_.clockLog + static_cast<std::uint32_t>(steadySeconds() - clockSetAt_);
}

int Logger::commandCount(char letter) const {
  const auto it = counts_.find(letter);
  return it == counts_.end() ? 0 : it->second;
}

bool Logger::answers(char letter) const {
  if (faults_.silent) return false;
  return faults_.answerOnly.empty() || faults_.answerOnly.find(letter) != std::string::npos;
}

std::string Logger::garbageLine() {
  // Line noise, led by a character that neither completes an exchange nor is a keyword.
  std::string line = "#";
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
  const int values = state_.records * state_.valuesPerRecord;
  char line[64];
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
  const bool fahrenheit = (state_.unit == 'F' || state_.unit == 'f') &&
                          !hasAbility(state_.index, kCelsiusRecords) &&
                          !hasAbility(state_.index, kThermistor);
  return fahrenheit ? celsius * 1.8 + 32.0 : celsius;
}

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
  while (!line.empty() && (line.back() == ' ' || line.back() == '\n'))
    line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\n'))
    line.remove_prefix(1);
  if (line.empty()) return {};
  ++counts_[line.front()];
  if (!answers(line.front())) return {};
  std::vector<std::string> replies = answer(line);
  if (replies.empty()) return replies;
  ++replyLines_;
  std::vector<std::string> out;
  if (faults_.garbageEvery > 0 && replyLines_ % faults_.garbageEvery == 0)
    out.push_back(garbageLine());
  if (faults_.longLines) {
    // Runs longer than a token, never a keyword, never led by a lower-case letter even
    // where a reader cuts the line into pieces.
    std::string longLine = "#";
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
      clockSetAt_ = steadySeconds();
      return {">"};
    }
    case 'A': {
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
        if (words.size() != 6) return {};
        for (std::size_t k = 0; k < values.size(); ++k)
          if (!parseWhole(words[k + 1], values[k])) return {};
        state_.tempCali = values;
        return {">"};
      }
      if (hasAbility(state_.index, kRhCalibration)) {
        if (words.size() != 3 || words[1].size() > 11 || words[2].size() > 11) return {};
        state_.rhCaliZ = words[1];
        state_.rhCaliS = words[2];
        return {">"};
      }
      return {};
    }
    default:
      return {};
  }
}

// ---------------------------------------------------------------------------------------
// The pseudo-terminal.

Simulator::Simulator(Options options) : options_(std::move(options)), logger_(options_) {}

Simulator::~Simulator() {
  stop();
}

bool Simulator::openTerminal(std::string& error) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) {
    error = std::string("posix_openpt: ") + std::strerror(errno);
    return false;
  }
  char name[128] = {};
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    error = std::string("pseudo-terminal set-up: ") + std::strerror(errno);
    ::close(master);
    return false;
  }
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    error = std::string("open ") + name + ": " + std::strerror(errno);
    ::close(master);
    return false;
  }
  // Raw: no echo, carriage returns stay carriage returns.
  termios tio{};
  if (tcgetattr(slave, &tio) == 0) {
    cfmakeraw(&tio);
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    tcsetattr(slave, TCSANOW, &tio);
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  if (!options_.link.empty()) {
    // Made under a temporary name and renamed, so the link never points nowhere.
    const std::string temporary = options_.link + ".new" + std::to_string(getpid());
    ::unlink(temporary.c_str());
    if (::symlink(name, temporary.c_str()) != 0 ||
        ::rename(temporary.c_str(), options_.link.c_str()) != 0) {
      error = "link " + options_.link + ": " + std::strerror(errno);
      ::unlink(temporary.c_str());
      ::close(slave);
      ::close(master);
      return false;
    }
  }
  std::lock_guard lock(mutex_);
  master_ = master;
  slave_ = slave;
  path_ = name;
  return true;
}

void Simulator::closeTerminal() {
  std::lock_guard lock(mutex_);
  if (master_ < 0) return;
  if (!options_.link.empty()) ::unlink(options_.link.c_str());
  ::close(master_);
  ::close(slave_);
  master_ = -1;
  slave_ = -1;
  path_.clear();
}

bool Simulator::start(std::string& error) {
  if (thread_.joinable()) return true;
  if (::pipe2(wakePipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  if (!openTerminal(error)) {
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    wakePipe_ = {-1, -1};
    return false;
  }
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
  return true;
}

void Simulator::stop() {
  if (thread_.joinable()) {
    stopping_ = true;
    wake();
    thread_.join();
  }
  closeTerminal();
  for (int& fd : wakePipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void Simulator::wake() {
  if (wakePipe_[1] < 0) return;
  const char byte = 1;
  [[maybe_unused]] const auto ignored = ::write(wakePipe_[1], &byte, 1);
}

std::string Simulator::devicePath() const {
  std::lock_guard lock(mutex_);
  return path_;
}

void Simulator::hangUp() {
  ++hangUpRequests_;
  wake();
}

void Simulator::plugIn() {
  ++plugInRequests_;
  wake();
}

int Simulator::commandCount(char letter) const {
  std::lock_guard lock(mutex_);
  return logger_.commandCount(letter);
}

LoggerState Simulator::state() const {
  std::lock_guard lock(mutex_);
  return logger_.state();
}

std::array<std::int32_t, 3> Simulator::rawRecord(int i) const {
  std::lock_guard lock(mutex_);
  return logger_.rawRecord(i);
}

void Simulator::readCommands() {
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    for (ssize_t k = 0; k < n; ++k) {
      const char c = buffer[k];
      if (c != '\r') {
        if (inLine_.size() < kCommandLineMax)
          inLine_ += c;
        else
          inLineTooLong_ = true;
        continue;
      }
      if (!inLineTooLong_) {
        std::vector<std::string> replies;
        {
          std::lock_guard lock(mutex_);
          replies = logger_.command(inLine_);
        }
        if (options_.verbose) std::fprintf(stderr, "quilm-sim: <- %s\n", inLine_.c_str());
        const char letter = inLine_.empty() ? 0 : inLine_.front();
        if (letter == 'Q' || letter == 'D') {
          // Records not yet begun on the wire are dropped: the logger stops at once.
          auto begun = out_.begin();
          if (outOffset_ > 0 && begun != out_.end()) ++begun;
          out_.erase(std::remove_if(begun, out_.end(), [](const Pending& p) { return p.record; }),
                     out_.end());
        }
        for (auto& reply : replies) {
          if (options_.verbose) std::fprintf(stderr, "quilm-sim: -> %.80s\n", reply.c_str());
          out_.push_back({reply + "\r", false});
        }
      }
      inLine_.clear();
      inLineTooLong_ = false;
    }
  }
}

void Simulator::refillStream() {
  std::size_t queued = 0;
  for (const auto& p : out_)
    queued += p.bytes.size();
  std::lock_guard lock(mutex_);
  while (queued < kStreamAhead && logger_.streaming()) {
    auto line = logger_.nextRecordLine();
    if (!line) break;
    queued += line->size() + 1;
    out_.push_back({*line + "\r", true});
  }
}

void Simulator::sendPaced() {
  const double charTime = options_.baud > 0 ? 10.0 / options_.baud : 0.0;
  while (!out_.empty() && master_ >= 0 && hangUpAt_ < 0.0) {
    std::size_t allowed = std::numeric_limits<std::size_t>::max();
    if (options_.baud > 0) {
      const double now = steadySeconds();
      if (nextSend_ < now - 0.05) nextSend_ = now;  // an idle line does not save up time
      if (now < nextSend_) return;
      allowed = 1 + static_cast<std::size_t>((now - nextSend_) / charTime);
    }
    Pending& front = out_.front();
    const std::size_t n = std::min(allowed, front.bytes.size() - outOffset_);
    const ssize_t written = ::write(master_, front.bytes.data() + outOffset_, n);
    if (written <= 0) return;  // the client's side is full: wait until it reads
    outOffset_ += static_cast<std::size_t>(written);
    nextSend_ += static_cast<double>(written) * charTime;
    if (outOffset_ < front.bytes.size()) continue;
    const bool record = front.record;
    out_.pop_front();
    outOffset_ = 0;
    if (record && ++recordsWritten_ == options_.faults.hangUpAfter && !hungUpOnce_) {
      hungUpOnce_ = true;
      hangUpAt_ = steadySeconds();
      return;
    }
  }
}

void Simulator::run() {
  int hangUpsDone = 0;
  int plugInsDone = 0;
  while (!stopping_) {
    // The cable is pulled once the client has read what was sent (or has stopped reading):
    // closing the terminal earlier would throw away bytes already on their way.
    if (hangUpAt_ >= 0.0 && master_ >= 0) {
      int waiting = 0;
      if (::ioctl(slave_, FIONREAD, &waiting) != 0 || waiting == 0 ||
          steadySeconds() > hangUpAt_ + 1.0) {
        hangUpAt_ = -1.0;
        ++hangUpRequests_;
        if (options_.faults.comeBackAfterMs >= 0)
          comeBackAt_ = steadySeconds() + options_.faults.comeBackAfterMs / 1000.0;
      }
    }
    if (hangUpRequests_.load() != hangUpsDone) {
      hangUpsDone = hangUpRequests_.load();
      closeTerminal();
      out_.clear();
      outOffset_ = 0;
      inLine_.clear();
      {
        std::lock_guard lock(mutex_);
        while (logger_.nextRecordLine()) {
        }  // unplugged: the download is over
      }
      ++hangUps_;
      if (options_.verbose) std::fprintf(stderr, "quilm-sim: hung up\n");
    }
    const bool comeBackDue = comeBackAt_ >= 0.0 && steadySeconds() >= comeBackAt_;
    if (plugInRequests_.load() != plugInsDone || comeBackDue) {
      plugInsDone = plugInRequests_.load();
      comeBackAt_ = -1.0;
      std::string error;
      if (master_ < 0 && openTerminal(error)) {
        ++plugIns_;
      } else if (!error.empty()) {
        std::fprintf(stderr, "quilm-sim: %s\n", error.c_str());
      }
    }

    if (master_ >= 0) refillStream();
    int timeout = hangUpAt_ >= 0.0 ? 10 : 500;
    if (comeBackAt_ >= 0.0)
      timeout =
          std::clamp(static_cast<int>((comeBackAt_ - steadySeconds()) * 1000.0) + 1, 1, timeout);
    pollfd fds[2] = {{wakePipe_[0], POLLIN, 0}, {master_, POLLIN, 0}};
    if (master_ >= 0 && !out_.empty()) {
      const double wait = nextSend_ - steadySeconds();
      if (options_.baud > 0 && wait > 0.0)
        timeout = std::clamp(static_cast<int>(wait * 1000.0) + 1, 1, timeout);
      else
        fds[1].events |= POLLOUT;
    }
    const int ready = ::poll(fds, master_ >= 0 ? 2 : 1, timeout);
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      char drain[64];
      while (::read(wakePipe_[0], drain, sizeof drain) > 0) {
      }
    }
    if (master_ >= 0 && (fds[1].revents & POLLIN)) readCommands();
    if (master_ >= 0) sendPaced();
  }
}

}  // namespace quilm::sim
