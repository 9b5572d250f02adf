// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Serial.h"
#include "core/link/Link.h"
#include "link/LinkFixture.h"
#include "model/clock/Clock.h"

namespace quilm {
namespace {

using testing::LinkFixture;

// The fixture's limits and calibration values are chosen so each expected command text shows which
// fields a model sends: pair i is (lpHighLimit[i], lpLowLimit[i]), giving 500/-200, 300/-100 and
// 900/100.
class Encoder : public LinkFixture {
 protected:
  Encoder() {
    app.lp.lpHighLimit = {500, 300, 900};
    app.lp.lpLowLimit = {-200, -100, 100};
    // The 'R' text for models 12 and 13 sends these five integers, including the negative last
    // one; model 18 sends the two humidity strings as they are.
    app.cali.tempCaliData = {1, 2, 3, 4, -5};
    app.cali.rhCaliZstr = "12.5";
    app.cali.rhCaliSstr = "-3.0";
  }

  // Sets the model index and unit before building, because the 'A' and 'R' forms depend on both
  // and leave other state alone.
  std::string commandFor(int index, char letter, char unit = 'C') {
    app.dev.currDeviceId = index;
    app.lp.lpUnit = unit;
    return buildCommand(app, letter);
  }
};

// A letter without fields becomes the letter followed by a carriage return. A letter with no
// command form, including NUL and lower-case 'q', builds an empty string.
TEST_F(Encoder, CommandsWithoutFields) {
  for (const char letter : {'I', 'M', 't', 'D', 'Q', 'r'}) {
    EXPECT_EQ(buildCommand(app, letter), (std::string{letter, '\r'}));
  }
  for (const char letter : {'Z', 'i', '\0', 'q'})
    EXPECT_EQ(buildCommand(app, letter), "");
}

TEST_F(Encoder, SetupIdentifierAndClock) {
  app.lp.lpSampleRate = 600;
  app.lp.lpUnit = 'C';
  app.lp.lpSchedule = 20;  // a start-mode code travels unchanged
  app.lp.lpSamplePoints = 3;
  // The fields are space separated in the order rate, unit, schedule, points, and building leaves
  // lpSchedule as it was.
  EXPECT_EQ(buildCommand(app, 'S'), "S 600 C 20 3\r");
  EXPECT_EQ(app.lp.lpSchedule, 20U);

  // 0x105 is 261 and its low byte is 5, so the text ends in 5.
  app.lp.lpSamplePoints = 0x105;  // only the low byte travels
  EXPECT_EQ(buildCommand(app, 'S'), "S 600 C 20 5\r");

  app.lp.lpSetId = "ABC";
  app.lp.lpSleep = 1;
  EXPECT_EQ(buildCommand(app, 'J'), "J ABC 1\r");
  // Sixteen characters are set and the first eleven are sent, "ABCDEFGHIJK".
  app.lp.lpSetId = "ABCDEFGHIJKLMNOP";  // the logger's field holds 11 characters
  EXPECT_EQ(buildCommand(app, 'J'), "J ABCDEFGHIJK 1\r");

  // Firmware above 2.21 takes the time counter unchanged; it is stored back in logger form.
  app.dev.eVersion = 2.4F;
  app.lp.rtcValue = 770000000;
  // The expected value comes from the same pc2Log conversion, so the test checks both the sent
  // counter and that rtcValue is overwritten with it.
  const std::uint32_t loggerForm = pc2Log(770000000, 2.4F);
  EXPECT_EQ(buildCommand(app, 'C'), "C " + std::to_string(loggerForm) + "\r");
  EXPECT_EQ(app.lp.rtcValue, loggerForm);
}

struct AlarmCase {
  std::vector<int> indexes;
  char unit;
  std::string text;  // empty: no form, nothing is sent
};

// Model 4 picks the pair by the case of the unit letter: upper-case sends the first pair and
// lower-case sends the third. Indexes 0 and 2, a negative index and out-of-range indexes have no
// form.
TEST_F(Encoder, AlarmLimitsByModel) {
  const std::vector<AlarmCase> cases{
      {{1, 3, 5, 6, 7, 8, 15}, 'C', "A 500 -200\r"},
      {{4}, 'F', "A 500 -200\r"},
      {{4}, 'C', "A 500 -200\r"},
      {{4}, 'f', "A 900 100\r"},
      {{4}, 'c', "A 900 100\r"},
      {{18, 19, 20, 24}, 'C', "A 500 -200 900 100\r"},
      {{9, 11, 12, 14, 16, 21}, 'C', "A 500 -200 300 -100\r"},
      {{10, 13, 17, 22, 23}, 'C', "A 500 -200 300 -100 900 100\r"},
      {{0, 2, -1, 25, 1000}, 'C', ""},
  };
  for (const AlarmCase& c : cases) {
    for (const int index : c.indexes) {
      EXPECT_EQ(commandFor(index, 'A', c.unit), c.text) << "index " << index << " unit " << c.unit;
    }
  }
}

TEST_F(Encoder, CalibrationByModel) {
  for (const int index : {12, 13})
    EXPECT_EQ(commandFor(index, 'R'), "R 1 2 3 4 -5\r");
  EXPECT_EQ(commandFor(18, 'R'), "R 12.5 -3.0\r");
  for (const int index : {0, 1, 2, 4, 9, 10, 19, 24, 25}) {
    EXPECT_EQ(commandFor(index, 'R'), "") << "index " << index;
  }
}

// sendCommand returns false and writes nothing when the build is empty. txBuf keeps the last text
// that was actually built.
TEST_F(Encoder, SendWritesTheTextOrNothing) {
  app.dev.currDeviceId = 5;
  EXPECT_TRUE(sendCommand(app, 'A'));
  EXPECT_EQ(serial.takeWritten(), std::vector<std::string>{"A 500 -200\r"});
  EXPECT_EQ(app.io.txBuf, "A 500 -200\r");

  // No form for this model: nothing written, the last text stays.
  app.dev.currDeviceId = 2;
  EXPECT_FALSE(sendCommand(app, 'A'));
  EXPECT_FALSE(sendCommand(app, 'R'));
  EXPECT_TRUE(serial.takeWritten().empty());
  EXPECT_EQ(app.io.txBuf, "A 500 -200\r");

  // A closed port swallows the command; the missing reply tells the scheduler.
  serial.close(app.port.portNo);
  EXPECT_TRUE(sendCommand(app, 'I'));
  EXPECT_TRUE(serial.takeWritten().empty());
}

}  // namespace
}  // namespace quilm
