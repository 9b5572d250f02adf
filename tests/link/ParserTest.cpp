// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/base/state/LinkState.h"
#include "core/link/Link.h"
#include "link/LinkFixture.h"
#include "model/clock/Clock.h"
#include "model/link/Tokenizer.h"

namespace quilm {
namespace {

using testing::LinkFixture;

// Replies reach the parser in one of two ways: reply() goes through the serial callback, and
// parse() puts the line straight into app.io.rx.
class Parser : public LinkFixture {};

// An 'i' reply stores the identifier and model name, sets kFlagIdentified, and clears both the
// outstanding command and the failure flag.
TEST_F(Parser, IdentificationStoresBothTextsAndCompletes) {
  app.link.sendCmdChar = 'I';
  app.link.fCmdFail = 1;
  reply("i AB KB12");
  EXPECT_EQ(app.dev.eId, "AB");
  EXPECT_EQ(app.dev.eDeviceName, "KB12");
  EXPECT_TRUE(app.link.gFlag & kFlagIdentified);
  EXPECT_EQ(app.link.sendCmdChar, 0);
  EXPECT_EQ(app.link.fCmdFail, 0);
}

// Tokens are split on single spaces, so a double space makes an empty model name. An identifier
// keeps ten characters, the eleventh is lost, and the rest ("L") becomes the name. A keyword is
// still found after a foreign token.
TEST_F(Parser, IdentificationFieldsFollowTheTokenRules) {
  struct Case {
    std::string line;
    std::string id;
    std::string name;
  };
  const std::vector<Case> cases{
      {"i AB", "AB", ""},                          // no model name
      {"i AB  KB12", "AB", ""},                    // the empty token is the model name
      {"i ABCDEFGHIJKL KB12", "ABCDEFGHIJ", "L"},  // 11th lost, 12th is the name
      {"i", "", ""},                               // one character: ignored entirely
      {"x i ZZ KB03", "ZZ", "KB03"},               // a keyword after a foreign token
  };
  for (const Case& c : cases) {
    // Reset between cases, because an ignored line would otherwise leave the previous case's
    // values in place.
    app.dev.eId = "";
    app.dev.eDeviceName = "";
    parse(c.line);
    EXPECT_EQ(app.dev.eId, c.id) << c.line;
    EXPECT_EQ(app.dev.eDeviceName, c.name) << c.line;
  }
}

// The setup and calibration windows' last results speak of the logger that answered them.
TEST_F(Parser, ResultLinesAreClearedWhenAnotherLoggerIdentifies) {
  struct Case {
    const char* line;
    bool cleared;
  };
  const Case cases[] = {
      {"i AB KB12", false},  // the same logger again, as before every download
      {"i CD KB12", true},   // another identifier
      {"i CD KB03", true},   // another model
  };
  // The first identity is AB/KB12, so every row is compared with the row before it: the first row
  // repeats it, and the third differs from the second only in model.
  parse("i AB KB12");
  for (const Case& c : cases) {
    for (const Ctl line : {Ctl::SetLoggerResult, Ctl::TempCaliResult, Ctl::RhCaliResult})
      ui.setText(line, "The logger clock has been set.");
    parse(c.line);
    for (const Ctl line : {Ctl::SetLoggerResult, Ctl::TempCaliResult, Ctl::RhCaliResult})
      EXPECT_EQ(ui.text(line).empty(), c.cleared) << c.line;
  }
}

// Identification completes without a model name, and currDeviceId becomes 1.
TEST_F(Parser, AnIdentificationWithoutModelNameStillIdentifies) {
  parse("i AB");
  EXPECT_TRUE(app.link.gFlag & kFlagIdentified);
  EXPECT_EQ(app.dev.currDeviceId, 1);
}

// The fields are length, rate, unit and two hex words combined as high*65536+low, then converted
// by log2Pc. Hex 12AB is 4779 and F0 is 240. A rate of -2 is stored as 65534, its 16-bit wrap.
TEST_F(Parser, StatusReply) {
  app.link.sendCmdChar = 'M';
  reply("m 100 -2 c 12AB F0");
  EXPECT_EQ(app.dev.eLength, 100);
  EXPECT_EQ(app.dev.eSampleRate, 65534);
  EXPECT_EQ(app.dev.eSampleTime, log2Pc(4779U * 65536U + 240U, app.dev.eVersion, clock));
  EXPECT_TRUE(app.link.gFlag & kFlagStatus);
  EXPECT_EQ(app.link.sendCmdChar, 0);

  // The fourth field keeps only its first four hex digits, so 12ABCD gives 4779 just as 12AB did,
  // and the low word "1" gives 1.
  parse("m 7 600 F 12ABCD 1");
  EXPECT_EQ(app.dev.eSampleRate, 600);
  EXPECT_EQ(app.dev.eSampleTime, log2Pc(4779U * 65536U + 1U, app.dev.eVersion, clock));
}

// The two replies of a connection as they come off the port reach the main window and
// the model recognition.
TEST_F(Parser, IdentificationAndStatusRepliesReachTheMainWindow) {
  app.tx.wRecords = "records";
  app.tx.wRate = "Rate";
  app.tx.wUnit = "Unit";
  app.link.sendCmdChar = 'I';
  // "KB12V2.1" is split into the model name KB12 and the version 2.1, and that model gives index
  // 9. The rate of 60 seconds is shown as 00:01:00.
  reply("i ABC KB12V2.1");
  app.link.sendCmdChar = 'M';
  reply("m 100 60 C 0000 0000");

  EXPECT_EQ(ui.text(Ctl::MonitorId), "ID=ABC");
  EXPECT_EQ(ui.text(Ctl::MonitorStatus), "100 records, Rate=00:01:00, Unit=C");
  EXPECT_EQ(app.dev.currDeviceId, 9);
  EXPECT_FLOAT_EQ(app.dev.eVersion, 2.1F);
  EXPECT_EQ(app.dev.eDeviceName, "KB12");
  EXPECT_EQ(app.link.gFlag & (kFlagIdentified | kFlagStatus), kFlagIdentified | kFlagStatus);
}

// A missing or empty interval field rejects the whole status reply, leaving the stored length and
// rate untouched.
TEST_F(Parser, StatusWithoutIntervalIsNotTaken) {
  app.dev.eLength = 5;
  app.dev.eSampleRate = 60;
  for (const char* line : {"m 100", "m 100  C 12 34"}) {
    app.link.sendCmdChar = 'M';
    parse(line);
    EXPECT_EQ(app.dev.eLength, 5) << line;
    EXPECT_EQ(app.dev.eSampleRate, 60) << line;
    EXPECT_FALSE(app.link.gFlag & kFlagStatus) << line;
    // The line still ends the exchange, so the status is asked again on the next tick.
    EXPECT_EQ(app.link.sendCmdChar, 0) << line;
  }
}

// For model 5 the data field E3 is stored as 100030. Every record reloads fRecvD with
// kDownloadSilenceTicks, even while a stop is pending.
TEST_F(Parser, DataDuringADownload) {
  app.dev.currDeviceId = 5;
  app.link.fDownloadNow = 1;
  app.link.fRecvD = 3;
  parse("d E3");
  EXPECT_EQ(app.dev.eValue1, 100030);
  EXPECT_EQ(app.link.fRecvD, kDownloadSilenceTicks);

  // While a stop is pending the record is neither read nor stored.
  app.link.keyEnd = 1;
  app.link.fRecvD = 3;
  parse("d 235");
  EXPECT_EQ(app.dev.eValue1, 100030);
  EXPECT_EQ(app.link.fRecvD, kDownloadSilenceTicks);
}

// Outside a download a data line starts the stop: keyEnd is set, fEndCnt is loaded with
// kStopTicks, and the value is not stored.
TEST_F(Parser, DataOutsideADownloadStartsTheStop) {
  parse("d 235");
  EXPECT_EQ(app.link.keyEnd, 1);
  EXPECT_EQ(app.link.fEndCnt, kStopTicks);
  EXPECT_EQ(app.dev.eValue1, 0);

  // The single character d is no reply at all.
  app.link.keyEnd = 0;
  app.link.fEndCnt = 0;
  parse("d");
  EXPECT_EQ(app.link.keyEnd, 0);
}

// The calibration reply depends on the model. Model 5 only clears keyTempCali. Model 12 stores
// five integers and shows the temperature window. Model 18 stores two strings and shows the
// humidity window.
TEST_F(Parser, CalibrationReplyByModel) {
  // Models without calibration only end the read-back.
  app.dev.currDeviceId = 5;
  app.link.keyTempCali = 4;
  parse("r 1 2 3 4 5");
  EXPECT_EQ(app.link.keyTempCali, 0);
  EXPECT_EQ(app.cali.tempCaliData, (std::array<std::int32_t, 5>{}));

  app.dev.currDeviceId = 12;
  app.link.keyTempCali = 4;
  // The window is hidden first, so the visible check proves that the reply itself shows it.
  ui.hidePanel(app.win.idTempCali);
  parse("r 1 2 3 4 -5");
  EXPECT_EQ(app.cali.tempCaliData, (std::array<std::int32_t, 5>{1, 2, 3, 4, -5}));
  EXPECT_TRUE(ui.isPanelVisible(app.win.idTempCali));
  EXPECT_EQ(app.link.keyTempCali, 0);

  app.dev.currDeviceId = 18;
  app.link.keyTempCali = 4;
  parse("r 12.5 -3.0");
  EXPECT_EQ(app.cali.rhCaliZstr, "12.5");
  EXPECT_EQ(app.cali.rhCaliSstr, "-3.0");
  EXPECT_TRUE(ui.isPanelVisible(app.win.idRhCali));
  EXPECT_EQ(app.link.keyTempCali, 0);
}

// "t 1" dims the write buttons, while "t 0" and "t 2" leave them enabled. Any field value sets
// kFlagControlsSet.
TEST_F(Parser, SetupLockReplyDecidesTheWriteButtons) {
  app.dev.currDeviceId = 5;
  parse("t 1");
  EXPECT_TRUE(app.link.gFlag & kFlagControlsSet);
  EXPECT_TRUE(ui.dimmed(Ctl::SetLoggerOk));
  EXPECT_TRUE(ui.dimmed(Ctl::MonitorLoggerSetup));

  for (const char* line : {"t 0", "t 2", "t"}) {
    app.link.gFlag = 0;
    ui.setDimmed(Ctl::SetLoggerOk, true);
    parse(line);
    // "t" alone is a single character and ignored.
    const bool ignored = std::string(line) == "t";
    EXPECT_EQ((app.link.gFlag & kFlagControlsSet) != 0, !ignored) << line;
    EXPECT_EQ(ui.dimmed(Ctl::SetLoggerOk), ignored) << line;
  }
}

// '>' answers every command but clears only I, t and r. S, A, C, J and R stay outstanding. For M,
// any lower-case line clears it, as does "d 1" for D. A leading space, a digit, an upper-case
// letter or a lone character answers nothing.
TEST_F(Parser, CompletionDependsOnFirstCharacterAndCommand) {
  struct Case {
    std::string line;
    char outstanding;
    bool cleared;   // sendCmdChar back to 0
    bool answered;  // fCmdFail back to 0
  };
  const std::vector<Case> cases{
      {">", 'I', true, true},      {">", 't', true, true},     {">", 'r', true, true},
      {">", 'S', false, true},     {">", 'A', false, true},    {">", 'C', false, true},
      {">", 'J', false, true},     {">", 'R', false, true},    {"xy", 'M', true, true},
      {"t 0", 't', false, false},  {"r 1", 'r', false, false}, {"Xy", 'I', false, false},
      {"1abc", 'I', false, false}, {" >", 'I', false, false},  {"x", 'I', false, false},
      {"d", 'D', false, false},    {"d 1", 'D', true, true},   {"OK", 'Q', false, false},
  };
  for (const Case& c : cases) {
    app.link.sendCmdChar = c.outstanding;
    app.link.fCmdFail = 1;
    parse(c.line);
    EXPECT_EQ(app.link.sendCmdChar, c.cleared ? 0 : c.outstanding)
        << c.line << " / " << c.outstanding;
    EXPECT_EQ(app.link.fCmdFail, c.answered ? 0 : 1) << c.line << " / " << c.outstanding;
  }
}

// While a setting command is outstanding, every parsed line writes that command's message to the
// main window. 'A' writes an empty message.
TEST_F(Parser, SettingCommandsReportEveryParsedLine) {
  const std::vector<std::pair<char, std::string>> cases{{'S', "msg9"}, {'C', "msg10"}, {'A', ""}};
  for (const auto& [outstanding, message] : cases) {
    ui.setText(Ctl::MonitorMessage, "");
    app.link.sendCmdChar = outstanding;
    parse("OK");
    EXPECT_EQ(ui.text(Ctl::MonitorMessage), message) << outstanding;
  }
}

// One callback reads one line. The second line stays queued until the next call, and a third call
// on an empty queue must return without reading.
TEST_F(Parser, OnlyOneLinePerCarriageReturnEvent) {
  app.link.sendCmdChar = 'I';
  serial.receive("i AB KB12\r>\r");
  comPortCharDetCallBack(app, app.port.portNo);
  EXPECT_EQ(app.dev.eId, "AB");
  EXPECT_GT(serial.inQueueLength(app.port.portNo), 0);
  comPortCharDetCallBack(app, app.port.portNo);
  EXPECT_EQ(serial.inQueueLength(app.port.portNo), 0);
  // An empty queue reads nothing.
  comPortCharDetCallBack(app, app.port.portNo);
}

// A line is cut at 1024 characters and the rest, up to its carriage return, is dropped. With 1023
// x's the space lands at index 1023, so the 'i' falls beyond the cut and is never parsed.
TEST_F(Parser, LongLinesAreCutAndTheirRestDropped) {
  struct Case {
    std::string longLine;
    int kept;
  };
  const std::vector<Case> cases{
      {std::string(1024, 'x'), 1024},
      {std::string(1024, 'x') + " i EVIL KB12", 1024},
      {std::string(1023, 'x') + " i EVIL KB12", 1024},
      {std::string(5000, 'y') + " i EVIL KB12", 1024},
  };
  for (const Case& c : cases) {
    app.dev.eId = "";
    serial.receive(c.longLine + "\r");
    comPortCharDetCallBack(app, app.port.portNo);
    EXPECT_EQ(app.io.rx.rxLen, c.kept);
    EXPECT_EQ(serial.inQueueLength(app.port.portNo), 0) << "the rest of the line is dropped";
    EXPECT_EQ(app.dev.eId, "");
    reply("i AB KB12");
    EXPECT_EQ(app.dev.eId, "AB") << "the next line is read whole";
  }
}

// The fixed seed makes the 1500 rounds repeatable. Lines up to 1600 bytes check that the line
// length stays bounded, the text fields keep ten characters at most, keyTempCali stays at or below
// 4, and the queue is drained.
TEST_F(Parser, RandomBytesNeverBreakTheLink) {
  std::mt19937 random(1234567);
  std::uniform_int_distribution<int> length(0, 1600);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> pick(0, 9);
  const std::string letters = ">imdrtx ";
  for (int round = 0; round < 1500; ++round) {
    std::string line(static_cast<std::size_t>(length(random)), ' ');
    for (char& c : line) {
      // Mostly protocol-like characters, so that the keywords get their fields too.
      c = pick(random) < 4 ? letters[static_cast<std::size_t>(byte(random)) % letters.size()]
                           : static_cast<char>(byte(random));
    }
    // Indexes 0 to 25 include models with and without each form.
    app.dev.currDeviceId = byte(random) % 26;
    app.link.fDownloadNow = static_cast<std::uint8_t>(byte(random) & 1);
    app.link.keyTempCali = static_cast<std::uint8_t>(byte(random) % 5);
    // Picks one of the eleven command letters as the outstanding command.
    app.link.sendCmdChar = "IMtDQrACJRS"[byte(random) % 11];
    serial.receive(line + "\r");
    serial.deliver();
    ASSERT_GE(app.io.rx.rxLen, 0);
    ASSERT_LE(app.io.rx.rxLen, kRxLineMax);
    ASSERT_LE(app.dev.eId.size(), 10U);
    ASSERT_LE(app.dev.eDeviceName.size(), 10U);
    ASSERT_LE(app.cali.rhCaliZstr.size(), 10U);
    ASSERT_LE(app.link.keyTempCali, 4);
    ASSERT_EQ(serial.inQueueLength(app.port.portNo), 0);
  }
}

}  // namespace
}  // namespace quilm
