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
#include "model/base/FileIo.h"
#include "model/clock/PcClock.h"
#include "model/files/SpreadsheetFormat.h"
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
    part += plain ? c : '_';
  }
  return part.empty() ? std::string("logger") : part;
}

}  // namespace

void noteReplyLine(App& app) {
  if (!app.link.fDownloadNow) return;
  const RxBuffer& rx = app.io.rx;
  app.archive.replyLines.emplace_back(rx.rxBuf.data(), static_cast<std::size_t>(rx.rxLen));
}

DownloadToKeep describeDownload(const App& app) {
  const Recording& rec = app.download;
  DownloadToKeep d;
  d.index = rec.index;
  d.id = rec.id;
  d.modelCode = app.dev.eDeviceName;
  char firmware[32];
  std::snprintf(firmware, sizeof firmware, "%g", static_cast<double>(app.dev.eVersion));
  d.firmware = firmware;
  d.unit = rec.unit;
  d.interval = rec.interval;
  d.startTime = rec.startTime;
  d.valuesHeld = app.dev.eLength;
  d.expectedRecords = app.dev.eLength / std::max(1, LOGGER_DATANUM(rec.index));
  const auto arrived = static_cast<std::int64_t>(rec.store.loggedLength);
  d.complete =
      arrived >= d.expectedRecords && rec.store.droppedRecords == 0 && app.link.keyEnd == 0;
  d.replyLines = app.archive.replyLines;
  d.records = spreadsheet::recordRows(rec);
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
  for (int n = 2; isRegularFile(path); ++n)
    path = base + "-" + std::to_string(n) + ".txt";
  why = makeFolder(app.archive.spoolDir);
  if (why.empty()) why = writeFileAtomically(path, dataFileText(app));
  return why.empty() ? path : std::string{};
}

void keepDownload(App& app) {
  ArchiveLink& link = app.archive;
  link.lastDownloadKept = false;
  if (link.store == nullptr && link.spoolDir.empty()) {
    link.replyLines.clear();
    return;  // no archive in this program
  }
  std::string why = link.openProblem.empty() ? std::string("no archive is open") : link.openProblem;
  if (link.store != nullptr) {
    const KeepOutcome outcome = link.store->keep(describeDownload(app));
    why = outcome.error;
    link.lastDownloadKept = outcome.status != KeepOutcome::Status::Failed;
    tellKeptForSite(app, outcome);
  }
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
  if (app.archive.store == nullptr || from == to) return;
  const std::string why = app.archive.store->renameLogger(index, from, to);
  if (why.empty()) return;
  app.ui.messagePopup(archiveTitle(app),
                      orDefault(app.tx.wArchiveNotFollowed,
                                "The logger's history stays under its old identifier:") +
                          " " + from + "\n" + why);
}

void tellArchiveAtStart(App& app) {
  ArchiveLink& link = app.archive;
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
  if (link.spoolKept > 0) {
    sendUserMessage(app, std::to_string(link.spoolKept) + " " +
                             orDefault(tx.wArchiveSpoolKept,
                                       "downloads waiting in the spool folder were kept in the "
                                       "archive."));
  }
}

}  // namespace quilm
