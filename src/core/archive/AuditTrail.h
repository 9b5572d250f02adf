// SPDX-License-Identifier: GPL-3.0-or-later
// The audit trail: every command that changes a logger (setup and its alarm limits, clock,
// identifier and sleep, calibration, Start and Stop of a download) kept in the archive
// when it is sent and again when the logger confirms it.
#pragma once

#include <string>

namespace quilm {

struct App;

// What the command of this letter does, for the trail; empty for a command that changes
// nothing on the logger (questions, reading the records).
std::string auditedCommand(char letter);
// Called when a command went out on the line (its text in app.io.txBuf).
void noteLoggerCommand(App& app, char letter);
// Called when the logger's answer completes the command that was sent.
void noteLoggerAnswer(App& app);

}  // namespace quilm
