// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app/MainWindow.h"

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/files/DataFiles.h"

namespace quilm {

namespace {

// Ends the event loop, asking first when downloaded data has not been saved. A download
// the archive kept is not lost, so the question would not be true.
void quitAfterAsking(App& app) {
  if ((app.link.gFlag & kFlagUnsaved) && !app.archive.lastDownloadKept) {
    switch (app.ui.saveChangesPopup(app.tx.warn[9], app.tx.warn[3])) {
      case SaveAnswer::Save:
        cSaveFileCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorSave, Event::Commit});
        // A save cancelled or failed leaves the data unsaved: the program stays.
        if (app.link.gFlag & kFlagUnsaved) return;
        break;
      case SaveAnswer::Discard:
        break;
      case SaveAnswer::Cancel:
        return;
    }
  }
  app.ui.quit();
}

}  // namespace

int pMonitorCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Close) quitAfterAsking(app);
  if (event.event == Event::FilesDropped) openDroppedFiles(app, event);
  return 0;
}

int cExitCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) quitAfterAsking(app);
  return 0;
}

int mVersionCallback(App& app, const UiEvent& event) {
  if (event.event == Event::RightDoubleClick) app.ui.messagePopup("VuzoRevarad", "Version 3.5.28");
  return 0;
}

int cCmdCallback(App&, const UiEvent&) {
  return 0;
}

}  // namespace quilm
