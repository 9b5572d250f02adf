// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/Callbacks.h"
#include "core/app/Scheduler.h"
#include "core/base/MessageLine.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/base/state/LinkState.h"
#include "core/link/PortSettings.h"
#include "link/LinkFixture.h"

namespace quilm {
namespace {

using testing::LinkFixture;

// Drives the monitor timer callback one tick at a time and records what the link wrote on each
// tick, so tests can compare command sequences as strings.
class Scheduler : public LinkFixture {
 protected:
  // Runs `count` ticks and returns, per tick, the letters of the commands written.
  std::vector<std::string> run(int count) {
    // Element k holds the letters written during tick k+1, and an empty string stands for a tick
    // that wrote nothing.
    std::vector<std::string> perTick;
    for (int k = 0; k < count; ++k) {
      tickOnce();
      perTick.push_back(sentLetters());
    }
    return perTick;
  }
  void tickOnce() {
    // A TimerTick event is the one that can send commands; other event kinds on the same control
    // only count the tick.
    timeTickCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorTimer, Event::TimerTick});
  }
  std::string joined(const std::vector<std::string>& perTick) {
    std::string all;
    for (const auto& s : perTick)
      all += s.empty() ? "." : s;
    return all;
  }
};

TEST_F(Scheduler, SilentLoggerIsAskedEverySixthTick) {
  std::vector<int> warnedAt;
  std::string sent;
  for (int k = 1; k <= 40; ++k) {
    // Clearing the line before each tick means a "warn2" seen afterwards was written by that tick,
    // not left over from an earlier one.
    ui.setText(Ctl::MonitorMessage, "");
    tickOnce();
    const std::string letters = sentLetters();
    sent += letters.empty() ? "." : letters;
    if (ui.text(Ctl::MonitorMessage) == "warn2") warnedAt.push_back(k);
  }
  // With no responder, identify goes out on ticks 1, 7, 13 and so on up to 37: one write, then
  // five silent ticks before it is sent again.
  EXPECT_EQ(sent, "I.....I.....I.....I.....I.....I.....I...");
  // The warning comes back every sixteenth tick from tick 3, which gives 3, 19 and 35 within the
  // forty ticks.
  EXPECT_EQ(warnedAt, (std::vector<int>{3, 19, 35}));
  EXPECT_EQ(ui.textColor(Ctl::MonitorMessage), kColorWarning);
}

TEST_F(Scheduler, OtherEventsOnlyCount) {
  // A Commit on the timer control advances the tick counter but never writes a command.
  timeTickCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorTimer, Event::Commit});
  EXPECT_EQ(app.link.ticks, 1);
  EXPECT_TRUE(serial.takeWritten().empty());
  // Starting from 255 shows the counter's range is 0 to 255: one more tick lands on 0.
  app.link.ticks = 255;
  tickOnce();
  EXPECT_EQ(app.link.ticks, 0);  // wraps
}

TEST_F(Scheduler, PollsIdentificationStatusAndLockThenSetsTheControls) {
  // The scripted logger answers identify and status but stays silent on the setup-lock query, so
  // the scheduler has to settle that step by waiting.
  serial.setResponder([](std::string_view written) -> std::string {
    if (written == "I\r") return "i AB KB05\r";
    if (written == "M\r") return "m 100 60 C 0 0\r";
    return "";  // no answer to the setup-lock query
  });
  // One tick, then the fake port hands any reply to the line callback, so the next step already
  // sees the effect of this answer.
  const auto sendAndDeliver = [&] {
    tickOnce();
    serial.deliver();
    return sentLetters();
  };
  EXPECT_EQ(sendAndDeliver(), "I");
  EXPECT_TRUE(app.link.gFlag & kFlagIdentified);
  EXPECT_EQ(sendAndDeliver(), "M");
  EXPECT_TRUE(app.link.gFlag & kFlagStatus);
  EXPECT_EQ(sendAndDeliver(), "t");
  EXPECT_TRUE(app.link.gFlag & kFlagLockQuerySent);
  // Dimming OK beforehand lets the test see the scheduler enable it when it sets the controls.
  ui.setDimmed(Ctl::SetLoggerOk, true);
  // The unanswered 't' holds the link for five silent ticks, the same wait an unanswered identify
  // gets.
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(sendAndDeliver(), "") << "waiting for 't'";
  // After those five ticks the pending command is gone, yet the controls wait one tick more.
  EXPECT_EQ(app.link.sendCmdChar, 0);
  EXPECT_FALSE(app.link.gFlag & kFlagControlsSet);
  EXPECT_EQ(sendAndDeliver(), "");
  EXPECT_TRUE(app.link.gFlag & kFlagControlsSet);
  EXPECT_FALSE(ui.dimmed(Ctl::SetLoggerOk));
  // Identified, with status read and controls set, the scheduler writes nothing on its own.
  EXPECT_EQ(joined(run(10)), "..........") << "ready and idle";
}

TEST_F(Scheduler, ControlsStepByModelWhenTheLockQueryIsUnanswered) {
  // Pairs of model index and expected OK state when the lock query went unanswered: index 15 dims
  // OK, while 5 and 9 leave it enabled.
  for (const auto& [index, dimmed] :
       std::vector<std::pair<int, bool>>{{15, true}, {5, false}, {9, false}}) {
    app.dev.currDeviceId = index;
    // The flags describe a lock query already sent and timed out, and OK starts in the opposite
    // state so the check proves the tick changed it.
    app.link.gFlag = kFlagIdentified | kFlagStatus | kFlagLockQuerySent;
    ui.setDimmed(Ctl::SetLoggerOk, !dimmed);
    // A single tick, writing nothing, is enough to set the controls from the model alone.
    EXPECT_EQ(joined(run(1)), ".");
    EXPECT_TRUE(app.link.gFlag & kFlagControlsSet);
    EXPECT_EQ(ui.dimmed(Ctl::SetLoggerOk), dimmed) << "index " << index;
  }
}

TEST_F(Scheduler, StopOutranksEverythingAndEndsAfterTwentyTicks) {
  // keyEnd requests a stop, and fEndCnt starts at kStopTicks, which counts down the ticks the stop
  // lasts.
  app.link.keyEnd = 1;
  app.link.fEndCnt = kStopTicks;
  const auto perTick = run(21);
  // Q is repeated every sixth tick and outranks identification: twenty-one ticks give Q on ticks
  // 1, 7, 13 and 19.
  EXPECT_EQ(joined(perTick), "Q.....Q.....Q.....Q..") << "even before identification";
  EXPECT_EQ(perTick.size(), 21U);
  // Cleared on the 21st tick, not before.
  app.link.keyEnd = 1;
  app.link.fEndCnt = kStopTicks;
  // Clearing sendCmdChar discards the Q left pending from the first run, so the second run starts
  // like the first.
  app.link.sendCmdChar = 0;
  run(20);
  EXPECT_EQ(app.link.keyEnd, 1);
  run(1);
  EXPECT_EQ(app.link.keyEnd, 0);
}

TEST_F(Scheduler, LinkEventsSendByPriority) {
  // Each case sets pending requests, feeds one event code to linkEventHandler, and checks the one
  // command written, the pending letter and which requests were consumed.
  struct Case {
    const char* name;
    void (*setup)(LinkState&);
    char code;
    std::string sent;
    void (*check)(const LinkState&);
  };
  // Codes 'n', 's' and 't' send I, M and t directly, 'x' sends nothing, and 'k' serves the highest
  // pending request in the order stop, download, identifier, clock, alarm, setup, then
  // calibration; calibration steps go 1 to 2 with R, 2 to 0 with r, 3 to 4 with r, and 4 waits.
  const std::vector<Case> cases{
      {"identify", [](LinkState&) {}, 'n', "I\r", [](const LinkState&) {}},
      {"status", [](LinkState&) {}, 's', "M\r", [](const LinkState&) {}},
      {"lock", [](LinkState&) {}, 't', "t\r", [](const LinkState&) {}},
      {"unknown", [](LinkState&) {}, 'x', "", [](const LinkState&) {}},
      {"nothing pending", [](LinkState&) {}, 'k', "", [](const LinkState&) {}},
      {"stop first", [](LinkState& l) { l.keyEnd = l.keyStart = 1; }, 'k', "Q\r",
       [](const LinkState& l) {
         // The stop leaves keyEnd set, since it ends by its tick count, and leaves the download
         // request waiting behind it.
         EXPECT_EQ(l.keyEnd, 1);
         EXPECT_EQ(l.keyStart, 1);
       }},
      {"download", [](LinkState& l) { l.keyStart = l.keySetId = 1; }, 'k', "D\r",
       [](const LinkState& l) {
         // A served request clears only its own flag; the one below it stays for a later event.
         EXPECT_EQ(l.keyStart, 0);
         EXPECT_EQ(l.keySetId, 1);
       }},
      {"identifier", [](LinkState& l) { l.keySetId = l.keyClock = 1; }, 'k', "J  0\r",
       [](const LinkState& l) {
         EXPECT_EQ(l.keySetId, 0);
         EXPECT_EQ(l.keyClock, 1);
       }},
      {"clock", [](LinkState& l) { l.keyClock = l.keySetAlarm = 1; }, 'k', "C 0\r",
       [](const LinkState& l) {
         EXPECT_EQ(l.keyClock, 0);
         EXPECT_EQ(l.keySetAlarm, 1);
       }},
      {"alarm", [](LinkState& l) { l.keySetAlarm = l.keySetting = 1; }, 'k', "A 0 0 0 0\r",
       [](const LinkState& l) {
         EXPECT_EQ(l.keySetAlarm, 0);
         EXPECT_EQ(l.keySetting, 1);
       }},
      {"setup",
       [](LinkState& l) {
         l.keySetting = 1;
         l.keyTempCali = 1;
       },
       'k', "S 2 C 0 3\r",
       [](const LinkState& l) {
         EXPECT_EQ(l.keySetting, 0);
         EXPECT_EQ(l.keyTempCali, 1);
       }},
      {"cali write", [](LinkState& l) { l.keyTempCali = 1; }, 'k', "R 0 0 0 0 0\r",
       [](const LinkState& l) { EXPECT_EQ(l.keyTempCali, 2); }},
      {"cali check", [](LinkState& l) { l.keyTempCali = 2; }, 'k', "r\r",
       [](const LinkState& l) { EXPECT_EQ(l.keyTempCali, 0); }},
      {"cali read", [](LinkState& l) { l.keyTempCali = 3; }, 'k', "r\r",
       [](const LinkState& l) { EXPECT_EQ(l.keyTempCali, 4); }},
      {"cali waiting", [](LinkState& l) { l.keyTempCali = 4; }, 'k', "",
       [](const LinkState& l) { EXPECT_EQ(l.keyTempCali, 4); }},
  };
  // Each case starts from a fresh LinkState so no request or pending letter carries over from the
  // case before.
  for (const Case& c : cases) {
    app.link = LinkState{};
    app.dev.currDeviceId = 12;  // a model with every command form
    c.setup(app.link);
    linkEventHandler(app, c.code);
    const auto written = serial.takeWritten();
    EXPECT_EQ(written.empty() ? std::string() : written.front(), c.sent) << c.name;
    // sendCmdChar holds the first letter of what was written, or 0 when nothing went out.
    EXPECT_EQ(app.link.sendCmdChar, c.sent.empty() ? 0 : c.sent[0]) << c.name;
    c.check(app.link);
  }
}

TEST_F(Scheduler, RequestsWithoutFormForTheModelLeaveNothingOutstanding) {
  makeReady(5);  // no calibration on this model
  // A calibration request on a model without the form is dropped outright: nothing is written, no
  // failure is counted and no setup step is left.
  app.link.keyTempCali = 1;
  EXPECT_EQ(joined(run(3)), "...");
  EXPECT_EQ(app.link.keyTempCali, 0);
  EXPECT_EQ(app.link.fCmdFail, 0);
  EXPECT_EQ(app.link.setLoggerStep, 0);

  // No alarm form for index 2: the setup command goes out on the next tick.
  makeReady(2);
  app.link.keySetAlarm = app.link.keySetting = 1;
  EXPECT_EQ(joined(run(2)), ".S");
  // The alarm request is consumed even though nothing was written for it.
  EXPECT_EQ(app.link.keySetAlarm, 0);
}

TEST_F(Scheduler, LoggerSetupCommitSendsAlarmThenSetupAndClosesTheWindow) {
  makeReady(5);
  // Every write is answered with '>', and with that reply both the alarm and the setup command
  // complete.
  serial.setResponder([](std::string_view) { return std::string(">\r"); });
  ui.showPanel(app.win.idSetLogger);
  app.link.keySetAlarm = app.link.keySetting = 1;
  std::string sent;
  for (int k = 0; k < 12; ++k) {
    tickOnce();
    serial.deliver();
    const std::string letters = sentLetters();
    sent += letters.empty() ? "." : letters;
  }
  // S follows A six ticks later, so even an answered command keeps the link quiet for the five
  // ticks after it.
  EXPECT_EQ(sent, "A.....S.....");
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "msg9");
  EXPECT_EQ(ui.text(Ctl::SetLoggerResult), "msg9") << "the window that sent it says so too";
  EXPECT_EQ(ui.textColor(Ctl::SetLoggerResult), kColorMessage);
  // After setup the window closes, the setup step returns to 0, and no popup is raised.
  EXPECT_FALSE(ui.isPanelVisible(app.win.idSetLogger));
  EXPECT_EQ(app.link.setLoggerStep, 0);
  EXPECT_TRUE(ui.popups().empty());
}

TEST_F(Scheduler, UnansweredSettingReopensThePortAndDropsTheSetup) {
  makeReady(5);
  ui.showPanel(app.win.idSetLogger);
  app.link.keySetAlarm = app.link.keySetting = 1;
  // Counting opens lets the test see exactly one reopen when the alarm goes unanswered.
  const int opensBefore = serial.openCount();
  // With no responder, A waits out five silent ticks and the sixth tick reopens the port instead
  // of sending S.
  EXPECT_EQ(joined(run(6)), "A.....");
  EXPECT_EQ(serial.openCount(), opensBefore + 1);
  EXPECT_TRUE(serial.isOpen(app.port.portNo));
  ASSERT_EQ(ui.popups().size(), 1U);
  EXPECT_EQ(ui.popups()[0].title, "warn9");
  EXPECT_EQ(ui.popups()[0].text, "warn16");
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "warn16");
  EXPECT_EQ(ui.text(Ctl::SetLoggerResult), "warn16");
  EXPECT_EQ(ui.textColor(Ctl::SetLoggerResult), kColorWarning);
  // The unanswered alarm also cancels the setup request, yet the setup window stays open for
  // another try.
  EXPECT_EQ(app.link.keySetting, 0);
  EXPECT_EQ(app.link.setLoggerStep, 0);
  EXPECT_TRUE(ui.isPanelVisible(app.win.idSetLogger));
  EXPECT_EQ(joined(run(14)), "..............") << "'S' is never sent";

  // The re-opened port has its line callback again.
  app.link.sendCmdChar = 'I';
  reply(">");
  EXPECT_EQ(app.link.sendCmdChar, 0);
}

TEST_F(Scheduler, UnansweredCalibrationIsDroppedWhole) {
  struct Case {
    const char* name;
    std::uint8_t request;
    std::string sent;
  };
  // For a write, no read-back r follows the unanswered R; for a read, a reply arriving afterwards
  // does not open the calibration window.
  const std::vector<Case> cases{
      {"write: no read-back follows", kCaliWriteAsked, "R....."},
      {"read: a late reply opens nothing", kCaliReadAsked, "r....."},
  };
  for (const Case& c : cases) {
    app.link = LinkState{};
    makeReady(12);  // a model with both calibration forms
    app.link.keyTempCali = c.request;
    EXPECT_EQ(joined(run(6)), c.sent) << c.name;
    // Five silent ticks after the command the request goes back to idle, whichever step it was on.
    EXPECT_EQ(app.link.keyTempCali, kCaliIdle) << c.name;
    // Twelve further silent ticks show nothing was queued to follow it.
    EXPECT_EQ(joined(run(12)), "............") << c.name;
    app.link.sendCmdChar = 'r';
    // A late calibration reply arrives after the request went idle, and it must not open the
    // calibration window.
    reply("r 1 2 3 4 5");
    EXPECT_FALSE(ui.isPanelVisible(app.win.idTempCali)) << c.name;
  }
}

TEST_F(Scheduler, UnansweredLockQueryNeverReopensThePort) {
  app.link.gFlag = kFlagIdentified | kFlagStatus;
  app.link.fCmdFail = 1;  // left over from an earlier unanswered setting
  const int opensBefore = serial.openCount();
  // The lock query waits out five silent ticks like any command, but the leftover failure does not
  // make the scheduler reopen the port.
  EXPECT_EQ(joined(run(6)), "t.....");
  EXPECT_EQ(serial.openCount(), opensBefore);
}

TEST_F(Scheduler, FailedDownloadRequestIsDroppedOnReopen) {
  makeReady(5);
  // With a failed command recorded, a pending letter and a download requested, the reopen within
  // five ticks drops both the download and the pending letter.
  app.link.fCmdFail = 1;
  app.link.sendCmdChar = 'I';
  app.link.keyStart = 1;
  run(5);
  EXPECT_EQ(app.link.keyStart, 0);
  EXPECT_EQ(app.link.sendCmdChar, 0);
}

TEST_F(Scheduler, QuietDownloadEndsOnTheSixteenthTickAndDrainsTheQueue) {
  makeReady(5);
  app.link.fDownloadNow = 1;
  // Each record reply during a download restarts the silence counter at kDownloadSilenceTicks.
  reply("d 235");
  EXPECT_EQ(app.link.fRecvD, kDownloadSilenceTicks);
  serial.receive("d 240\r");  // queued, its callback not yet run
  // Fifteen ticks bring the counter to zero while the queued record stays unparsed, which is why
  // eValue1 still holds 235.
  run(15);
  EXPECT_EQ(app.link.fDownloadNow, 1);
  EXPECT_EQ(app.link.fRecvD, 0);
  EXPECT_EQ(app.dev.eValue1, 235);
  // The next tick, with the counter at zero, parses what is queued and then ends the download, so
  // 240 lands and the queue is left empty.
  run(1);
  EXPECT_EQ(app.link.fDownloadNow, 0);
  EXPECT_EQ(app.dev.eValue1, 240);
  EXPECT_EQ(serial.inQueueLength(app.port.portNo), 0);
}

TEST_F(Scheduler, EndOfDownloadClearsAPendingStop) {
  makeReady(5);
  app.link.fDownloadNow = 1;
  app.link.fRecvD = 0;
  app.link.keyEnd = 1;
  app.link.fEndCnt = 10;
  // A download at its end while a stop is still counting down: ending the download clears the stop
  // as well.
  app.link.sendCmdChar = 'Q';
  run(1);
  EXPECT_EQ(app.link.fDownloadNow, 0);
  EXPECT_EQ(app.link.keyEnd, 0);
}

TEST_F(Scheduler, DrainParsesEveryQueuedRecord) {
  makeReady(5);
  app.link.fDownloadNow = 1;
  app.link.fRecvD = 1;
  // Three records with an empty line in the middle; the empty line does not stop the drain, so the
  // last record is the one left in eValue1.
  serial.receive("d 1\rd 2\r\rd 3\r");
  // fRecvD of 1 runs down to 0 on this tick while the download stays on; the drain happens on the
  // next tick.
  run(1);
  EXPECT_EQ(app.link.fDownloadNow, 1);
  run(1);
  EXPECT_EQ(app.dev.eValue1, 3);
  EXPECT_EQ(app.link.fDownloadNow, 0);
}

TEST_F(Scheduler, UnsavedWarningIsTheOneLeftVisible) {
  app.link.gFlag = kFlagUnsaved;
  app.link.sendCmdChar = 'I';  // keep the link quiet
  // Three counting ticks leave the unsaved-data reminder, warn3, in the message line over any
  // other warning.
  for (int k = 0; k < 3; ++k)
    timeTickCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorTimer, Event::Commit});
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "warn3");
}

// A result stays in the message line long enough to be read: the repeated reminders wait
// five seconds, or until the user's next command.
TEST_F(Scheduler, RemindersLeaveAResultReadableForFiveSecondsOrUntilTheNextCommand) {
  app.link.gFlag = kFlagUnsaved | kFlagIdentified;
  const auto countTick = [this] {
    timeTickCallBack(app, UiEvent{PanelId::Monitor, Ctl::MonitorTimer, Event::Commit});
  };
  for (const int tickMs : {100, 250}) {
    SCOPED_TRACE(tickMs);
    app.link.tickMs = tickMs;
    sendResultMessage(app, Ctl::SetLoggerResult, "done", false);
    int shownFor = 0;
    // shownFor counts ticks until the reminder replaces "done", and the cap of 200 stops the loop
    // should it never be replaced.
    while (ui.text(Ctl::MonitorMessage) == "done" && shownFor < 200) {
      countTick();
      ++shownFor;
    }
    EXPECT_GE(shownFor * tickMs, kResultHoldMs);
    // The upper bound allows sixteen ticks of slack, the gap between reminders seen in the first
    // test; at 250 ms, twenty ticks make the five seconds.
    EXPECT_LE(shownFor * tickMs, kResultHoldMs + 16 * tickMs) << "then the reminder is back";
    EXPECT_EQ(ui.text(Ctl::MonitorMessage), "warn3");
    EXPECT_EQ(ui.text(Ctl::SetLoggerResult), "done") << "the window's own line keeps it";
  }

  installCallbacks(app);
  sendResultMessage(app, Ctl::TempCaliResult, "checked", false);
  ui.fire(Ctl::SetLoggerIdCancel, Event::Commit);  // the user goes on
  // tickMs is still 250 here, so sixteen ticks are 4000 ms, under the five-second hold: the
  // reminder is back only because the user issued a command.
  for (int k = 0; k < 16; ++k)
    countTick();
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "warn3");
  EXPECT_EQ(ui.text(Ctl::TempCaliResult), "checked");
}

TEST_F(Scheduler, ResultsGoToTheWindowThatSentTheCommand) {
  struct Case {
    int index;
    char command;
    Ctl line;
  };
  const Case cases[] = {
      {5, 'S', Ctl::SetLoggerResult},
      {5, 'A', Ctl::SetLoggerResult},
      {5, 'C', Ctl::SetLoggerResult},
      {5, 'J', Ctl::SetLoggerResult},
      {12, 'R', Ctl::TempCaliResult},
      {12, 'r', Ctl::TempCaliResult},
      {18, 'R', Ctl::RhCaliResult},
      {18, 'r', Ctl::RhCaliResult},
      {5, 'D', Ctl::None},
      {5, 'I', Ctl::None},
  };
  for (const Case& c : cases) {
    app.dev.currDeviceId = c.index;
    EXPECT_EQ(resultLineFor(app, c.command), c.line) << c.index << " " << c.command;
  }
}

TEST_F(Scheduler, ClockReadOutsFollowThePc) {
  app.local.dateOrder = 2;
  app.link.gFlag = kFlagClockFollowsPc;
  // A pending 'I' keeps the link quiet, so the tick only refreshes the clock read-outs.
  app.link.sendCmdChar = 'I';
  tickOnce();
  // 10:20:30 is the time the fixture's clock gives, shown both in the monitor and in the setup
  // window's clock fields.
  EXPECT_EQ(ui.text(Ctl::MonitorTime), "10:20:30");
  EXPECT_FALSE(ui.text(Ctl::MonitorDate).empty());
  EXPECT_EQ(ui.text(Ctl::SetLoggerClockDate), ui.text(Ctl::MonitorDate));
  EXPECT_EQ(ui.text(Ctl::SetLoggerClockTime), "10:20:30");
  // With the follow flag cleared, the setup window's clock fields keep what the user typed.
  app.link.gFlag = 0;
  ui.setText(Ctl::SetLoggerClockTime, "typed");
  tickOnce();
  EXPECT_EQ(ui.text(Ctl::SetLoggerClockTime), "typed");
}

TEST_F(Scheduler, VanishedLoggerIsForgottenAndAskedForAgain) {
  makeReady(9);
  app.link.gFlag |= kFlagUnsaved;
  ui.setText(Ctl::MonitorId, "ID=ABC");
  // A download is pending when the device goes away.
  app.link.sendCmdChar = 'D';
  serial.hangUp();
  tickOnce();
  EXPECT_EQ(app.link.gFlag, kFlagUnsaved);  // unsaved data is still unsaved
  EXPECT_EQ(ui.text(Ctl::MonitorId), "ID=");
  EXPECT_TRUE(ui.dimmed(Ctl::MonitorLoggerSetup));
  // Identification starts again at once; its writes reopen the device once it is back.
  EXPECT_EQ(app.link.sendCmdChar, 'I');
  // openLinkPort returns 0 here, as the fake device is back.
  EXPECT_EQ(openLinkPort(app), 0);
  ui.setText(Ctl::MonitorId, "ID=XYZ");
  // The 'I' set by the hang-up waits out five silent ticks and is sent again on the sixth, and
  // MonitorId is not cleared a second time.
  EXPECT_EQ(joined(run(6)), ".....I");
  EXPECT_EQ(ui.text(Ctl::MonitorId), "ID=XYZ");  // the hang-up is reported once only
}

}  // namespace
}  // namespace quilm
