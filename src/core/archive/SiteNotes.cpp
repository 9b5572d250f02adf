// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/archive/SiteNotes.h"

#include "core/base/App.h"
#include "core/base/Archive.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "model/link/Reply.h"

namespace quilm {

std::string siteWaitingText(const App& app, std::int64_t waiting, const std::string& why) {
  const Texts& tx = app.tx;
  std::string text = orDefault(tx.wSiteKeptHere, "Kept on this computer,") + " " +
                     std::to_string(waiting) + " " +
                     orDefault(tx.wSiteWaiting, "downloads waiting for the site archive.");
  // The reason gets a line of its own, and only when there is one.
  if (!why.empty()) text += "\n" + why;
  return text;
}

void tellKeptForSite(App& app, const KeepOutcome& outcome) {
  // No box after a failed keep, nor when nothing waits for the site archive.
  if (outcome.status == KeepOutcome::Status::Failed || outcome.waitingForSite <= 0) return;
  app.ui.messagePopup(orDefault(app.tx.wArchive, "Archive"),
                      siteWaitingText(app, outcome.waitingForSite, outcome.siteProblem));
}

void tellSiteSync(App& app, const SiteSync& sync) {
  // Sent and still waiting are told in different places, the message line and a box, and one sync
  // may show both.
  if (sync.sent > 0) {
    sendUserMessage(app, std::to_string(sync.sent) + " " +
                             orDefault(app.tx.wSiteSent,
                                       "downloads that were waiting on this computer were sent "
                                       "to the site archive."));
  }
  if (sync.waiting > 0) {
    app.ui.messagePopup(orDefault(app.tx.wArchive, "Archive"),
                        siteWaitingText(app, sync.waiting, sync.problem));
  }
}

}  // namespace quilm
