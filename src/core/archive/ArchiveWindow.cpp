// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/archive/ArchiveWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "core/archive/ArchiveAuditView.h"
#include "core/archive/ArchiveExport.h"
#include "core/archive/SiteNotes.h"
#include "core/base/App.h"
#include "core/base/Archive.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/files/DataFiles.h"
#include "core/files/ReplaceQuestion.h"
#include "core/group/Group.h"
#include "core/local/Local.h"
#include "model/archive/KeptRecords.h"
#include "model/archive/TimeBounds.h"
#include "model/base/FileIo.h"
#include "model/clock/Clock.h"
#include "model/device/Catalogue.h"
#include "model/files/DataFileFormat.h"
#include "model/files/SpreadsheetFormat.h"
#include "model/link/Reply.h"

namespace quilm {

namespace {

// The timeline's unit: a counter difference divided by this gives days, so a difference of 43200
// is half a day.
constexpr double kSecondsPerDay = 86400.0;
// Colours of the timeline's three plots: the covered stretch, the gaps and the chosen span.
constexpr int kCoverageColor = 0x1E7B1E;
constexpr int kGapColor = 0xB22222;
constexpr int kSpanColor = 0x1F4E9A;
// Date labels spread evenly over the bottom axis, the first at day 0 and the last at the axis
// width.
constexpr int kTimelineLabels = 5;
// Must equal the number of column(...) calls in fillLoggerTable, since the cell list is cut into
// rows and columns by this count.
constexpr int kLoggerColumns = 9;

std::string title(const App& app) {
  return orDefault(app.tx.wArchive, "Archive");
}

void setStatus(App& app, std::string_view text) {
  app.ui.setText(Ctl::ArchiveStatus, text);
}

// Null when nothing is chosen (-1) or the index lies beyond the list; the pointer is into
// view.loggers and lasts only until that list is replaced.
const LoggerSummary* chosenLogger(const App& app) {
  const ArchiveWindowState& view = app.archiveView;
  if (view.chosen < 0 || static_cast<std::size_t>(view.chosen) >= view.loggers.size()) {
    return nullptr;
  }
  return &view.loggers[static_cast<std::size_t>(view.chosen)];
}

// A logger with no record time shows "-" in the table.
std::string timeOrDash(const std::optional<std::uint32_t>& counter) {
  return counter ? archiveTimeText(*counter) : std::string("-");
}

// The timeline's x: days since the logger's first record.
double dayOf(const LoggerSummary& logger, std::uint32_t counter) {
  // With no first record the origin is counter 0; with first 1000, counter 87400 gives (87400 -
  // 1000) / 86400 = 1.0 day.
  return (static_cast<double>(counter) - static_cast<double>(logger.first.value_or(0))) /
         kSecondsPerDay;
}

// Inverse of dayOf, rounded to a whole counter and clamped to the logger's history, so a cursor
// dragged past either end gives the first or last record time; with first 0 and last 86400, day
// 1.5 gives 129600, clamped to 86400. With no last, every day maps to the first.
std::uint32_t counterOfDay(const LoggerSummary& logger, double day) {
  const double first = logger.first.value_or(0);
  const double last = logger.last.value_or(logger.first.value_or(0));
  const double counter = std::clamp(first + std::round(day * kSecondsPerDay), first, last);
  return static_cast<std::uint32_t>(counter);
}

// The span the fields say, in time order; nullopt when either does not read.
std::optional<std::pair<std::uint32_t, std::uint32_t>> typedSpan(const App& app) {
  const auto from =
      archive::counterOfTimeText(app.ui.text(Ctl::ArchiveFrom), archive::Bound::Start);
  const auto to = archive::counterOfTimeText(app.ui.text(Ctl::ArchiveTo), archive::Bound::End);
  if (!from || !to) return std::nullopt;
  // Typed backwards still gives an ordered span: from 500 and to 200 give (200, 500).
  return std::pair{std::min(*from, *to), std::max(*from, *to)};
}

// Only one span plot exists at a time: the previous one is deleted first, and spanPlot 0 means
// none is drawn; cursors 1 and 2 are moved to the span's ends so the timeline matches the fields.
void drawSpan(App& app, std::uint32_t from, std::uint32_t to) {
  const LoggerSummary* logger = chosenLogger(app);
  ArchiveWindowState& view = app.archiveView;
  Ui& ui = app.ui;
  if (view.spanPlot != 0) ui.deletePlot(Ctl::ArchiveTimeline, view.spanPlot);
  view.spanPlot = 0;
  // The old plot is already gone here, so a logger without a first record is left with no span
  // shown.
  if (logger == nullptr || !logger->first) return;
  const std::array<double, 2> x{dayOf(*logger, from), dayOf(*logger, to)};
  const std::array<double, 2> y{0.5, 0.5};
  view.spanPlot =
      ui.plotXY(Ctl::ArchiveTimeline, x, y, {kSpanColor, Marker::Dot, true, Axis::Left});
  ui.setCursorX(Ctl::ArchiveTimeline, 1, x[0]);
  ui.setCursorX(Ctl::ArchiveTimeline, 2, x[1]);
}

// Deletes every plot, which is why spanPlot is reset to 0: its handle no longer names a plot, and
// callers draw the span again afterwards.
void drawTimeline(App& app) {
  Ui& ui = app.ui;
  ArchiveWindowState& view = app.archiveView;
  ui.deletePlots(Ctl::ArchiveTimeline);
  ui.clearXLabels(Ctl::ArchiveTimeline);
  view.spanPlot = 0;
  const LoggerSummary* logger = chosenLogger(app);
  if (logger == nullptr || !logger->first || !logger->last) return;
  const double days = dayOf(*logger, *logger->last);
  // At least one hour (1/24 day), so a logger whose records share one moment still gets an axis of
  // some width; the axis adds 2% on each side.
  const double width = std::max(days, 1.0 / 24.0);
  ui.setAxisRange(Ctl::ArchiveTimeline, Axis::Left, 0.0, 1.5);
  ui.setAxisLabelsVisible(Ctl::ArchiveTimeline, Axis::Left, false);
  ui.setAxisRange(Ctl::ArchiveTimeline, Axis::Bottom, -width * 0.02, width * 1.02);
  // Labels at 0, w/4, w/2, 3w/4 and w; substr(0, 10) keeps the "YYYY-MM-DD" part, and a label past
  // the last record (the one-hour minimum) shows the last record's date through counterOfDay's
  // clamp.
  for (int k = 0; k < kTimelineLabels; ++k) {
    const double day = width * k / (kTimelineLabels - 1);
    ui.addXLabel(Ctl::ArchiveTimeline, day,
                 archiveTimeText(counterOfDay(*logger, day)).substr(0, 10));
  }
  ui.setXShowsLabels(Ctl::ArchiveTimeline, true);
  ui.setCursorSnap(Ctl::ArchiveTimeline, false);

  // The covered stretch is drawn at height 1.0, above the span line at 0.5.
  const std::array<double, 2> coveredX{0.0, days};
  const std::array<double, 2> coveredY{1.0, 1.0};
  ui.plotXY(Ctl::ArchiveTimeline, coveredX, coveredY,
            {kCoverageColor, Marker::None, true, Axis::Left});
  // Every gap in one plot, the runs kept apart by a point that is no number.
  std::vector<double> x;
  std::vector<double> y;
  // Each gap adds its two ends at the same height as the covered line, so gaps are drawn over it.
  for (const archive::Gap& gap : view.chosenGaps) {
    if (!x.empty()) {
      x.push_back(std::numeric_limits<double>::quiet_NaN());
      y.push_back(std::numeric_limits<double>::quiet_NaN());
    }
    x.insert(x.end(), {dayOf(*logger, gap.from), dayOf(*logger, gap.to)});
    y.insert(y.end(), {1.0, 1.0});
  }
  // Plotted only when the logger has at least one gap.
  if (!x.empty()) ui.plotXY(Ctl::ArchiveTimeline, x, y, {kGapColor, Marker::Dot, true, Axis::Left});
}

// NotComplete leaves the switch and gets the "partial" word, as does any value the switch does not
// name.
std::string stateWord(const App& app, DownloadState state) {
  const Texts& tx = app.tx;
  switch (state) {
    case DownloadState::Complete:
      return orDefault(tx.wStateComplete, "complete");
    case DownloadState::Stopped:
      return orDefault(tx.wStateStopped, "stopped");
    case DownloadState::Cut:
      return orDefault(tx.wStateCut, "cut short");
    case DownloadState::Interrupted:
      return orDefault(tx.wStateInterrupted, "interrupted");
    case DownloadState::Running:
      return orDefault(tx.wStateRunning, "running");
    case DownloadState::NotComplete:
      break;
  }
  return orDefault(tx.wStatePartial, "partial");
}

// Cells are pushed column by column (every row of the first column, then every row of the second),
// and that is the order setCellBlock receives them in.
void fillLoggerTable(App& app) {
  const ArchiveWindowState& view = app.archiveView;
  const int rows = static_cast<int>(view.loggers.size());
  app.ui.setTableSize(Ctl::ArchiveLoggers, rows, kLoggerColumns);
  std::vector<std::string> cells;
  cells.reserve(view.loggers.size() * kLoggerColumns);
  const auto column = [&](auto cellOf) {
    for (std::size_t r = 0; r < view.loggers.size(); ++r)
      cells.push_back(cellOf(r, view.loggers[r]));
  };
  column([](std::size_t, const LoggerSummary& l) { return l.id; });
  column([](std::size_t, const LoggerSummary& l) {
    // When the logger gave no model code, the catalogue's model for its index is shown.
    return l.modelCode.empty() ? std::string(modelOfIndex(l.index)) : l.modelCode;
  });
  column([](std::size_t, const LoggerSummary& l) { return std::to_string(l.records); });
  column([](std::size_t, const LoggerSummary& l) { return timeOrDash(l.first); });
  column([](std::size_t, const LoggerSummary& l) { return timeOrDash(l.last); });
  column([](std::size_t, const LoggerSummary& l) { return std::to_string(l.downloads); });
  column([](std::size_t, const LoggerSummary& l) { return std::to_string(l.gaps); });
  column([](std::size_t, const LoggerSummary& l) { return std::to_string(l.conflicts); });
  // How the latest download ended: "stopped, 876 of 3000".
  column([&app](std::size_t, const LoggerSummary& l) {
    std::string cell = stateWord(app, l.lastState);
    // A complete download shows the word alone; any other state adds records got of records
    // expected.
    if (l.lastState != DownloadState::Complete) {
      cell += ", " + std::to_string(l.lastRecords) + " " + orDefault(app.tx.wProgressOf, "of") +
              " " + std::to_string(l.lastExpected);
    }
    return cell;
  });
  // The views point into cells, which lives until the function returns, after setCellBlock has
  // used them.
  const std::vector<std::string_view> texts(cells.begin(), cells.end());
  app.ui.setCellBlock(Ctl::ArchiveLoggers, {0, kLoggerColumns, rows, texts, {}});
}

// List entries read "id  (model)", with "-" for a logger without an identifier.
std::string loggerLabel(const LoggerSummary& l) {
  const std::string model = l.modelCode.empty() ? std::string(modelOfIndex(l.index)) : l.modelCode;
  return (l.id.empty() ? std::string("-") : l.id) + "  (" + model + ")";
}

// The kept records as a reading of a file, so that the span takes the one way records
// enter memory.
datafile::DataFileRead spanAsRead(const LoggerSummary& logger,
                                  std::span<const archive::KeptRecord> records) {
  datafile::DataFileRead read;
  read.header.currDeviceId = logger.index;
  read.header.eId = logger.id;
  read.header.eSampleRate = logger.interval;
  read.header.eUnit = logger.unit;
  // eLength counts values, not records: 100 records of 3 values each give 300; std::max keeps it
  // at the record count when the catalogue gives 0 values per record.
  read.header.eLength =
      static_cast<std::int32_t>(records.size()) * std::max(1, LOGGER_DATANUM(logger.index));
  read.records.reserve(records.size());
  for (const archive::KeptRecord& r : records)
    read.records.push_back(archive::dataFileRecordOf(r));
  return read;
}

// The archive, or nullptr after telling the user there is none.
Archive* archiveOrSay(App& app) {
  // The store is returned whatever it is, so callers test the result against nullptr after the
  // box.
  if (app.archive.store == nullptr) {
    app.ui.messagePopup(title(app), orDefault(app.tx.wArchiveNone,
                                              "No archive is open in this run of the program."));
  }
  return app.archive.store;
}

// Treats any non-empty lastError as the failure of the query just made; the box names the
// archive's location and the error, and true tells the caller to stop.
bool failedQuery(App& app, const Archive& archive) {
  if (archive.lastError().empty()) return false;
  app.ui.messagePopup(title(app), archive.location() + "\n" + archive.lastError());
  return true;
}

}  // namespace

// Seconds are dropped; the buffer of 24 holds the 16 characters of the form and its terminator.
std::string archiveTimeText(std::uint32_t counter) {
  const CalendarTime t = cRtc2BRtc(counter);
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  return text;
}

void updateArchiveWindow(App& app) {
  ArchiveWindowState& view = app.archiveView;
  Ui& ui = app.ui;
  // The key is taken before the list is cleared, because chosenLogger points into that list; 0
  // when nothing is chosen.
  const std::int64_t chosenKey = chosenLogger(app) ? chosenLogger(app)->key : 0;
  view.loggers.clear();
  if (Archive* archive = app.archive.store; archive != nullptr) {
    view.loggers = archive->loggers();
    // A failed read is reported on the status line, and whatever list it returned is shown.
    if (!archive->lastError().empty()) setStatus(app, archive->lastError());
  } else {
    setStatus(app,
              orDefault(app.tx.wArchiveNone, "No archive is open in this run of the program."));
  }
  fillLoggerTable(app);
  ui.clearList(Ctl::ArchiveLogger);
  // After a reload the logger with the same key stays chosen; failing that, the first logger; -1
  // when the list is empty.
  int position = view.loggers.empty() ? -1 : 0;
  for (std::size_t k = 0; k < view.loggers.size(); ++k) {
    ui.insertListItem(Ctl::ArchiveLogger, -1, loggerLabel(view.loggers[k]), static_cast<int>(k));
    if (view.loggers[k].key == chosenKey) position = static_cast<int>(k);
  }
  const bool any = !view.loggers.empty();
  // With no loggers every span control is dimmed, so none of the span actions can be started.
  for (const Ctl ctl : {Ctl::ArchiveLogger, Ctl::ArchiveFrom, Ctl::ArchiveTo, Ctl::ArchiveOpen,
                        Ctl::ArchiveExport, Ctl::ArchiveCompare})
    ui.setDimmed(ctl, !any);
  // Also resets the span fields to the chosen logger's whole history.
  chooseArchiveLogger(app, position);
}

void chooseArchiveLogger(App& app, int position) {
  ArchiveWindowState& view = app.archiveView;
  // An out-of-range position clears the choice: empty timeline, blank fields, no span.
  const bool valid = position >= 0 && static_cast<std::size_t>(position) < view.loggers.size();
  view.chosen = valid ? position : -1;
  view.chosenGaps.clear();
  const LoggerSummary* logger = chosenLogger(app);
  if (logger != nullptr && app.archive.store != nullptr) {
    // Gaps are read before drawTimeline, which draws them from chosenGaps; the list selection
    // moves only when a logger is chosen.
    view.chosenGaps = app.archive.store->gaps(logger->key);
    app.ui.setListIndex(Ctl::ArchiveLogger, position);
  }
  // drawTimeline removes every plot, so the span has to be drawn after it.
  drawTimeline(app);
  const bool span = logger != nullptr && logger->first && logger->last;
  app.ui.setText(Ctl::ArchiveFrom, span ? archiveTimeText(*logger->first) : std::string());
  app.ui.setText(Ctl::ArchiveTo, span ? archiveTimeText(*logger->last) : std::string());
  if (span) drawSpan(app, *logger->first, *logger->last);
  showChosenAudit(app);
}

namespace {

std::string idCutText(const App& app, const ImportOutcome& outcome) {
  return orDefault(app.tx.wArchiveIdCut, "The identifier is longer than a logger's:") + " \"" +
         outcome.idAsWritten + "\" " + orDefault(app.tx.wArchiveIdCutAs, "was kept as") + " \"" +
         outcome.idKept + "\".";
}

}  // namespace

void importArchiveFiles(App& app, std::span<const std::string> paths) {
  // Returns quietly when there are no paths or no import hook; only a missing archive is told, by
  // archiveOrSay's box.
  if (paths.empty() || archiveOrSay(app) == nullptr || !app.archive.importFile) return;
  const Texts& tx = app.tx;
  std::string report;
  for (const std::string& path : paths) {
    const ImportOutcome outcome = app.archive.importFile(app, path);
    const KeepOutcome& kept = outcome.kept;
    std::string line = FileNamePrintOut(path) + ": ";
    switch (kept.status) {
      case KeepOutcome::Status::Kept:
        line += std::to_string(kept.fresh) + " " + orDefault(tx.wArchiveImportNew, "new records") +
                ", " + std::to_string(kept.same) + " " +
                orDefault(tx.wArchiveImportSame, "already kept") + ", " +
                std::to_string(kept.conflicts) + " " +
                orDefault(tx.wArchiveImportConflicts, "conflicts") + ".";
        break;
      case KeepOutcome::Status::AlreadyKept:
        line += orDefault(tx.wArchiveImportAgain, "kept before, nothing changed.");
        break;
      case KeepOutcome::Status::Failed:
        line += kept.error;
        break;
    }
    // Appended when the outcome carries the identifier as it was written, naming the form that was
    // kept.
    if (!outcome.idAsWritten.empty()) line += " " + idCutText(app, outcome);
    // One line per file, joined by newlines.
    report += (report.empty() ? "" : "\n") + line;
  }
  // The window is reloaded before the report is set, since updateArchiveWindow may write its own
  // status and would otherwise replace the report.
  updateArchiveWindow(app);
  setStatus(app, report);
}

namespace {

// The chosen logger's records in the typed span, as many as a memory holds, and how many
// the span has.
struct SpanToShow {
  // A copy, so it does not depend on the window's list staying as it is.
  LoggerSummary logger;
  std::uint32_t from = 0, to = 0;
  // The full count from the archive; records may hold fewer, as the read is capped at the logger's
  // record capacity.
  std::int64_t total = 0;
  std::vector<archive::KeptRecord> records;
};

// Reads the span the user typed; a bad time, an empty span, a failed query or `mayShow`
// answering no is said (or asked) and gives nothing. `mayShow` runs once the span is
// known to hold records, before they are read.
template <typename MayShow>
std::optional<SpanToShow> readTypedSpan(App& app, MayShow mayShow) {
  // Count first, then mayShow, then read: an empty span is reported before the user is asked
  // anything, and the records are read only once the user agreed.
  Archive* archive = archiveOrSay(app);
  const LoggerSummary* chosen = chosenLogger(app);
  if (archive == nullptr || chosen == nullptr) return std::nullopt;
  SpanToShow span;
  span.logger = *chosen;
  const Texts& tx = app.tx;
  const auto typed = typedSpan(app);
  if (!typed) {
    app.ui.messagePopup(title(app), orDefault(tx.wArchiveBadTime,
                                              "Type the time as YYYY-MM-DD or YYYY-MM-DD hh:mm."));
    return std::nullopt;
  }
  std::tie(span.from, span.to) = *typed;
  span.total = archive->countRecords(span.logger.key, span.from, span.to);
  if (failedQuery(app, *archive)) return std::nullopt;
  if (span.total == 0) {
    app.ui.messagePopup(title(app), orDefault(tx.wArchiveEmptySpan,
                                              "The archive holds no record of this logger in "
                                              "that span."));
    return std::nullopt;
  }
  if (!mayShow()) return std::nullopt;
  span.records = archive->records(span.logger.key, span.from, span.to,
                                  static_cast<std::size_t>(recordCapacity(span.logger.index)));
  if (failedQuery(app, *archive)) return std::nullopt;
  return span;
}

}  // namespace

bool openArchiveSpan(App& app) {
  const std::optional<SpanToShow> span = readTypedSpan(app, [&] { return mayReplaceRecords(app); });
  if (!span) return false;
  const auto& [logger, from, to, total, records] = *span;
  Ui& ui = app.ui;
  const Texts& tx = app.tx;

  // The file path is empty, as the records come from the archive and not from a file.
  showRecordsRead(app, spanAsRead(logger, records), "");
  // The records are the archive's: nothing to save, and the logger they describe is known.
  app.link.gFlag =
      static_cast<std::uint8_t>((app.link.gFlag | kFlagIdentified | kFlagStatus) & ~kFlagUnsaved);
  const std::string where = orDefault(tx.wArchiveSpanOpened, "From the archive:") + " " +
                            (logger.id.empty() ? "-" : logger.id) + ", " + archiveTimeText(from) +
                            " - " + archiveTimeText(to);
  ui.setText(Ctl::MonitorStatus, where);
  const auto shown = static_cast<std::int64_t>(records.size());
  // The read was capped: with total 5000 and 3000 shown, the warning says 2000 were left out and
  // the first 3000 kept.
  if (total > shown) {
    const std::string note =
        std::to_string(total - shown) + " " +
        orDefault(tx.wArchiveLeftOut,
                  "records of the span were left out: the memory holds the first") +
        " " + std::to_string(shown) + ". " +
        orDefault(tx.wArchiveExportAll, "Export the span to have all of them.");
    sendWarnMessage(app, note);
    setStatus(app, note);
  } else {
    sendUserMessage(app, pointsText(app, where, shown));
    setStatus(app, pointsText(app, where, shown));
  }
  return true;
}

bool compareArchiveSpan(App& app) {
  const std::optional<SpanToShow> span = readTypedSpan(app, [&] {
    // Checked before the records are read, so a full group refuses without a query.
    if (firstEmptyGroupSlot(app.group) >= 0) return true;
    app.ui.messagePopup(title(app), orDefault(app.tx.wArchiveGroupFull,
                                              "The group window's eight slots are in use: empty "
                                              "one there first (right-click its button)."));
    return false;
  });
  if (!span) return false;
  // Looked up again after the read; the check inside mayShow had already found a free slot.
  const int slot = firstEmptyGroupSlot(app.group);
  const auto& [logger, from, to, total, records] = *span;
  Ui& ui = app.ui;
  const Texts& tx = app.tx;

  showGroupWindow(app);
  setGroupAlignByTime(app, true);
  const std::string id = logger.id.empty() ? "-" : logger.id;
  // The slot's label carries only the date parts of the span's ends.
  showGroupRecords(
      app, slot, spanAsRead(logger, records), "",
      id + "  " + archiveTimeText(from).substr(0, 10) + " - " + archiveTimeText(to).substr(0, 10));
  std::string where = orDefault(tx.wArchiveSpanOpened, "From the archive:") + " " + id + ", " +
                      archiveTimeText(from) + " - " + archiveTimeText(to);
  const auto shown = static_cast<std::int64_t>(records.size());
  where = pointsText(app, where, shown);
  // Here the left-out count only goes on the group's status line; no warning message is sent.
  if (total > shown) {
    where += " " + std::to_string(total - shown) + " " +
             orDefault(tx.wArchiveLeftOut,
                       "records of the span were left out: the memory holds the first") +
             " " + std::to_string(shown) + ".";
  }
  ui.setText(Ctl::GroupStatus, where);
  return true;
}

int cArchiveCompareCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) compareArchiveSpan(app);
  return 0;
}

int cArchiveCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  // Downloads kept here while the site archive was away go to it before it is shown.
  if (app.archive.store != nullptr) tellSiteSync(app, app.archive.store->sendWaiting());
  localArchiveWindow(app);
  setStatus(app, orDefault(app.tx.wArchiveDropHint,
                           "Drop data files on this window to keep them in the archive."));
  // May replace the drop hint with an error or with the "no archive" text.
  updateArchiveWindow(app);
  app.ui.showPanel(app.win.idArchive);
  return 0;
}

int pArchiveCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Close) app.ui.hidePanel(app.win.idArchive);
  // A drop imports every dropped file at once and reports them on the status line.
  if (event.event == Event::FilesDropped) importArchiveFiles(app, app.ui.droppedFiles());
  return 0;
}

int sArchiveLoggerCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::ValueChanged) return 0;
  // The list item's value is its position, as updateArchiveWindow inserts each item with its
  // index.
  chooseArchiveLogger(app, app.ui.listValue(Ctl::ArchiveLogger));
  return 0;
}

int mArchiveTimelineCallBack(App& app, const UiEvent& event) {
  const LoggerSummary* logger = chosenLogger(app);
  if (event.event != Event::Commit || logger == nullptr) return 0;
  // Cursor positions in days become counters within the logger's history; the ordered pair goes to
  // both fields and to the span plot.
  const std::uint32_t a = counterOfDay(*logger, app.ui.cursorX(Ctl::ArchiveTimeline, 1));
  const std::uint32_t b = counterOfDay(*logger, app.ui.cursorX(Ctl::ArchiveTimeline, 2));
  app.ui.setText(Ctl::ArchiveFrom, archiveTimeText(std::min(a, b)));
  app.ui.setText(Ctl::ArchiveTo, archiveTimeText(std::max(a, b)));
  drawSpan(app, std::min(a, b), std::max(a, b));
  return 0;
}

int sArchiveSpanCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  // When either field does not read, nothing changes and no box is shown; the Open, Compare and
  // Export buttons report it.
  if (const auto span = typedSpan(app)) drawSpan(app, span->first, span->second);
  return 0;
}

int cArchiveOpenCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) openArchiveSpan(app);
  return 0;
}

int cArchiveExportCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  Archive* archive = archiveOrSay(app);
  const LoggerSummary* chosen = chosenLogger(app);
  if (archive == nullptr || chosen == nullptr) return 0;
  const LoggerSummary logger = *chosen;
  const Texts& tx = app.tx;
  const auto span = typedSpan(app);
  if (!span) {
    app.ui.messagePopup(title(app), orDefault(tx.wArchiveBadTime,
                                              "Type the time as YYYY-MM-DD or YYYY-MM-DD hh:mm."));
    return 0;
  }
  // Types 0 and 1 in the order of the dialects, then the data file.
  const std::array<std::string, 3> types{
      orDefault(tx.wExportComma, "Spreadsheet, comma-separated, decimal point (*.csv)"),
      orDefault(tx.wExportSemicolon, "Spreadsheet, semicolon-separated, decimal comma (*.csv)"),
      orDefault(tx.wArchiveDataFile, "Data file (*.txt)")};
  const auto choice =
      app.ui.saveAsPopup(app.local.savePath, orDefault(tx.wExport, "Export"), types, 0);
  // Cancelled, or no path given.
  if (!choice || choice->path.empty()) return 0;
  const std::vector<archive::KeptRecord> records = archive->records(
      logger.key, span->first, span->second, std::numeric_limits<std::size_t>::max());
  if (failedQuery(app, *archive)) return 0;
  const std::string& path = choice->path;
  // Empty when the user will not replace an existing file; its value is handed on to
  // writeFileAtomically.
  const auto replace = askBeforeReplacing(app, path);
  if (!replace) return 0;
  // Type 2 is the data file and type 1 the semicolon dialect; types 0 and 2 both pass CommaPoint.
  const SpanFileKind kind = choice->type == 2 ? SpanFileKind::DataFile : SpanFileKind::Spreadsheet;
  const spreadsheet::Dialect dialect =
      choice->type == 1 ? spreadsheet::Dialect::SemicolonComma : spreadsheet::Dialect::CommaPoint;
  const std::string bytes = archiveSpanText(app, logger, records, kind, dialect);
  // An empty string means the file was written; anything else is the reason it was not.
  if (const std::string why = writeFileAtomically(path, bytes, *replace); !why.empty()) {
    app.ui.messagePopup(tx.warn[6], path + "\n" + why);
    return 0;
  }
  setStatus(app, std::to_string(records.size()) + " " +
                     orDefault(tx.wArchiveWritten, "records written to") + " " + path);
  return 0;
}

int cArchiveExitCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) app.ui.hidePanel(app.win.idArchive);
  return 0;
}

}  // namespace quilm
