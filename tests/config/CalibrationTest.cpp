// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration windows on the in-memory run-times, against a logger that keeps what is
// written to it and reads it back, perhaps altered.
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/base/state/LinkState.h"
#include "core/config/Calibration.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/SetupFixture.h"

namespace quilm {
namespace {

using Strings = std::vector<std::string>;

// These indices are passed to open(). The tests treat 12 and 13 as temperature models with five
// values, and 18 as a humidity model with a zero and a span.
constexpr int kTempModel = 12;
constexpr int kTempModel2 = 13;
constexpr int kRhModel = 18;

class CalibrationDialogs : public testing::SetupFixture {
 protected:
  CalibrationDialogs() {
    // When answering is off, and for empty writes, the responder replies nothing, which the code
    // under test sees as a silent logger. A read "r\r" gets the stored values followed by the
    // prompt. A write starting with 'R' keeps the text between "R " and the final carriage return,
    // so "R 701 1000 1350 1800 2550\r" stores "701 1000 1350 1800 2550".
    serial.setResponder([this](std::string_view written) -> std::string {
      if (!answering || written.empty()) return "";
      if (written == "r\r") return readReply() + "\r>\r";
      if (written.front() == 'R') {
        stored = std::string(written.substr(2, written.size() - 3));
        return ">\r";
      }
      return ">\r";
    });
  }

  // What the logger reports: the values last written, passed through `alter`.
  std::string readReply() const {
    // alter changes only the reply, never stored, so each later read shows the same alteration
    // until alter is cleared.
    std::string text = stored;
    if (alter) alter(text);
    return "r " + text;
  }

  // Ticks until the calibration request and its exchange are over; returns the commands.
  Strings runLink(int ticksMax = 40) {
    Strings sent;
    for (int k = 0; k < ticksMax; ++k) {
      ui.tick();
      serial.deliver();
      for (std::string& w : serial.takeWritten())
        sent.push_back(std::move(w));
      if (!app.link.sendCmdChar && app.link.keyTempCali == kCaliIdle) break;
    }
    return sent;
  }

  void openCalibration(int index) {
    // Running the link after open() drains the exchange that opening starts, so the commands
    // collected later belong to the button alone.
    open(index);
    runLink();
    press(Ctl::SetLoggerCali);
  }

  bool shown(int panel) const { return ui.isPanelVisible(panel); }
  std::string message() const { return ui.text(Ctl::MonitorMessage); }

  bool answering = true;
  std::string stored = "701 1000 1350 1800 2550";
  std::function<void(std::string&)> alter;
};

TEST_F(CalibrationDialogs, ButtonReadsTheLoggerThenShowsItsWindow) {
  const struct {
    int index;
    const char* stored;
    std::array<std::int32_t, 5> temperature;  // for a temperature model
  } cases[] = {
      {kTempModel, "701 1000 1350 1800 2550", {701, 1000, 1350, 1800, 2550}},
      {kTempModel2, "-5 12 -3 40 99", {-5, 12, -3, 40, 99}},
      {kRhModel, "-1.50 2.5", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const bool temperature = c.index != kRhModel;
    stored = c.stored;
    openCalibration(c.index);
    // Neither window appears until the logger's reply arrives.
    EXPECT_FALSE(shown(app.win.idTempCali) || shown(app.win.idRhCali));  // not before the reply
    EXPECT_EQ(runLink(), Strings{"r\r"});
    EXPECT_EQ(shown(app.win.idTempCali), temperature);
    EXPECT_EQ(shown(app.win.idRhCali), !temperature);
    if (temperature) {
      EXPECT_EQ(app.cali.tempCaliData, c.temperature);
      EXPECT_EQ(ui.number(Ctl::TempCaliValue1), c.temperature[1]);
      EXPECT_EQ(ui.number(Ctl::TempCaliValue2), c.temperature[2]);
      EXPECT_EQ(ui.number(Ctl::TempCaliValue3), c.temperature[3]);
      EXPECT_EQ(ui.text(Ctl::TempCaliStep1), "Value 1");  // the window's texts were loaded
    } else {
      EXPECT_EQ(ui.text(Ctl::RhCaliZero), "-1.50");
      EXPECT_EQ(ui.text(Ctl::RhCaliSpan), "2.5");
      EXPECT_EQ(ui.label(Ctl::RhCaliZero), "Zero (0 or less)");
    }
    EXPECT_EQ(app.link.keyTempCali, kCaliIdle);
    ui.hidePanel(app.win.idTempCali);
    ui.hidePanel(app.win.idRhCali);
  }
}

TEST_F(CalibrationDialogs, SilentLoggerShowsNoWindow) {
  for (const int index : {kTempModel, kRhModel}) {
    SCOPED_TRACE(index);
    openCalibration(index);
    ui.setText(Ctl::MonitorMessage, "");
    ui.clearPopups();
    // Answering is turned off only after opening, so only the calibration read goes unanswered.
    answering = false;
    EXPECT_EQ(runLink(), Strings{"r\r"});
    EXPECT_FALSE(shown(app.win.idTempCali));
    EXPECT_FALSE(shown(app.win.idRhCali));
    EXPECT_EQ(message(), "warn16");
    EXPECT_EQ(popupTexts(), Strings{"warn9/warn16"});
    answering = true;
  }
}

TEST_F(CalibrationDialogs, ModelWithoutCalibrationRequestsNothing) {
  // Index 9 has no calibration: the button leaves the key idle and sends no command.
  open(9);
  runLink();
  press(Ctl::SetLoggerCali);
  EXPECT_EQ(app.link.keyTempCali, kCaliIdle);
  EXPECT_TRUE(runLink().empty());
}

TEST_F(CalibrationDialogs, TemperatureSetWritesReadsBackAndJudges) {
  const struct {
    const char* logger;
    std::function<void(std::string&)> alter;
    const char* verdict;
  } cases[] = {
      {"stores the values", nullptr, "msg16"},
      {"changes value 0", [](std::string& t) { t.replace(0, t.find(' '), "700"); }, "warn17"},
      {"changes value 4", [](std::string& t) { t.replace(t.rfind(' ') + 1, 4, "2551"); }, "warn17"},
      {"reports other values", [](std::string& t) { t = "-200 100 200 300 567"; }, "warn17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logger);
    openCalibration(kTempModel);
    runLink();
    ui.setNumber(Ctl::TempCaliValue1, 1000);
    ui.setNumber(Ctl::TempCaliValue2, 1350);
    ui.setNumber(Ctl::TempCaliValue3, 1800);
    alter = c.alter;
    // The write carries the three typed values together with 701 and 2550 for the ends. The
    // read-back is compared with what was written: any difference in any of the five values gives
    // warn17, and a match gives msg16.
    press(Ctl::TempCaliSet);
    // Values 0 and 4 are derived from the three typed ones before the write.
    EXPECT_EQ(runLink(), (Strings{"R 701 1000 1350 1800 2550\r", "r\r"}));
    EXPECT_EQ(message(), c.verdict);
    EXPECT_TRUE(shown(app.win.idTempCali));  // the verdict leaves the window as it was
    EXPECT_EQ(ui.number(Ctl::TempCaliValue2), 1350.0);
    alter = nullptr;
  }
}

TEST_F(CalibrationDialogs, HumiditySetChecksTheTypedNumbers) {
  const struct {
    const char* zero;
    const char* span;
    bool accepted;
  } cases[] = {
      {"-1.5", "2.0", true},   {"0", "15.0", true},     {"-.5", "15", true},
      {"0.1", "5.0", false},   {"-1.5", "15.5", false}, {"-1.5", "1.9", false},
      {"1e1", "5.0", false},   {"-1.5", "1e1", false},  {"", "5.0", false},
      {"-1.5", "", false},     {"-", "5.0", false},     {"-1.5", ".", false},
      {" -1.5", "5.0", false}, {"-1,5", "5.0", false},
  };
  // A pair is accepted when the zero is at most 0 and the span lies in 2.0..15.0, both written as
  // plain decimals with an optional leading minus and optional digits before the point. Exponents,
  // empty fields, a bare sign or point, a leading space and a comma are all refused. An accepted
  // pair is written exactly as typed, "-.5" included.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zero) + " / " + c.span);
    // stored is reset in each case, because an accepted write from the previous case overwrote it.
    stored = "-1.0 5.0";
    openCalibration(kRhModel);
    runLink();
    type(Ctl::RhCaliZero, c.zero);
    type(Ctl::RhCaliSpan, c.span);
    const std::size_t popupsBefore = ui.popups().size();
    press(Ctl::RhCaliSet);
    // Kept as typed either way.
    EXPECT_EQ(app.cali.rhCaliZstr, c.zero);
    EXPECT_EQ(app.cali.rhCaliSstr, c.span);
    const Strings sent = runLink();
    if (c.accepted) {
      EXPECT_EQ(sent, (Strings{std::string("R ") + c.zero + " " + c.span + "\r", "r\r"}));
      EXPECT_EQ(message(), "msg16");
      EXPECT_EQ(ui.popups().size(), popupsBefore);
    } else {
      // A refused pair sends nothing and shows one popup, and the window stays open.
      EXPECT_TRUE(sent.empty());
      ASSERT_EQ(ui.popups().size(), popupsBefore + 1);
      EXPECT_EQ(ui.popups().back().title + "/" + ui.popups().back().text, "warn11/warn19");
    }
    EXPECT_TRUE(shown(app.win.idRhCali));
  }
}

TEST_F(CalibrationDialogs, HumidityReadBackOfAnotherValueIsReported) {
  openCalibration(kRhModel);
  runLink();
  type(Ctl::RhCaliZero, "-2");
  type(Ctl::RhCaliSpan, "7.5");
  // The read-back 7.4 differs from the written 7.5, so the write is reported as not kept.
  alter = [](std::string& t) { t = "-2.0 7.4"; };
  press(Ctl::RhCaliSet);
  EXPECT_EQ(runLink(), (Strings{"R -2 7.5\r", "r\r"}));
  EXPECT_EQ(message(), "warn17");
}

TEST_F(CalibrationDialogs, RefreshShowsTheLoggersValuesAgain) {
  openCalibration(kTempModel);
  runLink();
  // The typed value is never written, so the refresh replaces it with the logger's value.
  ui.setNumber(Ctl::TempCaliValue1, 5);  // typed, never set
  stored = "1 2 3 4 5";
  press(Ctl::TempCaliRefresh);
  EXPECT_EQ(runLink(), Strings{"r\r"});
  // Value 1 shows the second stored value and Value 3 the fourth; the first and last stored values
  // have no field here.
  EXPECT_EQ(ui.number(Ctl::TempCaliValue1), 2.0);
  EXPECT_EQ(ui.number(Ctl::TempCaliValue3), 4.0);
}

TEST_F(CalibrationDialogs, ExitAndCloseHideAndRequestNothing) {
  const struct {
    int index;
    PanelId panel;
    Ctl exit;  // Ctl::None: the window's close box
  } cases[] = {
      {kTempModel, PanelId::TempCali, Ctl::TempCaliExit},
      {kTempModel, PanelId::TempCali, Ctl::None},
      {kRhModel, PanelId::RhCali, Ctl::RhCaliExit},
      {kRhModel, PanelId::RhCali, Ctl::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + (c.exit == Ctl::None ? " close" : " exit"));
    openCalibration(c.index);
    runLink();
    ASSERT_TRUE(shown(app.win.idTempCali) || shown(app.win.idRhCali));
    // Ctl::None stands for the window's close box, fired directly on the panel.
    if (c.exit == Ctl::None) {
      ui.fireClose(c.panel);
    } else {
      press(c.exit);
    }
    EXPECT_FALSE(shown(app.win.idTempCali));
    EXPECT_FALSE(shown(app.win.idRhCali));
    EXPECT_EQ(app.link.keyTempCali, kCaliIdle);
    // Closing the window in either way sends no command to the logger.
    EXPECT_TRUE(runLink().empty());
  }
}

}  // namespace
}  // namespace quilm
