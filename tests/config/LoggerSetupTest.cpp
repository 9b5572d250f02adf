// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/config/LoggerSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/SetupFixture.h"

namespace quilm {
namespace {

using Strings = std::vector<std::string>;

// Tests drive the logger setup window through the shared fixture. open(index) builds the window
// for a catalogue index, and type, choose, interval, limits and press act on its controls. sendAll
// then returns the commands written to the port, and popupTexts returns the warning boxes raised.
// The checks cover the list items each model gets, the defaults taken from what the logger
// reported, the checks OK makes before anything is sent, the exact alarm and setup command
// strings, and how the lock reply dims the write buttons.
class LoggerSetup : public testing::SetupFixture {};

TEST_F(LoggerSetup, OpeningBuildsTheWindowForTheModel) {
  // In this table only index 4 has a dimmed channel list, and only index 4 offers lower-case unit
  // letters besides 'C' and 'F'.
  struct Case {
    int index;
    std::vector<int> points;
    std::vector<int> modes;
    std::vector<int> channels;
    bool channelListDimmed;
    std::vector<int> units;
    bool calibration;
  } const cases[] = {
      {15, {2, 1, 0}, {20}, {0}, false, {'C', 'F'}, false},
      {4, {5, 4, 3, 2, 1, 0}, {20, 0, 1}, {0, 2}, true, {'C', 'F', 'c', 'f'}, false},
      {9, {3, 2, 1, 0}, {20, 0, 2, 3, 4}, {0, 1}, false, {'C', 'F'}, false},
      {12, {3, 2, 1, 0}, {20, 0, 2, 3, 4}, {0, 1}, false, {'C', 'F'}, true},
      {13, {5, 4, 3, 2, 1, 0}, {20, 0, 2, 3, 4}, {0, 1, 2}, false, {'C', 'F'}, true},
      {18, {5, 4, 3, 2, 1, 0}, {20, 0, 2, 3, 4}, {0, 2}, false, {'C', 'F'}, true},
      {24, {5, 4, 3, 2, 1, 0}, {20, 0, 2, 3}, {0, 2}, false, {'C', 'F'}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.index));
    // Clearing gFlag before each open shows that opening the window is what turns the
    // clock-follows-PC state back on.
    app.link.gFlag = 0;
    open(c.index);
    EXPECT_TRUE(windowShown());
    EXPECT_TRUE(clockFollowsPc());
    // The lists hold codes, not labels; sample-point codes run from the largest count down, so
    // code 5 is 16000 and code 0 is 1000.
    EXPECT_EQ(listValues(Ctl::SetLoggerSamplePoints), c.points);
    EXPECT_EQ(listValues(Ctl::SetLoggerStartMode), c.modes);
    EXPECT_EQ(listValues(Ctl::SetLoggerAlarmChannel), c.channels);
    EXPECT_EQ(ui.dimmed(Ctl::SetLoggerAlarmChannel), c.channelListDimmed);
    EXPECT_EQ(listValues(Ctl::SetLoggerUnit), c.units);
    // The calibration control and its title are dimmed together, and only the calibrating indices
    // 12, 13 and 18 leave them usable.
    EXPECT_EQ(ui.dimmed(Ctl::SetLoggerCali), !c.calibration);
    EXPECT_EQ(ui.dimmed(Ctl::SetLoggerCaliTitle), !c.calibration);
    // A model that cannot be calibrated shows no greyed line saying that it can.
    EXPECT_EQ(ui.text(Ctl::SetLoggerCaliTitle).empty(), !c.calibration);
    // The first start mode is the immediate one: no start date to enter.
    EXPECT_TRUE(ui.dimmed(Ctl::SetLoggerStartDate));
    // Whatever the model, the defaults are a one-second interval and limits of 30 and 10; both
    // date and time come from the fixture clock.
    EXPECT_EQ(ui.number(Ctl::SetLoggerRateSec), 1.0);
    EXPECT_EQ(ui.number(Ctl::SetLoggerHighAlarm), 30.0);
    EXPECT_EQ(ui.number(Ctl::SetLoggerLowAlarm), 10.0);
    EXPECT_EQ(ui.text(Ctl::SetLoggerStartDate), "05-17-2024");
    EXPECT_EQ(ui.text(Ctl::SetLoggerClockTime), "10:20:30");
  }
}

// The fields describe the logger on the port: its interval, a count of records that holds
// what it has recorded, and limits that name the unit of the channel they belong to.
TEST_F(LoggerSetup, FieldsStartFromWhatTheLoggerReported) {
  // The degree words are set here so that the limit labels below show which unit they belong to.
  app.tx.wDegree = {"°C", "°F"};
  app.tx.wRhUnit = "%RH";
  app.dev.eSampleRate = 3725;  // 1 h 2 min 5 s
  app.dev.eLength = 3 * 2500;  // three values a record: 2500 records, held by 4000
  // Index 13 offers all six point codes and three alarm channels, so channel 2 can be picked
  // below.
  open(13);
  // 3725 seconds splits as 1 × 3600 + 2 × 60 + 5 across the three rate fields.
  EXPECT_EQ(ui.number(Ctl::SetLoggerRateHour), 1.0);
  EXPECT_EQ(ui.number(Ctl::SetLoggerRateMin), 2.0);
  EXPECT_EQ(ui.number(Ctl::SetLoggerRateSec), 5.0);
  EXPECT_EQ(ui.listIndex(Ctl::SetLoggerSamplePoints), 3);  // 16000 12000 8000 4000 …
  EXPECT_EQ(ui.label(Ctl::SetLoggerHighAlarm), "High limit (°C)");
  // Changing the unit relabels both limits with the other degree word.
  choose(Ctl::SetLoggerUnit, 'F');
  EXPECT_EQ(ui.label(Ctl::SetLoggerLowAlarm), "Low limit (°F)");
  // On index 13, channel 2 carries the humidity unit, and its high limit shows the channel's own
  // default of 70 rather than the temperature value.
  choose(Ctl::SetLoggerAlarmChannel, 2);
  EXPECT_EQ(ui.label(Ctl::SetLoggerHighAlarm), "High limit (%RH)");
  EXPECT_EQ(ui.number(Ctl::SetLoggerHighAlarm), 70.0);
}

TEST_F(LoggerSetup, ListsShowTheLanguageWords) {
  // Index 11 names its two channels with the KBX22 temperature words instead of the generic
  // temperature and humidity words.
  app.tx.wTemperature_KBX22 = "T1";
  app.tx.wTemperature2_KBX22 = "T2";
  app.tx.wTemperature = "Air";
  app.tx.wHumidity = "RH";
  open(11);
  EXPECT_EQ(listLabels(Ctl::SetLoggerStartMode),
            (Strings{app.tx.wStartMode20, app.tx.wStartMode0, app.tx.wStartMode2,
                     app.tx.wStartMode3, app.tx.wStartMode4}));
  EXPECT_EQ(listLabels(Ctl::SetLoggerAlarmChannel),
            (Strings{app.tx.wTemperature_KBX22, app.tx.wTemperature2_KBX22}));
  EXPECT_EQ(listLabels(Ctl::SetLoggerSamplePoints),
            (Strings{"16000", "12000", "8000", "4000", "2000", "1000"}));
  // If every language word were empty, the label comparison above would pass with an empty
  // start-mode word, so this check guards against that.
  EXPECT_FALSE(app.tx.wStartMode20.empty());
  // Index 4 uses the generic temperature and humidity words and shows four unit words.
  open(4);
  EXPECT_EQ(listLabels(Ctl::SetLoggerAlarmChannel), (Strings{"Air", "RH"}));
  EXPECT_EQ(listLabels(Ctl::SetLoggerUnit),
            (Strings{app.tx.wUnit1, app.tx.wUnit2, app.tx.wUnit3, app.tx.wUnit4}));
}

TEST_F(LoggerSetup, UnitFollowsTheLoggersUnit) {
  for (const char unit : {'C', 'F', 'f', 'c'}) {
    app.dev.eUnit = unit;
    open(4);
    // Each letter and its lower-case form land on the same list position: 'F' and 'f' on position
    // 1, 'C' and 'c' on position 0.
    EXPECT_EQ(ui.listIndex(Ctl::SetLoggerUnit), unit == 'F' || unit == 'f' ? 1 : 0) << unit;
    // A lower-case unit of this model means its humidity alarm is the one shown.
    EXPECT_EQ(app.lp.currAlarmChannel, unit == 'f' || unit == 'c' ? 2 : 0) << unit;
  }
}

// The interval may be from 1 through 43200 seconds. The start date and time are only checked for
// mode 0, and only after the interval passes.
TEST_F(LoggerSetup, OkRefusesWhatTheLoggerCannotTake) {
  struct Case {
    const char* what;
    int hours, minutes, seconds;
    int mode;
    const char* date;
    const char* time;
    double high, low;
    std::string warning;  // empty: accepted
  } const cases[] = {
      {"twelve hours", 12, 0, 0, 20, "", "", 30, 10, ""},
      {"a second more", 12, 0, 1, 20, "", "", 30, 10, "warn11/warn18"},
      {"no interval", 0, 0, 0, 20, "", "", 30, 10, "warn11/warn18"},
      {"immediate start ignores the date", 0, 0, 1, 20, "", "", 30, 10, ""},
      {"dated start", 0, 1, 0, 0, "06-01-2024", "08:00:00", 30, 10, ""},
      {"dated start, no such day", 0, 1, 0, 0, "02-30-2024", "08:00:00", 30, 10,
       "warn11/warn12 Enter it as MM-DD-YYYY."},
      {"dated start, no such time", 0, 1, 0, 0, "06-01-2024", "24:00:00", 30, 10, "warn11/warn13"},
      {"interval checked before the date", 0, 0, 0, 0, "bad", "bad", 30, 10, "warn11/warn18"},
      {"equal limits", 0, 0, 1, 20, "", "", 20, 20, ""},
      {"high below low", 0, 0, 1, 20, "", "", 10, 20, "warn11/warn14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open(9);
    ui.clearPopups();
    // Both keys are reset so that each case shows for itself whether OK accepted the setting.
    app.link.keySetAlarm = app.link.keySetting = 0;
    interval(c.hours, c.minutes, c.seconds);
    choose(Ctl::SetLoggerStartMode, c.mode);
    type(Ctl::SetLoggerStartDate, c.date);
    type(Ctl::SetLoggerStartTime, c.time);
    limits(c.high, c.low);
    press(Ctl::SetLoggerOk);
    const bool accepted = c.warning.empty();
    EXPECT_EQ(popupTexts(), accepted ? Strings{} : Strings{c.warning});
    // An accepted setting raises both keySetAlarm and keySetting to 1; a refused one leaves both
    // at 0.
    EXPECT_EQ(app.link.keySetAlarm, accepted ? 1 : 0);
    EXPECT_EQ(app.link.keySetting, accepted ? 1 : 0);
    // Only a sent setting stops the running clock; the window stays open either way.
    EXPECT_EQ(clockFollowsPc(), !accepted);
    EXPECT_TRUE(windowShown());
  }
  // A high limit below the low one lifts the low limit to it.
  EXPECT_EQ(ui.number(Ctl::SetLoggerLowAlarm), 10.0);
  // The last case sets a high limit of 10 and a low limit of 20, so the stored low limit of
  // channel 0 becomes 10 as well.
  EXPECT_EQ(app.lp.lpTmpLow[0], 10.0);
}

TEST_F(LoggerSetup, SettingGoesOutAsAlarmThenSetupAndClosesTheWindow) {
  open(9);
  ui.setListIndex(Ctl::SetLoggerSamplePoints, 1);  // 4000 points
  interval(0, 10, 0);
  // Channel 0 gets 30 and -10 here, then channel 1 gets 40.5 and 0 after the list switches, so
  // each channel keeps its own pair.
  limits(30.0, -10.0);
  choose(Ctl::SetLoggerAlarmChannel, 1);
  limits(40.5, 0.0);
  press(Ctl::SetLoggerOk);
  // The alarm line gives high then low per channel in tenths: 30→300, -10→-100, 40.5→405, 0→0. The
  // setup line gives 600 s, unit C, mode 20 and point code 2, which is list position 1 of index
  // 9's {3,2,1,0}.
  EXPECT_EQ(sendAll(), (Strings{"A 300 -100 405 0\r", "S 600 C 20 2\r"}));
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "msg9");
  // A sent setting closes the window, whereas a refused one leaves it open.
  EXPECT_FALSE(windowShown());
}

TEST_F(LoggerSetup, DatedStartTravelsAsATimeCounter) {
  open(13);
  choose(Ctl::SetLoggerStartMode, 0);
  EXPECT_FALSE(ui.dimmed(Ctl::SetLoggerStartDate));
  type(Ctl::SetLoggerStartDate, "06-15-2024");
  type(Ctl::SetLoggerStartTime, "12:30:00");
  choose(Ctl::SetLoggerUnit, 'F');
  press(Ctl::SetLoggerOk);
  const Strings sent = sendAll();
  ASSERT_EQ(sent.size(), 2U);
  // With a dated start, the time counter 771769800 for 06-15-2024 12:30:00 replaces the mode
  // number 20 in the third field. The final 5 is list position 0 of index 13's point codes.
  EXPECT_EQ(sent[1], "S 1 F 771769800 5\r");
}

TEST_F(LoggerSetup, HumidityAlarmOfTheModelWhoseUnitPicksTheChannel) {
  open(4);
  limits(35.0, 5.0);
  // On index 4, the lower-case 'f' switches the shown alarm to humidity channel 2.
  choose(Ctl::SetLoggerUnit, 'f');
  // The humidity limits are shown, still their own defaults; the temperature's are kept.
  EXPECT_EQ(ui.number(Ctl::SetLoggerHighAlarm), 70.0);
  EXPECT_EQ(ui.number(Ctl::SetLoggerLowAlarm), 30.0);
  limits(90.0, 10.0);
  press(Ctl::SetLoggerOk);
  // Only the humidity pair goes out, in tenths (90→900, 10→100), and the setup line carries the
  // lower-case unit letter.
  EXPECT_EQ(sendAll(), (Strings{"A 900 100\r", "S 1 f 20 5\r"}));
  choose(Ctl::SetLoggerUnit, 'C');
  // Switching back to 'C' shows the temperature limits typed before the switch.
  EXPECT_EQ(ui.number(Ctl::SetLoggerHighAlarm), 35.0);
  EXPECT_EQ(ui.number(Ctl::SetLoggerLowAlarm), 5.0);
}

TEST_F(LoggerSetup, LimitsInTheModelsOwnForm) {
  struct Case {
    int index;
    char unit;
    // Index 1 sends thermistor counts, and 25 °C or 77 °F both give 703. Index 3 drops the °F
    // fraction, then sends Celsius tenths: (100 − 32) / 1.8 = 37.7 gives 377. Index 5 sends tenths
    // of the unit shown.
    double high, low;
    const char* alarm;
  } const cases[] = {
      {1, 'C', 25.0, 25.0, "A 703 703\r"},  // thermistor counts
      {1, 'F', 77.0, 77.0, "A 703 703\r"},
      {3, 'F', 100.0, 32.0, "A 377 0\r"},  // tenths of a degree Celsius
      {3, 'F', 100.9, 32.0, "A 377 0\r"},
      {5, 'F', 100.9, -3.3, "A 1009 -33\r"},  // tenths of the unit shown
  };
  for (const auto& c : cases) {
    open(c.index);
    choose(Ctl::SetLoggerUnit, c.unit);
    limits(c.high, c.low);
    press(Ctl::SetLoggerOk);
    const Strings sent = sendAll();
    ASSERT_FALSE(sent.empty()) << c.index;
    // Only the first command, the alarm line, is compared.
    EXPECT_EQ(sent[0], c.alarm) << c.index << " " << c.unit << " " << c.high;
  }
}

TEST_F(LoggerSetup, ChannelChangeKeepsEachChannelsLimits) {
  open(13);
  limits(25.0, 15.0);
  // Channel 2 starts from its own default high limit of 70.
  choose(Ctl::SetLoggerAlarmChannel, 2);
  EXPECT_EQ(ui.number(Ctl::SetLoggerHighAlarm), 70.0);
  limits(80.0, 20.0);
  // Returning to channel 0 restores the 25 and 15 entered before the switch.
  choose(Ctl::SetLoggerAlarmChannel, 0);
  EXPECT_EQ(ui.number(Ctl::SetLoggerHighAlarm), 25.0);
  EXPECT_EQ(ui.number(Ctl::SetLoggerLowAlarm), 15.0);

  // Limits out of order: the list goes back, the low limit is lifted, nothing is lost.
  limits(12.0, 18.0);
  choose(Ctl::SetLoggerAlarmChannel, 2);
  // With high 12 below low 18, the switch warns and puts the list back on channel 0. It lifts the
  // low limit to 12 and keeps channel 2's stored 80 and 20.
  EXPECT_EQ(popupTexts(), Strings{"warn11/warn14"});
  EXPECT_EQ(ui.listValue(Ctl::SetLoggerAlarmChannel), 0);
  EXPECT_EQ(app.lp.currAlarmChannel, 0);
  EXPECT_EQ(ui.number(Ctl::SetLoggerLowAlarm), 12.0);
  EXPECT_EQ(app.lp.lpTmpHigh[2], 80.0);
  EXPECT_EQ(app.lp.lpTmpLow[2], 20.0);
  // Both limit fields are bounded by the 16-bit tenths range also used for LimitMaxVal and
  // LimitMinVal.
  EXPECT_EQ(ui.control(Ctl::SetLoggerHighAlarm).maximum, 3276.7);
  EXPECT_EQ(ui.control(Ctl::SetLoggerLowAlarm).minimum, -3276.8);
}

TEST_F(LoggerSetup, CancelExitAndCloseSendNothing) {
  for (const bool viaClose : {false, true}) {
    for (const Ctl button : {Ctl::SetLoggerCancel, Ctl::SetLoggerExit}) {
      open(9);
      limits(50.0, 0.0);
      if (viaClose) {
        // The window's close event takes the same path as the Cancel and Exit buttons.
        ui.fireClose(PanelId::SetLogger);
      } else {
        press(button);
      }
      EXPECT_FALSE(windowShown());
      // Leaving without sending also stops the clock from following the PC.
      EXPECT_FALSE(clockFollowsPc());
      EXPECT_EQ(sendAll(), Strings{});
    }
  }
}

TEST_F(LoggerSetup, UnansweredSettingKeepsTheWindowOpen) {
  // Every command gets an empty reply, so the logger never answers.
  serial.setResponder([](std::string_view) { return std::string(); });
  open(9);
  press(Ctl::SetLoggerOk);
  // The unanswered alarm line, holding index 9's default limits 30 and 10 in tenths for both
  // channels, stops the sequence before the setup line is sent.
  EXPECT_EQ(sendAll(), Strings{"A 300 100 300 100\r"});
  EXPECT_EQ(popupTexts(), Strings{"warn9/warn16"});
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "warn16");
  EXPECT_TRUE(windowShown());
}

TEST_F(LoggerSetup, WriteButtonsFollowTheLock) {
  open(12);
  for (const auto& [reply, dimmed] :
       std::vector<std::pair<const char*, bool>>{{"t 1", true}, {"t 0", false}, {"t 1", true}}) {
    // The reply "t 1" dims every write button and "t 0" restores them; the third reply checks that
    // they dim again.
    parse(reply);
    for (const Ctl button : {Ctl::MonitorLoggerSetup, Ctl::SetLoggerOk, Ctl::SetLoggerClockOk,
                             Ctl::SetLoggerIdOk, Ctl::SetLoggerCali}) {
      EXPECT_EQ(ui.dimmed(button), dimmed) << reply << " " << ctlInfo(button)->name;
    }
  }
  // A new model rebuilds the window; a locked logger keeps its calibration closed.
  updatePanelLogSetting(app);
  EXPECT_FALSE(ui.dimmed(Ctl::SetLoggerCaliTitle));
  EXPECT_TRUE(ui.dimmed(Ctl::SetLoggerCali));

  // This model's main-window setup button never comes back.
  open(24);
  SetLoggerDisable(app);
  // A disable and then enable cycle restores the window's OK button but leaves index 24's
  // main-window setup button dimmed.
  SetLoggerEnable(app);
  EXPECT_TRUE(ui.dimmed(Ctl::MonitorLoggerSetup));
  EXPECT_FALSE(ui.dimmed(Ctl::SetLoggerOk));
}

TEST_F(LoggerSetup, FieldsTakeAtMostElevenCharacters) {
  open(9);
  for (const Ctl field : {Ctl::SetLoggerStartDate, Ctl::SetLoggerStartTime, Ctl::SetLoggerClockDate,
                          Ctl::SetLoggerClockTime, Ctl::SetLoggerId}) {
    // Fifteen characters are cut to the first eleven for each date, time and identifier field.
    ui.setText(field, "123456789012345");
    EXPECT_EQ(ui.text(field).size(), 11U) << ctlInfo(field)->name;
  }
}

}  // namespace
}  // namespace quilm
