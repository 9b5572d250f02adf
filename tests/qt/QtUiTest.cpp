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
#include "qt/app/ui/QtChart.h"
#include "qt/app/ui/QtUi.h"
#include "qt/app/ui/QtWidgets.h"

namespace quilm {
namespace {

using ::testing::ElementsAre;

constexpr PanelId kWindows[] = {
    PanelId::Statistic, PanelId::Monitor, PanelId::Table, PanelId::Monitors, PanelId::SetLogger,
    PanelId::TempCali,  PanelId::RhCali,  PanelId::Msg,   PanelId::Archive,  PanelId::Setting};

class QtUiTest : public test::QtUiFixture {
 protected:
  template <typename T>
  T* widget(PanelId panel, Ctl ctl) {
    QWidget* w = window(panel);
    return w ? w->findChild<T*>(test::objectNameOf(ctl)) : nullptr;
  }
  qt::Chart* chart(PanelId panel, Ctl ctl) {
    return dynamic_cast<qt::Chart*>(widget<QWidget>(panel, ctl));
  }
  std::vector<Event> kinds() const {
    std::vector<Event> out;
    for (const UiEvent& e : events)
      out.push_back(e.event);
    return out;
  }
};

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
  return false;
}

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
    const QString name =
        QString::fromUtf8(info.name.data(), static_cast<qsizetype>(info.name.size()));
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
  for (const auto& c : cases) {
    ui->setText(c.ctl, c.text);
    EXPECT_EQ(ui->text(c.ctl), c.text) << ctlInfo(c.ctl)->name;
  }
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
  for (const auto& c : cases) {
    ui->setNumber(c.ctl, c.set);
    EXPECT_DOUBLE_EQ(ui->number(c.ctl), c.expected) << ctlInfo(c.ctl)->name;
  }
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
  for (Ctl c : {Ctl::MonitorOffset, Ctl::MonitorSave, Ctl::StatHistogram1, Ctl::MonitorCursor1,
                Ctl::MenuScaleTemp, Ctl::SetLoggerRecordSection}) {
    ui->setLabel(c, "Label of " + std::string(ctlInfo(c)->name));
    EXPECT_EQ(ui->label(c), "Label of " + std::string(ctlInfo(c)->name));
  }
  ui->setDimmed(Ctl::SetLoggerOk, true);
  EXPECT_TRUE(ui->dimmed(Ctl::SetLoggerOk));
  EXPECT_FALSE(widget<QPushButton>(PanelId::SetLogger, Ctl::SetLoggerOk)->isEnabled());
  ui->setDimmed(Ctl::SetLoggerOk, false);
  EXPECT_FALSE(ui->dimmed(Ctl::SetLoggerOk));

  ui->setTextColor(Ctl::MonitorMessage, 0xFF0000);
  EXPECT_EQ(ui->textColor(Ctl::MonitorMessage), 0xFF0000);
  EXPECT_EQ(widget<QLabel>(PanelId::Monitor, Ctl::MonitorMessage)
                ->palette()
                .color(QPalette::Active, QPalette::WindowText),
            QColor(0xFF, 0, 0));
  ui->setBackColor(Ctl::SetLoggerClockDate, 0xFFFF00);
  EXPECT_EQ(widget<QLineEdit>(PanelId::SetLogger, Ctl::SetLoggerClockDate)
                ->palette()
                .color(QPalette::Active, QPalette::Base),
            QColor(0xFF, 0xFF, 0));
  ui->setBackColor(Ctl::MonitorMessage, 0x1000000);  // transparent
  EXPECT_FALSE(widget<QLabel>(PanelId::Monitor, Ctl::MonitorMessage)->autoFillBackground());

  ui->setMaxLength(Ctl::SetLoggerId, 5);
  ui->setText(Ctl::SetLoggerId, "ABCDEFGH");
  EXPECT_EQ(ui->text(Ctl::SetLoggerId), "ABCDE");

  ui->setSwitchTexts(Ctl::SetLoggerSleep, "Awake", "Asleep");
  ui->setNumber(Ctl::SetLoggerSleep, 1);
  EXPECT_EQ(ui->text(Ctl::SetLoggerSleep), "Asleep");

  ui->setPanelTitle(0, "Statistic: LAB-7");
  EXPECT_EQ(ui->panelTitle(0), "Statistic: LAB-7");
}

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
  EXPECT_EQ(ui->plotY(Ctl::StatHistogram1, {}, {}), -1);
  EXPECT_EQ(ui->cellColor(Ctl::TableGrid, 0, 0), 0);
  EXPECT_FALSE(ui->isPanelVisible(static_cast<int>(PanelId::Table)));
  EXPECT_EQ(ui->text(Ctl::None), "");
  EXPECT_EQ(ui->text(static_cast<Ctl>(9999)), "");
}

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
  ui->deleteListItems(list, 2, 5);
  EXPECT_EQ(ui->listCount(list), 2);
  EXPECT_EQ(ui->text(list), "Immediately") << "the selection moves to the last item left";
  ui->deleteListItems(list, -1, 1);
  ui->deleteListItems(list, 5, 1);
  EXPECT_EQ(ui->listCount(list), 2);
  ui->clearList(list);
  EXPECT_EQ(ui->listCount(list), 0);
  EXPECT_EQ(ui->listIndex(list), -1);
  EXPECT_EQ(ui->listValue(list), 0);
  EXPECT_TRUE(events.empty());
}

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

TEST_F(QtUiTest, UserActionsArriveAsEventsOfTheirControl) {
  ui->loadPanel(PanelId::Monitor);
  ui->loadPanel(PanelId::Table);
  widget<QPushButton>(PanelId::Monitor, Ctl::MonitorStart)->click();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].ctl, Ctl::MonitorStart);
  EXPECT_EQ(events[0].panel, PanelId::Monitor);
  EXPECT_EQ(events[0].event, Event::Commit);

  events.clear();
  widget<QDoubleSpinBox>(PanelId::Monitor, Ctl::MonitorOffset)->setValue(300);
  EXPECT_THAT(kinds(), ElementsAre(Event::ValueChanged, Event::Commit));
  events.clear();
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
  auto send = [](QWidget* w, QEvent::Type type, Qt::MouseButton button) {
    const QPointF local(10, 5);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  };
  send(widget<QLabel>(PanelId::Monitor, Ctl::MonitorChartTitle), QEvent::MouseButtonPress,
       Qt::LeftButton);
  send(widget<QLabel>(PanelId::Monitor, Ctl::MonitorVersion), QEvent::MouseButtonDblClick,
       Qt::RightButton);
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
  EXPECT_EQ(events[2].data1, global.y());
  EXPECT_EQ(events[2].data2, global.x());
}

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
  ui->setTimerPeriod(5);
  ASSERT_TRUE(test::runUntil([&] { return events.size() >= 2; }));
  EXPECT_EQ(events[0].ctl, Ctl::MonitorTimer);
  EXPECT_EQ(events[0].event, Event::TimerTick);
  ui->setTimerPeriod(0);
  events.clear();
  test::runFor(50);
  EXPECT_TRUE(events.empty());
}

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
  ASSERT_TRUE(test::runUntil([&] { return order.size() >= 3; }));
  ui->setTimerPeriod(0);
  EXPECT_EQ(deepest, 1);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], Ctl::MonitorStart);
  EXPECT_EQ(order[1], Ctl::MonitorStop) << "the click waits for the running callback";
}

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

TEST_F(QtUiTest, DiscardingAWindowFromItsOwnButtonIsSafeAndReloadStartsFresh) {
  int handle = ui->loadPanel(PanelId::Setting);
  ui->setListValue(Ctl::SettingPortNo, 5);
  ui->setEventHandler([&](const UiEvent& e) {
    if (e.ctl == Ctl::SettingCancel) ui->discardPanel(handle);
  });
  widget<QPushButton>(PanelId::Setting, Ctl::SettingCancel)->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(window(PanelId::Setting), nullptr);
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
    dialog->findChild<QLineEdit*>()->setText("1-1000 and much more text");
    dialog->accept();
  });
  EXPECT_EQ(ui->promptPopup("Print", "Range", 6), std::optional<std::string>("1-1000"));
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
      dialog->reject();
    }
  });
  EXPECT_EQ(ui->promptPopup("Print", "Range", 20), std::nullopt);
}

class QtGraphTest : public QtUiTest {
 protected:
  void SetUp() override {
    QtUiTest::SetUp();
    ui->showPanel(ui->loadPanel(PanelId::Monitor));
    c = chart(PanelId::Monitor, Ctl::MonitorChart);
    QCoreApplication::processEvents();  // lay the window out
    c->plot()->replot();
  }
  qt::Chart* c = nullptr;
};

TEST_F(QtGraphTest, PlotsAWholeRecordingAsOneSeries) {
  std::vector<double> y(16000);
  for (std::size_t i = 0; i < y.size(); ++i)
    y[i] = 20.0 + std::sin(static_cast<double>(i) / 500.0);
  const int first = ui->plotY(Ctl::MonitorChart, y, {0x000000, Marker::Dot, true, Axis::Left});
  const int second = ui->plotY(Ctl::MonitorChart, y, {0x0000FF, Marker::Dot, true, Axis::Right});
  EXPECT_GT(first, 0);
  EXPECT_NE(first, second);
  QCustomPlot* p = c->plot();
  ASSERT_EQ(p->graphCount(), 2);
  EXPECT_EQ(p->graph(0)->dataCount(), 16000);
  EXPECT_EQ(p->graph(0)->pen().color(), QColor(0, 0, 0));
  EXPECT_EQ(p->graph(1)->valueAxis(), p->yAxis2);
  p->replot();
  EXPECT_NEAR(p->xAxis->range().lower, 0.0, 1e-9);
  EXPECT_NEAR(p->xAxis->range().upper, 15999.0, 1e-9);
}

TEST_F(QtGraphTest, ErrorMarksShareOneSeriesAndTextsAreItems) {
  const int items = c->plot()->itemCount();
  for (int k = 0; k < 500; ++k)
    ui->plotPoint(Ctl::MonitorChart, k, 20.0, Marker::Cross, 0xFF0000, Axis::Left);
  ui->plotText(Ctl::MonitorChart, 0, 20.0, "Temperature", 0x000000, Axis::Left);
  EXPECT_EQ(c->plot()->graphCount(), 1);
  EXPECT_EQ(c->plot()->graph(0)->dataCount(), 500);
  EXPECT_EQ(c->plot()->itemCount(), items + 1);
  ui->deletePlots(Ctl::MonitorChart);
  EXPECT_EQ(c->plot()->plottableCount(), 0);
  EXPECT_EQ(c->plot()->itemCount(), items) << "the cursors stay";
}

TEST_F(QtGraphTest, AxesFollowManualRangeAutoscaleOffsetAndLabels) {
  const std::vector<double> y{18.7, 20.0, 24.2, 22.0, 21.0};
  ui->plotY(Ctl::MonitorChart, y, {});
  ui->setAxisRange(Ctl::MonitorChart, Axis::Left, 18, 25);
  c->plot()->replot();
  EXPECT_DOUBLE_EQ(c->plot()->yAxis->range().lower, 18);
  EXPECT_DOUBLE_EQ(c->plot()->yAxis->range().upper, 25);
  ui->setAxisAuto(Ctl::MonitorChart, Axis::Left);
  c->plot()->replot();
  EXPECT_LT(c->plot()->yAxis->range().lower, 18.7);
  EXPECT_GT(c->plot()->yAxis->range().upper, 24.2);

  ui->setXOffset(Ctl::MonitorChart, 1001.0);
  c->plot()->replot();
  const QVector<QString> numbers = c->plot()->xAxis->tickVectorLabels();
  ASSERT_FALSE(numbers.isEmpty());
  for (const QString& label : numbers) {
    EXPECT_GE(label.toDouble(), 1001.0) << label.toStdString();
    EXPECT_LE(label.toDouble(), 1005.0) << label.toStdString();
  }
  ui->addXLabel(Ctl::MonitorChart, 0, "08:00:00");
  ui->addXLabel(Ctl::MonitorChart, 4, "08:00:08");
  ui->setXShowsLabels(Ctl::MonitorChart, true);
  c->plot()->replot();
  EXPECT_TRUE(c->plot()->xAxis->tickVectorLabels().contains(QStringLiteral("08:00:08")));
  ui->setXShowsLabels(Ctl::MonitorChart, false);
  c->plot()->replot();
  EXPECT_FALSE(c->plot()->xAxis->tickVectorLabels().contains(QStringLiteral("08:00:08")));
}

TEST_F(QtGraphTest, CursorsSitOnPointsInSnapMode) {
  const std::vector<double> y{10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  ui->plotY(Ctl::MonitorChart, y, {});
  ui->setCursorSnap(Ctl::MonitorChart, false);
  ui->setCursorX(Ctl::MonitorChart, 1, 3.3);
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 1), 3.3);
  ui->setCursorSnap(Ctl::MonitorChart, true);
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 1), 3.0);
  EXPECT_DOUBLE_EQ(ui->cursorY(Ctl::MonitorChart, 1), 13.0);
  ui->setCursorX(Ctl::MonitorChart, 2, 42.0);  // beyond the data: the nearest point
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 2), 9.0);
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 3), 0.0) << "only cursors 1 and 2";
  ui->deletePlots(Ctl::MonitorChart);
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 2), 42.0) << "no point to sit on";
}

TEST_F(QtGraphTest, DraggingACursorSnapsAndCommitsOnRelease) {
  std::vector<double> y(100);
  for (std::size_t i = 0; i < y.size(); ++i)
    y[i] = static_cast<double>(i % 7);
  ui->plotY(Ctl::MonitorChart, y, {});
  ui->setCursorSnap(Ctl::MonitorChart, true);
  ui->setCursorX(Ctl::MonitorChart, 1, 10);
  ui->setCursorX(Ctl::MonitorChart, 2, 90);
  QCustomPlot* p = c->plot();
  p->replot();
  const int row = p->axisRect()->rect().center().y();
  const auto at = [&](double x) { return QPointF(p->xAxis->coordToPixel(x), row); };
  auto mouse = [&](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
    QMouseEvent e(type, pos, p->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(p, &e);
  };
  mouse(QEvent::MouseButtonPress, at(90.2), Qt::LeftButton);
  mouse(QEvent::MouseMove, at(60.0), Qt::LeftButton);
  EXPECT_TRUE(events.empty() || events.back().event != Event::Commit);
  mouse(QEvent::MouseButtonRelease, at(55.3), Qt::NoButton);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().event, Event::Commit);
  EXPECT_EQ(events.back().ctl, Ctl::MonitorChart);
  EXPECT_EQ(events.back().data1, 2) << "the cursor nearest to the press moved";
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 2), 55.0);
  EXPECT_DOUBLE_EQ(ui->cursorY(Ctl::MonitorChart, 2), 55 % 7);
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 1), 10.0);
}

TEST_F(QtGraphTest, HistogramBarsAndTheirCursor) {
  ui->loadPanel(PanelId::Statistic);
  const std::vector<double> x{0.5, 1.5, 2.5, 3.5};
  const std::vector<int> counts{0, 3, 5, 1};
  ui->plotBars(Ctl::StatHistogram1, x, counts, 0xFF0000);
  ui->setCursorSnap(Ctl::StatHistogram1, true);
  ui->setCursorX(Ctl::StatHistogram1, 1, 2.4);
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::StatHistogram1, 1), 2.5);
  EXPECT_DOUBLE_EQ(ui->cursorY(Ctl::StatHistogram1, 1), 5.0);
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::StatHistogram1, 2), 0.0) << "a histogram has one cursor";
}

TEST_F(QtUiTest, TableTakesWholeColumnsAndCellColours) {
  ui->loadPanel(PanelId::Table);
  ui->setTableSize(Ctl::TableGrid, 1000, 6);
  std::vector<std::string> numbers(1200);
  for (std::size_t i = 0; i < numbers.size(); ++i)
    numbers[i] = std::to_string(i + 1201);
  ui->setColumnTexts(Ctl::TableGrid, 0, numbers);  // more texts than rows: the rest is left
  ui->setColumnTexts(Ctl::TableGrid, 9, numbers);  // no such column
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, 0, 0), "1201");
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, 999, 0), "2200");
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, 1000, 0), "");
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, -1, 0), "");
  ui->setCellColor(Ctl::TableGrid, 5, 3, 0x990000);
  ui->setCellColor(Ctl::TableGrid, 5, 6, 0x990000);  // outside: ignored
  EXPECT_EQ(ui->cellColor(Ctl::TableGrid, 5, 3), 0x990000);
  EXPECT_EQ(ui->cellColor(Ctl::TableGrid, 5, 4), 0);
  auto* view = widget<QTableView>(PanelId::Table, Ctl::TableGrid);
  EXPECT_EQ(view->model()->data(view->model()->index(5, 3), Qt::ForegroundRole).value<QColor>(),
            QColor(0x99, 0, 0));
  ui->setColumnCaption(Ctl::TableGrid, 3, "Temp(C)");
  EXPECT_EQ(view->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Temp(C)"));
  ui->setVisibleColumns(Ctl::TableGrid, 4);
  EXPECT_FALSE(view->isColumnHidden(3));
  EXPECT_TRUE(view->isColumnHidden(4));
  EXPECT_TRUE(view->isColumnHidden(5));
  ui->selectCell(Ctl::TableGrid, 0, 0);
  EXPECT_EQ(view->currentIndex().row(), 0);
  ui->setTableSize(Ctl::TableGrid, -1, 6);  // refused
  EXPECT_EQ(view->model()->rowCount(), 1000);
}

// A page of cells in one call, with the same contract on both run-times: texts and colours
// land column by column, an empty span leaves that part alone, a block whose spans disagree
// with its size is ignored, and cells past the table are skipped.
class CellBlockContract : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      ui = makeQtUi();
    } else {
      ui = std::make_unique<MemoryUi>();
    }
    ui->loadPanel(PanelId::Table);
    ui->setTableSize(Ctl::TableGrid, 3, 6);
  }
  void TearDown() override {
    ui.reset();
    QCoreApplication::processEvents();
  }
  std::unique_ptr<Ui> ui;
};

TEST_P(CellBlockContract, SetsTextsAndColoursColumnByColumn) {
  const std::vector<std::string_view> texts{"a0", "a1", "a2", "b0", "b1", "b2"};
  const std::vector<int> colors{1, 2, 3, 4, 5, 6};
  ui->setCellBlock(Ctl::TableGrid, {2, 2, 3, texts, colors});
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, 2, 2), "a2");
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, 0, 3), "b0");
  EXPECT_EQ(ui->cellColor(Ctl::TableGrid, 1, 3), 5);
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, 0, 1), "");

  const std::vector<int> black(6, 0);
  ui->setCellBlock(Ctl::TableGrid, {2, 2, 3, {}, black});  // colours only
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, 1, 3), "b1");
  EXPECT_EQ(ui->cellColor(Ctl::TableGrid, 1, 3), 0);

  ui->setCellBlock(Ctl::TableGrid, {0, 2, 2, texts, {}});  // 6 texts for 4 cells: ignored
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, 0, 0), "");

  ui->setCellBlock(Ctl::TableGrid, {5, 2, 3, texts, colors});  // the second column is outside
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, 0, 5), "a0");
  EXPECT_EQ(ui->cellColor(Ctl::TableGrid, 2, 5), 3);

  const std::vector<std::string_view> tall{"r0", "r1", "r2", "r3"};
  ui->setCellBlock(Ctl::TableGrid, {0, 1, 4, tall, {}});  // more rows than the table
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, 2, 0), "r2");
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, 3, 0), "");
}

INSTANTIATE_TEST_SUITE_P(BothRunTimes, CellBlockContract, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Qt" : "Memory"; });

TEST_F(QtUiTest, ACellBlockRepaintsTheViewOnce) {
  ui->loadPanel(PanelId::Table);
  ui->setTableSize(Ctl::TableGrid, 1000, 6);
  auto* view = widget<QTableView>(PanelId::Table, Ctl::TableGrid);
  int changes = 0;
  QObject::connect(view->model(), &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
  std::vector<std::string_view> texts(6000, "12.3");
  std::vector<int> colors(6000, 0x990000);
  ui->setCellBlock(Ctl::TableGrid, {0, 6, 1000, texts, colors});
  EXPECT_EQ(changes, 1);
  const QModelIndex cell = view->model()->index(999, 5);
  EXPECT_EQ(view->model()->data(cell, Qt::ForegroundRole).value<QColor>(), QColor(0x99, 0, 0));
  // A marked cell does not rely on its colour alone: it is bold and begins with a sign.
  EXPECT_EQ(view->model()->data(cell).toString(), QStringLiteral("\u25C6 12.3"));
  EXPECT_TRUE(view->model()->data(cell, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(ui->cellText(Ctl::TableGrid, 999, 5), "12.3") << "the value itself is unchanged";
  std::vector<int> black(6000, 0x000000);
  ui->setCellBlock(Ctl::TableGrid, {0, 6, 1000, {}, black});
  EXPECT_EQ(view->model()->data(cell).toString(), QStringLiteral("12.3"));
  EXPECT_FALSE(view->model()->data(cell, Qt::FontRole).isValid());
}

}  // namespace
}  // namespace quilm
