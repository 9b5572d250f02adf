// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/archive/SiteStartup.h"

#include <QString>
#include <cstdlib>

#include "core/archive/SiteNotes.h"
#include "core/base/App.h"
#include "core/base/Archive.h"
#include "core/base/Ui.h"
#include "core/local/Local.h"
#include "qt/archive/ServerUrl.h"
#include "model/local/Ini.h"
#include "qt/archive/ArchiveStartup.h"
#include "qt/archive/SiteArchive.h"

namespace quilm {

// An address comes from the first of two places: a non-empty QUILM_ARCHIVE wins, and an empty one
// counts as unset. Otherwise the [Archive] Url item of Quilm.ini is read, but only when a settings
// folder is known. An unreadable file or a missing item leaves `given` empty.
SiteChoice chooseSiteArchive(const QuilmPaths& paths) {
  SiteChoice choice;
  if (const char* env = std::getenv("QUILM_ARCHIVE"); env != nullptr && *env != '\0') {
    choice.given = env;
  } else if (!paths.settingsDir.empty()) {
    IniDocument doc;
    if (doc.readFile(paths.quilmIni())) {
      choice.given = doc.getRaw("Archive", "Url").value_or(std::string{});
    }
  }
  // Only a non-empty address is parsed. Without one, `read` keeps its default and is never looked
  // at.
  choice.wanted = !choice.given.empty();
  if (choice.wanted) choice.read = archive::readServerUrl(choice.given);
  return choice;
}

// The local archive is always kept: it comes back alone, or stands behind a SiteArchive. The
// message quotes the parse error, not `given`, so a password in the address is not shown.
SiteStart startSiteArchive(const QuilmPaths& paths, std::unique_ptr<SqlArchive> local) {
  SiteStart start;
  const SiteChoice choice = chooseSiteArchive(paths);
  if (!choice.wanted) {
    start.archive = std::move(local);
    return start;
  }
  if (!choice.read.ok) {
    start.problem =
        "the site archive's address (QUILM_ARCHIVE or [Archive] Url in Quilm.ini) "
        "cannot be used: " +
        choice.read.error + "; downloads are kept on this computer";
    start.archive = std::move(local);
    return start;
  }
  auto site = std::make_unique<SiteArchive>(choice.read.url, std::move(local));
  // The site archive is used even when it cannot connect now, so downloads wait behind it on this
  // computer instead of being lost.
  if (!site->connect()) start.problem = site->siteProblem();
  start.archive = std::move(site);
  return start;
}

std::unique_ptr<Archive> linkSiteArchive(App& app, std::unique_ptr<SqlArchive> local) {
  SiteStart start = startSiteArchive(app.paths, std::move(local));
  ArchiveLink& link = app.archive;
  // The link holds a plain pointer while the returned unique_ptr owns the archive. The caller must
  // keep it alive as long as `app` uses the link. A null archive leaves both callbacks unset.
  link.store = start.archive.get();
  if (link.store == nullptr) return nullptr;
  // The start-up problem is captured by value because the lambda runs later. Spooled downloads are
  // kept before the waiting ones are sent, and a sync without its own problem reports the start-up
  // one.
  link.keepSpooled = [problem = start.problem](App& a) {
    const int kept = keepSpooledDownloads(*a.archive.store, a.archive.spoolDir, a.local.dateOrder);
    SiteSync sync = a.archive.store->sendWaiting();
    if (sync.problem.empty()) sync.problem = problem;
    if (sync.waiting == 0 && !problem.empty()) {
      // Nothing waits, but the user should know where downloads will go.
      a.ui.messagePopup(orDefault(a.tx.wArchive, "Archive"), siteWaitingText(a, 0, problem));
    }
    tellSiteSync(a, sync);
    return kept;
  };
  link.importFile = [](App& a, const std::string& path) {
    return importDataFile(*a.archive.store, path, a.local.dateOrder);
  };
  return std::move(start.archive);
}

}  // namespace quilm
