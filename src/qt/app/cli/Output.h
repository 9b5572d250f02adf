// SPDX-License-Identifier: GPL-3.0-or-later
// Where the commands' results go and where their input comes from: a file, or "-" for the
// standard streams, every write checked, so that a full disk or a closed pipe is an error
// a script sees rather than a file cut short.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quilm::cli {

// A message on standard error: "quilm: TEXT".
void say(const std::string& text);

// Prints `text` on standard output. A write that fails is remembered, with its reason, for
// finishOutput.
void printOut(std::string_view text);
// A command's one-line report: on standard output, or on standard error when standard
// output holds the command's file (`fileOnStandardOutput`).
void report(const std::string& line, bool fileOnStandardOutput);

// Writes `bytes` to the file `path` (atomically) or, for "-", to standard output, flushed.
// Returns "" or why not; a file that could not be written whole is not left behind.
std::string writeOutput(const std::string& path, std::string_view bytes);

// Reads the file `path` whole, or standard input for "-". Returns 0 or why not (the reasons
// of readWholeFile).
int readInput(const std::string& path, std::string& bytes);

// How the input is named in messages: the path, or "standard input".
std::string inputName(const std::string& path);

// One line of a table for scripts: the cells tab-separated, a tab or line end inside a cell
// made a blank, "\n" at the end. The tables open with a line of their columns' names.
std::string tableLine(std::initializer_list<std::string_view> cells);

// The end of every command: standard output is flushed and closed, and a failure there
// turns `code` into the exit code of an output not written, after saying why.
int finishOutput(int code);

}  // namespace quilm::cli
