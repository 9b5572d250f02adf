// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/archive/ArchiveAuditView.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/archive/AuditText.h"
#include "core/base/App.h"
#include "core/base/Archive.h"
#include "core/base/Ui.h"
#include "core/base/state/Texts.h"
#include "core/files/ReplaceQuestion.h"
#include "core/local/Local.h"
#include "model/base/FileIo.h"

namespace quilm {

namespace {

// There is one column for each column call in fillAuditTable: time, workstation, user, command,
// confirmation and the sent bytes.
constexpr int kAuditColumns = 6;

// The archive keeps a command by a fixed English name (the export and the chain's hash
// carry it); the table shows it in the user's language.
struct CommandWord {
  std::string_view kept;
  // A pointer to the Texts member that holds the translated word, read with .* on the current
  // texts.
  std::string Texts::*shown;
};
constexpr std::array<CommandWord, 7> kCommandWords{{
    {"setup", &Texts::wAuditSetup},
    {"setup: alarm limits", &Texts::wAuditAlarms},
    {"clock", &Texts::wAuditClock},
    {"identifier and sleep", &Texts::wAuditIdentifier},
    {"calibration", &Texts::wAuditCalibration},
    {"download start", &Texts::wAuditStart},
    {"download stop", &Texts::wAuditStop},
}};

std::string commandWord(const Texts& tx, const std::string& kept) {
  for (const CommandWord& w : kCommandWords) {
    if (w.kept == kept) return orDefault(tx.*w.shown, kept);
  }
  return kept;  // a name of a later version: shown as kept
}

const LoggerSummary* chosenLogger(const App& app) {
  const ArchiveWindowState& view = app.archiveView;
  // A negative or too-large chosen index means no logger. The returned pointer points into
  // view.loggers and is good only while that vector is unchanged.
  if (view.chosen < 0 || static_cast<std::size_t>(view.chosen) >= view.loggers.size()) {
    return nullptr;
  }
  return &view.loggers[static_cast<std::size_t>(view.chosen)];
}

void fillAuditTable(App& app) {
  const std::vector<AuditEntry>& trail = app.archiveView.chosenAudit;
  const int rows = static_cast<int>(trail.size());
  app.ui.setTableSize(Ctl::ArchiveAudit, rows, kAuditColumns);
  const std::string sent = orDefault(app.tx.wArchiveAuditSent, "sent");
  const std::string confirmed = orDefault(app.tx.wArchiveAuditConfirmed, "confirmed");
  std::vector<std::string> cells;
  cells.reserve(trail.size() * kAuditColumns);
  // Cells are pushed column by column: with 3 entries, cells 0 to 2 are the times, 3 to 5 the
  // workstations, and so on up to 18.
  const auto column = [&](auto cellOf) {
    for (const AuditEntry& e : trail)
      cells.push_back(cellOf(e));
  };
  column([](const AuditEntry& e) { return auditTimeText(e.at); });
  column([](const AuditEntry& e) { return e.workstation; });
  column([](const AuditEntry& e) { return e.user; });
  column([&](const AuditEntry& e) { return commandWord(app.tx, e.command); });
  column([&](const AuditEntry& e) { return e.confirmed ? confirmed : sent; });
  // The command's bytes were kept one character each: shown as those characters.
  column([](const AuditEntry& e) {
    std::string text;
    for (const char c : e.sent) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) {
        text += c;
      } else {
        // Each byte is taken as a code point and written as two bytes of UTF-8: 0xE9 gives 0xC3
        // (0xC0 | 3) and 0xA9 (0x80 | 0x29).
        text += static_cast<char>(0xC0 | (byte >> 6));
        text += static_cast<char>(0x80 | (byte & 0x3F));
      }
    }
    return text;
  });
  // The views point into cells, which lives until the end of this function, past the setCellBlock
  // call.
  const std::vector<std::string_view> texts(cells.begin(), cells.end());
  app.ui.setCellBlock(Ctl::ArchiveAudit, {0, kAuditColumns, rows, texts, {}});
}

}  // namespace

void showChosenAudit(App& app) {
  std::vector<AuditEntry>& trail = app.archiveView.chosenAudit;
  // The trail is cleared first, so with no logger chosen or no store open the table is emptied and
  // the export is dimmed.
  trail.clear();
  const LoggerSummary* logger = chosenLogger(app);
  if (logger != nullptr && app.archive.store != nullptr) {
    trail = app.archive.store->auditTrail(logger->id);
  }
  fillAuditTable(app);
  app.ui.setDimmed(Ctl::ArchiveAuditExport, trail.empty());
}

int cArchiveAuditExportCallBack(App& app, const UiEvent& event) {
  // Every path returns 0. Only a Commit event acts, and an empty trail writes nothing.
  if (event.event != Event::Commit) return 0;
  const std::vector<AuditEntry>& trail = app.archiveView.chosenAudit;
  if (trail.empty()) return 0;
  const Texts& tx = app.tx;
  const std::array<std::string, 1> types{
      orDefault(tx.wArchiveAuditFile, "Audit trail, tab-separated text (*.txt)")};
  const auto choice =
      app.ui.saveAsPopup(app.local.savePath, orDefault(tx.wExport, "Export"), types, 0);
  // A cancelled dialog or an empty path stops here. The single file type offered is index 0.
  if (!choice || choice->path.empty()) return 0;
  const std::string& path = choice->path;
  const auto replace = askBeforeReplacing(app, path);
  if (!replace) return 0;
  // An empty reason means the write succeeded. Otherwise the path and the reason are shown, and
  // the status line is left as it was.
  if (const std::string why = writeFileAtomically(path, auditTrailText(trail), *replace);
      !why.empty()) {
    app.ui.messagePopup(tx.warn[6], path + "\n" + why);
    return 0;
  }
  // With 12 entries and the default words, the status reads "12 audit entries written to" followed
  // by the path.
  app.ui.setText(Ctl::ArchiveStatus,
                 std::to_string(trail.size()) + " " +
                     orDefault(tx.wArchiveAuditWritten, "audit entries written to") + " " + path);
  return 0;
}

}  // namespace quilm
