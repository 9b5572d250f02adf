// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's options and faults: read by the same option reader as quilm's, then
// checked here.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "SimOptions.h"
#include "SimSupport.h"
#include "model/base/Options.h"
#include "model/device/Catalogue.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm::sim {

// Printed to standard output for --help, and to standard error after any argument error.
std::string usage() {
  return "usage: quilm-sim [--model CODE] [--version X.Y] [--id TEXT] [--records N]\n"
         "                 [--interval S] [--unit C|F] [--seed N] [--fast | --baud N]\n"
         "                 [--link PATH] [--verbose] [faults...]\n"
         "faults: --silent  --answer-only LETTERS  --ignore LETTERS  --refuse LETTERS\n"
         "        --locked  --garbage N  --long-tokens\n"
         "        --long-lines  --stop-after N  --hang-up-after N  --come-back MS\n"
         "        --errors R1,R2,...  --error-code N\n"
         "Plays a logger on a pseudo-terminal and prints the terminal's device path.\n";
}

namespace {

// Long options take ids from 1000 upward so that none can equal the short letter 'h', which is
// also the help option's id; the switch in parseArguments tells options apart only by these ids.
enum Opt : int {
  kHelp = 'h',
  kModel = 1000,
  kVersion,
  kId,
  kRecords,
  kInterval,
  kUnit,
  kSeed,
  kFast,
  kBaud,
  kLink,
  kVerbose,
  kSilent,
  kAnswerOnly,
  kIgnore,
  kRefuse,
  kLocked,
  kGarbage,
  kLongTokens,
  kLongLines,
  kStopAfter,
  kHangUpAfter,
  kComeBack,
  kErrors,
  kErrorCode,
};

// There are 25 entries, one for each Opt value. The third field is true for exactly those options
// whose case in parseArguments reads given.value.
constexpr std::array<options::Option, 25> kOptions{{
    {"help", 'h', false, kHelp},
    {"model", 0, true, kModel},
    {"version", 0, true, kVersion},
    {"id", 0, true, kId},
    {"records", 0, true, kRecords},
    {"interval", 0, true, kInterval},
    {"unit", 0, true, kUnit},
    {"seed", 0, true, kSeed},
    {"fast", 0, false, kFast},
    {"baud", 0, true, kBaud},
    {"link", 0, true, kLink},
    {"verbose", 0, false, kVerbose},
    {"silent", 0, false, kSilent},
    {"answer-only", 0, true, kAnswerOnly},
    {"ignore", 0, true, kIgnore},
    {"refuse", 0, true, kRefuse},
    {"locked", 0, false, kLocked},
    {"garbage", 0, true, kGarbage},
    {"long-tokens", 0, false, kLongTokens},
    {"long-lines", 0, false, kLongLines},
    {"stop-after", 0, true, kStopAfter},
    {"hang-up-after", 0, true, kHangUpAfter},
    {"come-back", 0, true, kComeBack},
    {"errors", 0, true, kErrors},
    {"error-code", 0, true, kErrorCode},
}};

}  // namespace

// The shared reader runs first, so any reader error or stray operand fails before any value is
// checked. Values are then applied in the order given, so a repeated option keeps its last value.
// On failure, `options` may already hold values from earlier words.
bool parseArguments(std::span<const std::string> args, Options& options, std::string& error,
                    bool& help) {
  help = false;
  // The views point into `args`, which outlives this call, so no text is copied here.
  const std::vector<std::string_view> words(args.begin(), args.end());
  const options::Read read = options::readOptions(words, kOptions);
  if (!read.error.empty()) {
    error = read.error;
    return false;
  }
  if (!read.operands.empty()) {
    error = "\"" + read.operands.front() + "\" is not expected";
    return false;
  }
  for (const options::Given& given : read.given) {
    const std::string& arg = given.word;
    const std::string_view text = given.value;
    // Accepts only text that is a whole int from lowest to highest inclusive, and writes `out`
    // only on success. For example, --records 16001 fails with "expected a number from 0 to
    // 16000".
    auto number = [&](int& out, int lowest, int highest) {
      int n = 0;
      if (!parseWhole(text, n) || n < lowest || n > highest) {
        error = arg + ": expected a number from " + std::to_string(lowest) + " to " +
                std::to_string(highest) + ", got \"" + std::string(text) + "\"";
        return false;
      }
      out = n;
      return true;
    };
    switch (given.id) {
      case kHelp:
        help = true;
        break;
      // The code must match a catalogue code exactly, with no version suffix. The error message
      // lists every known code.
      case kModel: {
        const auto codes = modelCodes();
        if (std::find(codes.begin(), codes.end(), text) == codes.end()) {
          error = "unknown model \"" + std::string(text) + "\"; known models:";
          for (const auto code : codes)
            error += " " + std::string(code);
          return false;
        }
        options.model = text;
        break;
      }
      // For example, "2.4" passes, while "12.0" and "2.40" fail because the text must be exactly
      // three characters.
      case kVersion:
        // One digit, a point, one digit: the device name has room for no more.
        if (text.size() != 3 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
            text[1] != '.' || !std::isdigit(static_cast<unsigned char>(text[2]))) {
          error = "--version: expected the form X.Y, got \"" + std::string(text) + "\"";
          return false;
        }
        options.version = text;
        break;
      case kId:
        if (text.empty() || text.size() > 10 || text.find(' ') != std::string_view::npos) {
          error = "--id: expected 1 to 10 characters without blanks";
          return false;
        }
        options.id = text;
        break;
      case kRecords:
        if (!number(options.records, 0, 16000)) return false;
        break;
      case kInterval:
        if (!number(options.interval, 1, 43200)) return false;
        break;
      case kUnit:
        if (text != "C" && text != "F") {
          error = "--unit: expected C or F";
          return false;
        }
        options.unit = text[0];
        break;
      // The seed is parsed as an int, which caps it at the largest int and rejects negatives, and
      // only then widened to unsigned.
      case kSeed: {
        int seed = 0;
        if (!number(seed, 0, std::numeric_limits<int>::max())) return false;
        options.seed = static_cast<std::uint32_t>(seed);
        break;
      }
      // --fast and --baud write the same field, so whichever comes last wins. A baud of 0 turns
      // pacing off.
      case kFast:
        options.baud = 0;
        break;
      case kBaud:
        if (!number(options.baud, 50, 4000000)) return false;
        break;
      case kLink:
        options.link = text;
        break;
      case kVerbose:
        options.verbose = true;
        break;
      case kSilent:
        options.faults.silent = true;
        break;
      // Taken as given with no check, unlike --ignore and --refuse below.
      case kAnswerOnly:
        options.faults.answerOnly = text;
        break;
      // Both options share one check. The conditional on the left of the assignment picks the
      // field that receives the letters.
      case kIgnore:
      case kRefuse:
        if (text.empty() || text.find(' ') != std::string_view::npos) {
          error = arg + ": expected command letters, e.g. SA";
          return false;
        }
        (given.id == kIgnore ? options.faults.ignore : options.faults.refuse) = text;
        break;
      case kLocked:
        options.faults.writeLocked = true;
        break;
      case kGarbage:
        if (!number(options.faults.garbageEvery, 1, 1000000)) return false;
        break;
      case kLongTokens:
        options.faults.longTokens = true;
        break;
      case kLongLines:
        options.faults.longLines = true;
        break;
      case kStopAfter:
        if (!number(options.faults.stopAfter, 0, 16000)) return false;
        break;
      case kHangUpAfter:
        if (!number(options.faults.hangUpAfter, 0, 16000)) return false;
        break;
      case kComeBack:
        if (!number(options.faults.comeBackAfterMs, 0, 600000)) return false;
        break;
      // A repeated --errors replaces the earlier list. The loop runs with pos up to text.size()
      // inclusive, so an empty value or a trailing comma leaves an empty piece that parseWhole
      // rejects. For "3,7": the first comma is at 1, giving 3 and pos 2; find then returns npos,
      // which is clamped to 3, giving 7 and pos 4, and the loop ends.
      case kErrors:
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
        break;
      case kErrorCode:
        if (!number(options.faults.errorCode, 0, 99)) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace quilm::sim
