// SPDX-License-Identifier: GPL-3.0-or-later
// Quilm as a user runs it — the real windows, the real serial port, the whole start-up and
// event loop — against the logger simulator on a pseudo-terminal.
#include "e2e/EndToEndFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Simulator.h"
#include "core/app/Startup.h"
#include "core/base/App.h"
#include "core/base/Controls.h"
#include "core/views/Chart.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"
#include "model/files/SpreadsheetFormat.h"
#include "model/views/Statistics.h"
#include "model/views/TablePage.h"
#include "qt/app/ui/QtUi.h"
#include "qt/link/serial/QtSerial.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

using e2e::cpuSeconds;
using e2e::EndToEnd;
using e2e::kLoggerPort;
using e2e::logger;
using e2e::Step;

TEST_F(EndToEnd, IdentifiesTheLoggerAndEnablesTheWriteButtons) {
  sim::Options o = logger("KB13", 10);
  o.version = "2.1";
  o.id = "E2E42";
  startLogger(o);
  const std::string missed = run(
      {
          {"identified, status read, lock answered",
           [&] { return flags(kFlagIdentified | kFlagStatus | kFlagControlsSet); }},
      },
      [&] {
        EXPECT_EQ(ui_->text(Ctl::MonitorId), "ID=E2E42");
        EXPECT_TRUE(writesEnabled());
      });
  ASSERT_EQ(missed, "");
  EXPECT_EQ(sim_->commandCount('I'), 1);
  EXPECT_EQ(sim_->commandCount('M'), 1);
  EXPECT_EQ(sim_->commandCount('t'), 1);
  EXPECT_EQ(app_->dev.currDeviceId, 10);
  EXPECT_EQ(app_->dev.eId, "E2E42");
  EXPECT_FLOAT_EQ(app_->dev.eVersion, 2.1F);
  EXPECT_EQ(app_->dev.eLength, 30);
  EXPECT_EQ(app_->dev.eSampleRate, 60);
  EXPECT_TRUE(popups_.empty()) << popups_.front();
}

TEST_F(EndToEnd, WriteLockedLoggerKeepsTheWriteButtonsDisabled) {
  sim::Options o = logger("KB13");
  o.faults.writeLocked = true;
  startLogger(o);
  auto settle = afterTicks(10);
  const std::string missed = run(
      {
          {"lock answered", [&] { return flags(kFlagIdentified | kFlagControlsSet); }},
          {"ten more ticks", settle},
      },
      [&] {
        EXPECT_FALSE(writesEnabled());
        EXPECT_TRUE(ui_->dimmed(Ctl::SetLoggerOk));
      });
  ASSERT_EQ(missed, "");
}

TEST_F(EndToEnd, SilentLoggerIsAskedForItsIdentityAgainAndAgain) {
  sim::Options o = logger("KB13");
  o.faults.silent = true;
  startLogger(o);
  const std::string missed = run(
      {
          {"third identification request", [&] { return sim_->commandCount('I') >= 3; }},
      },
      [&] { EXPECT_FALSE(writesEnabled()); });
  ASSERT_EQ(missed, "");
  EXPECT_FALSE(flags(kFlagIdentified));
  EXPECT_EQ(sim_->commandCount('M'), 0);
  // Each request waits out its five ticks: no flood of requests.
  EXPECT_LE(sim_->commandCount('I'), 4);
}

TEST_F(EndToEnd, DownloadsEveryRecord) {
  startLogger(logger("KB13", 40));
  const std::string missed = run({
      pressStart(),
      downloadComplete(),
  });
  ASSERT_EQ(missed, "");
  ASSERT_EQ(app_->store.loggedLength, 40);
  EXPECT_TRUE(flags(kFlagUnsaved));
  for (int i = 0; i < 40; ++i) {
    const auto raw = sim_->rawRecord(i);
    const auto row = static_cast<std::size_t>(i);
    EXPECT_NEAR(app_->store.vTemPtr[row], raw[0] / 10.0, 1e-3) << "record " << i;
    EXPECT_NEAR(app_->store.vTem2Ptr[row], raw[1] / 10.0, 1e-3) << "record " << i;
    EXPECT_NEAR(app_->store.vRhPtr[row], raw[2] / 10.0, 1e-3) << "record " << i;
  }
  EXPECT_EQ(app_->store.rtcPtr[1] - app_->store.rtcPtr[0], 60U);
}

TEST_F(EndToEnd, LoggerThatHangsUpMidDownloadLeavesTheProgramIdle) {
  sim::Options o = logger("KB13", 300);
  o.faults.hangUpAfter = 20;
  startLogger(o);
  double cpuAtHangUp = 0.0;
  QElapsedTimer sinceHangUp;
  auto quiet = afterTicks(20);
  const std::string missed = run(
      {
          pressStart(),
          {"hung up mid-download", [&] { return sim_->hangUps() == 1; },
           [&] {
             cpuAtHangUp = cpuSeconds();
             sinceHangUp.start();
           }},
          {"download given up", [&] { return app_->link.fDownloadNow == 0; }},
          {"twenty ticks without the logger", quiet},
      },
      [&] {
        // The window still answers, and the program idled: a busy loop burns a whole core.
        const double cpu = cpuSeconds() - cpuAtHangUp;
        const double wall = static_cast<double>(sinceHangUp.elapsed()) / 1000.0;
        EXPECT_LT(cpu, 0.5 * wall + 0.2) << cpu << " s of CPU in " << wall << " s";
        EXPECT_TRUE(ui_->isPanelVisible(app_->win.idMonitor));
      });
  ASSERT_EQ(missed, "");
  EXPECT_LT(app_->store.loggedLength, 300);
  EXPECT_LT(serial_->errorSignals(kLoggerPort), 50);
  // The incomplete download was reported.
  EXPECT_FALSE(popups_.empty());
}

// The logger returns on a new terminal under the same name: the program notices the
// hang-up, forgets the logger, and its next identification request reopens the device.
TEST_F(EndToEnd, LoggerThatComesBackIsIdentifiedAgain) {
  sim::Options o = logger("KB13", 300);
  o.faults.hangUpAfter = 20;
  o.faults.comeBackAfterMs = 500;
  startLogger(o);
  int requestsBeforeComeBack = 0;
  const std::string missed = run({
      pressStart(),
      {"back on a new terminal", [&] { return sim_->plugIns() == 1; },
       [&] { requestsBeforeComeBack = sim_->commandCount('I'); }},
      {"identified again",
       [&] { return sim_->commandCount('I') > requestsBeforeComeBack && flags(kFlagIdentified); }},
      {"download given up", [&] { return app_->link.fDownloadNow == 0; }},
  });
  ASSERT_EQ(missed, "");
  EXPECT_EQ(app_->dev.eId, "SIM001");
  // Records stored before the hang-up stay; the terminal's hang-up discards whatever was
  // still in flight, so how many made it varies, but never more than were sent.
  EXPECT_LE(app_->store.loggedLength, 20);
}

TEST_F(EndToEnd, NoisyLineDoesNotDisturbTheDialogue) {
  sim::Options o = logger("KB13", 20);
  o.faults.garbageEvery = 1;
  o.faults.longLines = true;
  startLogger(o);
  const std::string missed = run({
      pressStart(),
      downloadComplete(),
  });
  ASSERT_EQ(missed, "");
  EXPECT_EQ(app_->dev.currDeviceId, 10);
  EXPECT_EQ(app_->store.loggedLength, 20);
}

// A logger whose memory is full, for each channel layout: every record fits the store's
// share for that layout and arrives unchanged.
class FullMemoryDownload : public EndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(FullMemoryDownload, FillsTheStoreToItsCapacity) {
  const char* model = GetParam();
  const int capacity = recordCapacity(indexOfModel(model));
  startLogger(logger(model, capacity));
  std::string messageAtEnd;
  const std::string missed = run({
      pressStart(),
      {"download complete",
       [&] { return sim_->commandCount('D') == 1 && app_->link.fDownloadNow == 0; },
       [&] { messageAtEnd = message(); }},
  });
  ASSERT_EQ(missed, "");
  ASSERT_EQ(app_->dev.currDeviceId, indexOfModel(model));
  ASSERT_EQ(app_->store.loggedLength, capacity);
  EXPECT_EQ(app_->store.droppedRecords, 0);
  EXPECT_TRUE(flags(kFlagUnsaved));
  // The completion text, unless the reminder about unsaved data came on the same tick.
  EXPECT_TRUE(messageAtEnd == app_->tx.msg[3] || messageAtEnd == app_->tx.warn[3]) << messageAtEnd;
  EXPECT_TRUE(popups_.empty()) << popups_.front();
  int wrong = 0;
  std::string first;
  for (int i = 0; i < capacity; ++i) {
    const std::string differs = recordDiffers(i);
    if (differs.empty()) continue;
    if (wrong++ == 0) first = differs;
  }
  EXPECT_EQ(wrong, 0) << first;
}

INSTANTIATE_TEST_SUITE_P(EachLayout, FullMemoryDownload,
                         ::testing::Values("KB05",    // temperature
                                           "KB04",    // temperature, humidity
                                           "KB12",    // two temperatures
                                           "KB13"));  // two temperatures, humidity

// Stop while records are still coming: the logger is told to stop, what arrived is kept
// and shown, and the download counts as complete although the logger holds more.
TEST_F(EndToEnd, StopMidDownloadKeepsWhatArrived) {
  constexpr int kHeld = 2000;  // at 9600 baud far more than the test waits for
  startLogger(logger("KB13", kHeld), 9600);
  int storedAtStop = -1;
  std::string messageAtEnd;
  const std::string missed = run(
      {
          pressStart(),
          {"some records in", [&] { return app_->store.loggedLength >= 20; },
           [&] {
             click(PanelId::Monitor, Ctl::MonitorStop);
             storedAtStop = app_->store.loggedLength;
           }},
          {"stop sent", [&] { return sim_->commandCount('Q') >= 1; }},
          {"download over", [&] { return app_->link.fDownloadNow == 0; },
           [&] { messageAtEnd = message(); }},
      },
      [&] {
        // The chart was drawn: the window labels name the first and last record.
        EXPECT_NE(ui_->text(Ctl::MonitorWindowStart), "");
        EXPECT_NE(ui_->text(Ctl::MonitorCursor1), "");
      });
  ASSERT_EQ(missed, "");
  // Records that were still on their way after Stop are not stored.
  EXPECT_EQ(app_->store.loggedLength, storedAtStop);
  EXPECT_LT(app_->store.loggedLength, kHeld);
  EXPECT_TRUE(flags(kFlagUnsaved));
  // Said as stopped, with the records that came, and not saved yet (no archive here).
  EXPECT_EQ(messageAtEnd, "Download stopped after " + std::to_string(storedAtStop) + " of " +
                              std::to_string(kHeld) + " records; " + app_->tx.warn[3]);
  EXPECT_TRUE(popups_.empty()) << popups_.front();
  for (int i = 0; i < app_->store.loggedLength; ++i)
    ASSERT_EQ(recordDiffers(i), "");
}

// The logger falls silent part-way without ending the download: after the silence the
// download is reported incomplete, and the records that came stay in the store.
TEST_F(EndToEnd, LoggerFallingSilentMidDownloadIsReportedIncomplete) {
  constexpr int kSent = 25;
  sim::Options o = logger("KB13", 300);
  o.faults.stopAfter = kSent;
  startLogger(o);
  std::string messageAtEnd;
  const std::string missed = run({
      pressStart(),
      {"records stopped", [&] { return app_->store.loggedLength == kSent; }},
      {"download given up", [&] { return app_->link.fDownloadNow == 0; },
       [&] { messageAtEnd = message(); }},
  });
  ASSERT_EQ(missed, "");
  EXPECT_EQ(app_->store.loggedLength, kSent);
  EXPECT_EQ(messageAtEnd, app_->tx.warn[8]);
  ASSERT_EQ(popups_.size(), 1U);
  EXPECT_EQ(popups_[0], app_->tx.warn[11] + ": " + app_->tx.warn[8]);
  // The records that came are in memory only: leaving them asks first, as after a whole one.
  EXPECT_TRUE(flags(kFlagUnsaved));
  for (int i = 0; i < kSent; ++i)
    ASSERT_EQ(recordDiffers(i), "");
}

// Error readings are stored as their codes, marked apart from the measurements: the
// records around them, the chart's extremes and the read-outs stay normal.
TEST_F(EndToEnd, ErrorReadingsAreStoredAsCodes) {
  constexpr int kRecords = 30;
  sim::Options o = logger("KB13", kRecords);
  o.faults.errorRecords = {0, 7, 8, 29};
  o.faults.errorCode = 4;
  startLogger(o);
  std::string readout;
  const std::string missed = run(
      {
          pressStart(),
          downloadComplete(),
      },
      [&] { readout = ui_->text(Ctl::MonitorCursor1); });
  ASSERT_EQ(missed, "");
  ASSERT_EQ(app_->store.loggedLength, kRecords);
  EXPECT_TRUE(popups_.empty()) << popups_.front();
  const auto& errors = o.faults.errorRecords;
  for (int i = 0; i < kRecords; ++i) {
    if (std::find(errors.begin(), errors.end(), i) == errors.end()) {
      EXPECT_EQ(recordDiffers(i), "");
      continue;
    }
    for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
      EXPECT_DOUBLE_EQ(channelColumn(app_->store, channel)[static_cast<std::size_t>(i)],
                       10000.0 + 4 + kValueBias)
          << "record " << i << " channel " << channel;
    }
  }
  // The extremes behind the chart's scale leave the codes out.
  for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
    const auto c = static_cast<std::size_t>(channel);
    EXPECT_LT(app_->chart.lpMaxVal[c], 100.0F) << "channel " << channel;
    EXPECT_GT(app_->chart.lpMinVal[c], -50.0F) << "channel " << channel;
  }
  // Cursor 1 stands on the first record, an error reading: shown as its code.
  EXPECT_NE(readout.find("T1=E04 "), std::string::npos) << readout;
  EXPECT_NE(readout.find("RH=E04 "), std::string::npos) << readout;
}

// The two windows that answer "was it ever out of range, how often, and how spread": after a
// download from the simulator, with each shipped language. Their figures must be those of
// the arithmetic on the downloaded store; QUILM_SHOT_DIR also keeps a picture of each.
class TableAndStatistics : public EndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(TableAndStatistics, ShowTheFiguresOfTheDownload) {
  const std::string language = GetParam();
  std::ofstream(dir_ / "local.ini", std::ios::trunc)
      << "[General]\nDate Format = Y-M-D\nLanguage File = lang/" << language
      << ".ini\n[TableProcess]\ndefaultHigh = 30\ndefaultLow = 10\n";
  startLogger(logger("KB13", 200));
  auto pressGo = [this] {
    ui_->setListValue(Ctl::TableChannel, kChannelTemp);
    ui_->setListValue(Ctl::TableCondition, 1);
    ui_->setNumber(Ctl::TableHigh, 25.0);
    ui_->setNumber(Ctl::TableLow, 22.0);
    click(PanelId::Table, Ctl::TableGo);
  };
  const std::string missed = run(
      {
          pressStart(),
          downloadComplete(),
          {"cursors placed", [] { return true; },
           [this] {
             ui_->setCursorX(Ctl::MonitorChart, 1, 20.0);
             ui_->setCursorX(Ctl::MonitorChart, 2, 150.0);
             updateCursorLocation(*app_);
             click(PanelId::Monitor, Ctl::MonitorTable);
           }},
          {"table open", [this] { return ui_->isPanelVisible(app_->win.idTable); }, pressGo},
          {"marked", [this] { return !ui_->text(Ctl::TableUsage).empty(); },
           [this] { click(PanelId::Monitor, Ctl::MonitorStatistics); }},
          {"statistics open", [this] { return ui_->isPanelVisible(app_->win.idStatistic); }},
      },
      [&] {
        const RecordStore& store = app_->store;
        const auto temps = channelColumn(store, kChannelTemp);
        const MarkRule rule = markRuleOfGo(25.0, 22.0, 1, 1, 1, 1);
        const MarkCounts counts = markedCounts(temps, store.loggedLength, rule);
        EXPECT_EQ(ui_->text(Ctl::TableUsage), std::to_string(counts.usage));
        EXPECT_EQ(ui_->text(Ctl::TableCounter), std::to_string(counts.counter));
        EXPECT_EQ(ui_->cellText(Ctl::TableGrid, 0, 0), "1");
        const Quantity q = channelQuantity(kChannelTemp, app_->dev.eUnit);
        const SectionFigures whole = WholeChannelStatistic(temps, store.loggedLength, 20, q);
        const SectionFigures between =
            CursorChannelStatistic(temps, store.loggedLength, 20, 150, 20, q);
        EXPECT_EQ(ui_->text(Ctl::StatNum1), std::to_string(whole.count));
        EXPECT_EQ(ui_->text(Ctl::StatNum2), std::to_string(between.count));
        EXPECT_EQ(between.count, 130);
        EXPECT_FALSE(ui_->text(Ctl::StatKinetic1).empty());
        const char* shots = std::getenv("QUILM_SHOT_DIR");
        if (shots == nullptr || *shots == '\0') return;
        QApplication::processEvents();  // the plots redraw on the event loop
        const fs::path out = fs::path(shots) / language;
        fs::create_directories(out);
        for (const auto& [panel, name] :
             {std::pair{PanelId::Table, "table-after-download.png"},
              std::pair{PanelId::Statistic, "statistics-after-download.png"}}) {
          QWidget* w = qtPanelWidget(*ui_, panel);
          ASSERT_NE(w, nullptr);
          const QString file = QString::fromStdString((out / name).string());
          EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
        }
      });
  EXPECT_EQ(missed, "");
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, TableAndStatistics, ::testing::Values("English", "Deutsch"));

}  // namespace
}  // namespace quilm
