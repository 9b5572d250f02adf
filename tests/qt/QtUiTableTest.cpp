// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt data table: whole columns, cell colours and blocks of cells, with the same contract
// as the in-memory run-time.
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
