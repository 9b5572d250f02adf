// SPDX-License-Identifier: GPL-3.0-or-later
// The windows without a mouse: the main window's command keys, Escape in the other
// windows, the chart cursors on the arrow keys, Tab through every window, the focus
// highlight, and the names a screen reader speaks for every control.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/Callbacks.h"
#include "core/base/App.h"
#include "core/base/WindowHandles.h"
#include "core/base/Ui.h"
#include "core/files/DataFiles.h"
#include "core/group/Group.h"
#include "core/link/serial/FakeSerial.h"
#include "core/local/Local.h"
#include "core/views/Chart.h"
#include "model/clock/PcClock.h"
#include "model/files/DataFileFormat.h"
#include "qt/QtTestSupport.h"
#include "qt/app/ui/QtChart.h"
#include "qt/app/ui/QtUi.h"
#include "qt/app/ui/WindowBuilder.h"

namespace quilm {
namespace {

using test::objectNameOf;

class KeyboardTest : public test::QtUiFixture {
 protected:
  // Loads and shows the window, then waits until it is the active window, so that the keys sent
  // next go to it; if it never becomes active, the expectation fails under the panel's name but
  // the widget is still returned.
  QWidget* shown(PanelId panel) {
    const int handle = ui->loadPanel(panel);
    ui->showPanel(handle);
    QWidget* w = window(panel);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << panelName(panel);
    return w;
  }
  // Finds the window of the control's panel, then the child of type T whose object name comes from
  // objectNameOf(ctl); it gives null when that window is not loaded or no child of that type has
  // the name.
  template <typename T = QWidget>
  T* widget(Ctl ctl) {
    QWidget* w = window(ctlInfo(ctl)->panel);
    return w ? w->findChild<T*>(objectNameOf(ctl)) : nullptr;
  }
  // A graph control is a qt::Chart wrapper, and its keys and screen-reader name live on the inner
  // plot widget; it gives null when the widget is not a qt::Chart.
  QWidget* plotOf(Ctl graph) {
    auto* chart = dynamic_cast<qt::Chart*>(widget(graph));
    return chart ? chart->plotWidget() : nullptr;
  }
  // Counts only the Commit events recorded for ctl; other event kinds on the same control and
  // commits of other controls do not count.
  int commits(Ctl ctl) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [ctl](const UiEvent& e) {
      return e.ctl == ctl && e.event == Event::Commit;
    }));
  }
};

// Main window command keys ----------------------------------------------------------------

QKeySequence quitKey() {
  // When the platform has no standard Quit binding the sequence is empty; Ctrl+Q then stands in,
  // so the table below never holds an empty key.
  const QKeySequence quit(QKeySequence::Quit);
  return quit.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quit;
}

// One row of the main window's key table: a label for failure messages, the key, and the button
// that key must click.
struct CommandKey {
  const char* what;
  QKeySequence key;
  Ctl button;
};

// Standard keys resolve per platform through QKeySequence; F5 and Shift+F5 are fixed. The clicking
// test and the tool-tip test both use this table.
std::vector<CommandKey> commandKeys() {
  return {
      {"open", QKeySequence(QKeySequence::Open), Ctl::MonitorRetrieve},
      {"save", QKeySequence(QKeySequence::Save), Ctl::MonitorSave},
      {"print", QKeySequence(QKeySequence::Print), Ctl::MonitorPrint},
      {"help", QKeySequence(QKeySequence::HelpContents), Ctl::MonitorHelp},
      {"quit", quitKey(), Ctl::MonitorExit},
      {"start", QKeySequence(Qt::Key_F5), Ctl::MonitorStart},
      {"stop", QKeySequence(Qt::SHIFT | Qt::Key_F5), Ctl::MonitorStop},
  };
}

// Events are cleared before each key, so each key is judged alone: exactly one Commit of its own
// button and exactly one event overall, so a key that also clicks a second control, or sends any
// other event, fails.
TEST_F(KeyboardTest, EachCommandKeyClicksItsButtonOnceAndNoOther) {
  QWidget* main = shown(PanelId::Monitor);
  for (const CommandKey& c : commandKeys()) {
    ASSERT_FALSE(c.key.isEmpty()) << c.what;
    events.clear();
    QTest::keySequence(main, c.key);
    EXPECT_EQ(commits(c.button), 1) << c.what;
    EXPECT_EQ(static_cast<int>(events.size()), 1) << c.what << ": one key, one command";
  }
}

// While Start is dimmed, F5 gives no commit; after undimming, the same key gives exactly one, so
// the key follows the button's enabled state.
TEST_F(KeyboardTest, KeyOfADimmedButtonDoesNothing) {
  QWidget* main = shown(PanelId::Monitor);
  ui->setDimmed(Ctl::MonitorStart, true);
  QTest::keySequence(main, QKeySequence(Qt::Key_F5));
  EXPECT_EQ(commits(Ctl::MonitorStart), 0);
  ui->setDimmed(Ctl::MonitorStart, false);
  QTest::keySequence(main, QKeySequence(Qt::Key_F5));
  EXPECT_EQ(commits(Ctl::MonitorStart), 1);
}

// Before any setToolTip the tip is the key's native text alone; after it, the tip is the words
// followed by the key in parentheses. MonitorExport is not in the key table, so its tip is the
// words with no suffix.
TEST_F(KeyboardTest, ToolTipOfAButtonWithAKeyNamesTheKey) {
  ui->loadPanel(PanelId::Monitor);
  for (const CommandKey& c : commandKeys()) {
    const QString key = c.key.toString(QKeySequence::NativeText);
    EXPECT_EQ(widget(c.button)->toolTip(), key) << c.what << ": before the language file";
    ui->setToolTip(c.button, "Does it");
    EXPECT_EQ(widget(c.button)->toolTip(), QStringLiteral("Does it (") + key + ")") << c.what;
  }
  ui->setToolTip(Ctl::MonitorExport, "Export it");
  EXPECT_EQ(widget(Ctl::MonitorExport)->toolTip(), QStringLiteral("Export it"));
}

// Escape in the other windows --------------------------------------------------------------

struct EscapeCase {
  PanelId panel;
  Ctl focus;   // the control that has the focus when Escape is pressed
  Ctl button;  // the button Escape works like; Ctl::None: the close box
};

// Each case puts the focus on a control, or on the window itself when focus is Ctl::None, and
// presses Escape. Exactly one event must follow: a Commit of the window's exit button, or a Close
// of the panel when the case has no button.
TEST_F(KeyboardTest, EscapeDoesWhatTheWindowsExitButtonOrCloseBoxDoes) {
  // SetLogger appears twice with different focused fields, so Escape is caught whichever field
  // holds the focus; the Setting window answers with Cancel, and Msg is tested with the focus on
  // the window alone.
  const EscapeCase cases[] = {
      {PanelId::Statistic, Ctl::StatIntervals1, Ctl::StatExit},
      {PanelId::Table, Ctl::TableHigh, Ctl::TableExit},
      {PanelId::Monitors, Ctl::GroupOffset, Ctl::None},
      {PanelId::SetLogger, Ctl::SetLoggerId, Ctl::SetLoggerExit},
      {PanelId::SetLogger, Ctl::SetLoggerRateMin, Ctl::SetLoggerExit},
      {PanelId::TempCali, Ctl::TempCaliValue2, Ctl::TempCaliExit},
      {PanelId::RhCali, Ctl::RhCaliSpan, Ctl::RhCaliExit},
      {PanelId::Setting, Ctl::SettingBaudRate, Ctl::SettingCancel},
      {PanelId::Msg, Ctl::None, Ctl::None},
  };
  for (const EscapeCase& c : cases) {
    QWidget* w = shown(c.panel);
    QWidget* target = c.focus != Ctl::None ? widget(c.focus) : w;
    // TabFocusReason gives the control the focus as Tab would.
    target->setFocus(Qt::TabFocusReason);
    events.clear();
    QTest::keyClick(target, Qt::Key_Escape);
    // An assertion rather than an expectation: events[0] is read just below, so the loop must stop
    // when there is no event.
    ASSERT_EQ(events.size(), 1U) << panelName(c.panel);
    if (c.button == Ctl::None) {
      EXPECT_EQ(events[0].event, Event::Close) << panelName(c.panel);
      EXPECT_EQ(events[0].panel, c.panel);
    } else {
      EXPECT_EQ(events[0].event, Event::Commit) << panelName(c.panel);
      EXPECT_EQ(events[0].ctl, c.button) << panelName(c.panel);
    }
    EXPECT_TRUE(w->isVisible()) << "closing is the program's decision";
    // The test hides the window itself, so the next case's shown() activates a window of its own.
    ui->hidePanel(static_cast<int>(c.panel));
  }
}

// Chart cursors on the arrow keys ------------------------------------------------------------

struct CursorKey {
  const char* what;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int cursor;  // the cursor expected to move; 0: none
  // The x value where the moved cursor is expected to end.
  double to;
};

// Each case resets the cursors to 10 and 90 and presses one key. Right moves cursor 1 one point
// (10→11), and Shift moves cursor 2. Page keys move a tenth of the 100 points, so 10+10=20; Page
// Down gives 10−10=0, the first point; Shift Page Up gives 90+10=100, held at 99. Home and End
// jump to the ends. A moving key must give one Commit on the chart whose data1 is the cursor's
// number.
TEST_F(KeyboardTest, ArrowAndPageKeysMoveTheCursorsByPointsAndReportLikeADrag) {
  ui->loadPanel(PanelId::Monitor);
  std::vector<double> y(100);
  for (std::size_t i = 0; i < y.size(); ++i)
    y[i] = static_cast<double>(i % 9);
  // A lone marker at x 50 besides the 100-point series; every expected move below is in steps of
  // that series' points.
  ui->plotPoint(Ctl::MonitorChart, 50, 3, Marker::Cross, 0xFF0000, Axis::Left);  // a mark
  ui->plotY(Ctl::MonitorChart, y, {});
  // With snapping on, the keys step from data point to data point.
  ui->setCursorSnap(Ctl::MonitorChart, true);
  const CursorKey cases[] = {
      {"right", Qt::Key_Right, Qt::NoModifier, 1, 11},
      {"left", Qt::Key_Left, Qt::NoModifier, 1, 9},
      {"shift right", Qt::Key_Right, Qt::ShiftModifier, 2, 91},
      {"shift left", Qt::Key_Left, Qt::ShiftModifier, 2, 89},
      {"page up: a tenth of 100 points", Qt::Key_PageUp, Qt::NoModifier, 1, 20},
      {"page down stops at the first point", Qt::Key_PageDown, Qt::NoModifier, 1, 0},
      {"shift page up stops at the last point", Qt::Key_PageUp, Qt::ShiftModifier, 2, 99},
      {"home", Qt::Key_Home, Qt::NoModifier, 1, 0},
      {"shift end", Qt::Key_End, Qt::ShiftModifier, 2, 99},
      {"control right is not a cursor key", Qt::Key_Right, Qt::ControlModifier, 0, 0},
      {"up is not a cursor key", Qt::Key_Up, Qt::NoModifier, 0, 0},
  };
  QWidget* plot = plotOf(Ctl::MonitorChart);
  for (const CursorKey& c : cases) {
    ui->setCursorX(Ctl::MonitorChart, 1, 10);
    ui->setCursorX(Ctl::MonitorChart, 2, 90);
    events.clear();
    QTest::keyClick(plot, c.key, c.modifiers);
    // The cursor that must not move: cursor 1's partner stays at 90, and cursor 2's partner stays
    // at 10.
    const double other = c.cursor == 2 ? 10 : 90;
    // Ctrl+Right and Up are not cursor keys: no event, and both cursors keep their start.
    if (c.cursor == 0) {
      EXPECT_TRUE(events.empty()) << c.what;
      EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 1), 10) << c.what;
      EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 2), 90) << c.what;
      continue;
    }
    EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, c.cursor), c.to) << c.what;
    // 3 - c.cursor picks the other cursor: 1 gives 2, and 2 gives 1.
    EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 3 - c.cursor), other) << c.what;
    ASSERT_EQ(events.size(), 1U) << c.what;
    EXPECT_EQ(events[0].event, Event::Commit);
    EXPECT_EQ(events[0].ctl, Ctl::MonitorChart);
    EXPECT_EQ(events[0].data1, c.cursor) << c.what;
  }
}

// There are 20 bars at x = −5.0 + 0.5·i, so they run from −5.0 to 4.5, and the cursor starts at
// −4.0. Right gives −3.5, one bar. A histogram has one cursor, so Shift+Right moves that cursor
// too. Page Down is a tenth of 20 bars, two bars, so −4.0 − 1.0 = −5.0. End gives 4.5, the last
// bar.
TEST_F(KeyboardTest, HistogramCursorMovesBarByBarAndShiftMovesItToo) {
  ui->loadPanel(PanelId::Statistic);
  std::vector<double> x(20);
  std::vector<int> counts(20, 1);
  for (std::size_t i = 0; i < x.size(); ++i)
    x[i] = -5.0 + 0.5 * static_cast<double>(i);  // bars half a degree apart
  ui->plotBars(Ctl::StatHistogram2, x, counts, 0x0000FF);
  ui->setCursorSnap(Ctl::StatHistogram2, true);
  const CursorKey cases[] = {
      {"right", Qt::Key_Right, Qt::NoModifier, 1, -3.5},
      {"shift right: the only cursor", Qt::Key_Right, Qt::ShiftModifier, 1, -3.5},
      {"page down: a tenth of 20 bars", Qt::Key_PageDown, Qt::NoModifier, 1, -5.0},
      {"end", Qt::Key_End, Qt::NoModifier, 1, 4.5},
  };
  for (const CursorKey& c : cases) {
    ui->setCursorX(Ctl::StatHistogram2, 1, -4.0);
    events.clear();
    QTest::keyClick(plotOf(Ctl::StatHistogram2), c.key, c.modifiers);
    EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::StatHistogram2, 1), c.to) << c.what;
    ASSERT_EQ(events.size(), 1U) << c.what;
    EXPECT_EQ(events[0].data1, 1) << c.what;
  }
}

// With no data plotted, Right leaves cursor 1 at 7 and sends no event.
TEST_F(KeyboardTest, ChartWithoutDataLeavesTheKeysAlone) {
  ui->loadPanel(PanelId::Monitor);
  ui->setCursorX(Ctl::MonitorChart, 1, 7);
  QTest::keyClick(plotOf(Ctl::MonitorChart), Qt::Key_Right);
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 1), 7);
  EXPECT_TRUE(events.empty());
}

// Tab order -------------------------------------------------------------------------------

// The controls Tab visits, in order, from the window's focus chain.
std::vector<Ctl> tabOrder(QWidget* window) {
  // Walks the focus chain from the window until it comes back to the window.
  std::vector<Ctl> order;
  for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
    // Skips widgets that Tab does not stop on, disabled widgets and widgets hidden inside the
    // window.
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(window)) continue;
    QObject* tagged = w;
    // Climbs to the nearest ancestor that carries the control property, so the inner widgets of a
    // composite control count as that control; widgets with no tagged ancestor are dropped.
    while (tagged != nullptr && !tagged->property(qt::kCtlProperty).isValid())
      tagged = tagged->parent();
    if (tagged == nullptr) continue;
    const auto ctl = static_cast<Ctl>(tagged->property(qt::kCtlProperty).toInt());
    // Only neighbouring repeats are merged. A control visited twice with other controls in between
    // stays twice in the list, which the test of one visit each counts.
    if (order.empty() || order.back() != ctl) order.push_back(ctl);  // a switch has two keys
  }
  return order;
}

// These kinds of control must be reachable with Tab; any other kind is left out of the test of one
// visit each.
bool takesFocus(CtlKind kind) {
  switch (kind) {
    case CtlKind::Button:
    case CtlKind::String:
    case CtlKind::Numeric:
    case CtlKind::List:
    case CtlKind::Switch:
    case CtlKind::Check:
    case CtlKind::Color:
    case CtlKind::Graph:
    case CtlKind::Table:
      return true;
    default:
      return false;
  }
}

// The ten windows whose Tab order is checked.
constexpr PanelId kWindows[] = {
    PanelId::Statistic, PanelId::Monitor, PanelId::Table, PanelId::Monitors, PanelId::SetLogger,
    PanelId::TempCali,  PanelId::RhCali,  PanelId::Msg,   PanelId::Archive,  PanelId::Setting};

// For each focusable control of each window, the count is 1: a count of 0 means Tab skips it, and
// 2 means it is visited twice apart.
TEST_F(KeyboardTest, TabReachesEveryControlOfEveryWindowOnce) {
  for (PanelId panel : kWindows) {
    ui->loadPanel(panel);
    const std::vector<Ctl> order = tabOrder(window(panel));
    for (const CtlInfo& info : allControls()) {
      if (info.panel != panel || !takesFocus(info.kind)) continue;
      EXPECT_EQ(std::count(order.begin(), order.end(), info.ctl), 1) << info.name;
    }
  }
}

// Each case names a control and the one Tab must reach right after it, within the first control's
// window.
TEST_F(KeyboardTest, TabFollowsTheLayoutInReadingOrder) {
  struct Next {
    Ctl from, to;
  };
  const Next cases[] = {
      {Ctl::MonitorRetrieve, Ctl::MonitorSave},
      {Ctl::MonitorExit, Ctl::MonitorChart},
      {Ctl::MonitorStop, Ctl::MonitorOffset},
      {Ctl::MonitorRange, Ctl::MonitorXLabel},
      {Ctl::TableHigh, Ctl::TableHighEnable},
      {Ctl::TableHighEnable, Ctl::TableLow},
      {Ctl::TableLowEnable, Ctl::TableErrEnable},
      {Ctl::TableErrEnable, Ctl::TableColor},
      {Ctl::TableColor, Ctl::TableGo},
      {Ctl::TableGo, Ctl::TablePrint},
      {Ctl::StatHistogram1, Ctl::StatIntervals1},
      {Ctl::StatIntervals1, Ctl::StatHistogram2},
      {Ctl::GroupChart, Ctl::GroupOffset},
      {Ctl::GroupColorA, Ctl::GroupFileA},
      {Ctl::GroupFileA, Ctl::GroupColorB},
      {Ctl::GroupFileD, Ctl::GroupColorE},
      {Ctl::SetLoggerRateHour, Ctl::SetLoggerRateMin},
      {Ctl::SetLoggerLowAlarm, Ctl::SetLoggerOk},
      {Ctl::SetLoggerIdCancel, Ctl::SetLoggerCali},
      {Ctl::SettingStopBits, Ctl::SettingAuto},
      {Ctl::TempCaliValue3, Ctl::TempCaliSet},
      {Ctl::RhCaliSpan, Ctl::RhCaliSet},
  };
  // The cases cover several windows, so every window is loaded before any lookup.
  for (PanelId panel : kWindows)
    ui->loadPanel(panel);
  for (const Next& c : cases) {
    const std::vector<Ctl> order = tabOrder(window(ctlInfo(c.from)->panel));
    const auto at = std::find(order.begin(), order.end(), c.from);
    ASSERT_NE(at, order.end()) << ctlInfo(c.from)->name;
    // `from` must not be the last control, so that the next one can be read.
    ASSERT_NE(at + 1, order.end()) << ctlInfo(c.from)->name;
    EXPECT_EQ(*(at + 1), c.to) << ctlInfo(c.from)->name << " is followed by "
                               << ctlInfo(*(at + 1))->name;
  }
}

// Focus highlight ---------------------------------------------------------------------------

TEST_F(KeyboardTest, FieldHighlightIsYellowWithBlackTextAndGoesBack) {
  // The fields belong to two windows, so both are loaded.
  ui->loadPanel(PanelId::Monitor);
  ui->loadPanel(PanelId::Monitors);
  for (Ctl field : {Ctl::MonitorOffset, Ctl::MonitorRange, Ctl::GroupOffset, Ctl::GroupRange}) {
    QWidget* w = widget(field);
    const QPalette before = w->palette();
    ui->setFieldHighlight(field, true);
    ui->setFieldHighlight(field, true);  // twice: still returns to the first look
    // A spin box paints its field with Base, a drop-down list with Button.
    const QPalette::ColorRole field_role =
        qobject_cast<QComboBox*>(w) ? QPalette::Button : QPalette::Base;
    const QPalette::ColorRole text_role =
        qobject_cast<QComboBox*>(w) ? QPalette::ButtonText : QPalette::Text;
    // Pure yellow field and black text while highlighted, whichever role the widget uses.
    EXPECT_EQ(w->palette().color(field_role), QColor(0xFF, 0xFF, 0x00)) << ctlInfo(field)->name;
    EXPECT_EQ(w->palette().color(text_role), QColor(0, 0, 0)) << ctlInfo(field)->name;
    ui->setFieldHighlight(field, false);
    // After the highlight is switched off, both roles must be back to the colours saved before the
    // first call.
    EXPECT_EQ(w->palette().color(field_role), before.color(field_role)) << ctlInfo(field)->name;
    EXPECT_EQ(w->palette().color(text_role), before.color(text_role)) << ctlInfo(field)->name;
  }
}

// With the program behind the windows -------------------------------------------------------

// The program on the Qt run-time with the shipped language files, its callbacks installed.
class KeyboardAppTest : public KeyboardTest {
 protected:
  // Each test gets its own program folder holding the English language file and a local.ini. Every
  // window is loaded and its handle stored in app->win. Then the localizing steps run, the default
  // settings are read, and installCallbacks makes the window events reach the program.
  void SetUp() override {
    KeyboardTest::SetUp();
    // One folder a test: ctest runs the tests of this fixture side by side.
    home = (QDir::tempPath() + "/quilm-keys-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name())
               .toStdString();
    QDir().mkpath(QString::fromStdString(home + "/lang"));
    // QFile::copy does not overwrite an existing file, so a copy left from an earlier run is
    // removed first.
    QFile::remove(QString::fromStdString(home + "/lang/English.ini"));
    QFile::copy(QStringLiteral(QUILM_SOURCE_DIR "/resources/lang/English.ini"),
                QString::fromStdString(home + "/lang/English.ini"));
    std::ofstream(home + "/local.ini") << "[General]\nDate Format = Y-M-D\n"
                                          "Language File = lang/English.ini\n"
                                          "[TableProcess]\ndefaultHigh = 30\ndefaultLow = 10\n";
    app = std::make_unique<App>(*ui, serial, clock, home);
    for (const PanelId panel : {PanelId::Monitor, PanelId::Monitors, PanelId::Statistic,
                                PanelId::Table, PanelId::SetLogger, PanelId::TempCali,
                                PanelId::RhCali, PanelId::Msg, PanelId::Archive, PanelId::Setting})
      handleOf(app->win, panel) = ui->loadPanel(panel);
    localInit(*app);
    localized(*app);
    localMainWindow(*app);
    localCommSetWindow(*app);
    localLoggerSetWindow(*app);
    localTempCaliWindow(*app);
    localRhCaliWindow(*app);
    localTableWindow(*app);
    localStatisticWindow(*app);
    localGroupFilesWindow(*app);
    localArchiveWindow(*app);
    getDefaultMSetting(*app);
    installCallbacks(*app);
  }
  // The App was built over *ui, serial and clock, so it is released before the base fixture's
  // teardown; the test folder is removed last.
  void TearDown() override {
    app.reset();
    KeyboardTest::TearDown();
    QDir(QString::fromStdString(home)).removeRecursively();
  }

  // A data file of `count` records of a temperature and humidity model.
  std::string dataFile(int count) {
    // The records are 60 apart in rtc from a fixed start, and each value cycles (periods 50, 30
    // and 40), so neighbouring records mostly differ and a one-record move changes the readout.
    // Every call writes the same home/keys.txt, replacing the last one.
    std::vector<datafile::DataFileRecord> records;
    for (int i = 0; i < count; ++i) {
      datafile::DataFileRecord r;
      r.rtc = 787000000U + static_cast<std::uint32_t>(i) * 60U;
      r.values = {20.0 + 0.1 * (i % 50), 15.0 + 0.1 * (i % 30), 50.0 + 0.2 * (i % 40)};
      records.push_back(r);
    }
    const std::string path = home + "/keys.txt";
    std::ofstream(path, std::ios::binary)
        << datafile::writeDataFile({4, "K", 60, count, 'C'}, records, 2, "2026-12-14");
    return path;
  }

  std::string home;
  FakeSerial serial;
  FixedClock clock{{2026, 12, 14, 9, 30, 0}};
  std::unique_ptr<App> app;
};

// With a range of 500, 500 of the 800 records are shown. The cursors start at 100 and 300, and the
// cases build on one another: Right gives cursor 1 101; Shift+Left gives cursor 2 299; Page Up
// adds a tenth of 500, so cursor 1 is 151; Shift+Page Down gives cursor 2 249. Only the moved
// cursor's readout may change.
TEST_F(KeyboardAppTest, ArrowKeysMoveTheReadoutOfTheirCursorRecordByRecord) {
  ui->setListValue(Ctl::MonitorRange, 500);
  ASSERT_TRUE(openDataFile(*app, dataFile(800)));
  ui->setCursorX(Ctl::MonitorChart, 1, 100);
  ui->setCursorX(Ctl::MonitorChart, 2, 300);
  updateCursorLocation(*app);
  QWidget* plot = plotOf(Ctl::MonitorChart);
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int moves1, moves2;  // records each cursor moves
  };
  const Case cases[] = {
      {Qt::Key_Right, Qt::NoModifier, 1, 0},
      {Qt::Key_Left, Qt::ShiftModifier, 0, -1},
      {Qt::Key_PageUp, Qt::NoModifier, 50, 0},  // a tenth of the 500 records shown
      {Qt::Key_PageDown, Qt::ShiftModifier, 0, -50},
  };
  for (const Case& c : cases) {
    const int before1 = app->chart.cursor1X;
    const int before2 = app->chart.cursor2X;
    const std::string readout1 = ui->text(Ctl::MonitorCursor1);
    const std::string readout2 = ui->text(Ctl::MonitorCursor2);
    QTest::keyClick(plot, c.key, c.modifiers);
    // The test polls until one of the program's cursor indices changes, rather than expecting the
    // change to have landed when keyClick returns.
    ASSERT_TRUE(test::runUntil(
        [&] { return app->chart.cursor1X != before1 || app->chart.cursor2X != before2; }));
    EXPECT_EQ(app->chart.cursor1X, before1 + c.moves1);
    EXPECT_EQ(app->chart.cursor2X, before2 + c.moves2);
    EXPECT_EQ(ui->text(Ctl::MonitorCursor1) != readout1, c.moves1 != 0);
    EXPECT_EQ(ui->text(Ctl::MonitorCursor2) != readout2, c.moves2 != 0);
  }
}

// The offset is a spin box, so its Base role turns yellow; the range is a list, so its Button role
// does. Moving the focus on must give the offset back its own Base colour, and the message line
// keeps the text it had.
TEST_F(KeyboardAppTest, OffsetAndRangeFieldsAreHighlightedWhileTheyHaveTheFocus) {
  const int main = static_cast<int>(PanelId::Monitor);
  ui->showPanel(main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window(PanelId::Monitor)));
  const QColor yellow(0xFF, 0xFF, 0x00);
  const QColor base = widget(Ctl::MonitorOffset)->palette().color(QPalette::Base);
  widget(Ctl::MonitorOffset)->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(test::runUntil(
      [&] { return widget(Ctl::MonitorOffset)->palette().color(QPalette::Base) == yellow; }));
  EXPECT_EQ(widget(Ctl::MonitorOffset)->palette().color(QPalette::Text), QColor(0, 0, 0));
  widget(Ctl::MonitorRange)->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(test::runUntil(
      [&] { return widget(Ctl::MonitorRange)->palette().color(QPalette::Button) == yellow; }));
  EXPECT_EQ(widget(Ctl::MonitorOffset)->palette().color(QPalette::Base), base);
  EXPECT_EQ(ui->text(Ctl::MonitorMessage), app->tx.msg[8]) << "the hint stays";
}

// Every main-window button needs a tip from the language file. A tip that starts with "(" would be
// the key alone, with no words. After sorting, adjacent_find finds no two equal tips. Start's tip
// ends with its F5 key, and the chart has a tip too.
TEST_F(KeyboardAppTest, EveryMainWindowButtonHasAToolTipFromTheLanguageFile) {
  std::vector<QString> tips;
  for (const CtlInfo& info : allControls()) {
    if (info.panel != PanelId::Monitor || info.kind != CtlKind::Button) continue;
    const QString tip = widget(info.ctl)->toolTip();
    EXPECT_FALSE(tip.isEmpty()) << info.name;
    EXPECT_FALSE(tip.startsWith(QLatin1Char('('))) << info.name << ": a key without words";
    tips.push_back(tip);
  }
  std::sort(tips.begin(), tips.end());
  EXPECT_EQ(std::adjacent_find(tips.begin(), tips.end()), tips.end()) << "each tip its own";
  EXPECT_TRUE(widget(Ctl::MonitorStart)->toolTip().endsWith(QStringLiteral(" (F5)")));
  EXPECT_FALSE(widget(Ctl::MonitorChart)->toolTip().isEmpty());
}

// What a screen reader says for a control: its name, and for a read-out (whose name is the
// text it shows) its description too.
QString spoken(QWidget* w, CtlKind kind) {
  // Gives an empty string when Qt gives no accessible interface, which the caller's check of a
  // non-empty name then fails.
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  if (a == nullptr) return {};
  const QString name = a->text(QAccessible::Name);
  return kind == CtlKind::Text ? name + a->text(QAccessible::Description) : name;
}

// Timers and menu items have no widget to check here. A graph is checked on its inner plot widget,
// and trimming makes a name of spaces alone fail.
TEST_F(KeyboardAppTest, EveryControlHasANameAScreenReaderCanSpeak) {
  for (const CtlInfo& info : allControls()) {
    if (info.kind == CtlKind::Timer || info.kind == CtlKind::MenuItem) continue;
    QWidget* w = info.kind == CtlKind::Graph ? plotOf(info.ctl) : widget(info.ctl);
    ASSERT_NE(w, nullptr) << info.name;
    EXPECT_FALSE(spoken(w, info.kind).trimmed().isEmpty()) << info.name;
  }
}

// Each case names a control with no words of its own, the neighbour whose label gives it its name,
// and a suffix the name must end with.
TEST_F(KeyboardAppTest, ControlsWithoutAWordOfTheirOwnAreNamedByTheirNeighbour) {
  struct Case {
    Ctl ctl;
    Ctl namer;
    const char* extra;
  };
  const Case cases[] = {
      {Ctl::SetLoggerRateMin, Ctl::SetLoggerRateHour, " (min)"},
      {Ctl::SetLoggerRateSec, Ctl::SetLoggerRateHour, " (s)"},
      {Ctl::TempCaliValue2, Ctl::TempCaliStep2, ""},
      {Ctl::TableLowEnable, Ctl::TableLow, ""},
      {Ctl::GroupColorC, Ctl::GroupFileC, ""},
  };
  for (const Case& c : cases) {
    // simplified() trims and collapses runs of whitespace, so the spacing in the label's layout
    // does not matter.
    const QString namer = QString::fromStdString(ui->label(c.namer)).simplified();
    ASSERT_FALSE(namer.isEmpty()) << ctlInfo(c.namer)->name;
    EXPECT_EQ(spoken(widget(c.ctl), ctlInfo(c.ctl)->kind), namer + c.extra) << ctlInfo(c.ctl)->name;
  }
  // A neighbour that changes its words renames the controls it names.
  ui->setText(Ctl::GroupFileC, "C: cellar.txt");
  EXPECT_EQ(spoken(widget(Ctl::GroupColorC), CtlKind::Color), QStringLiteral("C: cellar.txt"));
  // A field's label is its name.
  EXPECT_EQ(spoken(widget(Ctl::MonitorOffset), CtlKind::Numeric),
            QString::fromStdString(ui->label(Ctl::MonitorOffset)));
}

}  // namespace
}  // namespace quilm
