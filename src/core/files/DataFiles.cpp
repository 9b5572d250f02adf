// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/DataFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/files/DesktopSettings.h"
#include "core/files/ReplaceQuestion.h"
#include "core/local/Local.h"
#include "core/views/Chart.h"
#include "core/views/DisplayControls.h"
#include "core/views/Table.h"
#include "model/base/FileIo.h"
#include "model/clock/Clock.h"
#include "model/files/DataFileFormat.h"
#include "model/files/RecordingFile.h"

namespace quilm {

namespace fs = std::filesystem;

namespace {

// The title the open command's failures have always carried, in every language.
constexpr std::string_view kOpenErrorTitle = "File Open Error! ";
// The message line shows progress at most this often.
constexpr auto kProgressPeriod = std::chrono::milliseconds(40);

std::string pathAndReason(const std::string& path, std::string_view reason) {
  return reason.empty() ? path : path + "\n" + std::string(reason);
}

// Progress texts for a long loop: shown when some time has passed, and the count at the
// end always, so that 16000 records do not make 16000 texts.
class Progress {
 public:
  Progress(App& app, std::string_view word) : app_(app), word_(word) {}
  void step(std::int64_t count) {
    if (count % 256 != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - shown_ < kProgressPeriod) return;
    shown_ = now;
    sendUserMessage(app_, pointsText(app_, word_, count));
  }
  void done(std::int64_t count) { sendUserMessage(app_, pointsText(app_, word_, count)); }

 private:
  App& app_;
  std::string word_;
  std::chrono::steady_clock::time_point shown_ = std::chrono::steady_clock::now();
};

// The records in memory become the file's: the recording takes the file's description and
// records, and the main window follows it. The logger on the port is not touched.
void takeFile(App& app, const datafile::DataFileRead& read, const std::string& path) {
  datafile::takeFileRecording(app.download, read, path);
  updatePanelMonitor(app);
  const RecordStore& store = app.store;
  Progress progress(app, app.tx.wRetrieveFile);
  for (std::int32_t k = 0; k < store.loggedLength; ++k) {
    const auto at = static_cast<std::size_t>(k);
    std::array<float, 3> values{};
    for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
      const auto column = channelColumn(store, channel);
      values[static_cast<std::size_t>(channel)] =
          static_cast<float>(at < column.size() ? column[at] : kAbsentValue);
    }
    GetLogMaxMinVal(app, values[0], values[1], values[2]);
    progress.step(k + 1);
  }
  progress.done(store.loggedLength);
}

}  // namespace

void showRecordsRead(App& app, const datafile::DataFileRead& read, const std::string& path) {
  takeFile(app, read, path);
  // An empty file still replaces what the chart showed.
  ClearTemperatureChart(app);
  updateTemperatureChart(app);
  tableRecordsChanged(app);
}

std::string dialogFolder(std::string_view preferred) {
  std::error_code ec;
  if (!preferred.empty() && fs::is_directory(fs::path(preferred), ec))
    return std::string(preferred);
  const char* home = std::getenv("HOME");
  return home != nullptr ? std::string(home) : std::string();
}

std::string readFailureText(const App& app, int why) {
  switch (why) {
    case kReadNotRegular:
      return orDefault(app.tx.wFileNotRegular,
                       "This is no ordinary file but a device, a pipe or a socket.");
    case kReadTooLarge:
      return orDefault(app.tx.wFileTooLarge, "The file is far too large to be a data file.");
    default:
      return systemReason(why);
  }
}

std::string proposedFileName(const Recording& recording) {
  std::string name;
  for (const char ch : recording.id) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || ch == '-' || ch == '_') {
      name += ch;
    } else if (ch == ' ' && !name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_')
    name.pop_back();
  if (recording.store.loggedLength > 0 && !recording.store.rtcPtr.empty()) {
    const CalendarTime t = cRtc2BRtc(recording.store.rtcPtr[0]);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", t.year, t.month, t.day);
    name += (name.empty() ? "" : "_") + std::string(date);
  }
  return (name.empty() ? std::string("Quilm") : name) + ".txt";
}

std::string refusedIndexText(const App& app, const datafile::DataFileRead& read) {
  if (read.status == datafile::DataFileStatus::NotADataFile) {
    return orDefault(app.tx.wFileNotData,
                     "This is no data file: its first line names no logger model and it holds "
                     "no record.");
  }
  return orDefault(app.tx.wFileIndexRefused, "The first line names no known logger model:") + " " +
         read.indexWord;
}

namespace {
constexpr std::string_view kFileCutText =
    "The file ends without a line end and may be cut off: its last line was read as far as it "
    "is whole.";
}  // namespace

std::string readingNotes(const App& app, const datafile::DataFileRead& read) {
  static const std::string pastCapacity = "record lines found no room in memory and were left out.";
  static const std::string undated =
      "records had dates that do not match the date order; they were timed from the record "
      "before.";
  static const std::string otherOrder =
      "The dates fit only this other date order and were read in it:";
  static const std::string missing = "records lack values.";
  static const std::string stopped = "Reading ended at a line that is no record: line";
  std::string notes;
  const auto add = [&notes](std::string note) {
    if (!notes.empty()) notes += ' ';
    notes += note;
  };
  if (read.linesPastCapacity > 0) {
    add(std::to_string(read.linesPastCapacity) + " " +
        orDefault(app.tx.wFilePastCapacity, pastCapacity));
  }
  if (read.otherDateOrder) {
    add(orDefault(app.tx.wFileOtherDateOrder, otherOrder) + " " +
        std::string(dateOrderName(read.dateOrder)) + ".");
  }
  if (read.undatedRecords > 0) {
    add(std::to_string(read.undatedRecords) + " " + orDefault(app.tx.wFileUndated, undated));
  }
  if (read.recordsMissingValues > 0) {
    add(std::to_string(read.recordsMissingValues) + " " +
        orDefault(app.tx.wFileMissingValues, missing));
  }
  if (read.stopLine > 0) {
    add(orDefault(app.tx.wFileStopped, stopped) + " " + std::to_string(read.stopLine) + ".");
  }
  if (read.endsWithoutLineEnd) {
    add(orDefault(app.tx.wFileCut, kFileCutText));
  }
  return notes;
}

std::string pointsText(const App& app, std::string_view word, std::int64_t count) {
  char number[32];
  std::snprintf(number, sizeof number, "%4lld", static_cast<long long>(count));
  return std::string(word) + ": " + number + " " + app.tx.wPoints + ".";
}

std::optional<datafile::DataFileRead> readDataFileAsking(App& app, std::string_view bytes,
                                                         const datafile::DataFileHeader& previous) {
  datafile::DataFileRead read = datafile::readDataFile(bytes, app.local.dateOrder, previous);
  if (read.ambiguousOrders.empty()) return read;
  std::vector<datafile::DataFileRead> ways;
  std::vector<std::string> choices;
  for (const int order : read.ambiguousOrders) {
    ways.push_back(
        datafile::readDataFile(bytes, order, previous, datafile::OtherDateOrders::Never));
    std::string first = "-";
    if (!ways.back().records.empty()) {
      // Year first: the one form that reads the same whichever order the user prefers.
      const DateTimeText t = cRtc2Rtc(ways.back().records.front().rtc, kOrderYearMonthDay);
      first = t.date + " " + t.time;
    }
    choices.push_back(std::string(dateOrderName(order)) + ":  " + first);
  }
  const int chosen =
      app.ui.choicePopup(orDefault(app.tx.wRetrieveFile, "Open"),
                         orDefault(app.tx.wFileAskDateOrder,
                                   "The dates read in more than one date order. Choose one; each "
                                   "shows the first record as Y-M-D."),
                         choices);
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= ways.size()) return std::nullopt;
  return std::move(ways[static_cast<std::size_t>(chosen)]);
}

namespace {

// openDataFile(), with `note` added to the message line's word on the outcome.
bool openAndReport(App& app, const std::string& path, std::string_view note) {
  Ui& ui = app.ui;
  // Read and parsed whole before anything changes: a file that fails leaves the records.
  std::string bytes;
  if (const int why = readWholeFile(path, bytes); why != 0) {
    ui.messagePopup(kOpenErrorTitle, pathAndReason(path, readFailureText(app, why)));
    return false;
  }
  const std::optional<datafile::DataFileRead> asked =
      readDataFileAsking(app, bytes, datafile::headerOf(app.download));
  if (!asked) return false;  // no date order chosen: nothing is invented
  const datafile::DataFileRead& read = *asked;
  if (read.status != datafile::DataFileStatus::Read) {
    ui.messagePopup(kOpenErrorTitle, pathAndReason(path, refusedIndexText(app, read)));
    return false;
  }

  showRecordsRead(app, read, path);
  std::string notes = readingNotes(app, read);
  if (!note.empty()) notes += (notes.empty() ? "" : " ") + std::string(note);
  if (notes.empty()) {
    sendUserMessage(app, app.tx.msg[4]);
  } else {
    sendWarnMessage(app, app.tx.msg[4] + " " + notes);
  }
  ui.setText(Ctl::MonitorStatus,
             orDefault(app.tx.wFileName, "File name:") + " " + FileNamePrintOut(path));
  // A file that may be cut is told in a box too: the next message would replace the line.
  if (read.endsWithoutLineEnd) {
    ui.messagePopup(orDefault(app.tx.wRetrieveFile, "Open"),
                    pathAndReason(path, orDefault(app.tx.wFileCut, kFileCutText)));
  }
  // The records in memory are the file's: nothing is left to save, and the reminder about
  // an unknown logger stops.
  app.link.gFlag =
      static_cast<std::uint8_t>((app.link.gFlag | kFlagIdentified | kFlagStatus) & ~kFlagUnsaved);
  return true;
}

// The folder of the data file last opened or saved, where the user most likely goes on;
// the preferences' folder before there is one.
std::string startFolder(const App& app, std::string_view preferred) {
  if (!app.files.recentFiles.empty()) {
    const fs::path folder = fs::path(app.files.recentFiles.front()).parent_path();
    std::error_code ec;
    if (!folder.empty() && fs::is_directory(folder, ec)) return folder.string();
  }
  return dialogFolder(preferred);
}

bool openInPlaceOfRecords(App& app, const std::string& path, std::string_view note) {
  if (!mayReplaceRecords(app)) return false;
  app.files.fileName = path;
  if (!openAndReport(app, path, note)) return false;
  rememberRecentFile(app, path);
  return true;
}

}  // namespace

// A download not yet saved would be lost without a word, unless the archive kept it.
// Records opened from a file or from the archive are kept there: nothing to ask.
bool mayReplaceRecords(App& app) {
  return app.store.loggedLength == 0 || (app.link.gFlag & kFlagUnsaved) == 0 ||
         app.archive.lastDownloadKept || app.ui.confirmPopup(app.tx.warn[9], app.tx.warn[10]);
}

bool openDataFile(App& app, const std::string& path) {
  return openAndReport(app, path, "");
}

int cSaveFileCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  Ui& ui = app.ui;
  const std::string proposal =
      (fs::path(startFolder(app, app.local.savePath)) / proposedFileName(app.download)).string();
  const auto chosen = ui.fileSelectPopup(proposal, app.tx.wSaveFile, true);
  if (!chosen || chosen->empty()) return 0;
  app.files.fileName = *chosen;
  const std::string& path = app.files.fileName;

  const auto replace = askBeforeReplacing(app, path);
  if (!replace) return 0;
  const std::string bytes = datafile::writeRecording(app.download, app.local.dateOrder,
                                                     dateStr(app.clock, app.local.dateOrder));
  if (const std::string why = writeFileAtomically(path, bytes, *replace); !why.empty()) {
    ui.messagePopup(app.tx.warn[6], pathAndReason(path, why));
    return 0;
  }
  sendUserMessage(app, pointsText(app, app.tx.wSaveFile, app.store.loggedLength));
  app.link.gFlag = static_cast<std::uint8_t>(app.link.gFlag & ~kFlagUnsaved);
  sendUserMessage(app, app.tx.msg[5]);
  rememberRecentFile(app, path);
  return 0;
}

bool openFileInPlaceOfRecords(App& app, const std::string& path) {
  return openInPlaceOfRecords(app, path, "");
}

void openDroppedFiles(App& app, const UiEvent& event) {
  // A drop is the open command by other means: not while the command is unavailable.
  const std::vector<std::string> paths = app.ui.droppedFiles();
  if (event.event != Event::FilesDropped || paths.empty() || app.ui.dimmed(Ctl::MonitorRetrieve)) {
    return;
  }
  const std::string note = orDefault(
      app.tx.wDropFirstOnly,
      "Only the first of the dropped files was opened; the group window shows several at once.");
  openInPlaceOfRecords(app, paths.front(), paths.size() > 1 ? note : "");
}

int cRetrieveFileCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::ItemChosen) {
    const auto& recent = app.files.recentFiles;
    if (event.data1 < 0 || static_cast<std::size_t>(event.data1) >= recent.size()) return 0;
    const std::string path = recent[static_cast<std::size_t>(event.data1)];
    std::error_code ec;
    if (!openFileInPlaceOfRecords(app, path) && !fs::exists(fs::path(path), ec) && !ec) {
      // Gone since it was listed (the box said so): it is not offered again.
      std::erase(app.files.recentFiles, path);
      showRecentFiles(app);
      storeDesktopSettings(app);
    }
    return 0;
  }
  if (event.event != Event::Commit) return 0;
  Ui& ui = app.ui;
  if (!mayReplaceRecords(app)) return 0;
  const auto chosen =
      ui.fileSelectPopup(startFolder(app, app.local.retrievePath), app.tx.wRetrieveFile, false);
  if (!chosen || chosen->empty()) return 0;
  app.files.fileName = *chosen;
  if (openDataFile(app, app.files.fileName)) rememberRecentFile(app, app.files.fileName);
  return 0;
}

}  // namespace quilm
