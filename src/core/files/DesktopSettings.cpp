// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/DesktopSettings.h"

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "model/base/FileIo.h"
#include "model/files/RecentFiles.h"
#include "model/local/Ini.h"
#include "model/local/WindowPlaces.h"

namespace quilm {

namespace {

// Every window that has a place of its own; the scale menu opens where it is asked for.
bool hasPlace(PanelId panel) {
  return panel != PanelId::MenuBar;
}

PanelId panelAt(int index) {
  return static_cast<PanelId>(index);
}

}  // namespace

void recallDesktopSettings(App& app) {
  IniDocument doc;
  doc.readFile(app.paths.quilmIni());  // none yet: nothing to recall
  app.files.recentFiles = readRecentFiles(doc);
  for (int i = 0; i < kPanelCount; ++i) {
    const PanelId panel = panelAt(i);
    if (!hasPlace(panel)) continue;
    if (const auto place = readWindowPlace(doc, panelName(panel))) {
      app.ui.setPanelPlace(panel, *place);
    }
  }
  showRecentFiles(app);
}

void storeDesktopSettings(App& app) {
  const std::string path = app.paths.quilmIni();
  IniDocument doc;
  // The port settings share the file: one that cannot be read is left as it is.
  const bool readable = doc.readForUpdate(path);
  putRecentFiles(doc, app.files.recentFiles);
  for (int i = 0; i < kPanelCount; ++i) {
    const PanelId panel = panelAt(i);
    if (!hasPlace(panel)) continue;
    if (const auto place = app.ui.panelPlace(panel)) putWindowPlace(doc, panelName(panel), *place);
  }
  const std::string why = readable ? writeFileAtomically(path, doc.text()) : std::string();
  if ((readable && why.empty()) || app.files.desktopNotSavedShown) return;
  app.files.desktopNotSavedShown = true;
  const std::string text = orDefault(app.tx.wDesktopNotSaved,
                                     "The recent files and the window places could not be saved:");
  app.ui.messagePopup(app.tx.warn[9], text + "\n" + path + (why.empty() ? "" : "\n" + why));
}

void rememberRecentFile(App& app, const std::string& path) {
  app.files.recentFiles = withRecentFile(std::move(app.files.recentFiles), path);
  showRecentFiles(app);
  storeDesktopSettings(app);
}

void showRecentFiles(App& app) {
  const Texts& tx = app.tx;
  app.ui.setButtonMenu(Ctl::MonitorRetrieve, orDefault(tx.wRecentFiles, "Recent files"),
                       app.files.recentFiles, orDefault(tx.wNoRecentFiles, "No recent files"));
}

}  // namespace quilm
