// SPDX-License-Identifier: GPL-3.0-or-later
// Data files dropped on the windows, the list of recent files behind the open command, and
// the places of the windows, kept in Quilm.ini from one run to the next; on the in-memory
// run-time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/Callbacks.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/PanelState.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/files/DesktopSettings.h"
#include "core/group/Group.h"
#include "core/link/serial/FakeSerial.h"
#include "model/clock/PcClock.h"
#include "model/files/DataFileFormat.h"
#include "model/local/Ini.h"
#include "model/local/WindowPlaces.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

using Paths = std::vector<std::string>;

// Each test gets a directory of its own under googletest's temporary folder, named after the suite
// and the test; anything left there by an earlier run is removed first, so every test starts with
// an empty settings folder.
fs::path freshDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(::testing::TempDir()) /
                       ("quilm-desk-" + std::string(info->test_suite_name()) + "-" + info->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// One run of the program on the memory run-time, in the settings folder `dir`.
struct Session {
  // The message tables are filled with "msgN" and "warnN" from index 1 on, so the tests can
  // compare against predictable text; the panels and range lists are set up before the callbacks
  // are installed, and the desktop settings are recalled last.
  explicit Session(const fs::path& dir) : app(ui, serial, clock, dir.string()) {
    for (std::size_t n = 1; n < app.tx.msg.size(); ++n)
      app.tx.msg[n] = "msg" + std::to_string(n);
    for (std::size_t n = 1; n < app.tx.warn.size(); ++n)
      app.tx.warn[n] = "warn" + std::to_string(n);
    app.tx.wRetrieveFile = "Open";
    app.tx.wPoints = "points";
    app.tx.wRecentFiles = "Recent";
    app.tx.wNoRecentFiles = "None yet";
    app.tx.wDropFirstOnly = "first only";
    app.tx.wGroupDropNoSlot = "without a slot";
    for (const PanelId panel : {PanelId::Monitor, PanelId::Monitors})
      handleOf(app.win, panel) = ui.loadPanel(panel);
    for (int range : {100, 250, 500, 1000, 2000, 4000}) {
      ui.insertListItem(Ctl::MonitorRange, -1, std::to_string(range), range);
    }
    ui.setListValue(Ctl::MonitorRange, 1000);
    for (int range : {100, 1000, 16000}) {
      ui.insertListItem(Ctl::GroupRange, -1, std::to_string(range), range);
    }
    ui.setListValue(Ctl::GroupRange, 1000);
    getDefaultMSetting(app);
    installCallbacks(app);
    recallDesktopSettings(app);
  }

  // The recent-files list as the open control's menu currently shows it.
  const std::vector<std::string>& menu() const {
    return ui.control(Ctl::MonitorRetrieve).menuItems;
  }
  // Counts the popups of one kind shown so far, e.g. file dialogs or confirm questions.
  int boxes(MemoryUi::Popup::Kind kind) const {
    int n = 0;
    for (const auto& p : ui.popups())
      n += p.kind == kind ? 1 : 0;
    return n;
  }

  // Members are built in declaration order, so the user interface, serial port and clock exist
  // before `app` is constructed with references to them.
  MemoryUi ui;
  FakeSerial serial;
  // The clock stands still at this local time for the whole session.
  FixedClock clock{LocalTime{2024, 5, 17, 10, 20, 30}};
  App app;
};

class DropAndRecent : public ::testing::Test {
 protected:
  // `dir_` is declared before `run_`, so the fresh directory exists before the first session reads
  // its settings from it.
  DropAndRecent() : dir_(freshDir()), run_(std::make_unique<Session>(dir_)) {}

  // A one-channel data file of `count` records.
  std::string dataFile(const std::string& name, int count) {
    // The records are one minute apart, starting at 770000000, with the first channel rising by
    // 0.1 per record; for count 3 the values are 20.0, 20.1 and 20.2, and the other two channels
    // stay 0.
    std::vector<datafile::DataFileRecord> records;
    for (int i = 0; i < count; ++i) {
      datafile::DataFileRecord r;
      r.rtc = 770000000U + static_cast<std::uint32_t>(i) * 60;
      r.values = {20.0 + i / 10.0, 0.0, 0.0};
      records.push_back(r);
    }
    const std::string path = (dir_ / name).string();
    // The file is opened in binary mode, so the writer's text lands byte for byte.
    std::ofstream(path, std::ios::binary)
        << datafile::writeDataFile({5, "D", 60, count, 'C'}, records, 0, "05-17-2024");
    return path;
  }
  // A folder dropped or listed where a data file is expected: it cannot be read as one.
  std::string notADataFile(const std::string& name) {
    // A directory at the path makes any attempt to read it as a data file fail.
    const fs::path path = dir_ / name;
    fs::create_directories(path);
    return path.string();
  }

  // The program ends and starts again on the same settings folder.
  void restart(std::vector<WindowPlace> screens = {}) {
    // The old session stores its settings before it is replaced; destroying it and building a new
    // one on the same folder stands in for ending and restarting the program.
    storeDesktopSettings(app());
    run_ = std::make_unique<Session>(dir_);
    // The constructor already recalled the settings before these screens were set, so they are
    // recalled again to place the windows against the new screens.
    if (!screens.empty()) {
      run_->ui.setScreens(std::move(screens));
      recallDesktopSettings(app());
    }
  }

  App& app() { return run_->app; }
  MemoryUi& ui() { return run_->ui; }
  Session& run() { return *run_; }
  std::string quilmIni() const { return (dir_ / "Quilm.ini").string(); }

  fs::path dir_;
  std::unique_ptr<Session> run_;
};

struct MainDropCase {
  const char* name;
  int files;         // readable files dropped, 20, 30, … records
  bool folderFirst;  // a folder comes first
  bool unsaved;      // a download not yet saved is in memory
  bool answer;       // to the question about it
  bool openDimmed;   // the open command is unavailable
  // 7 means the records in memory were left alone, since each case starts with 7; 20 means the
  // first dropped file was opened.
  int records;       // in memory afterwards
  bool asked;
  bool box;
  bool noteOnMessage;  // the message line says only the first was opened
};

TEST_F(DropAndRecent, AFileDroppedOnTheMainWindowOpensAsTheOpenCommandWould) {
  const MainDropCase cases[] = {
      {"one file", 1, false, false, false, false, 20, false, false, false},
      {"unsaved data, kept", 1, false, true, false, false, 7, true, false, false},
      {"unsaved data, given up", 1, false, true, true, false, 20, true, false, false},
      {"three files open the first", 3, false, false, false, false, 20, false, false, true},
      {"a folder", 0, true, false, false, false, 7, false, true, false},
      {"a folder first leaves the files after it", 2, true, false, false, false, 7, false, true,
       false},
      {"the open command unavailable", 1, false, false, false, true, 7, false, false, false},
  };
  // Numbers the per-case settings folders, so no case sees the recent list written by another.
  int number = 0;
  for (const MainDropCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A settings folder of its own, for a list of its own.
    const fs::path settings = dir_ / std::to_string(++number);
    fs::create_directories(settings);
    run_ = std::make_unique<Session>(settings);
    // Seven records mark what was in memory before the drop.
    app().store.loggedLength = 7;
    app().link.gFlag = c.unsaved ? kFlagUnsaved : 0;
    ui().setDimmed(Ctl::MonitorRetrieve, c.openDimmed);
    Paths dropped;
    if (c.folderFirst) dropped.push_back(notADataFile("folder"));
    for (int k = 0; k < c.files; ++k) {
      dropped.push_back(dataFile("f" + std::to_string(k) + ".txt", 20 + 10 * k));
    }
    // The answer is queued before the drop, for the question about unsaved data.
    if (c.unsaved) ui().answerConfirm(c.answer);

    // Ctl::None drops on the window itself rather than on a control.
    ui().fireDrop(PanelId::Monitor, Ctl::None, dropped);

    EXPECT_EQ(app().store.loggedLength, c.records);
    EXPECT_EQ(run().boxes(MemoryUi::Popup::Kind::Confirm), c.asked ? 1 : 0);
    EXPECT_EQ(run().boxes(MemoryUi::Popup::Kind::Message), c.box ? 1 : 0);
    EXPECT_EQ(run().boxes(MemoryUi::Popup::Kind::File), 0) << "a drop needs no file dialog";
    EXPECT_EQ(ui().text(Ctl::MonitorMessage).find("first only") != std::string::npos,
              c.noteOnMessage);
    // Only the first file holds 20 records, so 20 records means it was opened and it alone should
    // be in the menu.
    const bool opened = c.records == 20;
    EXPECT_EQ(run().menu(), opened ? Paths{dropped.front()} : Paths{});
  }
}

struct GroupDropCase {
  const char* name;
  // A slot here is loaded with the 5-record file before the drop.
  std::vector<int> loadedBefore;  // slots holding a file of 5 records
  int target;                     // the slot dropped on, -1 the window
  std::vector<int> dropped;       // record counts; 0 a folder
  std::vector<int> lengths;       // of slots A..H afterwards
  int leftOver;                   // files that found no slot
};

// In "past the last slot", four files dropped on slot 6 fill slots 6 and 7 with 10 and 11 records,
// and the other 2 are reported as "2 without a slot".
TEST_F(DropAndRecent, FilesDroppedOnTheGroupWindowFillSlots) {
  const GroupDropCase cases[] = {
      {"into an empty window", {}, -1, {10, 11, 12}, {10, 11, 12, 0, 0, 0, 0, 0}, 0},
      {"around loaded slots", {0, 2}, -1, {10, 11, 12}, {5, 10, 5, 11, 12, 0, 0, 0}, 0},
      {"on an empty slot", {}, 5, {10, 11}, {0, 0, 0, 0, 0, 10, 11, 0}, 0},
      {"on a loaded slot replaces it, the rest go to empty ones",
       {3, 4},
       3,
       {10, 11},
       {0, 0, 0, 10, 5, 11, 0, 0},
       0},
      {"past the last slot", {}, 6, {10, 11, 12, 13}, {0, 0, 0, 0, 0, 0, 10, 11}, 2},
      {"more than there is room for",
       {0, 1, 2, 3, 4, 5, 6},
       -1,
       {10, 11, 12},
       {5, 5, 5, 5, 5, 5, 5, 10},
       2},
      {"a folder keeps its slot for the next file",
       {},
       -1,
       {10, 0, 12},
       {10, 12, 0, 0, 0, 0, 0, 0},
       0},
      {"a folder on a loaded slot leaves it", {2}, 2, {0}, {0, 0, 5, 0, 0, 0, 0, 0}, 0},
      {"all full", {0, 1, 2, 3, 4, 5, 6, 7}, -1, {10}, {5, 5, 5, 5, 5, 5, 5, 5}, 1},
  };
  for (const GroupDropCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new session per case starts with all eight slots empty.
    run_ = std::make_unique<Session>(dir_);
    const std::string small = dataFile("small.txt", 5);
    for (const int slot : c.loadedBefore)
      ASSERT_TRUE(loadGroupFile(app(), slot, small));
    Paths dropped;
    for (std::size_t k = 0; k < c.dropped.size(); ++k) {
      const std::string name = "g" + std::to_string(k);
      // A count of 0 puts a folder in the list instead of a data file.
      dropped.push_back(c.dropped[k] == 0 ? notADataFile(name)
                                          : dataFile(name + ".txt", c.dropped[k]));
    }
    ui().clearPopups();

    ui().fireDrop(PanelId::Monitors, c.target < 0 ? Ctl::None : groupFileButton(c.target), dropped);

    std::vector<int> lengths;
    for (const GroupSlot& slot : app().group.groupSlots)
      lengths.push_back(slot.groupLength());
    EXPECT_EQ(lengths, c.lengths);
    const std::string status = ui().text(Ctl::GroupStatus);
    if (c.leftOver > 0) {
      EXPECT_NE(status.find(std::to_string(c.leftOver) + " without a slot"), std::string::npos)
          << status;
    } else {
      EXPECT_EQ(status.find("without a slot"), std::string::npos) << status;
    }
    // Each dropped folder is expected to produce exactly one message box.
    int bad = 0;
    for (const int n : c.dropped)
      bad += n == 0 ? 1 : 0;
    EXPECT_EQ(run().boxes(MemoryUi::Popup::Kind::Message), bad);
    EXPECT_EQ(run().boxes(MemoryUi::Popup::Kind::File), 0);
  }
}

TEST_F(DropAndRecent, OpenedAndSavedFilesAreOfferedMostRecentFirstAndOpenFromTheMenu) {
  EXPECT_TRUE(run().menu().empty());
  EXPECT_EQ(ui().control(Ctl::MonitorRetrieve).menuEmptyText, "None yet");
  EXPECT_EQ(ui().control(Ctl::MonitorRetrieve).menuTitle, "Recent");

  const std::string a = dataFile("a.txt", 20);
  const std::string b = dataFile("b.txt", 30);
  // The queued path answers the file dialog that the open command shows.
  ui().answerFile(a);
  ui().fire(Ctl::MonitorRetrieve, Event::Commit);
  ui().fireDrop(PanelId::Monitor, Ctl::None, {b});
  const std::string saved = (dir_ / "saved.txt").string();
  ui().answerFile(saved);
  ui().fire(Ctl::MonitorSave, Event::Commit);
  // Newest first: the save, then the drop, then the first open.
  EXPECT_EQ(run().menu(), (Paths{saved, b, a}));
  const std::string failing = notADataFile("bad");
  ui().fireDrop(PanelId::Monitor, Ctl::None, {failing});
  EXPECT_EQ(run().menu(), (Paths{saved, b, a})) << "a file that failed to open is no entry";

  // Picking an entry opens that file and brings it to the front.
  ui().fire(Ctl::MonitorRetrieve, Event::ItemChosen, 2);
  EXPECT_EQ(app().store.loggedLength, 20);
  EXPECT_EQ(run().menu(), (Paths{a, saved, b}));
  // Neither the drop nor the menu pick showed a file dialog.
  EXPECT_EQ(run().boxes(MemoryUi::Popup::Kind::File), 2) << "only the open and the save asked";

  // An entry past the end, from a menu older than the list, does nothing.
  ui().fire(Ctl::MonitorRetrieve, Event::ItemChosen, 3);
  ui().fire(Ctl::MonitorRetrieve, Event::ItemChosen, -1);
  EXPECT_EQ(run().menu(), (Paths{a, saved, b}));

  // A file gone since is reported and offered no more.
  fs::remove(b);
  ui().clearPopups();
  // Entry 2 is now b, which was deleted: a box reports it, the 20 records of a stay, and b leaves
  // the list.
  ui().fire(Ctl::MonitorRetrieve, Event::ItemChosen, 2);
  EXPECT_EQ(run().boxes(MemoryUi::Popup::Kind::Message), 1);
  EXPECT_EQ(app().store.loggedLength, 20);
  EXPECT_EQ(run().menu(), (Paths{a, saved}));
}

TEST_F(DropAndRecent, TheMenuAsksBeforeReplacingUnsavedRecords) {
  const std::string a = dataFile("a.txt", 20);
  // The list is set directly, without refreshing the menu control, so the menu is still empty
  // here.
  app().files.recentFiles = {a};
  app().store.loggedLength = 7;
  app().link.gFlag = kFlagUnsaved;
  ui().answerConfirm(false);
  ui().fire(Ctl::MonitorRetrieve, Event::ItemChosen, 0);
  EXPECT_EQ(app().store.loggedLength, 7);
  EXPECT_EQ(run().boxes(MemoryUi::Popup::Kind::Confirm), 1);
  // The control still shows no entries, so the refusal did not redraw the menu from the list.
  EXPECT_EQ(run().menu().size(), 0U) << "the menu was not refreshed by a refusal";
}

TEST_F(DropAndRecent, TheListAndTheWindowPlacesSurviveARestart) {
  // The port settings already in the file stay.
  {
    // A settings file that already holds a port setting, written before any recent file is added.
    IniDocument ports;
    ports.putRaw("State 1", "SettingPortNo", "3");
    ASSERT_TRUE(ports.writeFile(quilmIni()));
  }
  Paths opened;
  for (int k = 0; k < 10; ++k) {
    opened.push_back(dataFile("r" + std::to_string(k) + ".txt", 5));
    ui().fireDrop(PanelId::Monitor, Ctl::None, {opened.back()});
  }
  // Ten files were opened but only the newest eight are expected, newest first: r9 down to r2.
  const Paths expected(opened.rbegin(), opened.rbegin() + 8);
  ASSERT_EQ(run().menu(), expected);
  ui().showPanel(app().win.idMonitor);
  ui().movePanel(PanelId::Monitor, {100, 50, 1000, 700});
  ui().showPanel(app().win.idMonitors);
  ui().movePanel(PanelId::Monitors, {300, 200, 900, 650});
  ui().fireClose(PanelId::Monitors);  // closing a window writes where it was

  IniDocument written;
  ASSERT_TRUE(written.readFile(quilmIni()));
  // The place is written as four space-separated numbers in the order they were given to
  // movePanel.
  EXPECT_EQ(written.getRaw("Windows", "Monitors"), "300 200 900 650");
  EXPECT_EQ(written.getRaw("State 1", "SettingPortNo"), "3");

  restart();
  EXPECT_EQ(run().menu(), expected);
  EXPECT_EQ(ui().panelPlace(PanelId::Monitor), (WindowPlace{100, 50, 1000, 700}));
  EXPECT_EQ(ui().panelPlace(PanelId::Monitors), (WindowPlace{300, 200, 900, 650}));
  // A window that was never shown has no stored place to restore.
  EXPECT_EQ(ui().panelPlace(PanelId::Table), std::nullopt) << "never shown, never placed";
}

TEST_F(DropAndRecent, APlaceOnAScreenThatIsGoneFallsBackAndOneHalfOffComesBack) {
  ui().showPanel(app().win.idMonitor);
  ui().movePanel(PanelId::Monitor, {2500, 100, 800, 600});  // on a second screen
  ui().showPanel(app().win.idMonitors);
  ui().movePanel(PanelId::Monitors, {1500, 900, 800, 600});  // half off the first
  // One screen of 1920 by 1080 remains after the restart.
  restart({WindowPlace{0, 0, 1920, 1080}});
  // The Monitor window at x 2500 lies wholly off the remaining screen, so its stored place is not
  // used.
  EXPECT_EQ(ui().panelPlace(PanelId::Monitor), std::nullopt);
  ui().showPanel(app().win.idMonitor);
  EXPECT_EQ(ui().panelPlace(PanelId::Monitor), (WindowPlace{0, 0, 800, 600}))
      << "the desktop's own placement";
  // The window is pulled back just enough to fit: 1500 + 800 exceeds 1920, so x becomes 1920 - 800
  // = 1120, and 900 + 600 exceeds 1080, so y becomes 1080 - 600 = 480.
  EXPECT_EQ(ui().panelPlace(PanelId::Monitors), (WindowPlace{1120, 480, 800, 600}));
}

TEST_F(DropAndRecent, ASettingsFileThatCannotBeWrittenIsReportedOnce) {
  // A directory where Quilm.ini belongs makes every write of the settings file fail.
  fs::create_directories(quilmIni());  // a folder where the file should go
  app().tx.wDesktopNotSaved = "Not saved:";
  const std::string a = dataFile("a.txt", 5);
  ui().fireDrop(PanelId::Monitor, Ctl::None, {a});
  ui().fireClose(PanelId::Monitors);
  storeDesktopSettings(app());
  int reports = 0;
  for (const auto& p : ui().popups()) {
    // `rfind` at position 0 only matches at the start, so this counts the popups whose text begins
    // with the report and the path.
    if (p.text.rfind("Not saved:\n" + quilmIni(), 0) == 0) ++reports;
  }
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(app().store.loggedLength, 5) << "the file opened all the same";
}

TEST_F(DropAndRecent, ASettingsFileThatCannotBeReadIsLeftAsItIs) {
  // Larger than any settings file is read: what it holds is unknown, so rewriting it with
  // the recent files alone would lose the port settings in it.
  { std::ofstream(quilmIni()) << "[State 1]\nSettingPortNo = 3\n"; }
  // One byte over 16 MiB; the resize pads the file with zero bytes after the port setting.
  const auto tooLarge = std::uintmax_t{16} * 1024 * 1024 + 1;
  fs::resize_file(quilmIni(), tooLarge);
  app().tx.wDesktopNotSaved = "Not saved:";
  ui().fireDrop(PanelId::Monitor, Ctl::None, {dataFile("a.txt", 5)});
  EXPECT_EQ(fs::file_size(quilmIni()), tooLarge);
  ASSERT_FALSE(ui().popups().empty());
  EXPECT_EQ(ui().popups().back().text, "Not saved:\n" + quilmIni());
  // Saving a panel's state into the unreadable file is refused with -1, and the file keeps its
  // size.
  EXPECT_EQ(savePanelState(app(), PanelId::Setting, quilmIni(), 1), -1);
  EXPECT_EQ(fs::file_size(quilmIni()), tooLarge);
}

}  // namespace
}  // namespace quilm
