// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/ClockIdSleep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/SetupFixture.h"
#include "core/base/Ui.h"
#include "core/base/state/LinkState.h"
#include "core/config/LoggerSetup.h"
#include "model/clock/PcClock.h"
#include "support/RecordingArchive.h"

namespace quilm {
namespace {

using Strings = std::vector<std::string>;

class ClockIdSleep : public testing::SetupFixture {
 protected:
  int back(Ctl field) const { return ui.control(field).backColor; }
};

TEST_F(ClockIdSleep, RunningClockUntilTheUserTouchesAField) {
  open(9);
  clock.set({2024, 5, 17, 10, 20, 45});
  ui.tick();
  EXPECT_EQ(ui.text(Ctl::SetLoggerClockTime), "10:20:45");
  for (const Ctl field : {Ctl::SetLoggerClockDate, Ctl::SetLoggerClockTime}) {
    app.link.gFlag |= kFlagClockFollowsPc;
    ui.fire(field, Event::LeftClick);
    clock.set({2024, 5, 17, 10, 21, 0});
    ui.tick();
    EXPECT_EQ(ui.text(Ctl::SetLoggerClockTime), "10:20:45") << ctlInfo(field)->name;
    // A click alone marks nothing as changed.
    EXPECT_EQ(back(field), kColorField);
  }
  // The time shown at the click is what OK sends.
  press(Ctl::SetLoggerClockOk);
  EXPECT_EQ(app.link.keyClock, 1);
  EXPECT_EQ(app.lp.rtcValue, 769256445U);  // 2024-05-17 10:20:45

  // Cancel lets the clock run again.
  press(Ctl::SetLoggerClockCancel);
  ui.tick();
  EXPECT_EQ(ui.text(Ctl::SetLoggerClockTime), "10:21:00");
}

TEST_F(ClockIdSleep, ClockOkChecksTheTypedDateAndTime) {
  struct Case {
    int order;
    const char* date;
    const char* time;
    std::string warning;  // empty: accepted
    std::uint32_t counter;
  } const cases[] = {
      {0, "02-29-2024", "23:59:59", "", 762566399U},
      // A date that does not read names the form it is expected in.
      {0, "02-30-2024", "08:00:00", "warn11/warn12 Enter it as MM-DD-YYYY.", 0},
      {1, "30-02-2024", "08:00:00", "warn11/warn12 Enter it as DD-MM-YYYY.", 0},
      {2, "2024-02-30", "08:00:00", "warn11/warn12 Enter it as YYYY-MM-DD.", 0},
      {2, "2024-06-15", "12:30:00", "", 771769800U},
      {0, "06-15-2024", "12:60:00", "warn11/warn13", 0},
      {0, "06-15-1999", "12:00:00", "warn11/warn12 Enter it as MM-DD-YYYY.", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.time);
    app.local.dateOrder = static_cast<std::uint8_t>(c.order);
    open(9);
    ui.clearPopups();
    app.link.keyClock = 0;
    app.lp.rtcValue = 0;
    type(Ctl::SetLoggerClockDate, c.date);
    type(Ctl::SetLoggerClockTime, c.time);
    EXPECT_EQ(back(Ctl::SetLoggerClockDate), kColorEdited);
    EXPECT_EQ(back(Ctl::SetLoggerClockTime), kColorEdited);
    EXPECT_FALSE(clockFollowsPc());
    press(Ctl::SetLoggerClockOk);
    const bool accepted = c.warning.empty();
    EXPECT_EQ(popupTexts(), accepted ? Strings{} : Strings{c.warning});
    EXPECT_EQ(app.link.keyClock, accepted ? 1 : 0);
    EXPECT_EQ(app.lp.rtcValue, c.counter);
    // Refused: still marked as not sent.
    const int colour = accepted ? kColorField : kColorEdited;
    EXPECT_EQ(back(Ctl::SetLoggerClockDate), colour);
    EXPECT_EQ(back(Ctl::SetLoggerClockTime), colour);
    // OK does not restart the running clock.
    EXPECT_FALSE(clockFollowsPc());
  }
}

TEST_F(ClockIdSleep, ClockGoesOutInTheLoggersForm) {
  app.dev.eVersion = 2.2F;  // counts from the start of its three-year block
  open(9);
  type(Ctl::SetLoggerClockDate, "06-15-2024");
  type(Ctl::SetLoggerClockTime, "12:30:00");
  press(Ctl::SetLoggerClockOk);
  EXPECT_EQ(sendAll(), Strings{"C 14387400\r"});
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "msg10");
}

TEST_F(ClockIdSleep, IdentifierCancelThenOkWritesEightHyphens) {
  app.dev.eId = "LAB-7";
  open(9);
  EXPECT_EQ(ui.text(Ctl::SetLoggerId), "LAB-7");
  type(Ctl::SetLoggerId, "NEW");
  EXPECT_EQ(back(Ctl::SetLoggerId), kColorEdited);
  press(Ctl::SetLoggerIdCancel);
  EXPECT_EQ(ui.text(Ctl::SetLoggerId), "--------");
  EXPECT_EQ(back(Ctl::SetLoggerId), kColorField);
  EXPECT_EQ(sendAll(), Strings{});
  press(Ctl::SetLoggerIdOk);
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "msg11");
  EXPECT_EQ(sendAll(), Strings{"J -------- 0\r"});
}

TEST_F(ClockIdSleep, TheArchivedHistoryFollowsAnIdentifierTheLoggerTook) {
  struct Case {
    const char* what;
    std::string archiveSays;  // what renaming the history answers
    std::size_t boxes;
  } const cases[] = {
      {"the history follows", "", 0},
      {"another history has the name", "UNIQUE constraint failed", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::RecordingArchive archive;
    archive.renameFailsWith = c.archiveSays;
    app.archive.store = &archive;
    ui.clearPopups();
    app.dev.eId = "LAB-7";
    open(9);
    type(Ctl::SetLoggerId, "ROOM12");
    press(Ctl::SetLoggerIdOk);
    sendAll();
    using Rename = testing::RecordingArchive::Rename;
    EXPECT_EQ(archive.renames, (std::vector<Rename>{{9, "LAB-7", "ROOM12"}}));
    ASSERT_EQ(ui.popups().size(), c.boxes);
    if (c.boxes > 0) {
      // Said in the user's words, never the database's.
      EXPECT_NE(ui.popups()[0].text.find("LAB-7"), std::string::npos);
      EXPECT_EQ(ui.popups()[0].text.find(c.archiveSays), std::string::npos);
    }
    app.archive.store = nullptr;
  }
}

// Before an identifier is sent: one the logger cannot hold is refused with the reason, and
// one another history of the model has is sent only on the user's word that it is the
// same logger, which the audit trail then says. Nothing goes out until then.
TEST_F(ClockIdSleep, AnIdentifierIsCheckedBeforeItIsSent) {
  struct Case {
    const char* what;
    std::string id;
    int historyIndex;  // a history of that identifier of this catalogue index (0: none)
    int answer;        // the user's answer to the question (-1: none asked)
    bool sent;
    std::size_t renames;
    std::size_t auditNotes;  // entries beyond the command's own pair
  } const cases[] = {
      {"free", "ROOM12", 0, -1, true, 1, 0},
      {"taken by another logger of the model, refused", "ROOM12", 9, 0, false, 0, 0},
      {"taken, the same logger", "ROOM12", 9, 1, true, 0, 1},
      {"taken by a logger of another model", "ROOM12", 4, -1, true, 1, 0},
      // (A longer one cannot be typed: the field holds as many characters as the logger.)
      {"a character the logger has not", "RÄUM-1", 0, -1, false, 0, 0},
      {"with a blank", "ROOM 12", 0, -1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::RecordingArchive archive;
    if (c.historyIndex != 0) {
      LoggerSummary other;
      other.index = c.historyIndex;
      other.id = c.id;
      archive.histories.push_back(other);
    }
    app.archive.store = &archive;
    ui.clearPopups();
    app.dev.eId = "LAB-7";
    open(9);
    if (c.answer >= 0) ui.answerConfirm(c.answer == 1);
    type(Ctl::SetLoggerId, c.id);
    press(Ctl::SetLoggerIdOk);
    const Strings sent = sendAll();
    EXPECT_EQ(!sent.empty(), c.sent) << (sent.empty() ? "" : sent.front());
    EXPECT_EQ(archive.renames.size(), c.renames);
    const bool asked = c.answer >= 0;
    const bool refused = !c.sent && !asked;
    EXPECT_EQ(ui.popups().size(), (asked || refused) ? 1U : 0U);
    std::size_t notes = 0;
    for (const AuditEntry& e : archive.audit)
      notes += e.command.find("same logger") != std::string::npos ? 1 : 0;
    EXPECT_EQ(notes, c.auditNotes);
    app.archive.store = nullptr;
  }
}

TEST_F(ClockIdSleep, SleepModeAlsoWritesTheEditedIdentifier) {
  open(9);
  type(Ctl::SetLoggerId, "ROOM12");
  ui.setNumber(Ctl::SetLoggerSleep, 1);
  ui.setText(Ctl::MonitorMessage, "");
  press(Ctl::SetLoggerSleepOk);
  EXPECT_EQ(back(Ctl::SetLoggerId), kColorField);
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "");
  EXPECT_EQ(sendAll(), Strings{"J ROOM12 1\r"});
}

TEST_F(ClockIdSleep, IdentifierBeforeClockBeforeSetting) {
  open(5);
  press(Ctl::SetLoggerOk);
  press(Ctl::SetLoggerClockOk);
  press(Ctl::SetLoggerIdOk);
  Strings letters;
  for (const std::string& command : sendAll())
    letters.push_back(command.substr(0, 1));
  EXPECT_EQ(letters, (Strings{"J", "C", "A", "S"}));
}

TEST_F(ClockIdSleep, ReopeningForgetsUnsentEdits) {
  open(9);
  type(Ctl::SetLoggerId, "HALF");
  type(Ctl::SetLoggerClockDate, "01-01-20");
  press(Ctl::SetLoggerExit);
  open(9);
  EXPECT_EQ(back(Ctl::SetLoggerId), kColorField);
  EXPECT_EQ(back(Ctl::SetLoggerClockDate), kColorField);
  EXPECT_EQ(ui.text(Ctl::SetLoggerClockDate), "05-17-2024");
  EXPECT_TRUE(clockFollowsPc());
}

}  // namespace
}  // namespace quilm
