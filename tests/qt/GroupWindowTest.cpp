// SPDX-License-Identifier: GPL-3.0-or-later
// The group window on the Qt run-time: saved files of different models and units in each
// language, and the context menu that empties a slot.
//   QUILM_SHOT_DIR=/tmp/quilm-shots ./quilm_qt_tests --gtest_filter='QtGroupWindow.*'
// saves the pictures as <language>/GroupFourFiles.png (QT_SCALE_FACTOR=2 for a screen of
// twice the pixels).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/group/Group.h"
#include "core/link/serial/FakeSerial.h"
#include "core/local/Local.h"
#include "model/clock/PcClock.h"
#include "model/files/DataFileFormat.h"
#include "qt/QtTestSupport.h"
#include "qt/app/ui/QtUi.h"

namespace quilm {
namespace {

// A file of `count` records of catalogue index `index`, with slow waves in every channel.
std::string writeFile(const std::string& path, int index, int count, double level,
                      char unit = 'C') {
  std::vector<datafile::DataFileRecord> records;
  for (int i = 0; i < count; ++i) {
    const double x = static_cast<double>(i);
    datafile::DataFileRecord r;
    r.rtc = 787000000U + static_cast<std::uint32_t>(i) * 60U;
    r.values = {level + 2.5 * std::sin(x / 80.0), level - 4.0 + 1.5 * std::cos(x / 110.0),
                55.0 + 12.0 * std::sin(x / 150.0 + 1.0)};
    if (i == 40) r.values[0] = 10003.0;
    records.push_back(r);
  }
  std::ofstream(path, std::ios::binary)
      << datafile::writeDataFile({index, "G", 60, count, unit}, records, 2, "2026-12-14");
  return path;
}

// The names of the slots' lines in the plot's legend, in its order.
std::vector<std::string> legendNames(const QCustomPlot& plot) {
  std::vector<std::string> names;
  for (int i = 0; i < plot.legend->itemCount(); ++i) {
    if (auto* item = qobject_cast<QCPPlottableLegendItem*>(plot.legend->item(i)))
      names.push_back(item->plottable()->name().toStdString());
  }
  return names;
}

TEST(QtGroupWindow, FourFilesInEachLanguage) {
  const char* dir = std::getenv("QUILM_SHOT_DIR");
  const QString base = dir != nullptr && *dir != '\0' ? QString::fromLocal8Bit(dir)
                                                      : QDir::tempPath() + "/quilm-group";
  for (const char* language : {"English", "Deutsch"}) {
    const QString out = base + "/" + language;
    const std::string home = (out + "/program").toStdString();
    QDir().mkpath(QString::fromStdString(home + "/lang"));
    for (const char* name : {"English.ini", "Deutsch.ini"}) {
      QFile::remove(QString::fromStdString(home + "/lang/") + name);
      QFile::copy(QStringLiteral(QUILM_SOURCE_DIR "/resources/lang/") + name,
                  QString::fromStdString(home + "/lang/") + name);
    }
    std::ofstream(home + "/local.ini")
        << "[General]\nDate Format = Y-M-D\nLanguage File = lang/" << language
        << ".ini\n[TableProcess]\ndefaultHigh = 30\n"
           "defaultLow = 10\n";

    auto ui = makeQtUi();
    FakeSerial serial;
    FixedClock clock({2026, 12, 14, 9, 30, 0});
    App app(*ui, serial, clock, home);
    for (const PanelId panel : {PanelId::Monitor, PanelId::Monitors})
      handleOf(app.win, panel) = ui->loadPanel(panel);
    localInit(app);
    localized(app);
    localMainWindow(app);  // it finds the language file for every window
    localGroupFilesWindow(app);
    getDefaultMSetting(app);
    ui->setListValue(Ctl::GroupRange, 4000);
    ASSERT_TRUE(loadGroupFile(app, 5, writeFile(home + "/freezer-room.txt", 10, 1800, 4.0)));
    ASSERT_TRUE(loadGroupFile(app, 2, writeFile(home + "/greenhouse.txt", 4, 2500, 22.0)));
    ASSERT_TRUE(loadGroupFile(app, 0, writeFile(home + "/cellar.txt", 5, 3000, 12.0)));
    // A cellar a tenth of a degree warmer, recorded in Fahrenheit: its name starts where
    // slot A's does.
    ASSERT_TRUE(loadGroupFile(app, 1, writeFile(home + "/cellar-f.txt", 5, 3000, 53.78, 'F')));
    ui->setCursorX(Ctl::GroupChart, 1, 1200);
    updateMCursorLocation(app);
    EXPECT_EQ(ui->text(Ctl::GroupReadoutA).substr(0, 2), "A:");
    EXPECT_EQ(ui->text(Ctl::GroupReadoutF).substr(0, 2), "F:");
    EXPECT_EQ(ui->label(Ctl::GroupFileC).substr(0, 3), "C  ");

    const int handle = static_cast<int>(PanelId::Monitors);
    ui->showPanel(handle);
    test::runFor(150);
    QWidget* w = qtPanelWidget(*ui, PanelId::Monitors);
    ASSERT_NE(w, nullptr);
    auto* plot = w->findChild<QCustomPlot*>();
    ASSERT_NE(plot, nullptr);

    // The legend lists every line by slot, whatever order the slots were loaded in, and
    // says which were converted to the first file's unit.
    const std::string& air = app.tx.wTemperature;
    const std::string converted = " (" + app.tx.wGroupConvertedFrom + " " + app.tx.wDegree[1] + ")";
    EXPECT_EQ(legendNames(*plot),
              (std::vector<std::string>{"A:" + air, "B:" + air + converted, "C:" + air,
                                        "C:" + app.tx.wHumidity, "F:" + air,
                                        "F:" + app.tx.wTemperature2, "F:" + app.tx.wHumidity}));
    EXPECT_EQ(plot->yAxis->label().toStdString(), app.tx.wTempC);
    // No name covers another, though A's and B's lines start at one place.
    std::vector<QRectF> names;
    for (int i = 0; i < plot->itemCount(); ++i) {
      if (auto* text = qobject_cast<QCPItemText*>(plot->item(i)))
        names.emplace_back(text->topLeft->pixelPosition(), text->bottomRight->pixelPosition());
    }
    ASSERT_EQ(names.size(), 7u);
    for (std::size_t i = 0; i < names.size(); ++i) {
      for (std::size_t j = i + 1; j < names.size(); ++j)
        EXPECT_FALSE(names[i].intersects(names[j])) << i << " and " << j;
    }
    if (dir != nullptr && *dir != '\0') {
      const QString file = out + "/GroupFourFiles.png";
      EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
    }
    ui->hidePanel(handle);
  }
}

// The menu answers with the item chosen, or -1 when it is closed without a choice.
TEST(QtGroupWindow, ContextMenuReturnsTheChosenItem) {
  auto ui = makeQtUi();
  ASSERT_GE(ui->loadPanel(PanelId::Monitors), 0);
  const std::vector<std::string> items{"First", "Second"};
  struct Case {
    std::vector<int> keys;
    int chosen;
  } const cases[] = {
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 1},
      {{Qt::Key_Escape}, -1},
  };
  for (const Case& c : cases) {
    QTimer::singleShot(100, [&c] {
      QWidget* menu = QApplication::activePopupWidget();
      if (menu == nullptr) return;
      for (const int key : c.keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
      }
    });
    // A menu that never showed would wait for ever: closed as a guard, not a speed check.
    QTimer::singleShot(3000, [] {
      if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    });
    EXPECT_EQ(ui->runContextMenu(items, 100, 100), c.chosen);
  }
}

}  // namespace
}  // namespace quilm
