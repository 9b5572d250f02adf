// SPDX-License-Identifier: GPL-3.0-or-later
// The logger-setup window against the simulated logger: what the window sends arrives,
// the logger's next replies show it, and a logger that does not confirm is reported.
#include <fstream>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>

#include "core/base/Controls.h"
#include "core/base/state/LinkState.h"
#include "core/files/DataFiles.h"
#include "e2e/EndToEndFixture.h"
#include "model/clock/Clock.h"

namespace quilm {
namespace {

using e2e::logger;
using e2e::Step;

// Fixture for the setup-window tests: widget helpers that find the window's controls by name and
// change them as a user would, plus two steps that open the window and later ask the logger again.
class SetupEndToEnd : public e2e::EndToEnd {
 protected:
  // Finds the setup panel's widget through qtPanelWidget, then the child whose object name is the
  // control's name from ctlInfo. A missing window or child fails the test with that name, but null
  // is still returned, so each caller checks before use.
  template <typename W>
  W* widget(Ctl ctl) {
    QWidget* window = qtPanelWidget(*ui_, PanelId::SetLogger);
    const auto name = ctlInfo(ctl)->name;
    W* w = window ? window->findChild<W*>(QString::fromUtf8(name.data(), name.size())) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // As a user would: each change goes through the widget and raises its events.
  void choose(Ctl list, int value) {
    // findData looks up the item by its stored value, not its position; a value not in the list
    // yields -1, which leaves the combo with no selection.
    if (auto* w = widget<QComboBox>(list)) w->setCurrentIndex(w->findData(value));
  }
  void enter(Ctl field, double value) {
    if (auto* w = widget<QDoubleSpinBox>(field)) w->setValue(value);
  }
  void type(Ctl field, const QString& text) {
    auto* w = widget<QLineEdit>(field);
    if (w == nullptr) return;
    // The press goes to the field before the text changes, as a user's click would, so anything
    // reacting to a press on the field runs first.
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    w->setText(text);
    // setText alone does not emit textEdited, so it is emitted here to reach handlers that listen
    // only for user edits.
    emit w->textEdited(text);
  }

  bool windowShown() const { return ui_->isPanelVisible(app_->win.idSetLogger); }

  // Waits until the controls are set and writes are enabled, then clicks the monitor's setup
  // button; the following step waits for the window itself.
  Step openWindow() {
    return {"ready to write", [this] { return flags(kFlagControlsSet) && writesEnabled(); },
            [this] { click(PanelId::Monitor, Ctl::MonitorLoggerSetup); }};
  }
  // Start asks the logger for its identification and status again before the download.
  Step askAgain() {
    return {"window closed", [this] { return !windowShown(); },
            [this] { click(PanelId::Monitor, Ctl::MonitorStart); }};
  }
};

TEST_F(SetupEndToEnd, SettingReachesTheLoggerAndItsNextStatus) {
  startLogger(logger("KB13", 10));
  std::string messageAfterSetup;
  // An empty result from run is the pass; anything else names the step whose condition was never
  // met.
  const std::string missed = run({
      openWindow(),
      {"window open", [&] { return windowShown(); },
       [&] {
         choose(Ctl::SetLoggerSamplePoints, 2);  // 4000 points
         // 10 minutes and 0 seconds: the logger's interval is then 600 seconds.
         enter(Ctl::SetLoggerRateMin, 10);
         enter(Ctl::SetLoggerRateSec, 0);
         choose(Ctl::SetLoggerStartMode, 20);
         // Alarm limits arrive in tenths: 35.5 becomes 355 and -5.0 becomes -50.
         enter(Ctl::SetLoggerHighAlarm, 35.5);
         enter(Ctl::SetLoggerLowAlarm, -5.0);
         // OK sends the alarm limits before the setup; the next steps check that 'S' is still at
         // zero when the single 'A' has arrived.
         click(PanelId::SetLogger, Ctl::SetLoggerOk);
       }},
      {"alarm limits first", [&] { return sim_->commandCount('A') == 1; },
       [&] { EXPECT_EQ(sim_->commandCount('S'), 0); }},
      {"then the setup", [&] { return sim_->commandCount('S') == 1; }},
      {"setup confirmed", [&] { return message() == app_->tx.msg[9]; }},
      askAgain(),
      {"status read again", [&] { return sim_->commandCount('M') == 2 && flags(kFlagStatus); }},
  });
  ASSERT_EQ(missed, "");
  const sim::LoggerState state = sim_->state();
  EXPECT_EQ(state.interval, 600);
  EXPECT_EQ(state.samplePoints, 2);
  EXPECT_EQ(state.schedule, 20U);
  ASSERT_EQ(state.alarm.size(), 6U);
  EXPECT_EQ(state.alarm[0], 355);
  EXPECT_EQ(state.alarm[1], -50);
  // The application's own rate also reads 600, taken from the status the logger reports after
  // Start.
  EXPECT_EQ(app_->dev.eSampleRate, 600);
  // The message after << is built only when the check fails, so front() is read only when popups_
  // holds something.
  EXPECT_TRUE(popups_.empty()) << popups_.front();
}

TEST_F(SetupEndToEnd, ClockIdentifierAndSleepReachTheLogger) {
  startLogger(logger("KB13", 10));
  const std::string missed = run(
      {
          openWindow(),
          {"window open", [&] { return windowShown(); },
           [&] {
             // 2024-06-15 12:30:00, in the date order of the preferences.
             const DateTimeText when = cRtc2Rtc(771769800U, app_->local.dateOrder);
             // Date and time are built from the same count of seconds that the logger's clock is
             // compared with afterwards, so the check does not depend on the date order chosen.
             type(Ctl::SetLoggerClockDate, QString::fromStdString(when.date));
             type(Ctl::SetLoggerClockTime, QString::fromStdString(when.time));
             click(PanelId::SetLogger, Ctl::SetLoggerClockOk);
           }},
          {"clock confirmed", [&] { return message() == app_->tx.msg[10]; },
           [&] {
             // Typed only after the clock was confirmed, so one exchange ends before the next
             // begins.
             type(Ctl::SetLoggerId, QStringLiteral("E2E-ID"));
             click(PanelId::SetLogger, Ctl::SetLoggerIdOk);
           }},
          {"identifier written", [&] { return sim_->state().id == "E2E-ID"; }},
          {"its exchange closed", [&] { return app_->link.sendCmdChar == 0; },
           [&] {
             // Set only once sendCmdChar is back to 0, that is, once the identifier's exchange has
             // ended.
             ui_->setNumber(Ctl::SetLoggerSleep, 1);
             click(PanelId::SetLogger, Ctl::SetLoggerSleepOk);
           }},
          {"sleep mode written", [&] { return sim_->state().sleep == 1; }},
          {"closed", [&] { return app_->link.sendCmdChar == 0; },
           [&] { click(PanelId::SetLogger, Ctl::SetLoggerExit); }},
          askAgain(),
          {"identified again",
           [&] { return sim_->commandCount('I') == 2 && flags(kFlagIdentified); }},
      },
      [&] { EXPECT_EQ(ui_->text(Ctl::MonitorId), "ID=E2E-ID"); });
  ASSERT_EQ(missed, "");
  EXPECT_EQ(sim_->state().clockLog, 771769800U);  // 2024-06-15 12:30:00
  // The application's copy of the identifier follows the write, and the monitor shows it after
  // identification.
  EXPECT_EQ(app_->dev.eId, "E2E-ID");
  EXPECT_EQ(sim_->commandCount('J'), 2);
  EXPECT_TRUE(popups_.empty()) << popups_.front();
}

// One fault case: what names the test instance, refuse and ignore are the command letters handed
// to the simulated logger's fault options, and setups is the expected count of 'S' commands.
struct Unconfirmed {
  const char* what;
  const char* refuse;
  const char* ignore;
  int setups;  // setup commands that reach the logger
};

class UnconfirmedSetting : public SetupEndToEnd,
                           public ::testing::WithParamInterface<Unconfirmed> {};

TEST_P(UnconfirmedSetting, IsReportedAndTheWindowStays) {
  const Unconfirmed& c = GetParam();
  sim::Options o = logger("KB13", 10);
  // Refusing "A" stops the sequence before any setup is sent (0), while ignoring "S" lets one
  // setup arrive that is never confirmed (1).
  o.faults.refuse = c.refuse;
  o.faults.ignore = c.ignore;
  startLogger(o);
  std::string messageAtFailure;
  const std::string missed = run(
      {
          openWindow(),
          {"window open", [&] { return windowShown(); },
           [&] { click(PanelId::SetLogger, Ctl::SetLoggerOk); }},
          {"failure reported", [&] { return !popups_.empty(); },
           [&] { messageAtFailure = message(); }},
          {"settled", afterTicks(12)},
      },
      [&] { EXPECT_TRUE(windowShown()); });
  ASSERT_EQ(missed, "");
  // Exactly one popup, its title and text joined by ": ", and the message line showed the same
  // text at the moment it appeared.
  EXPECT_EQ(popups_, std::vector<std::string>{app_->tx.warn[9] + ": " + app_->tx.warn[16]});
  EXPECT_EQ(messageAtFailure, app_->tx.warn[16]);
  EXPECT_EQ(sim_->commandCount('S'), c.setups);
  // The setting key is back to 0 after the failure, although the window stays open.
  EXPECT_EQ(app_->link.keySetting, 0);
}

// The name generator uses each case's what, so the instances end in AlarmRefused and SetupIgnored.
INSTANTIATE_TEST_SUITE_P(ByFault, UnconfirmedSetting,
                         ::testing::Values(Unconfirmed{"AlarmRefused", "A", "", 0},
                                           Unconfirmed{"SetupIgnored", "", "S", 1}),
                         [](const auto& info) { return std::string(info.param.what); });

// Opening a file describes the records in memory, not the logger: the setup window still
// shows the connected logger's identifier, and the sleep setting sends it back unchanged.
TEST_F(SetupEndToEnd, TheLoggerKeepsItsNameWhenAFileIsOpened) {
  startLogger(logger("KB13", 10));
  const std::string file = (dir_ / "other.txt").string();
  // The file carries its own identifier, FILEID, and a five-minute rate, unlike the connected
  // logger.
  std::ofstream(file, std::ios::binary)
      << "   #4\r\nDate: 06-15-2024\r\nID= FILEID\r\nSample_Rate= 00:05:00\r\n"
         "Total_Records= 2\r\nUnit: F\r\n    1  06-15-2024 12:00:00  70.0  40.0 \r\n";
  std::string shownId;
  const std::string missed = run(
      {
          {"ready to write", [&] { return flags(kFlagControlsSet) && writesEnabled(); },
           [&] { ASSERT_TRUE(openDataFile(*app_, file)); }},
          {"file open", [&] { return app_->download.file == file; },
           [&] { click(PanelId::Monitor, Ctl::MonitorLoggerSetup); }},
          {"window open", [&] { return windowShown(); },
           [&] {
             // Read before the sleep write, so it shows what the window offered right after the
             // file was opened.
             shownId = ui_->text(Ctl::SetLoggerId);
             ui_->setNumber(Ctl::SetLoggerSleep, 0);
             click(PanelId::SetLogger, Ctl::SetLoggerSleepOk);
           }},
          {"sleep mode written", [&] { return sim_->commandCount('J') == 1; }},
          {"its exchange closed", [&] { return app_->link.sendCmdChar == 0; }},
      },
      [&] { EXPECT_EQ(ui_->text(Ctl::MonitorId), "ID=SIM001"); });
  ASSERT_EQ(missed, "");
  EXPECT_EQ(shownId, "SIM001");
  EXPECT_EQ(sim_->state().id, "SIM001");
  EXPECT_EQ(app_->dev.eId, "SIM001");
  // The file's identifier stays with the downloaded records, while the device and the logger keep
  // their own.
  EXPECT_EQ(app_->download.id, "FILEID");
  EXPECT_TRUE(popups_.empty()) << popups_.front();
}

}  // namespace
}  // namespace quilm
