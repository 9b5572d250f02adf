// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of every window filled with sample data, for looking at the layout:
//   QUILM_SHOT_DIR=/tmp/quilm-shots ./quilm_qt_tests --gtest_filter='QtScreenshots.*'
// Skipped when QUILM_SHOT_DIR is not set.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/archive/ArchiveWindow.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/config/LoggerSetup.h"
#include "core/group/Group.h"
#include "core/link/serial/FakeSerial.h"
#include "core/local/Local.h"
#include "model/clock/PcClock.h"
#include "model/files/DataFileFormat.h"
#include "qt/QtTestSupport.h"
#include "qt/app/ui/QtUi.h"
#include "qt/archive/ArchiveStartup.h"

namespace quilm {
namespace {

// Fills the windows of the Qt Ui with invented sample data or with an App's words for each shipped
// language, shows them one at a time and saves what each draws as a PNG file in the folder
// QUILM_SHOT_DIR names. The fill helpers write straight into the Ui's controls, with no App
// involved. The language tests build a program folder with makeProgramFolder, start an App on it
// and run the local routines before grabbing. The archive test also stores invented downloads and
// audit entries with fillArchive and opens them through the archive and group windows. Nothing
// checks the pictures beyond each file being saved.
void fillMonitor(Ui& ui) {
  ui.setPanelTitle(static_cast<int>(PanelId::Monitor), "Quilm - Data Logger");
  ui.setText(Ctl::MonitorChartTitle, "ID=LAB-7   Temperature / Humidity");
  ui.setText(Ctl::MonitorDate, "05-14-2024");
  ui.setText(Ctl::MonitorTime, "14:02:11");
  ui.setText(Ctl::MonitorId, "ID=LAB-7");
  ui.setText(Ctl::MonitorStatus,
             "1200 points, interval 00:01:00, unit C, start 05-13-2024 08:00:00");
  ui.setText(Ctl::MonitorMessage, "Download complete: 1200 records");
  ui.setTextColor(Ctl::MonitorMessage, 0x0000FF);
  for (const auto& [label, value] : {std::pair{"8k", 8000}}) {
    ui.insertListItem(Ctl::MonitorRange, -1, label, value);
  }
  ui.setListValue(Ctl::MonitorRange, 2000);
  ui.setFieldHighlight(Ctl::MonitorOffset, true);  // as while it has the focus
  // 1200 samples of three invented curves: two temperatures on the left axis and a humidity on the
  // right.
  std::vector<double> t(1200), t2(1200), rh(1200);
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double x = static_cast<double>(i);
    t[i] = 21.0 + 3.0 * std::sin(x / 90.0) + 0.3 * std::sin(x / 7.0);
    t2[i] = 18.0 + 2.0 * std::cos(x / 120.0);
    rh[i] = 55.0 + 12.0 * std::sin(x / 150.0 + 1.0);
  }
  // Cross markers at these sample indices are drawn before the lines.
  for (int k : {400, 401, 402, 760}) {
    ui.plotPoint(Ctl::MonitorChart, k, t[static_cast<std::size_t>(k)], Marker::Cross, 0xFF0000,
                 Axis::Left);
  }
  ui.plotY(Ctl::MonitorChart, t, {0x000000, Marker::Dot, true, Axis::Left});
  ui.plotY(Ctl::MonitorChart, t2, {0x800080, Marker::Dot, true, Axis::Left});
  ui.plotY(Ctl::MonitorChart, rh, {0x0000FF, Marker::Dot, true, Axis::Right});
  // Each series' label sits at x = 0, at its first value.
  ui.plotText(Ctl::MonitorChart, 0, t[0], "Temperature", 0x000000, Axis::Left);
  ui.plotText(Ctl::MonitorChart, 0, t2[0], "Temperature2", 0x800080, Axis::Left);
  ui.plotText(Ctl::MonitorChart, 0, rh[0], "Humidity", 0x0000FF, Axis::Right);
  ui.setAxisName(Ctl::MonitorChart, Axis::Left, "Temperature (C)");
  ui.setAxisName(Ctl::MonitorChart, Axis::Right, "%Rh");
  ui.setAxisLabelsVisible(Ctl::MonitorChart, Axis::Right, true);
  ui.setXOffset(Ctl::MonitorChart, 1.0);
  ui.setCursorSnap(Ctl::MonitorChart, true);
  // The cursor positions and the readout texts below are set separately; the readouts are fixed
  // strings.
  ui.setCursorX(Ctl::MonitorChart, 1, 250);
  ui.setCursorX(Ctl::MonitorChart, 2, 820);
  ui.setText(Ctl::MonitorCursor1, "#  251 T1= 23.4C  T2= 19.5C  RH= 63.1%  05-13-2024 12:10:00");
  ui.setText(Ctl::MonitorCursor2, "#  821 T1= 19.1C  T2= 16.4C  RH= 48.0%  05-13-2024 21:40:00");
  ui.setText(Ctl::MonitorWindowStart, "[05-13-2024 08:00:00");
  ui.setText(Ctl::MonitorWindowEnd, "05-14-2024 03:59:00]");
}

void fillStatistic(Ui& ui) {
  ui.insertListItem(Ctl::StatChannel, -1, "Temperature", 0);
  ui.insertListItem(Ctl::StatChannel, -1, "Humidity", 2);
  // Control ids of one histogram and its statistics fields, and the sample count n it is drawn
  // for.
  struct Section {
    Ctl hist, max, min, mean, sd, num, cx, cy;
    int n;
  };
  for (const Section& s :
       {Section{Ctl::StatHistogram1, Ctl::StatMax1, Ctl::StatMin1, Ctl::StatMean1, Ctl::StatStdDev1,
                Ctl::StatNum1, Ctl::StatCursorX1, Ctl::StatCursorY1, 1200},
        Section{Ctl::StatHistogram2, Ctl::StatMax2, Ctl::StatMin2, Ctl::StatMean2, Ctl::StatStdDev2,
                Ctl::StatNum2, Ctl::StatCursorX2, Ctl::StatCursorY2, 570}}) {
    std::vector<double> x(20);
    std::vector<int> h(20);
    for (int k = 0; k < 20; ++k) {
      // Twenty bar positions, 17.25, 17.75 up to 26.75, inside the 17 to 27 bottom axis.
      x[static_cast<std::size_t>(k)] = 17.0 + 0.5 * k + 0.25;
      // Bell-shaped heights peaking near n/8: for n = 1200, bars 9 and 10 get int(150 ·
      // e^-0.015625) = 147, under the left axis top of n/8 + 1 = 151.
      h[static_cast<std::size_t>(k)] =
          static_cast<int>(s.n / 8.0 * std::exp(-std::pow((k - 9.5) / 4.0, 2)));
    }
    ui.plotBars(s.hist, x, h, 0xFF0000);
    ui.setAxisRange(s.hist, Axis::Bottom, 17.0, 27.0);
    ui.setAxisRange(s.hist, Axis::Left, 0, s.n / 8.0 + 1);
    ui.setCursorSnap(s.hist, true);
    ui.setCursorX(s.hist, 1, 21.3);
    ui.setLabel(s.hist, "Temperature Histogram");
    ui.setText(s.max, "24.3");
    ui.setText(s.min, "17.8");
    ui.setText(s.mean, "21.0");
    ui.setText(s.sd, "2.13");
    ui.setText(s.num, std::to_string(s.n));
    // to_string writes six decimals, so keeping five characters leaves two, as 21.300000 becomes
    // 21.30.
    ui.setText(s.cx, std::to_string(ui.cursorX(s.hist, 1)).substr(0, 5));
    ui.setText(s.cy, std::to_string(static_cast<int>(ui.cursorY(s.hist, 1))));
  }
}

void fillTable(Ui& ui) {
  // 1000 rows of six columns, of which five are made visible below.
  ui.setTableSize(Ctl::TableGrid, 1000, 6);
  std::vector<std::string> n(1000), d(1000), t(1000), v(1000), h(1000);
  for (int i = 0; i < 1000; ++i) {
    const auto k = static_cast<std::size_t>(i);
    n[k] = std::to_string(i + 1);
    d[k] = "05-13-2024";
    // Row i is i minutes after 08:00 with zero padding: i = 75 gives 09:15:00.
    t[k] = (i / 60 + 8 < 10 ? "0" : "") + std::to_string(i / 60 + 8) + ":" +
           (i % 60 < 10 ? "0" : "") + std::to_string(i % 60) + ":00";
    // Sixteen bytes hold any "%.1f" of these values.
    char value[16];
    std::snprintf(value, sizeof value, "%.1f", 21.0 + 3.0 * std::sin(i / 90.0));
    v[k] = value;
    std::snprintf(value, sizeof value, "%.1f", 55.0 + 12.0 * std::sin(i / 150.0 + 1.0));
    h[k] = value;
  }
  ui.setColumnTexts(Ctl::TableGrid, 0, n);
  ui.setColumnTexts(Ctl::TableGrid, 1, d);
  ui.setColumnTexts(Ctl::TableGrid, 2, t);
  ui.setColumnTexts(Ctl::TableGrid, 3, v);
  ui.setColumnTexts(Ctl::TableGrid, 4, h);
  ui.setColumnCaption(Ctl::TableGrid, 3, "Temp(C)");
  ui.setColumnCaption(Ctl::TableGrid, 4, "RH(%)");
  ui.setVisibleColumns(Ctl::TableGrid, 5);
  for (int r = 0; r < 1000; ++r) {
    // Rows whose unrounded temperature reaches 23.5, the high limit set below, get a colored value
    // cell.
    if (21.0 + 3.0 * std::sin(r / 90.0) >= 23.5) ui.setCellColor(Ctl::TableGrid, r, 3, 0x990000);
  }
  ui.setNumber(Ctl::TableHigh, 23.5);
  ui.setNumber(Ctl::TableLow, 18.0);
  ui.setNumber(Ctl::TableHighEnable, 1);
  ui.setNumber(Ctl::TableLowEnable, 1);
  ui.setNumber(Ctl::TableErrEnable, 1);
  ui.setListValue(Ctl::TableCondition, 1);
  ui.setText(Ctl::TableCounter, "3");
  ui.setText(Ctl::TableUsage, "214");
}

void fillGroup(Ui& ui) {
  const auto color = [](int slot) { return kGroupDefaultColors[static_cast<std::size_t>(slot)]; };
  // All eight color slots get their defaults, though only three curves are drawn.
  for (int s = 0; s < 8; ++s)
    ui.setNumber(groupColor(s), color(s));
  for (int s = 0; s < 3; ++s) {
    std::vector<double> y(900);
    for (std::size_t i = 0; i < y.size(); ++i) {
      // Each curve is raised by 1.5 per slot and has a longer period (70, 95, 120), so the three
      // stay apart.
      y[i] = 20.0 + s * 1.5 + 2.5 * std::sin(static_cast<double>(i) / (70.0 + 25 * s));
    }
    ui.plotY(Ctl::GroupChart, y, {color(s), Marker::Dot, true, Axis::Left});
    const std::string letter(1, static_cast<char>('A' + s));
    ui.plotText(Ctl::GroupChart, 0, y[0], letter + ":Temperature", color(s), Axis::Left);
    ui.setLabel(groupFileButton(s), letter + "  C:\\data\\room" + std::to_string(s + 1) + ".txt");
    ui.setText(groupReadout(s), letter + ":05-13-2024 12:10:00  23." + std::to_string(s) + "C");
  }
  ui.setAxisName(Ctl::GroupChart, Axis::Left, "Temperature");
  ui.setXOffset(Ctl::GroupChart, 1.0);
  ui.setCursorSnap(Ctl::GroupChart, true);
  ui.setCursorX(Ctl::GroupChart, 1, 250);
  ui.setText(Ctl::GroupStatus, "Retrieve File C: 900 Points.");
}

void fillSetLogger(Ui& ui) {
  // Label and value pairs for each list; the unit list below uses the characters 'C' and 'F' as
  // values.
  for (const auto& [l, v] : {std::pair{"16000", 5}, {"8000", 3}, {"4000", 2}}) {
    ui.insertListItem(Ctl::SetLoggerSamplePoints, -1, l, v);
  }
  for (const auto& [l, v] : {std::pair{"Start immediately", 20}, {"Start at date and time", 0}}) {
    ui.insertListItem(Ctl::SetLoggerStartMode, -1, l, v);
  }
  ui.insertListItem(Ctl::SetLoggerUnit, -1, "Celsius", 'C');
  ui.insertListItem(Ctl::SetLoggerUnit, -1, "Fahrenheit", 'F');
  ui.insertListItem(Ctl::SetLoggerAlarmChannel, -1, "Temperature", 0);
  ui.setNumber(Ctl::SetLoggerRateMin, 1);
  ui.setNumber(Ctl::SetLoggerRateSec, 0);
  ui.setText(Ctl::SetLoggerStartDate, "05-14-2024");
  ui.setText(Ctl::SetLoggerStartTime, "14:02:11");
  ui.setNumber(Ctl::SetLoggerHighAlarm, 30.0);
  ui.setNumber(Ctl::SetLoggerLowAlarm, -10.0);
  ui.setText(Ctl::SetLoggerClockDate, "05-14-2024");
  ui.setText(Ctl::SetLoggerClockTime, "14:02:11");
  ui.setBackColor(Ctl::SetLoggerClockDate, 0xFFFF00);
  ui.setText(Ctl::SetLoggerId, "LAB-7");
  ui.setDimmed(Ctl::SetLoggerCali, true);
  ui.setDimmed(Ctl::SetLoggerCaliTitle, true);
}

// A program folder under `out` with the shipped language files and a local.ini naming
// `language`, as a user first has it; "" when local.ini cannot be written. The files are
// copied afresh, so that a folder left by an earlier run shows today's words.
std::string makeProgramFolder(const QString& out, const char* language) {
  const QString home = out + "/program";
  QDir().mkpath(home + "/lang");
  // Only the two language files the tests iterate over are copied.
  for (const char* name : {"English.ini", "Deutsch.ini"}) {
    const QString target = home + "/lang/" + name;
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(target);
    QFile::copy(QStringLiteral(QUILM_SOURCE_DIR "/resources/lang/") + name, target);
  }
  QFile local(home + "/local.ini");
  if (!local.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  // local.ini picks the language file by a path relative to the program folder, sets a year-first
  // date format and default table limits of 30 and 10.
  local.write(QStringLiteral("[General]\nDate Format = Y-M-D\nLanguage File = lang/%1.ini\n"
                             "[TableProcess]\ndefaultHigh = 30\ndefaultLow = 10\n")
                  .arg(QString::fromLatin1(language))
                  .toUtf8());
  return home.toStdString();
}

TEST(QtScreenshots, EveryWindow) {
  const char* dir = std::getenv("QUILM_SHOT_DIR");
  // An unset or empty variable skips the test.
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "QUILM_SHOT_DIR not set";
  QDir().mkpath(QString::fromLocal8Bit(dir));
  auto ui = makeQtUi();
  const PanelId panels[] = {PanelId::Statistic, PanelId::Monitor,   PanelId::Table,
                            PanelId::Monitors,  PanelId::SetLogger, PanelId::TempCali,
                            PanelId::RhCali,    PanelId::Msg,       PanelId::Setting};
  // Stops at the first panel that fails to load, which gives a negative handle.
  for (PanelId p : panels)
    ASSERT_GE(ui->loadPanel(p), 0);
  fillMonitor(*ui);
  fillStatistic(*ui);
  fillTable(*ui);
  fillGroup(*ui);
  fillSetLogger(*ui);
  ui->setText(Ctl::TempCaliNote, "Set the three reference temperatures, then press Set.");
  ui->setText(Ctl::RhCaliZero, "-1.5");
  ui->setText(Ctl::RhCaliSpan, "2.0");
  ui->setText(Ctl::MsgText, "Please wait ...");
  for (PanelId p : panels) {
    // The panel's enum value is used as its handle for showing and hiding.
    const int handle = static_cast<int>(p);
    ui->showPanel(handle);
    // Runs the event loop before the grab so the window is laid out and painted.
    test::runFor(150);
    QWidget* w = qtPanelWidget(*ui, p);
    ASSERT_NE(w, nullptr);
    const QString file =
        QString::fromLocal8Bit(dir) + "/" + QString::fromUtf8(panelName(p).data()) + ".png";
    // grab renders the widget into a pixmap; save picks PNG from the suffix and fails when the
    // file cannot be written.
    EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
    ui->hidePanel(handle);
  }
}

// Every window with the words of each shipped language file, as a user first sees them.
TEST(QtScreenshots, EveryWindowInEachLanguage) {
  const char* dir = std::getenv("QUILM_SHOT_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "QUILM_SHOT_DIR not set";
  for (const char* language : {"English", "Deutsch"}) {
    const QString out = QString::fromLocal8Bit(dir) + "/" + language;
    const std::string home = makeProgramFolder(out, language);
    ASSERT_FALSE(home.empty());

    auto ui = makeQtUi();
    FakeSerial serial;
    FixedClock clock({2026, 12, 14, 9, 30, 0});
    App app(*ui, serial, clock, home);
    for (const PanelId panel :
         {PanelId::Statistic, PanelId::Monitor, PanelId::Table, PanelId::Monitors,
          PanelId::SetLogger, PanelId::TempCali, PanelId::RhCali, PanelId::Setting})
      handleOf(app.win, panel) = ui->loadPanel(panel);
    // Called only once every handle is in app.win.
    localInit(app);
    localized(app);
    localMainWindow(app);
    localCommSetWindow(app);
    localLoggerSetWindow(app);
    localTempCaliWindow(app);
    localRhCaliWindow(app);
    localTableWindow(app);
    localStatisticWindow(app);
    localGroupFilesWindow(app);
    // The setup window as its button opens it, for a model with every section in use.
    app.dev.currDeviceId = 13;
    app.dev.eId = "LAB-7";
    cSetLoggerCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorLoggerSetup, Event::Commit});
    ui->hidePanel(app.win.idSetLogger);
    for (PanelId p : {PanelId::Monitor, PanelId::Statistic, PanelId::Table, PanelId::Monitors,
                      PanelId::SetLogger, PanelId::TempCali, PanelId::RhCali, PanelId::Setting}) {
      const int handle = static_cast<int>(p);
      ui->showPanel(handle);
      test::runFor(150);
      QWidget* w = qtPanelWidget(*ui, p);
      ASSERT_NE(w, nullptr);
      const QString file = out + "/" + QString::fromUtf8(panelName(p).data()) + ".png";
      EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
      ui->hidePanel(handle);
    }
  }
}

// Some histories for the archive window: one with a gap, one with conflicts.
void fillArchive(Archive& archive) {
  // Stores one download: records skip to count - 1 of a run starting at start, interval seconds
  // apart, with kAbsentValue in each channel the model lacks.
  const auto keep = [&archive](const std::string& id, int index, std::uint32_t start,
                               std::int32_t interval, int count, int skip, double base) {
    DownloadToKeep d;
    d.index = index;
    d.id = id;
    d.modelCode = "TH-" + std::to_string(index);
    d.interval = interval;
    d.startTime = start;
    d.expectedRecords = count;
    // Counts every value of every expected record, the skipped ones included: count ×
    // LOGGER_DATANUM(index).
    d.valuesHeld = count * LOGGER_DATANUM(index);
    for (int k = skip; k < count; ++k) {
      datafile::DataFileRecord r;
      r.rtc = start + static_cast<std::uint32_t>(k * interval);
      for (int c = 0; c < 3; ++c) {
        r.values[static_cast<std::size_t>(c)] =
            hasChannel(index, c) ? base + 2.0 * std::sin(r.rtc / 40000.0) + kValueBias
                                 : kAbsentValue;
      }
      d.records.push_back(r);
    }
    archive.keep(d);
  };
  constexpr std::uint32_t march = 825638400;  // 2026-03-01
  keep("LAB-7", 5, march, 600, 4000, 0, 21.0);
  // Starts where the 4000 records of the first run end but drops its first 900, leaving a gap of
  // 900 × 600 = 540000 seconds.
  keep("LAB-7", 5, march + 4000 * 600, 600, 3000, 900, 21.0);
  keep("COLD-2", 13, march, 1800, 2000, 0, 4.0);
  // Starts 1500 intervals into a first run of 2000, so 500 records overlap with different values
  // (base 4.0 against 6.0).
  keep("COLD-2", 13, march + 1800 * 1500, 1800, 600, 0, 6.0);
  // LAB-7 set up and its clock set, each sent and confirmed.
  const AuditEntry trail[] = {
      {1'772'445'000, "bench-2", "erika", 5, "LAB-7", "setup", "S 600 0 1", false},
      {1'772'445'001, "bench-2", "erika", 5, "LAB-7", "setup", "S 600 0 1", true},
      {1'772'445'010, "bench-2", "erika", 5, "LAB-7", "clock", "C 260302095650", false},
      {1'772'445'011, "bench-2", "erika", 5, "LAB-7", "clock", "C 260302095650", true},
  };
  for (const AuditEntry& e : trail)
    archive.keepAudit(e);
}

// The archive window with the words of each shipped language file.
TEST(QtScreenshots, ArchiveWindowInEachLanguage) {
  const char* dir = std::getenv("QUILM_SHOT_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "QUILM_SHOT_DIR not set";
  for (const char* language : {"English", "Deutsch"}) {
    const QString out = QString::fromLocal8Bit(dir) + "/" + language;
    const std::string home = makeProgramFolder(out, language);
    ASSERT_FALSE(home.empty());
    // Removes an earlier run's archive so only fillArchive's histories appear.
    QDir(QString::fromStdString(home + "/archive")).removeRecursively();

    auto ui = makeQtUi();
    FakeSerial serial;
    FixedClock clock({2026, 12, 14, 9, 30, 0});
    App app(*ui, serial, clock, home);
    app.paths.archiveDir = home + "/archive";
    // A null archive fails the test before anything is stored.
    const auto archive = startArchive(app);
    ASSERT_NE(archive, nullptr);
    fillArchive(*archive);
    for (const PanelId panel : {PanelId::Monitor, PanelId::Archive, PanelId::Monitors})
      handleOf(app.win, panel) = ui->loadPanel(panel);
    localInit(app);
    localized(app);
    localMainWindow(app);
    getDefaultMSetting(app);
    // Opens the archive window as its button would, then picks logger 1.
    cArchiveCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorArchive, Event::Commit});
    chooseArchiveLogger(app, 1);
    test::runFor(150);
    for (const PanelId p : {PanelId::Archive, PanelId::Monitor}) {
      ui->showPanel(static_cast<int>(p));
      test::runFor(150);
      QWidget* w = qtPanelWidget(*ui, p);
      ASSERT_NE(w, nullptr);
      const QString file = out + "/" + QString::fromUtf8(panelName(p).data()) + ".png";
      EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
    }
    // Both loggers' whole histories compared in the group window, lined up by time.
    for (const int logger : {0, 1}) {
      // compareArchiveSpan must return true for each logger.
      chooseArchiveLogger(app, logger);
      EXPECT_TRUE(compareArchiveSpan(app));
    }
    // A wider range and a cursor at 3000 before the chart is redrawn, for the picture of both
    // histories lined up by time.
    ui->setListValue(Ctl::GroupRange, 8000);
    updateMTempChart(app, 1);
    ui->setCursorX(Ctl::GroupChart, 1, 3000);
    updateMCursorLocation(app);
    test::runFor(150);
    QWidget* group = qtPanelWidget(*ui, PanelId::Monitors);
    ASSERT_NE(group, nullptr);
    const QString file =
        out + "/" + QString::fromUtf8(panelName(PanelId::Monitors).data()) + "-aligned-by-time.png";
    EXPECT_TRUE(group->grab().save(file)) << file.toStdString();
    ui->hidePanel(app.win.idMonitors);
  }
}

}  // namespace
}  // namespace quilm
