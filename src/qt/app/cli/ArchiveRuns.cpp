// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/cli/ArchiveRuns.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "core/app/cli/CommandLine.h"
#include "core/archive/ArchiveExport.h"
#include "core/archive/AuditText.h"
#include "core/archive/KeepDownload.h"
#include "core/base/App.h"
#include "core/base/Archive.h"
#include "core/files/DataFiles.h"
#include "core/files/Export.h"
#include "model/archive/KeptRecords.h"
#include "model/base/FileIo.h"
#include "model/clock/Clock.h"
#include "model/device/Catalogue.h"
#include "model/files/DataFileFormat.h"
#include "model/files/SpreadsheetFormat.h"
#include "model/link/Reply.h"
#include "qt/app/cli/Output.h"
#include "qt/archive/ArchiveStartup.h"
#include "qt/archive/SiteStartup.h"

namespace quilm::cli {

namespace {

// Prints a command's whole result; a failed write is the exit code of an output not
// written (finishOutput says why).
int printed(const std::string& text) {
  // An empty reason from writeOutput means the text was written to the standard stream.
  return writeOutput(std::string(kStandardStream), text).empty() ? kExitDone : kExitNotWritten;
}

// A time for a script: ISO 8601, empty when there is none.
std::string isoOrEmpty(const std::optional<std::uint32_t>& counter) {
  // A missing counter becomes an empty field, so the line keeps its column count.
  return counter ? spreadsheet::isoDateTime(*counter) : std::string();
}

int list(Archive& archive) {
  const std::vector<LoggerSummary> loggers = archive.loggers();
  // loggers() reports a read failure through lastError rather than through its result. An empty
  // list with no error is an empty archive and prints only the header line.
  if (!archive.lastError().empty()) {
    say("the archive cannot be read: " + archive.lastError());
    return kExitNoArchive;
  }
  // For scripts: a header line, then one logger a line with bare values.
  std::string text =
      tableLine({"logger", "model", "records", "first", "last", "downloads", "conflicts",
                 "last_state", "last_records", "last_expected"});
  for (const LoggerSummary& l : loggers) {
    // A logger kept from an imported file has no model code of its own download: its
    // catalogue row names it.
    const std::string model =
        l.modelCode.empty() ? std::string(modelOfIndex(l.index)) : l.modelCode;
    text += tableLine({l.id, model, std::to_string(l.records), isoOrEmpty(l.first),
                       isoOrEmpty(l.last), std::to_string(l.downloads),
                       std::to_string(l.conflicts), downloadStateName(l.lastState),
                       std::to_string(l.lastRecords), std::to_string(l.lastExpected)});
  }
  return printed(text);
}

int exportLogger(const CommandLine& line, Archive& archive, App& app,
                 spreadsheet::Dialect dialect) {
  const std::optional<LoggerSummary> logger = archive.findLogger(line.logger);
  if (!logger) {
    // An absent result means either a read failure or an unknown logger. lastError tells the two
    // apart, and the read failure is reported first.
    if (!archive.lastError().empty()) {
      say("the archive cannot be read: " + archive.lastError());
      return kExitNoArchive;
    }
    say("the archive holds no logger \"" + line.logger + "\"");
    return kExitNoSuchLogger;
  }
  // A missing from or to becomes the whole counter range, and the count limit is the largest
  // size_t. Every kept record in the span is therefore read.
  const std::vector<archive::KeptRecord> kept =
      archive.records(logger->key, line.from.value_or(0),
                      line.to.value_or(std::numeric_limits<std::uint32_t>::max()),
                      std::numeric_limits<std::size_t>::max());
  if (!archive.lastError().empty()) {
    say("the archive cannot be read: " + archive.lastError());
    return kExitNoArchive;
  }
  // Any output kind other than a spreadsheet writes a data file.
  const SpanFileKind kind = outputKindOf(line) == OutputKind::Spreadsheet
                                ? SpanFileKind::Spreadsheet
                                : SpanFileKind::DataFile;
  const std::string bytes = archiveSpanText(app, *logger, kept, kind, dialect);
  const bool toStandardOutput = line.out == kStandardStream;
  // Messages name the standard stream in words rather than by its command-line name.
  const std::string shown = toStandardOutput ? std::string("standard output") : line.out;
  if (const std::string why = writeOutput(line.out, bytes); !why.empty()) {
    say(shown + ": " + why);
    return kExitNotWritten;
  }
  // report is also told whether the records went to standard output.
  report(line.logger + ": " + std::to_string(kept.size()) + " records written to " + shown,
         toStandardOutput);
  return kExitDone;
}

int import(const CommandLine& line, Archive& archive, App& app) {
  // This holds the result of a failed file. A later file that succeeds does not reset it.
  int code = kExitDone;
  // Set when any kept file reported a site problem, that is, it was kept only on this computer.
  bool keptHere = false;
  for (const std::string& file : line.files) {
    ImportOutcome outcome;
    if (file == kStandardStream) {
      std::string bytes;
      // Standard input is read whole before importing. A read failure is marked as the file's
      // fault and carries its reason, so it is not taken for an archive failure.
      if (const int why = readInput(file, bytes); why != 0) {
        outcome.fileFault = true;
        outcome.kept.error = readFailureReason(why);
      } else {
        outcome = importDataBytes(archive, bytes, inputName(file), app.local.dateOrder);
      }
    } else {
      outcome = importDataFile(archive, file, app.local.dateOrder);
    }
    const std::string name = inputName(file);
    const KeepOutcome& kept = outcome.kept;
    if (!outcome.idAsWritten.empty()) {
      say(file + ": the identifier \"" + outcome.idAsWritten +
          "\" is longer than a logger's; it was kept as \"" + outcome.idKept + "\"");
    }
    if (outcome.undated > 0) {
      say(name + ": " + std::to_string(outcome.undated) +
          " records have a date that does not read in the date order of local.ini; they are "
          "timed from the record before");
    }
    switch (kept.status) {
      case KeepOutcome::Status::Kept:
        printOut(name + ": kept, " + std::to_string(kept.fresh) + " new records, " +
                 std::to_string(kept.same) + " already kept, " + std::to_string(kept.conflicts) +
                 " conflicts\n");
        if (kept.waitingForSite > 0) {
          say(name + ": kept on this computer, " + std::to_string(kept.waitingForSite) +
              " downloads waiting for the site archive");
        }
        // A non-empty siteProblem means this file was kept on this computer only.
        keptHere = keptHere || !kept.siteProblem.empty();
        break;
      case KeepOutcome::Status::AlreadyKept:
        printOut(name + ": kept before, nothing changed\n");
        break;
      case KeepOutcome::Status::Failed:
        say(name + ": " + kept.error);
        // The archive's fault outweighs a file's: nothing more can be kept.
        if (!outcome.fileFault) return kExitNoArchive;
        code = kExitNotRead;
        break;
    }
  }
  // Not-read outranks kept-here. Kept-here is returned only when no file failed and at least one
  // waits for the site archive.
  return code == kExitDone && keptHere ? kExitKeptHere : code;
}

int sync(Archive& archive) {
  const SiteSync sent = archive.sendWaiting();
  printOut(std::to_string(sent.sent) + " downloads sent to the site archive, " +
           std::to_string(sent.waiting) + " waiting\n");
  // Sync counts as failed whenever anything still waits or a problem was reported, even if some
  // downloads were sent. The message prefers the problem text.
  if (sent.waiting > 0 || !sent.problem.empty()) {
    say(sent.problem.empty() ? std::string("downloads still wait") : sent.problem);
    return kExitNoArchive;
  }
  return kExitDone;
}

int audit(const CommandLine& line, Archive& archive) {
  const std::vector<AuditEntry> trail = archive.auditTrail(line.logger);
  if (!archive.lastError().empty()) {
    say("the archive cannot be read: " + archive.lastError());
    return kExitNoArchive;
  }
  return printed(auditTrailText(trail));
}

int verify(Archive& archive) {
  const std::vector<std::string> findings = archive.verify();
  if (!archive.lastError().empty()) {
    say("the archive cannot be read: " + archive.lastError());
    return kExitNoArchive;
  }
  for (const std::string& finding : findings)
    printOut(finding + "\n");
  // Any finding gives the tampered exit code. The closing confirmation is printed only when there
  // are no findings.
  if (!findings.empty()) return kExitTampered;
  printOut("every kept download and audit entry is as it was kept\n");
  return kExitDone;
}

}  // namespace

int runArchive(const CommandLine& line, App& app, spreadsheet::Dialect dialect) {
  ArchiveOpening opening = openSqliteArchive(app.paths.archiveFile());
  // A damaged file is set aside and a fresh archive started. This is reported but is not a
  // failure.
  if (!opening.setAside.empty()) {
    say("the archive " + app.paths.archiveFile() + " was damaged (" + opening.setAsideWhy +
        "); it was set aside as " + opening.setAside + " and a new archive started");
  }
  // Computed before the failure check, because a named site archive lets the run go on after the
  // local archive fails to open. startSiteArchive then receives an empty archive.
  const bool siteNamed = chooseSiteArchive(app.paths).wanted;
  if (!opening.archive) {
    say("the archive " + app.paths.archiveFile() + " cannot be opened: " + opening.error);
    if (!siteNamed) return kExitNoArchive;
  }
  SiteStart site = startSiteArchive(app.paths, std::move(opening.archive));
  if (!site.problem.empty()) {
    // An import goes on (its files wait on this computer for the site archive), and the
    // list and a span are answered from this computer's archive, as the windows do.
    const bool answeredHere =
        line.archiveAction == ArchiveAction::List || line.archiveAction == ArchiveAction::Export;
    say(site.problem + (answeredHere ? "; answered from this computer's archive" : ""));
    // With a site problem, only an import, a list or an export goes on, and only when some archive
    // is still available.
    if (!site.archive || (line.archiveAction != ArchiveAction::Import && !answeredHere)) {
      return kExitNoArchive;
    }
  }
  // Also covers the case of no site problem and no archive.
  if (!site.archive) return kExitNoArchive;
  Archive& archive = *site.archive;
  // A damaged file set aside stays named until the user removes it.
  if (line.archiveAction == ArchiveAction::List || line.archiveAction == ArchiveAction::Verify) {
    for (const std::string& aside : setAsideArchives(app.paths.archiveFile())) {
      say("a damaged archive file was set aside and is not read: " + aside +
          " (remove it once it is no longer needed)");
    }
  }
  // A download a program was keeping when it ended is closed before any question.
  for (const InterruptedDownload& d : archive.closeInterrupted()) {
    // An empty identifier is printed as "-".
    say((d.id.empty() ? std::string("-") : d.id) + ": " +
        partialText(app, DownloadState::Interrupted, d.records, d.expected) + "; " +
        orDefault(app.tx.wArchiveKeptPartial, "kept in the archive."));
  }
  switch (line.archiveAction) {
    case ArchiveAction::List:
      return list(archive);
    case ArchiveAction::Export:
      return exportLogger(line, archive, app, dialect);
    case ArchiveAction::Import:
      return import(line, archive, app);
    case ArchiveAction::Verify:
      return verify(archive);
    case ArchiveAction::Sync:
      return sync(archive);
    case ArchiveAction::Audit:
      return audit(line, archive);
  }
  // Reached only for an archiveAction outside the six cases.
  return kExitBadArguments;
}

}  // namespace quilm::cli
