// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base/Options.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace quilm::options {

namespace {

// getopt_long keeps its place in globals: one reading at a time.
std::mutex& readingLock() {
  static std::mutex lock;
  return lock;
}

const Option* byId(std::span<const Option> table, int id) {
  const auto it = std::find_if(table.begin(), table.end(), [id](const Option& o) {
    return o.id == id || (o.letter != 0 && o.letter == id);
  });
  return it == table.end() ? nullptr : &*it;
}

std::string shownName(const Option& option, std::string_view written) {
  if (written.starts_with("--") || option.letter == 0) return "--" + std::string(option.name);
  return std::string("-") + option.letter;
}

// Whether `word` is an option whose value is the next word: "--out", "--ou", "-o".
bool takesNextWord(std::string_view word, std::span<const Option> table) {
  if (word.size() == 2 && word[0] == '-' && word[1] != '-') {
    return std::any_of(table.begin(), table.end(),
                       [&](const Option& o) { return o.letter == word[1] && o.takesValue; });
  }
  if (!word.starts_with("--") || word.size() == 2 || word.find('=') != std::string_view::npos) {
    return false;
  }
  const std::string_view name = word.substr(2);
  const Option* match = nullptr;
  int matches = 0;
  for (const Option& o : table) {
    if (o.name == name) return o.takesValue;
    if (o.name.starts_with(name)) {
      match = &o;
      ++matches;
    }
  }
  return matches == 1 && match->takesValue;
}

}  // namespace

Read readOptions(std::span<const std::string_view> words, std::span<const Option> table) {
  Read read;
  // getopt_long permutes its argument vector: it works on a copy that ends in a null.
  std::vector<std::string> copies;
  copies.reserve(words.size() + 1);
  copies.emplace_back("quilm");
  for (const std::string_view word : words)
    copies.emplace_back(word);
  std::vector<char*> argv;
  argv.reserve(copies.size() + 1);
  for (std::string& copy : copies)
    argv.push_back(copy.data());
  argv.push_back(nullptr);

  std::vector<std::string> names;  // getopt_long wants them null-terminated
  names.reserve(table.size());
  std::vector<option> longOptions;
  std::string shortOptions = ":";  // a missing value is told apart from an unknown option
  for (const Option& o : table) {
    names.emplace_back(o.name);
    longOptions.push_back(option{names.back().c_str(),
                                 o.takesValue ? required_argument : no_argument, nullptr,
                                 o.letter != 0 ? o.letter : o.id});
    if (o.letter != 0) {
      shortOptions += o.letter;
      if (o.takesValue) shortOptions += ':';
    }
  }
  longOptions.push_back(option{nullptr, 0, nullptr, 0});

  // A word such as "-platform" is not a cluster of short options anybody meant: it is
  // named whole, before getopt_long would name its first letter. The value of an option
  // ("--out -x.csv") is no such word.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (word == "--") break;
    if (word.size() > 2 && word[0] == '-' && word[1] != '-' &&
        shortOptions.find(word[1], 1) == std::string::npos) {
      read.error = "unknown option " + std::string(word);
      return read;
    }
    if (takesNextWord(word, table)) ++i;
  }

  const std::lock_guard<std::mutex> lock(readingLock());
  const int argc = static_cast<int>(copies.size());
  optind = 0;  // start afresh, whatever an earlier reading left
  opterr = 0;  // the messages are ours
  for (;;) {
    const int c = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
    if (c == -1) break;
    // The word getopt_long just read; an option whose value was the word after it stands
    // one word before.
    int at = std::clamp(optind - 1, 1, argc - 1);
    if (c != '?' && c != ':' && optarg != nullptr && optarg == argv[static_cast<std::size_t>(at)] &&
        at > 1) {
      --at;
    }
    const std::string_view written =
        argc > 1 ? std::string_view(argv[static_cast<std::size_t>(at)]) : std::string_view();
    const Option* option = byId(table, c == '?' || c == ':' ? optopt : c);
    if (c == ':') {
      read.error = (option ? shownName(*option, written) : std::string(written)) + " needs a value";
      return read;
    }
    if (c == '?') {
      if (option != nullptr && written.starts_with("--")) {
        read.error = shownName(*option, written) + " takes no value";
      } else if (optopt != 0) {
        read.error = std::string("unknown option -") + static_cast<char>(optopt);
      } else {
        const std::string_view name = written.substr(0, written.find('='));
        read.error = "unknown option " + std::string(name);
      }
      return read;
    }
    if (option == nullptr) continue;
    Given given;
    given.id = option->id;
    given.word = shownName(*option, written);
    if (option->takesValue && optarg != nullptr) given.value = optarg;
    read.given.push_back(std::move(given));
  }
  for (int i = std::max(optind, 1); i < argc; ++i)
    read.operands.emplace_back(argv[static_cast<std::size_t>(i)]);
  return read;
}

}  // namespace quilm::options
