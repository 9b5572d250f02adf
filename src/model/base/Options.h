// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a program's options the way every command-line tool on the system does: through
// the C library's getopt_long, so that abbreviations, "--name=value", "--" and clusters of
// short options behave as users expect. Both programs (quilm and quilm-sim) read theirs
// here; each then checks the values against its own rules.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quilm::options {

struct Option {
  std::string_view name;  // the long name, without "--"
  char letter;            // the short name, or 0 for none
  bool takesValue;
  int id;  // what the caller's switch tells the option by (not 0)
};

struct Given {
  int id = 0;
  std::string value;  // empty for an option that takes none
  std::string word;   // as written ("--out", "-o"), for messages
};

struct Read {
  std::vector<Given> given;           // in the order written
  std::vector<std::string> operands;  // the words that are no option, "-" included
  // Not empty: an unknown or ambiguous option, a missing value or an unwanted one; one
  // line for the user, naming the word as written.
  std::string error;
};

// Reads `words` (without the program's name). Options and operands may come in any
// order; after "--" every word is an operand.
Read readOptions(std::span<const std::string_view> words, std::span<const Option> table);

}  // namespace quilm::options
