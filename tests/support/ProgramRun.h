// SPDX-License-Identifier: GPL-3.0-or-later
// A program the tests run as a process, as a script would: how it ended and what it printed.
#pragma once

#include <QProcess>
#include <string>

namespace quilm::testing {

struct Finished {
  int exitCode = -1;  // -1: it hung (and was killed) or crashed
  std::string out, err;
};

// Waits for the started `process` to end on its own, within a minute: a guard against a
// hang, not a speed check. One that hangs is killed.
inline Finished finishedRun(QProcess& process) {
  Finished f;
  if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit) {
    process.kill();
    process.waitForFinished();
    return f;
  }
  f.exitCode = process.exitCode();
  f.out = process.readAllStandardOutput().toStdString();
  f.err = process.readAllStandardError().toStdString();
  return f;
}

}  // namespace quilm::testing
