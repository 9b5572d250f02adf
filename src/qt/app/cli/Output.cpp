// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/cli/Output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/app/cli/CommandLine.h"
#include "model/base/FileIo.h"

namespace quilm::cli {

void say(const std::string& text) {
  std::fprintf(stderr, "quilm: %s\n", text.c_str());
}

namespace {

// Why a write to standard output failed first; 0 while none did.
int standardOutputError = 0;

// Only the first failure is kept. fwrite need not set errno, so an errno of 0 is recorded as EIO;
// a stored 0 would otherwise read as no failure at all.
void noteFailure() {
  if (standardOutputError == 0) standardOutputError = errno != 0 ? errno : EIO;
}

}  // namespace

void printOut(std::string_view text) {
  // Cleared so that noteFailure sees only what this fwrite set, not a value left over from an
  // earlier call.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) noteFailure();
}

void report(const std::string& line, bool fileOnStandardOutput) {
  if (fileOnStandardOutput) {
    std::fprintf(stderr, "%s\n", line.c_str());
  } else {
    printOut(line + "\n");
  }
}

std::string writeOutput(const std::string& path, std::string_view bytes) {
  if (path != kStandardStream) return writeFileAtomically(path, bytes);
  printOut(bytes);
  errno = 0;
  // Flushed here so that ferror below reflects this write before the caller reports success.
  if (std::fflush(stdout) != 0) noteFailure();
  // The stream's error flag stays set, so an earlier failed printOut also makes this fail, with
  // the first reason recorded.
  if (std::ferror(stdout) != 0) {
    noteFailure();
    return std::strerror(standardOutputError);
  }
  return "";
}

int readInput(const std::string& path, std::string& bytes) {
  if (path != kStandardStream) return readWholeFile(path, bytes);
  bytes.clear();
  char buffer[1 << 16];
  for (;;) {
    const ::ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0) {
      // A read cut short by a signal is retried rather than reported as a failure.
      if (errno == EINTR) continue;
      const int why = errno;
      bytes.clear();
      return why;
    }
    if (n == 0) return 0;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // Checked after each append, so the input may pass kFileReadLimit by less than one 64 KiB
    // buffer before it is dropped.
    if (bytes.size() > kFileReadLimit) {
      bytes.clear();
      return kReadTooLarge;
    }
  }
}

std::string inputName(const std::string& path) {
  return path == kStandardStream ? std::string("standard input") : path;
}

std::string tableLine(std::initializer_list<std::string_view> cells) {
  std::string line;
  bool first = true;
  for (const std::string_view cell : cells) {
    if (!first) line += '\t';
    first = false;
    for (const char c : cell)
      line += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
  }
  line += '\n';
  return line;
}

int finishOutput(int code) {
  // fclose reports what a buffered write found only now (a full disk, a closed pipe).
  errno = 0;
  if (std::fflush(stdout) != 0) noteFailure();
  if (std::ferror(stdout) != 0) noteFailure();
  errno = 0;
  if (std::fclose(stdout) != 0) noteFailure();
  // Any failed write to standard output during the run replaces even a success code with
  // kExitNotWritten.
  if (standardOutputError == 0) return code;
  const int why = standardOutputError;
  say(std::string("standard output: ") + std::strerror(why));
  return kExitNotWritten;
}

}  // namespace quilm::cli
