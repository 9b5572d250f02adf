// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt charts: series, marks and texts, axes, and cursors that snap and are dragged.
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

class QtGraphTest : public QtUiTest {
 protected:
  // The panel is shown and events are processed before replotting so that the axes have pixel
  // sizes, which the mouse test needs for coordToPixel.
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
  // plotY returns a positive id that is distinct for each series, and Axis::Right puts the series
  // on yAxis2.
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
  // With x taken as the sample index, the 16000 points span 0 to 15999.
  EXPECT_NEAR(p->xAxis->range().lower, 0.0, 1e-9);
  EXPECT_NEAR(p->xAxis->range().upper, 15999.0, 1e-9);
}

TEST_F(QtGraphTest, ErrorMarksShareOneSeriesAndTextsAreItems) {
  const int items = c->plot()->itemCount();
  // All 500 cross marks go into one series, while the text becomes one plot item.
  for (int k = 0; k < 500; ++k)
    ui->plotPoint(Ctl::MonitorChart, k, 20.0, Marker::Cross, 0xFF0000, Axis::Left);
  ui->plotText(Ctl::MonitorChart, 0, 20.0, "Temperature", 0x000000, Axis::Left);
  EXPECT_EQ(c->plot()->graphCount(), 1);
  EXPECT_EQ(c->plot()->graph(0)->dataCount(), 500);
  EXPECT_EQ(c->plot()->itemCount(), items + 1);
  ui->deletePlots(Ctl::MonitorChart);
  EXPECT_EQ(c->plot()->plottableCount(), 0);
  // deletePlots removes every series and the text item, but the items that existed before, the
  // cursors, stay.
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
  // Autoscale must cover the data from 18.7 to 24.2, which the manual range of 18 to 25 also
  // covered.
  EXPECT_LT(c->plot()->yAxis->range().lower, 18.7);
  EXPECT_GT(c->plot()->yAxis->range().upper, 24.2);

  // Five points have indexes 0 to 4, so with an offset of 1001 every tick label lies between 1001
  // and 1005.
  ui->setXOffset(Ctl::MonitorChart, 1001.0);
  c->plot()->replot();
  const QVector<QString> numbers = c->plot()->xAxis->tickVectorLabels();
  ASSERT_FALSE(numbers.isEmpty());
  for (const QString& label : numbers) {
    EXPECT_GE(label.toDouble(), 1001.0) << label.toStdString();
    EXPECT_LE(label.toDouble(), 1005.0) << label.toStdString();
  }
  // Text labels are tied to point indexes, and they replace the numbers only while setXShowsLabels
  // is on.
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
  // Turning snap on moves the 3.3 already set to the nearest point, index 3, where y is 10 + 3 =
  // 13.
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 1), 3.0);
  EXPECT_DOUBLE_EQ(ui->cursorY(Ctl::MonitorChart, 1), 13.0);
  ui->setCursorX(Ctl::MonitorChart, 2, 42.0);  // beyond the data: the nearest point
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 2), 9.0);
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 3), 0.0) << "only cursors 1 and 2";
  ui->deletePlots(Ctl::MonitorChart);
  // The requested 42 is kept, and snapping is applied against the data present, so with no data
  // the cursor reports 42.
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
  // Converts a data x into a pixel at the vertical middle of the axis rect, where both cursor
  // lines cross.
  const auto at = [&](double x) { return QPointF(p->xAxis->coordToPixel(x), row); };
  auto mouse = [&](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
    QMouseEvent e(type, pos, p->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(p, &e);
  };
  // A press at 90.2 is nearest cursor 2, which sits at 90, so cursor 2 is dragged.
  mouse(QEvent::MouseButtonPress, at(90.2), Qt::LeftButton);
  mouse(QEvent::MouseMove, at(60.0), Qt::LeftButton);
  // A move alone must not commit.
  EXPECT_TRUE(events.empty() || events.back().event != Event::Commit);
  mouse(QEvent::MouseButtonRelease, at(55.3), Qt::NoButton);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().event, Event::Commit);
  EXPECT_EQ(events.back().ctl, Ctl::MonitorChart);
  EXPECT_EQ(events.back().data1, 2) << "the cursor nearest to the press moved";
  // The release at 55.3 snaps to index 55, whose y is 55 % 7 = 6, and cursor 1 stays at 10.
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 2), 55.0);
  EXPECT_DOUBLE_EQ(ui->cursorY(Ctl::MonitorChart, 2), 55 % 7);
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::MonitorChart, 1), 10.0);
}

TEST_F(QtGraphTest, HistogramBarsAndTheirCursor) {
  ui->loadPanel(PanelId::Statistic);
  const std::vector<double> x{0.5, 1.5, 2.5, 3.5};
  const std::vector<int> counts{0, 3, 5, 1};
  // Each bar has its centre x and its count.
  ui->plotBars(Ctl::StatHistogram1, x, counts, 0xFF0000);
  ui->setCursorSnap(Ctl::StatHistogram1, true);
  ui->setCursorX(Ctl::StatHistogram1, 1, 2.4);
  // 2.4 snaps to the bar centre 2.5, and the cursor's y is that bar's count, 5.
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::StatHistogram1, 1), 2.5);
  EXPECT_DOUBLE_EQ(ui->cursorY(Ctl::StatHistogram1, 1), 5.0);
  EXPECT_DOUBLE_EQ(ui->cursorX(Ctl::StatHistogram1, 2), 0.0) << "a histogram has one cursor";
}

}  // namespace
}  // namespace quilm
