// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the real windows, the open command's drop-down of recent files and the
// places of the windows, on the Qt run-time (offscreen).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/Callbacks.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/files/DataFiles.h"
#include "core/files/DesktopSettings.h"
#include "core/group/Group.h"
#include "core/link/serial/FakeSerial.h"
#include "model/clock/PcClock.h"
#include "model/files/DataFileFormat.h"
#include "model/local/WindowPlaces.h"
#include "qt/QtTestSupport.h"
#include "qt/app/ui/QtUi.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

// The program on the Qt run-time with the main and the group window, in a folder of its
// own that also holds its settings.
class QtDropAndRecent : public ::testing::Test {
 protected:
  // Each test gets its own folder, named after the test and emptied first, so files and settings
  // left by an earlier run cannot leak into this one.
  QtDropAndRecent() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) / ("quilm-qtdesk-" + std::string(info->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // A box nobody answers would hang the test: every one is answered and kept.
    QObject::connect(&answerer_, &QTimer::timeout, [this] {
      // Only message boxes are answered. Any other modal window is left alone, and the timer
      // simply tries again 10 ms later.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      boxes_.push_back(box->text().toStdString());
      // Questions get Yes or No according to yes_. A box that has neither, such as a plain notice,
      // falls back to its Ok button.
      QAbstractButton* button = box->button(yes_ ? QMessageBox::Yes : QMessageBox::No);
      if (button == nullptr) button = box->button(QMessageBox::Ok);
      if (button != nullptr) button->click();
    });
    // The answerer is started before the program is built, so a box shown while starting is
    // answered too.
    answerer_.start(10);
    start();
  }
  // The App was given *ui_ when it was built, so it is destroyed before the Ui. The error_code
  // overload keeps a failed folder removal from throwing out of the destructor.
  ~QtDropAndRecent() override {
    app_.reset();
    ui_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Builds the program on the settings folder dir_. Calling it again stands for a restart, and it
  // picks up whatever storeDesktopSettings wrote there before.
  void start() {
    // The old App goes first, so it never outlives the Ui that the next line replaces.
    app_.reset();
    ui_ = makeQtUi();
    app_ = std::make_unique<App>(*ui_, serial_, clock_, dir_.string());
    app_->tx.wPoints = "points";
    app_->tx.wRetrieveFile = "Open";
    // These texts are set so the tests can compare box texts; ADropOnUnsavedDataAsksFirst expects
    // "Discard the data?" as the question.
    app_->tx.msg[4] = "opened";
    app_->tx.warn[9] = "Warning";
    app_->tx.warn[10] = "Discard the data?";
    app_->win.idMonitor = ui_->loadPanel(PanelId::Monitor);
    app_->win.idMonitors = ui_->loadPanel(PanelId::Monitors);
    getDefaultMSetting(*app_);
    installCallbacks(*app_);
    // Stored settings are recalled last, after the panels and callbacks exist. This is what brings
    // back the recent files and window places of the previous run.
    recallDesktopSettings(*app_);
  }

  // Writes `count` records one minute apart, with the first value rising by 0.1 each time: record
  // 3 has rtc 787000180 and value 20.3. Tests recognise which file was loaded by its record count,
  // read back as loggedLength.
  std::string dataFile(const std::string& name, int count) {
    std::vector<datafile::DataFileRecord> records;
    for (int i = 0; i < count; ++i) {
      datafile::DataFileRecord r;
      r.rtc = 787000000U + static_cast<std::uint32_t>(i) * 60U;
      r.values = {20.0 + i / 10.0, 0.0, 0.0};
      records.push_back(r);
    }
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary)
        << datafile::writeDataFile({5, "Q", 60, count, 'C'}, records, 0, "12-14-2026");
    return path;
  }

  QWidget* window(PanelId panel) { return qtPanelWidget(*ui_, panel); }

  static std::unique_ptr<QMimeData> urls(const QList<QUrl>& list) {
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls(list);
    return mime;
  }

  // Drags `mime` over `target` at `at` (window coordinates) and drops it there, as the
  // desktop would; whether the window took the drag and the drop.
  struct Outcome {
    bool dragTaken = false;
    bool dropTaken = false;
  };
  // The enter and drop events are sent directly and synchronously. The drop is sent even when the
  // enter was refused, so both answers can be checked.
  static Outcome drop(QWidget* target, const QMimeData& mime, QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return {enter.isAccepted(), dropped.isAccepted()};
  }

  QToolButton* recentArrow() {
    // The drop-down arrow next to the open button is found by its object name.
    return window(PanelId::Monitor)->findChild<QToolButton*>("MonitorRetrieveDropDown");
  }

  QTimer answerer_;
  bool yes_ = true;                 // the answer to questions
  std::vector<std::string> boxes_;  // the texts of the boxes shown
  fs::path dir_;
  FakeSerial serial_;
  // A fixed clock keeps the results independent of when the test runs.
  FixedClock clock_{LocalTime{2026, 12, 14, 9, 30, 0}};
  std::unique_ptr<Ui> ui_;
  std::unique_ptr<App> app_;
};

// Any non-file address in a drop spoils the whole drop, even when a local file comes with it.
TEST_F(QtDropAndRecent, OnlyFilesOnThisMachineAreTakenByTheMainWindow) {
  QWidget* main = window(PanelId::Monitor);
  ASSERT_NE(main, nullptr);
  main->show();
  const std::string file = dataFile("main.txt", 40);
  const QUrl local = QUrl::fromLocalFile(QString::fromStdString(file));
  struct Case {
    const char* name;
    QList<QUrl> urls;
    bool taken;
  };
  const Case cases[] = {
      {"a web address", {QUrl("https://example.org/main.txt")}, false},
      {"a file and a web address", {local, QUrl("https://example.org/b.txt")}, false},
      {"a remote file", {QUrl("sftp://host/home/u/main.txt")}, false},
      {"nothing but text", {}, false},
      {"a local file", {local}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset to 3 before each case, so a load shows up as the change to 40 and a refusal leaves it
    // at 3.
    app_->store.loggedLength = 3;
    const auto mime = urls(c.urls);
    // With no addresses the drag still carries something: text only.
    if (c.urls.isEmpty()) mime->setText(QStringLiteral("main.txt"));
    const Outcome outcome = drop(main, *mime, QPoint(400, 300));
    EXPECT_EQ(outcome.dragTaken, c.taken);
    EXPECT_EQ(outcome.dropTaken, c.taken);
    EXPECT_EQ(app_->store.loggedLength, c.taken ? 40 : 3);
  }
  // No data was unsaved, so loading must not have asked anything.
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(ui_->text(Ctl::MonitorStatus), "File name: " + FileNamePrintOut(file));
}

TEST_F(QtDropAndRecent, ADropOnUnsavedDataAsksFirst) {
  QWidget* main = window(PanelId::Monitor);
  main->show();
  const std::string file = dataFile("asked.txt", 25);
  for (const bool yes : {false, true}) {
    app_->store.loggedLength = 3;
    // Marking the data unsaved makes the drop ask first. Answering No keeps 3 records, and Yes
    // loads the file's 25.
    app_->link.gFlag = kFlagUnsaved;
    boxes_.clear();
    yes_ = yes;
    const auto mime = urls({QUrl::fromLocalFile(QString::fromStdString(file))});
    drop(main, *mime, QPoint(400, 300));
    EXPECT_EQ(boxes_, std::vector<std::string>{"Discard the data?"});
    EXPECT_EQ(app_->store.loggedLength, yes ? 25 : 3);
  }
}

TEST_F(QtDropAndRecent, TheGroupWindowFillsTheSlotDroppedOnOrTheFirstEmptyOnes) {
  QWidget* group = window(PanelId::Monitors);
  ASSERT_NE(group, nullptr);
  group->show();
  // Waiting until the window is shown lets the slot buttons settle their geometry before it is
  // mapped.
  ASSERT_TRUE(test::runUntil([&] { return group->isVisible(); }));
  const std::string a = dataFile("a.txt", 30);
  const std::string b = dataFile("b.txt", 31);
  const std::string c = dataFile("c.txt", 32);

  auto* slotC = group->findChild<QPushButton*>("GroupFileC");
  ASSERT_NE(slotC, nullptr);
  // drop() takes window coordinates, so the centre of slot C is mapped into the group window.
  const QPoint onC = slotC->mapTo(group, slotC->rect().center());
  auto both = urls({QUrl::fromLocalFile(QString::fromStdString(a)),
                    QUrl::fromLocalFile(QString::fromStdString(b))});
  EXPECT_TRUE(drop(group, *both, onC).dropTaken);
  auto lengths = [&] {
    std::vector<int> out;
    for (const GroupSlot& s : app_->group.groupSlots)
      out.push_back(s.groupLength());
    return out;
  };
  // Two files dropped on C, the third slot, fill C and the slot after it in order: 30, then 31.
  EXPECT_EQ(lengths(), (std::vector<int>{0, 0, 30, 31, 0, 0, 0, 0}));
  EXPECT_NE(slotC->text().toStdString().find("a.txt"), std::string::npos);

  // Off the slots the first empty one takes it.
  auto one = urls({QUrl::fromLocalFile(QString::fromStdString(c))});
  // (5,5) lies off every slot, so the file goes to the first empty slot, index 0.
  EXPECT_TRUE(drop(group, *one, QPoint(5, 5)).dropTaken);
  EXPECT_EQ(lengths(), (std::vector<int>{32, 0, 30, 31, 0, 0, 0, 0}));

  auto web = urls({QUrl("https://example.org/c.txt")});
  // A web address on an occupied slot is refused, and slot C keeps a.txt.
  EXPECT_FALSE(drop(group, *web, onC).dropTaken);
  EXPECT_EQ(lengths(), (std::vector<int>{32, 0, 30, 31, 0, 0, 0, 0}));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(QtDropAndRecent, TheDropDownOffersTheRecentFilesAndOpensThemAfterARestart) {
  QToolButton* arrow = recentArrow();
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(arrow->menu(), nullptr);
  ASSERT_EQ(arrow->menu()->actions().size(), 1);
  // Before any file has been opened, the menu holds a single line that cannot be chosen.
  EXPECT_FALSE(arrow->menu()->actions().front()->isEnabled()) << "the no-files line";

  const std::string first = dataFile("first.txt", 11);
  // The '&' in this name checks how the menu shows it.
  const std::string second = dataFile("R&D second.txt", 12);
  window(PanelId::Monitor)->show();
  for (const std::string& path : {first, second}) {
    const auto mime = urls({QUrl::fromLocalFile(QString::fromStdString(path))});
    drop(window(PanelId::Monitor), *mime, QPoint(400, 300));
  }
  storeDesktopSettings(*app_);

  // The restart rebuilds the program from the settings just stored in the same folder.
  start();
  arrow = recentArrow();
  ASSERT_NE(arrow, nullptr);
  const QList<QAction*> items = arrow->menu()->actions();
  ASSERT_EQ(items.size(), 2);
  // An '&' in a name is shown, not taken for a shortcut mark.
  EXPECT_EQ(items[0]->text(), QString::fromStdString(second).replace("&", "&&"));
  EXPECT_EQ(items[1]->text().toStdString(), first);
  EXPECT_FALSE(arrow->toolTip().isEmpty());
  // A restart brings back the list but loads no data, until an item is chosen.
  EXPECT_EQ(app_->store.loggedLength, 0);
  // Choosing the older item loads first.txt, which has 11 records.
  items[1]->trigger();
  EXPECT_EQ(app_->store.loggedLength, 11);

  ui_->setDimmed(Ctl::MonitorRetrieve, true);
  EXPECT_FALSE(arrow->isEnabled()) << "dimmed with its button";
}

TEST_F(QtDropAndRecent, AWindowComesBackWhereItWasAndNeverOffTheScreen) {
  // All places are taken relative to the free area of the primary screen, which may not start at
  // (0,0).
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The small message window fits any screen.
  const int msg = ui_->loadPanel(PanelId::Msg);
  QWidget* w = window(PanelId::Msg);
  ASSERT_NE(w, nullptr);
  ui_->showPanel(msg);
  w->setGeometry(screen.x() + 30, screen.y() + 40, 410, 170);
  // The window system may apply the new geometry later, so the test waits for it.
  ASSERT_TRUE(
      test::runUntil([&] { return w->geometry().topLeft() == screen.topLeft() + QPoint(30, 40); }));
  ui_->hidePanel(msg);
  // Hiding the window records its place, and that place is what gets stored.
  EXPECT_EQ(ui_->panelPlace(PanelId::Msg),
            (WindowPlace{screen.x() + 30, screen.y() + 40, 410, 170}));
  storeDesktopSettings(*app_);

  start();
  ui_->loadPanel(PanelId::Msg);
  ui_->showPanel(static_cast<int>(PanelId::Msg));
  EXPECT_EQ(window(PanelId::Msg)->geometry(), QRect(screen.x() + 30, screen.y() + 40, 410, 170));

  // Half past the right edge: moved back on; on no screen at all: where the desktop puts it.
  ui_->setPanelPlace(PanelId::Msg, {screen.right() - 100, screen.y() + 10, 410, 170});
  // A window running past the right edge is moved left until its right edge meets the screen's.
  // For example, x 0 and width 1920 give right() 1919; the place asked for starts at x 1819, and
  // the window ends up at x 1510.
  EXPECT_EQ(window(PanelId::Msg)->geometry(),
            QRect(screen.x() + screen.width() - 410, screen.y() + 10, 410, 170));
  ui_->setPanelPlace(PanelId::Msg, {screen.right() + 5000, screen.y(), 410, 170});
  // Far off every screen, the only check is that the window overlaps the screen again.
  EXPECT_TRUE(screen.intersects(window(PanelId::Msg)->geometry()));
}

}  // namespace
}  // namespace quilm
