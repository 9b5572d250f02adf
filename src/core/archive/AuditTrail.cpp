// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/archive/AuditTrail.h"

#include "core/base/App.h"
#include "core/base/Archive.h"

namespace quilm {

namespace {

void keep(App& app, const AuditEntry& entry) {
  // A trail entry the archive cannot take is not worth interrupting the user's work for:
  // the command itself went out and the logger's answer is shown as always.
  if (app.archive.store != nullptr) app.archive.store->keepAudit(entry);
}

}  // namespace

std::string auditedCommand(char letter) {
  switch (letter) {
    case 'S':
      return "setup";
    case 'A':
      return "setup: alarm limits";
    case 'C':
      return "clock";
    case 'J':
      return "identifier and sleep";
    case 'R':
      return "calibration";
    case 'D':
      return "download start";
    case 'Q':
      return "download stop";
    default:
      return {};
  }
}

void noteLoggerCommand(App& app, char letter) {
  const std::string command = auditedCommand(letter);
  if (command.empty()) return;
  std::optional<AuditEntry>& pending = app.archive.auditPending;
  // The stop is repeated until the logger hears it, and heard again after: one pair of
  // entries for each download's stop.
  if (letter == 'D') app.archive.stopNoted = false;
  if (letter == 'Q') {
    if (app.archive.stopNoted) return;
    app.archive.stopNoted = true;
  }
  AuditEntry entry;
  entry.index = app.dev.currDeviceId;
  entry.id = app.dev.eId;
  entry.command = command;
  entry.sent = app.io.txBuf;
  while (!entry.sent.empty() && (entry.sent.back() == '\r' || entry.sent.back() == '\n'))
    entry.sent.pop_back();
  keep(app, entry);
  pending = entry;
}

void noteLoggerAnswer(App& app) {
  std::optional<AuditEntry>& pending = app.archive.auditPending;
  if (!pending) return;
  pending->confirmed = true;
  keep(app, *pending);
  pending.reset();
}

}  // namespace quilm
