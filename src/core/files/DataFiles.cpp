#include "core/files/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/app/App.h"
#include "core/app/DesktopSettings.h"
#include "core/device/DeviceMode.h"
#include "core/views/DisplayControls.h"
#include "model/clock/Clock.h"

namespace quilm {

namespace fs = std::filesystem;

namespace {

// The title the open command's failures have always carried, in every language.
constexpr std::string_view kOpenErrorTitle = "File Open Error! ";
// No data file comes near this (16000 records take under a megabyte); a chosen device
// that never ends is read no further.
constexpr std::size_t kFileByteLimit = std::size_t{64} << 20;
// The message line shows progress at most this often.
constexpr auto kProgressPeriod = std::chrono::milliseconds(40);

std::string systemReason(int error) {
  return std::generic_category().message(error);
}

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

datafile::DataFileHeader headerOf(const DeviceState& dev) {
  return {dev.currDeviceId, dev.eId, dev.eSampleRate, dev.eLength, dev.eUnit};
}

// The records in memory as a data file.
std::string dataFileOf(const App& app) {
  const RecordStore& store = app.store;
  const auto length = std::clamp<std::size_t>(
      static_cast<std::size_t>(std::max(0, store.loggedLength)), 0, store.rtcPtr.size());
  std::string out;
  out.reserve(160 + length * 52);
  datafile::appendHeader(out, headerOf(app.dev), dateStr(app.clock, app.local.dateOrder));
  for (std::size_t i = 0; i < length; ++i) {
    datafile::DataFileRecord record;
    record.rtc = store.rtcPtr[i];
    for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
      const auto column = channelColumn(store, channel);
      if (i < column.size()) record.values[static_cast<std::size_t>(channel)] = column[i];
    }
    datafile::appendRecordLine(out, i, record, app.dev.currDeviceId, app.local.dateOrder);
  }
  return out;
}

bool writeAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ::ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A name beside `target` that no other file has, created empty; -1 and `error` if none.
int createBeside(const fs::path& target, fs::path& created, int& error) {
  static std::atomic<unsigned> serial{0};
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (int attempt = 0; attempt < 100; ++attempt) {
    created = folder / ("." + target.filename().string() + ".quilm-" + std::to_string(::getpid()) +
                        "-" + std::to_string(serial++));
    const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  error = errno;
  return -1;
}

// Moves the records of a file read into the download recording and the store, as a
// download would have left them.
void takeRecords(App& app, const datafile::DataFileRead& read) {
  RecordStore& store = app.store;
  const int index = app.dev.currDeviceId;
  Progress progress(app, app.tx.wRetrieveFile);
  store.loggedLength = 0;
  const std::size_t room = store.rtcPtr.size();
  for (const datafile::DataFileRecord& record : read.records) {
    const auto k = static_cast<std::size_t>(store.loggedLength);
    if (k >= room) break;
    store.rtcPtr[k] = record.rtc;
    for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
      const auto column = channelColumn(store, channel);
      if (k < column.size()) column[k] = record.values[static_cast<std::size_t>(channel)];
    }
    GetLogMaxMinVal(app, static_cast<float>(record.values[0]), static_cast<float>(record.values[1]),
                    static_cast<float>(record.values[2]));
    ++store.loggedLength;
    progress.step(store.loggedLength);
  }
  progress.done(store.loggedLength);

  Recording& rec = app.download;
  rec.index = index;
  rec.unit = app.dev.eUnit;
  rec.interval = app.dev.eSampleRate;
  rec.startTime = read.records.empty() ? 0 : read.records.front().rtc;
  rec.id = app.dev.eId;
}

// The file's header takes the place of the logger's, and the main window follows it.
void takeFile(App& app, const datafile::DataFileRead& read) {
  DeviceState& dev = app.dev;
  Ui& ui = app.ui;
  clearLoggedData(app.store);
  dev.currDeviceId = read.header.currDeviceId;
  dev.leftYScalMode = kScaleAll;
  const int layout = LOGGER_TYPE(dev.currDeviceId);
  dev.fLeftYScalEnable = layout == 2 || layout == 3 ? 1 : 0;
  for (const Ctl item : {Ctl::MenuScaleTemp, Ctl::MenuScaleTemp2, Ctl::MenuScaleAll}) {
    ui.setMenuChecked(item, false);
  }
  ui.setMenuChecked(Ctl::MenuScaleAll, true);
  ValPtrInit(app.store, dev.currDeviceId);

  dev.eId = read.header.eId;
  updateId(app);
  ui.setText(Ctl::MonitorStatus, "");
  dev.eSampleRate = read.header.eSampleRate;
  dev.eLength = read.header.eLength;
  dev.eUnit = read.header.eUnit;
  updatePanelMonitor(app);
  takeRecords(app, read);
}

}  // namespace

std::string dialogFolder(std::string_view preferred) {
  std::error_code ec;
  if (!preferred.empty() && fs::is_directory(fs::path(preferred), ec))
    return std::string(preferred);
  const char* home = std::getenv("HOME");
  return home != nullptr ? std::string(home) : std::string();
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

std::string writeFileAtomically(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  fs::path target(path);
  const fs::file_status status = fs::status(target, ec);
  if (fs::exists(status)) {
    // Moving a file over a folder or a device would replace it instead of writing to it.
    if (fs::is_directory(status)) return systemReason(EISDIR);
    if (!fs::is_regular_file(status)) return systemReason(EINVAL);
    // A link keeps pointing at the file it names; the file is what gets replaced.
    const fs::path real = fs::canonical(target, ec);
    if (!ec) target = real;
  }

  fs::path temporary;
  int error = 0;
  const int fd = createBeside(target, temporary, error);
  if (fd < 0) return systemReason(error);
  // The replaced file's permissions stay; a new one gets the user's usual ones.
  if (fs::exists(status)) ::fchmod(fd, static_cast<::mode_t>(status.permissions()));
  bool written = writeAll(fd, bytes, error);
  if (written && ::fsync(fd) != 0) {
    error = errno;
    written = false;
  }
  if (::close(fd) != 0 && written) {
    error = errno;
    written = false;
  }
  if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
    written = false;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return systemReason(error);
  }
  // The move itself reaches the disk with the folder.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

std::string readWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return systemReason(errno);
  std::string why;
  char buffer[1 << 16];
  while (bytes.size() < kFileByteLimit) {
    const ::ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = systemReason(errno);
      bytes.clear();
      break;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return why;
}

std::string refusedIndexText(const App& app, const datafile::DataFileRead& read) {
  return orDefault(app.tx.wFileIndexRefused, "The first line names no known logger model:") + " " +
         read.indexWord;
}

std::string readingNotes(const App& app, const datafile::DataFileRead& read) {
  static const std::string pastCapacity = "record lines found no room in memory and were left out.";
  static const std::string undated =
      "records had dates that do not match the date order; they were timed from the record "
      "before.";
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
  return notes;
}

std::string pointsText(const App& app, std::string_view word, std::int64_t count) {
  char number[32];
  std::snprintf(number, sizeof number, "%4lld", static_cast<long long>(count));
  return std::string(word) + ": " + number + " " + app.tx.wPoints + ".";
}

namespace {

// openDataFile(), with `note` added to the message line's word on the outcome.
bool openAndReport(App& app, const std::string& path, std::string_view note) {
  Ui& ui = app.ui;
  // Read and parsed whole before anything changes: a file that fails leaves the records.
  std::string bytes;
  if (const std::string why = readWholeFile(path, bytes); !why.empty()) {
    ui.messagePopup(kOpenErrorTitle, pathAndReason(path, why));
    return false;
  }
  const datafile::DataFileRead read =
      datafile::readDataFile(bytes, app.local.dateOrder, headerOf(app.dev));
  if (read.status != datafile::DataFileStatus::Read) {
    ui.messagePopup(kOpenErrorTitle, pathAndReason(path, refusedIndexText(app, read)));
    return false;
  }

  takeFile(app, read);
  // An empty file still replaces what the chart showed.
  ClearTemperatureChart(app);
  updateTemperatureChart(app);
  tableRecordsChanged(app);
  std::string notes = readingNotes(app, read);
  if (!note.empty()) notes += (notes.empty() ? "" : " ") + std::string(note);
  if (notes.empty()) {
    sendUserMessage(app, app.tx.msg[4]);
  } else {
    sendWarnMessage(app, app.tx.msg[4] + " " + notes);
  }
  ui.setText(Ctl::MonitorStatus,
             orDefault(app.tx.wFileName, "File name:") + " " + FileNamePrintOut(path));
  // From now on the statistics and the report name the file instead of a logger.
  app.dev.eId.clear();
  // The records in memory are the file's: nothing is left to save, and the reminder about
  // an unknown logger stops.
  app.link.gFlag =
      static_cast<std::uint8_t>((app.link.gFlag | kFlagIdentified | kFlagStatus) & ~kFlagUnsaved);
  return true;
}

// A download not yet saved would be lost without a word.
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

bool mayReplaceRecords(App& app) {
  return (app.link.gFlag & kFlagUnsaved) == 0 ||
         app.ui.confirmPopup(app.tx.warn[9], app.tx.warn[10]);
}

bool openInPlaceOfRecords(App& app, const std::string& path, std::string_view note) {
  if (!mayReplaceRecords(app)) return false;
  app.files.fileName = path;
  if (!openAndReport(app, path, note)) return false;
  rememberRecentFile(app, path);
  return true;
}

}  // namespace

bool openDataFile(App& app, const std::string& path) {
  return openAndReport(app, path, "");
}

int cSaveFileCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  Ui& ui = app.ui;
  const std::string proposal =
      joinPath(startFolder(app, app.local.savePath), proposedFileName(app.download));
  const auto chosen = ui.fileSelectPopup(proposal, app.tx.wSaveFile, true);
  if (!chosen || chosen->empty()) return 0;
  app.files.fileName = *chosen;
  const std::string& path = app.files.fileName;

  std::error_code ec;
  if (fs::exists(fs::path(path), ec) &&
      !ui.confirmPopup(app.tx.warn[9], app.tx.warn[21] + " " + path + " " + app.tx.warn[22])) {
    return 0;
  }
  if (const std::string why = writeFileAtomically(path, dataFileOf(app)); !why.empty()) {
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
