// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/archive/KeepDownload.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/archive/SiteNotes.h"
#include "core/base/App.h"
#include "core/base/Archive.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/files/Export.h"
#include "core/local/Local.h"
#include "model/archive/RecordingRows.h"
#include "model/base/FileIo.h"
#include "model/clock/PcClock.h"
#include "model/device/Catalogue.h"
#include "model/link/Reply.h"
#include "model/link/Tokenizer.h"

namespace quilm {

namespace {

std::string archiveTitle(const App& app) {
  return orDefault(app.tx.wArchive, "Archive");
}

// A file name part made of the identifier: letters, digits, '-' and '_' only.
std::string fileNamePart(const std::string& id) {
  std::string part;
  for (const char c : id) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       c == '-' || c == '_';
    // Every other character, including bytes outside ASCII, becomes '_': "A/B 1" gives "A_B_1"; an
    // empty identifier gives "logger".
    part += plain ? c : '_';
  }
  return part.empty() ? std::string("logger") : part;
}

}  // namespace

void noteReplyLine(App& app) {
  // Reply lines are collected only while a download runs; they wait here until a batch or the end
  // of the download takes them.
  if (!app.link.fDownloadNow) return;
  const RxBuffer& rx = app.io.rx;
  app.archive.replyLines.emplace_back(rx.rxBuf.data(), static_cast<std::size_t>(rx.rxLen));
}

DownloadState endedState(const App& app) {
  const Recording& rec = app.download;
  // Values the logger holds divided by values per record: 3000 values of 3 give 1000 expected
  // records.
  const std::int64_t expected = rec.loggerValues / std::max(1, LOGGER_DATANUM(rec.index));
  // A stop by the user or a set keyEnd counts as Stopped before any shortfall is looked at;
  // otherwise 876 of 1000 logged, or any dropped record, is Cut.
  if (app.link.downloadStopped || app.link.keyEnd != 0) return DownloadState::Stopped;
  if (rec.store.loggedLength < expected || rec.store.droppedRecords > 0) return DownloadState::Cut;
  return DownloadState::Complete;
}

std::string partialText(const App& app, DownloadState state, std::int64_t got,
                        std::int64_t expected) {
  const Texts& tx = app.tx;
  std::string words;
  switch (state) {
    case DownloadState::Stopped:
      words = orDefault(tx.wDownloadStoppedAfter, "Download stopped after");
      break;
    case DownloadState::Cut:
    case DownloadState::NotComplete:
      words = orDefault(tx.wDownloadCutAfter, "Download cut short after");
      break;
    case DownloadState::Interrupted:
      words = orDefault(tx.wDownloadInterruptedAfter, "Download interrupted after");
      break;
    case DownloadState::Complete:
    case DownloadState::Running:
      // No sentence for a finished or running download; NotComplete shares the cut-short words.
      return {};
  }
  return words + " " + std::to_string(got) + " " + orDefault(tx.wProgressOf, "of") + " " +
         std::to_string(expected) + " " + orDefault(tx.wPoints, "records");
}

DownloadToKeep describeDownload(const App& app) {
  const Recording& rec = app.download;
  DownloadToKeep d;
  d.index = rec.index;
  d.id = rec.id;
  d.modelCode = rec.modelCode;
  d.firmware = rec.firmware;
  d.unit = rec.unit;
  d.interval = rec.interval;
  d.startTime = rec.startTime;
  d.valuesHeld = rec.loggerValues;
  d.expectedRecords = rec.loggerValues / std::max(1, LOGGER_DATANUM(rec.index));
  d.state = endedState(app);
  d.replyLines = app.archive.replyLines;
  // Every record logged so far, from the first; a negative logged length counts as none.
  d.records = keptRecordRows(rec, 0, static_cast<std::size_t>(std::max(rec.store.loggedLength, 0)));
  return d;
}

std::string spoolDownload(App& app, std::string& why) {
  const LocalTime t = app.clock.now();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  const std::string base =
      (std::filesystem::path(app.archive.spoolDir) / (fileNamePart(app.download.id) + stamp))
          .string();
  std::string path = base + ".txt";
  // An existing name gets "-2", "-3", and so on before ".txt", until a free name is found.
  for (int n = 2; isRegularFile(path); ++n)
    path = base + "-" + std::to_string(n) + ".txt";
  // The folder is made before writing; on failure the path comes back empty and why says what
  // failed.
  why = makeFolder(app.archive.spoolDir);
  if (why.empty()) why = writeFileAtomically(path, dataFileText(app));
  return why.empty() ? path : std::string{};
}

void beginKeepingDownload(App& app) {
  ArchiveLink& link = app.archive;
  // Counters are reset even when no archive is open, so the tick and keep calls find running at 0
  // and do nothing.
  link.running = 0;
  link.recordsKept = 0;
  link.ticksSinceBatch = 0;
  link.runningProblem.clear();
  if (link.store == nullptr) return;
  DownloadToKeep head = describeDownload(app);
  // The head goes in as Running with no records or reply lines; those follow batch by batch in
  // keepArrived.
  head.state = DownloadState::Running;
  head.records.clear();
  head.replyLines.clear();
  link.running = link.store->beginKeeping(head, link.runningProblem);
}

void keepArrivedRecords(App& app, bool now) {
  ArchiveLink& link = app.archive;
  if (link.running == 0 || link.store == nullptr) return;
  const Recording& rec = app.download;
  const auto arrived = static_cast<std::size_t>(std::max(rec.store.loggedLength, 0));
  const std::size_t waiting = arrived > link.recordsKept ? arrived - link.recordsKept : 0;
  const int tickMs = std::max(1, app.link.tickMs);
  // A second is up after enough ticks: with 50 ms ticks, after 20.
  const bool secondUp = link.ticksSinceBatch * tickMs >= 1000;
  if (waiting == 0 && link.replyLines.empty()) {
    if (secondUp) link.ticksSinceBatch = 0;
    return;
  }
  // Writes when asked to, when kBatchRecords rows are waiting, or once a second has passed.
  if (!now && waiting < kBatchRecords && !secondUp) return;
  link.ticksSinceBatch = 0;
  const std::vector<datafile::DataFileRecord> records =
      keptRecordRows(rec, link.recordsKept, arrived);
  // On failure recordsKept and the reply lines stay as they are, so the same rows are offered
  // again on the next batch.
  if (link.store->keepArrived(link.running, records, link.replyLines, link.runningProblem)) {
    link.recordsKept = arrived;
    link.replyLines.clear();
  }
}

void keepingTick(App& app) {
  if (app.archive.running == 0) return;
  ++app.archive.ticksSinceBatch;
  keepArrivedRecords(app, false);
}

void keepDownload(App& app) {
  ArchiveLink& link = app.archive;
  // Both flags start false, so an early return leaves the download counted as not kept.
  link.lastDownloadKept = false;
  link.lastKeptHereOnly = false;
  link.lastState = endedState(app);
  if (link.store == nullptr && link.spoolDir.empty()) {
    link.replyLines.clear();
    return;  // no archive in this program
  }
  std::string why = link.openProblem.empty() ? std::string("no archive is open") : link.openProblem;
  if (link.store != nullptr && link.running != 0) {
    // The last rows are flushed before the download is closed.
    keepArrivedRecords(app, true);
    const KeepOutcome outcome = link.store->endKeeping(link.running, describeDownload(app));
    // On failure the problem met while running, if any, is put before the closing error.
    why = link.runningProblem.empty() || outcome.status != KeepOutcome::Status::Failed
              ? outcome.error
              : link.runningProblem + "; " + outcome.error;
    // Every record must have reached the archive for the download to count as kept there.
    link.lastDownloadKept =
        outcome.status != KeepOutcome::Status::Failed &&
        link.recordsKept >= static_cast<std::size_t>(std::max(app.download.store.loggedLength, 0));
    // Closed without failure, but rows never reached the archive: the running problem is the
    // reason given.
    if (outcome.status != KeepOutcome::Status::Failed && !link.lastDownloadKept) {
      why = link.runningProblem;
    }
    link.lastKeptHereOnly = link.lastDownloadKept && !outcome.siteProblem.empty();
    tellKeptForSite(app, outcome);
  } else if (link.store != nullptr) {
    // Without a running download the whole download is kept in one call.
    const KeepOutcome outcome = link.store->keep(describeDownload(app));
    why = outcome.error;
    link.lastDownloadKept = outcome.status != KeepOutcome::Status::Failed;
    link.lastKeptHereOnly = link.lastDownloadKept && !outcome.siteProblem.empty();
    tellKeptForSite(app, outcome);
  }
  link.running = 0;
  link.replyLines.clear();
  if (link.lastDownloadKept) return;

  const Texts& tx = app.tx;
  std::string text =
      orDefault(tx.wArchiveNotKept, "The download could not be kept in the archive:") + " " + why;
  std::string spoolWhy;
  const std::string spooled = spoolDownload(app, spoolWhy);
  if (!spooled.empty()) {
    text += "\n" +
            orDefault(tx.wArchiveSpooled,
                      "It was written to the spool folder and will be kept at the next start:") +
            " " + spooled;
  } else {
    text += "\n" +
            orDefault(tx.wArchiveNotSpooled,
                      "It could not be written to the spool folder either; save the records "
                      "before you close the program:") +
            " " + spoolWhy;
  }
  app.ui.messagePopup(archiveTitle(app), text);
}

void followNewIdentifier(App& app, int index, const std::string& from, const std::string& to) {
  ArchiveLink& link = app.archive;
  if (link.store == nullptr || from == to) return;
  // The new identifier is the one the user tied to an existing history, so no rename happens; an
  // audit entry records it as confirmed.
  if (link.sameLoggerAs == to) {
    // The user said the history of that name is this logger's: its downloads go on there,
    // and the trail says who said so.
    link.sameLoggerAs.clear();
    AuditEntry entry;
    entry.index = index;
    entry.id = to;
    entry.command = "identifier: same logger as the history of that name";
    entry.sent = from + " -> " + to;
    entry.confirmed = true;
    link.store->keepAudit(entry);
    return;
  }
  // The archive's own words stay out of the box: they are not the user's language.
  if (link.store->renameLogger(index, from, to).empty()) return;
  app.ui.messagePopup(archiveTitle(app),
                      orDefault(app.tx.wArchiveNotFollowed,
                                "The logger's history stays under its old identifier:") +
                          " " + from);
}

void closeInterruptedDownloads(App& app) {
  ArchiveLink& link = app.archive;
  if (link.store == nullptr) return;
  // Kept in link.interrupted so that tellArchiveAtStart can show a box for each of them after the
  // message line.
  link.interrupted = link.store->closeInterrupted();
  for (const InterruptedDownload& d : link.interrupted) {
    sendUserMessage(app, (d.id.empty() ? std::string("-") : d.id) + ": " +
                             partialText(app, DownloadState::Interrupted, d.records, d.expected) +
                             "; " + orDefault(app.tx.wArchiveKeptPartial, "kept in the archive."));
  }
}

void tellArchiveAtStart(App& app) {
  ArchiveLink& link = app.archive;
  // Interrupted downloads are closed before spooled files are kept.
  closeInterruptedDownloads(app);
  // The spool hook is optional; without it spoolKept keeps its value.
  if (link.keepSpooled) link.spoolKept = link.keepSpooled(app);
  const Texts& tx = app.tx;
  if (!link.setAside.empty()) {
    app.ui.messagePopup(
        archiveTitle(app),
        orDefault(tx.wArchiveSetAside,
                  "The archive file was damaged; it was set aside and a new archive started. "
                  "The old file is:") +
            " " + link.setAside + " (" + link.setAsideWhy + ")");
  }
  if (!link.openProblem.empty()) {
    app.ui.messagePopup(archiveTitle(app),
                        orDefault(tx.wArchiveNotOpened,
                                  "The archive cannot be opened; downloads go to the spool "
                                  "folder until it can:") +
                            " " + link.openProblem);
  }
  for (const InterruptedDownload& d : link.interrupted) {
    app.ui.messagePopup(
        archiveTitle(app),
        orDefault(tx.wArchiveInterrupted,
                  "A download was running when the program ended; what had arrived was kept, "
                  "marked interrupted:") +
            "\n" + (d.id.empty() ? std::string("-") : d.id) + ": " +
            partialText(app, DownloadState::Interrupted, d.records, d.expected));
  }
  if (link.spoolKept > 0) {
    sendUserMessage(app, std::to_string(link.spoolKept) + " " +
                             orDefault(tx.wArchiveSpoolKept,
                                       "downloads waiting in the spool folder were kept in the "
                                       "archive."));
  }
}

}  // namespace quilm
