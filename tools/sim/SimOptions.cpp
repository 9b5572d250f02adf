// Command-line parsing of the simulator's options and faults.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <limits>
#include <string>

#include "SimOptions.h"
#include "SimSupport.h"
#include "model/device/Catalogue.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm::sim {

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
    } else if (arg == "--ignore" || arg == "--refuse") {
      if (!value(text)) return false;
      if (text.empty() || text.find(' ') != std::string_view::npos) {
        error = arg + ": expected command letters, e.g. SA";
        return false;
      }
      (arg == "--ignore" ? options.faults.ignore : options.faults.refuse) = text;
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

}  // namespace quilm::sim
