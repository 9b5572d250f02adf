// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt windows: every control exists, values and attributes round-trip, user actions
// arrive as events, graphs and tables hold what the program gave them.
#include <qcustomplot.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app/ui/MemoryUi.h"
#include "core/base/Ui.h"
#include "qt/QtTestSupport.h"
#include "qt/QtUiTest.h"
#include "qt/app/ui/QtChart.h"
#include "qt/app/ui/QtUi.h"
#include "qt/app/ui/QtWidgets.h"

namespace quilm {
namespace {

using test::QtUiTest;

using ::testing::ElementsAre;

// Checks the Qt implementation of the Ui interface through the fixture's `ui`, its `window()` and
// `widget()` lookups and the `events` it records. Each test loads the panels it needs, then either
// drives controls through `ui` calls, which count as program-made changes, or acts on the Qt
// widgets directly, which counts as a user action. It then compares the values read back through
// `ui`, the widget's own Qt state, or the recorded events. `kindMatches` ties each control kind in
// the control table to the Qt class that must back it.
constexpr PanelId kWindows[] = {
    PanelId::Statistic, PanelId::Monitor, PanelId::Table, PanelId::Monitors, PanelId::SetLogger,
    PanelId::TempCali,  PanelId::RhCali,  PanelId::Msg,   PanelId::Archive,  PanelId::Setting};

// Returns whether `o` is of the Qt class that backs `kind`. A Caption may be a QLabel or a
// QGroupBox. The project's own switch, colour button and chart classes are checked with
// dynamic_cast.
bool kindMatches(CtlKind kind, QObject* o) {
  switch (kind) {
    case CtlKind::Button:
      return qobject_cast<QPushButton*>(o) != nullptr;
    case CtlKind::Text:
      return qobject_cast<QLabel*>(o) != nullptr;
    case CtlKind::Caption:
      return qobject_cast<QLabel*>(o) != nullptr || qobject_cast<QGroupBox*>(o) != nullptr;
    case CtlKind::String:
      return qobject_cast<QLineEdit*>(o) != nullptr;
    case CtlKind::Numeric:
      return qobject_cast<QDoubleSpinBox*>(o) != nullptr;
    case CtlKind::List:
      return qobject_cast<QComboBox*>(o) != nullptr;
    case CtlKind::Switch:
      return dynamic_cast<qt::SwitchWidget*>(o) != nullptr;
    case CtlKind::Check:
      return qobject_cast<QCheckBox*>(o) != nullptr;
    case CtlKind::Color:
      return dynamic_cast<qt::ColorButton*>(o) != nullptr;
    case CtlKind::Graph:
      return dynamic_cast<qt::Chart*>(o) != nullptr;
    case CtlKind::Table:
      return qobject_cast<QTableView*>(o) != nullptr;
    case CtlKind::Timer:
      return qobject_cast<QTimer*>(o) != nullptr;
    case CtlKind::MenuItem:
      return qobject_cast<QAction*>(o) != nullptr;
    case CtlKind::Progress:
      return qobject_cast<QProgressBar*>(o) != nullptr;
  }
  // Reached only for a kind value outside the listed cases, such as one cast from an unknown
  // integer, so such a control fails the kind check.
  return false;
}

// First every panel in kWindows must load with a non-negative handle and stay hidden. The menu
// bar, which is not in kWindows, is loaded too so that its items are found. Then each entry of
// allControls() must exist by object name under its panel's window and have its kind's class.
TEST_F(QtUiTest, EveryWindowLoadsHiddenWithEveryControlOfItsKind) {
  for (PanelId panel : kWindows) {
    const int handle = ui->loadPanel(panel);
    ASSERT_GE(handle, 0) << panelName(panel);
    EXPECT_FALSE(ui->isPanelVisible(handle)) << panelName(panel);
  }
  EXPECT_GE(ui->loadPanel(PanelId::MenuBar), 0);
  for (const CtlInfo& info : allControls()) {
    QObject* root = window(info.panel);
    ASSERT_NE(root, nullptr) << panelName(info.panel);
    // The name is converted using its explicit size, so only the name's own bytes are used.
    const QString name =
        QString::fromUtf8(info.name.data(), static_cast<qsizetype>(info.name.size()));
    // findChild searches all descendants, so controls nested inside group boxes and layouts are
    // found as well.
    QObject* found = root->findChild<QObject*>(name);
    ASSERT_NE(found, nullptr) << info.name;
    EXPECT_TRUE(kindMatches(info.kind, found)) << info.name;
  }
}

TEST_F(QtUiTest, TextsRoundTripOnEveryTextLikeKind) {
  for (PanelId p : {PanelId::Monitor, PanelId::SetLogger, PanelId::TempCali})
    ui->loadPanel(p);
  const struct {
    Ctl ctl;
    const char* text;
  } cases[] = {
      {Ctl::MonitorMessage, "Download finished"},    // text display
      {Ctl::MonitorCursorSection, "Cursor values"},  // section heading
      {Ctl::TempCaliNote, "Hold the probe in ice"},  // caption text
      {Ctl::SetLoggerId, "LAB-7"},                   // editable field
      {Ctl::MonitorStart, "Go"},                     // button
      {Ctl::MonitorMessage, "<b>not markup</b>"},    // plain text, never rich text
  };
  // Covers each text-like kind: label, group-box caption, line edit and button. The markup case
  // must come back exactly as it was given.
  for (const auto& c : cases) {
    ui->setText(c.ctl, c.text);
    EXPECT_EQ(ui->text(c.ctl), c.text) << ctlInfo(c.ctl)->name;
  }
  // Plain text format makes the tags of the last case show literally instead of rendering as bold.
  EXPECT_EQ(widget<QLabel>(PanelId::Monitor, Ctl::MonitorMessage)->textFormat(), Qt::PlainText);
}

TEST_F(QtUiTest, NumbersRoundTripAndStayInRange) {
  for (PanelId p : {PanelId::Monitor, PanelId::SetLogger, PanelId::Table})
    ui->loadPanel(p);
  const struct {
    Ctl ctl;
    double set;
    double expected;
  } cases[] = {
      {Ctl::MonitorOffset, 1200, 1200},       // integer numeric
      {Ctl::SetLoggerHighAlarm, 30.5, 30.5},  // one decimal
      {Ctl::TableHigh, 25.06, 25.06},         // the typed value is kept
      {Ctl::TableHighEnable, 1, 1},           // check box
      {Ctl::MonitorXLabel, 1, 1},             // switch
      {Ctl::TableColor, 0x123456, 0x123456},  // colour
      {Ctl::MonitorRange, 4000, 4000},        // list: selects the item of that value
      {Ctl::SetLoggerRateMin, 75, 59},        // clipped to the field's range
  };
  // The last case shows clipping: 75 is above the rate field's top of 59, so 59 is read back. The
  // list case selects the item whose value is 4000 rather than the item at index 4000.
  for (const auto& c : cases) {
    ui->setNumber(c.ctl, c.set);
    EXPECT_DOUBLE_EQ(ui->number(c.ctl), c.expected) << ctlInfo(c.ctl)->name;
  }
  // Narrowing the range to 0..3000 leaves 1200 untouched because it lies inside. After that, 5000
  // clamps to 3000, and NaN is ignored, so 3000 stays.
  ui->setRange(Ctl::MonitorOffset, 0, 3000);
  EXPECT_DOUBLE_EQ(ui->number(Ctl::MonitorOffset), 1200);
  ui->setNumber(Ctl::MonitorOffset, 5000);
  EXPECT_DOUBLE_EQ(ui->number(Ctl::MonitorOffset), 3000);
  ui->setNumber(Ctl::MonitorOffset, std::nan(""));
  EXPECT_DOUBLE_EQ(ui->number(Ctl::MonitorOffset), 3000);
  EXPECT_TRUE(events.empty()) << "program-made changes raise no events";
}

TEST_F(QtUiTest, AttributesRoundTrip) {
  ui->loadPanel(PanelId::Monitor);
  ui->loadPanel(PanelId::SetLogger);
  ui->loadPanel(PanelId::Statistic);
  // Labels are set on a numeric field, a button, a graph, a cursor, a menu item and a section
  // caption, so every kind that carries a label is covered.
  for (Ctl c : {Ctl::MonitorOffset, Ctl::MonitorSave, Ctl::StatHistogram1, Ctl::MonitorCursor1,
                Ctl::MenuScaleTemp, Ctl::SetLoggerRecordSection}) {
    ui->setLabel(c, "Label of " + std::string(ctlInfo(c)->name));
    EXPECT_EQ(ui->label(c), "Label of " + std::string(ctlInfo(c)->name));
  }
  // Dimming maps onto the Qt enabled state, and the test reads it back both through `ui` and on
  // the QPushButton itself.
  ui->setDimmed(Ctl::SetLoggerOk, true);
  EXPECT_TRUE(ui->dimmed(Ctl::SetLoggerOk));
  EXPECT_FALSE(widget<QPushButton>(PanelId::SetLogger, Ctl::SetLoggerOk)->isEnabled());
  ui->setDimmed(Ctl::SetLoggerOk, false);
  EXPECT_FALSE(ui->dimmed(Ctl::SetLoggerOk));

  // A text colour given as 0xRRGGBB must land in the label's WindowText role.
  ui->setTextColor(Ctl::MonitorMessage, 0xFF0000);
  EXPECT_EQ(ui->textColor(Ctl::MonitorMessage), 0xFF0000);
  EXPECT_EQ(widget<QLabel>(PanelId::Monitor, Ctl::MonitorMessage)
                ->palette()
                .color(QPalette::Active, QPalette::WindowText),
            QColor(0xFF, 0, 0));
  // On a line edit the background goes to the Base role, which fills its edit area.
  ui->setBackColor(Ctl::SetLoggerClockDate, 0xFFFF00);
  EXPECT_EQ(widget<QLineEdit>(PanelId::SetLogger, Ctl::SetLoggerClockDate)
                ->palette()
                .color(QPalette::Active, QPalette::Base),
            QColor(0xFF, 0xFF, 0));
  // Any value above 0xFFFFFF, here 0x1000000, switches the background fill off instead of painting
  // a colour.
  ui->setBackColor(Ctl::MonitorMessage, 0x1000000);  // transparent
  EXPECT_FALSE(widget<QLabel>(PanelId::Monitor, Ctl::MonitorMessage)->autoFillBackground());

  // With a limit of 5, the 8-character text "ABCDEFGH" is cut to "ABCDE".
  ui->setMaxLength(Ctl::SetLoggerId, 5);
  ui->setText(Ctl::SetLoggerId, "ABCDEFGH");
  EXPECT_EQ(ui->text(Ctl::SetLoggerId), "ABCDE");

  // The first text belongs to value 0 and the second to value 1, so setting 1 reads "Asleep".
  ui->setSwitchTexts(Ctl::SetLoggerSleep, "Awake", "Asleep");
  ui->setNumber(Ctl::SetLoggerSleep, 1);
  EXPECT_EQ(ui->text(Ctl::SetLoggerSleep), "Asleep");

  ui->setPanelTitle(0, "Statistic: LAB-7");
  EXPECT_EQ(ui->panelTitle(0), "Statistic: LAB-7");
}

// The Table panel is never loaded here. Its setters must do nothing, and its getters must return
// defaults: "" for text, -1 for index, 0 for colour. An out-of-range Ctl (9999) and Ctl::None must
// be tolerated in the same way.
TEST_F(QtUiTest, ControlsOfAWindowNotLoadedReadDefaultsAndIgnoreCalls) {
  ui->setText(Ctl::TableCounter, "12");
  ui->insertListItem(Ctl::TableChannel, -1, "T", 0);
  ui->setCellColor(Ctl::TableGrid, 0, 0, 0xFF);
  ui->setFieldHighlight(Ctl::TableHigh, true);
  ui->setToolTip(Ctl::TablePrint, "Print");
  ui->setFieldHighlight(static_cast<Ctl>(9999), true);
  ui->setToolTip(Ctl::None, "None");
  EXPECT_EQ(ui->text(Ctl::TableCounter), "");
  EXPECT_EQ(ui->listIndex(Ctl::TableChannel), -1);
  // The Statistic panel is not loaded either, so plotting returns -1.
  EXPECT_EQ(ui->plotY(Ctl::StatHistogram1, {}, {}), -1);
  EXPECT_EQ(ui->cellColor(Ctl::TableGrid, 0, 0), 0);
  // The panel's enum value is passed as the handle.
  EXPECT_FALSE(ui->isPanelVisible(static_cast<int>(PanelId::Table)));
  EXPECT_EQ(ui->text(Ctl::None), "");
  EXPECT_EQ(ui->text(static_cast<Ctl>(9999)), "");
}

// After the four inserts the order is Button(2), Immediately(20), At time(0), Magnet(3). The
// selection follows "Immediately" from index 0 to index 1 when "Button" is put in front of it.
TEST_F(QtUiTest, ListsKeepItemsValuesAndSelection) {
  ui->loadPanel(PanelId::SetLogger);
  const Ctl list = Ctl::SetLoggerStartMode;
  EXPECT_EQ(ui->listIndex(list), -1);
  EXPECT_EQ(ui->listValue(list), 0);
  ui->insertListItem(list, -1, "Immediately", 20);
  ui->insertListItem(list, -1, "At time", 0);
  ui->insertListItem(list, 0, "Button", 2);   // before the others
  ui->insertListItem(list, 99, "Magnet", 3);  // past the end appends
  EXPECT_EQ(ui->listCount(list), 4);
  EXPECT_EQ(ui->listIndex(list), 1) << "the first item inserted stays selected";
  EXPECT_EQ(ui->listValue(list), 20);
  ui->setListValue(list, 3);
  EXPECT_EQ(ui->listIndex(list), 3);
  ui->setListValue(list, 77);  // no such value: selection unchanged
  EXPECT_EQ(ui->listValue(list), 3);
  ui->setListIndex(list, 7);  // out of range: ignored
  EXPECT_EQ(ui->listIndex(list), 3);
  // Asking for 5 items from index 2 deletes only the 2 that exist. The deleted Magnet was
  // selected, so the selection falls to Immediately.
  ui->deleteListItems(list, 2, 5);
  EXPECT_EQ(ui->listCount(list), 2);
  EXPECT_EQ(ui->text(list), "Immediately") << "the selection moves to the last item left";
  // A negative start index and a start index past the end are both ignored, so the count stays at
  // 2.
  ui->deleteListItems(list, -1, 1);
  ui->deleteListItems(list, 5, 1);
  EXPECT_EQ(ui->listCount(list), 2);
  // An emptied list reads back exactly like a new one: index -1 and value 0.
  ui->clearList(list);
  EXPECT_EQ(ui->listCount(list), 0);
  EXPECT_EQ(ui->listIndex(list), -1);
  EXPECT_EQ(ui->listValue(list), 0);
  EXPECT_TRUE(events.empty());
}

// Some lists come filled with items and defaults from the panel layout. In the port list, the item
// of value 16 shows "COM16".
TEST_F(QtUiTest, LayoutListsOfferTheirValues) {
  ui->loadPanel(PanelId::Setting);
  ui->loadPanel(PanelId::Monitor);
  EXPECT_EQ(ui->listCount(Ctl::SettingPortNo), 16);
  ui->setListValue(Ctl::SettingPortNo, 16);
  EXPECT_EQ(ui->text(Ctl::SettingPortNo), "COM16");
  EXPECT_EQ(ui->listValue(Ctl::SettingBaudRate), 9600);
  EXPECT_EQ(ui->listValue(Ctl::SettingDataBits), 8);
  EXPECT_EQ(ui->listValue(Ctl::SettingParity), 0);
  EXPECT_EQ(ui->listValue(Ctl::SettingStopBits), 1);
  ui->setListValue(Ctl::SettingParity, 4);
  EXPECT_EQ(ui->text(Ctl::SettingParity), "Space");
  EXPECT_EQ(ui->listCount(Ctl::MonitorRange), 6) << "the program appends the larger ranges";
}

// A button click gives a single Commit event, tagged with both its control and its panel.
TEST_F(QtUiTest, UserActionsArriveAsEventsOfTheirControl) {
  ui->loadPanel(PanelId::Monitor);
  ui->loadPanel(PanelId::Table);
  widget<QPushButton>(PanelId::Monitor, Ctl::MonitorStart)->click();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].ctl, Ctl::MonitorStart);
  EXPECT_EQ(events[0].panel, PanelId::Monitor);
  EXPECT_EQ(events[0].event, Event::Commit);

  events.clear();
  // Setting the value on the widget itself counts as a user action, unlike ui->setNumber. It gives
  // ValueChanged followed by Commit.
  widget<QDoubleSpinBox>(PanelId::Monitor, Ctl::MonitorOffset)->setValue(300);
  EXPECT_THAT(kinds(), ElementsAre(Event::ValueChanged, Event::Commit));
  events.clear();
  // Selecting index 0 in the range list gives the same pair of events, and the list value of index
  // 0 reads as 100.
  widget<QComboBox>(PanelId::Monitor, Ctl::MonitorRange)->setCurrentIndex(0);
  EXPECT_THAT(kinds(), ElementsAre(Event::ValueChanged, Event::Commit));
  EXPECT_EQ(ui->listValue(Ctl::MonitorRange), 100);
  events.clear();
  widget<QCheckBox>(PanelId::Table, Ctl::TableLowEnable)->click();
  EXPECT_THAT(kinds(), ElementsAre(Event::ValueChanged, Event::Commit));
  EXPECT_EQ(events.back().ctl, Ctl::TableLowEnable);
}

TEST_F(QtUiTest, MouseOnTextsAndChartGivesClickEventsWithScreenPosition) {
  ui->loadPanel(PanelId::Monitor);
  // Builds a mouse event at local point (10,5), with its global position mapped from the widget,
  // and delivers it synchronously.
  auto send = [](QWidget* w, QEvent::Type type, Qt::MouseButton button) {
    const QPointF local(10, 5);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  };
  send(widget<QLabel>(PanelId::Monitor, Ctl::MonitorChartTitle), QEvent::MouseButtonPress,
       Qt::LeftButton);
  send(widget<QLabel>(PanelId::Monitor, Ctl::MonitorVersion), QEvent::MouseButtonDblClick,
       Qt::RightButton);
  // A press on the chart's inner plot widget must be reported as the chart control.
  QWidget* plot = chart(PanelId::Monitor, Ctl::MonitorChart)->plotWidget();
  send(plot, QEvent::MouseButtonPress, Qt::RightButton);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].ctl, Ctl::MonitorChartTitle);
  EXPECT_EQ(events[0].event, Event::LeftClick);
  EXPECT_EQ(events[1].ctl, Ctl::MonitorVersion);
  EXPECT_EQ(events[1].event, Event::RightDoubleClick);
  EXPECT_EQ(events[2].ctl, Ctl::MonitorChart);
  EXPECT_EQ(events[2].event, Event::RightClick);
  const QPoint global = plot->mapToGlobal(QPoint(10, 5));
  // The event carries the screen position with the y coordinate in data1 and the x coordinate in
  // data2.
  EXPECT_EQ(events[2].data1, global.y());
  EXPECT_EQ(events[2].data2, global.x());
}

// Closing the window only raises a Close event with Ctl::None. The window stays visible until the
// program calls hidePanel.
TEST_F(QtUiTest, CloseBoxAsksTheProgramAndLeavesTheWindowOpen) {
  const int handle = ui->loadPanel(PanelId::Table);
  ui->showPanel(handle);
  ASSERT_TRUE(ui->isPanelVisible(handle));
  window(PanelId::Table)->close();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, Event::Close);
  EXPECT_EQ(events[0].ctl, Ctl::None);
  EXPECT_EQ(events[0].panel, PanelId::Table);
  EXPECT_TRUE(ui->isPanelVisible(handle));
  ui->hidePanel(handle);
  EXPECT_FALSE(ui->isPanelVisible(handle));
}

TEST_F(QtUiTest, TimerTicksUntilStopped) {
  ui->loadPanel(PanelId::Monitor);
  // Once the period is set, ticks arrive as TimerTick events of the Monitor timer control. A
  // period of 0 stops them, so none arrive during the following wait.
  ui->setTimerPeriod(5);
  ASSERT_TRUE(test::runUntil([&] { return events.size() >= 2; }));
  EXPECT_EQ(events[0].ctl, Ctl::MonitorTimer);
  EXPECT_EQ(events[0].event, Event::TimerTick);
  ui->setTimerPeriod(0);
  events.clear();
  test::runFor(50);
  EXPECT_TRUE(events.empty());
}

// The handler tracks its nesting depth. While handling Start, it clicks Stop and pumps events with
// the timer running. A deepest depth of 1 proves those events were held until the handler
// returned, which is why Stop is second in the order.
TEST_F(QtUiTest, CallbacksNeverOverlap) {
  ui->loadPanel(PanelId::Monitor);
  int depth = 0;
  int deepest = 0;
  std::vector<Ctl> order;
  ui->setEventHandler([&](const UiEvent& e) {
    ++depth;
    deepest = std::max(deepest, depth);
    order.push_back(e.ctl);
    if (e.ctl == Ctl::MonitorStart) {
      // A user action and timer ticks come while this callback waits.
      widget<QPushButton>(PanelId::Monitor, Ctl::MonitorStop)->click();
      ui->processEvents(60);
    }
    --depth;
  });
  ui->setTimerPeriod(5);
  widget<QPushButton>(PanelId::Monitor, Ctl::MonitorStart)->click();
  // Waits for at least three events: Start, Stop and at least one timer tick.
  ASSERT_TRUE(test::runUntil([&] { return order.size() >= 3; }));
  ui->setTimerPeriod(0);
  EXPECT_EQ(deepest, 1);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], Ctl::MonitorStart);
  EXPECT_EQ(order[1], Ctl::MonitorStop) << "the click waits for the running callback";
}

// Choosing a menu item raises a Commit event, but the check marks stay exactly as the program last
// set them.
TEST_F(QtUiTest, ScaleMenuChoiceIsAnEventAndLeavesCheckMarksToTheProgram) {
  ui->setMenuChecked(Ctl::MenuScaleAll, true);
  EXPECT_TRUE(ui->menuChecked(Ctl::MenuScaleAll));
  EXPECT_FALSE(ui->menuChecked(Ctl::MenuScaleTemp));
  auto* menu = qobject_cast<QMenu*>(window(PanelId::MenuBar));
  ASSERT_NE(menu, nullptr);
  menu->findChild<QAction*>(QStringLiteral("MenuScaleTemp"))->trigger();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].ctl, Ctl::MenuScaleTemp);
  EXPECT_EQ(events[0].event, Event::Commit);
  EXPECT_FALSE(ui->menuChecked(Ctl::MenuScaleTemp));
  EXPECT_TRUE(ui->menuChecked(Ctl::MenuScaleAll));
}

// The Cancel handler discards its own window while that window's click is still being delivered.
// Processing events lets the discard complete before the checks run.
TEST_F(QtUiTest, DiscardingAWindowFromItsOwnButtonIsSafeAndReloadStartsFresh) {
  int handle = ui->loadPanel(PanelId::Setting);
  ui->setListValue(Ctl::SettingPortNo, 5);
  ui->setEventHandler([&](const UiEvent& e) {
    if (e.ctl == Ctl::SettingCancel) ui->discardPanel(handle);
  });
  widget<QPushButton>(PanelId::Setting, Ctl::SettingCancel)->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(window(PanelId::Setting), nullptr);
  // Once discarded, the window's controls read defaults. Reloading starts fresh, so the port value
  // is back to 1 rather than the 5 set earlier.
  EXPECT_EQ(ui->listCount(Ctl::SettingPortNo), 0);
  handle = ui->loadPanel(PanelId::Setting);
  EXPECT_EQ(ui->listValue(Ctl::SettingPortNo), 1);
}

// Windows are built when first used: what was given to a window before it was built or
// shown must be there when it is, and a window discarded unused must load again.
TEST_F(QtUiTest, AWindowUsedLateOrNeverKeepsWhatItWasGiven) {
  int handle = ui->loadPanel(PanelId::Setting);
  EXPECT_FALSE(ui->isPanelVisible(handle));
  ui->discardPanel(handle);  // never used
  handle = ui->loadPanel(PanelId::Setting);
  // The value and title are given before the window is shown and must be present once it is.
  ui->setListValue(Ctl::SettingBaudRate, 19200);
  ui->setPanelTitle(handle, "Port");
  ui->showPanel(handle);
  EXPECT_TRUE(ui->isPanelVisible(handle));
  EXPECT_EQ(ui->listValue(Ctl::SettingBaudRate), 19200);
  EXPECT_EQ(ui->panelTitle(handle), "Port");
  // Lists take their size rule as they are first shown; without it the port list would
  // be as wide as its longest device name.
  for (auto* list : window(PanelId::Setting)->findChildren<QComboBox*>()) {
    EXPECT_EQ(list->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon)
        << list->objectName().toStdString();
  }
}

TEST_F(QtUiTest, ModalPopupsAnswerWithTheUsersChoice) {
  // Each zero-delay timer fires inside the popup's own modal event loop. It answers whichever
  // modal box is active at that moment.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box) box->button(QMessageBox::Yes)->click();
  });
  EXPECT_TRUE(ui->confirmPopup("warn9", "Clear the data?"));
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box) box->button(QMessageBox::No)->click();
  });
  EXPECT_FALSE(ui->confirmPopup("warn9", "Clear the data?"));
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // With a limit of 6 characters, the typed text comes back as "1-1000".
    dialog->findChild<QLineEdit*>()->setText("1-1000 and much more text");
    dialog->accept();
  });
  EXPECT_EQ(ui->promptPopup("Print", "Range", 6), std::optional<std::string>("1-1000"));
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
      // Cancelling the prompt yields nullopt instead of an empty string.
      dialog->reject();
    }
  });
  EXPECT_EQ(ui->promptPopup("Print", "Range", 20), std::nullopt);
}

}  // namespace
}  // namespace quilm
