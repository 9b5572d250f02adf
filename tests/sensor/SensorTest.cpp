// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/link/serial/FakeSerial.h"
#include "core/sensor/CalibrationWindows.h"
#include "model/clock/PcClock.h"
#include "model/sensor/Sensor.h"

namespace quilm {
namespace {

// The extremes of int32 serve as edge inputs for the conversions below.
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// What the download does with a thermistor count: ohms, temperature, one decimal.
double decodeCount(std::int32_t count, char unit) {
  // Rounds half up to one decimal: 25.04 gives 250.9, which truncates to 250 and becomes 25.0;
  // trunc rounds toward zero, so -1.26 gives -12.1, then -12, then -1.2.
  return std::trunc(res2Temp(countToOhms(count), unit) * 10.0 + 0.5) / 10.0;
}

TEST(Thermistor, ResistanceToTemperature) {
  const struct {
    std::int32_t ohms;
    char unit;
    double expected;
  } cases[] = {
      {81514, 'C', 25.01},
      {264480, 'C', 0.02},
      {81514, 'F', 1.8 * 25.01 + 32},
      {264480, 'F', 1.8 * 0.02 + 32},
      {81514, 'K', 298.16},
      {7286, 'C', 90.02},
      {2616314, 'C', -40.03},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(res2Temp(c.ohms, c.unit), c.expected, 0.01) << c.ohms << c.unit;
  }
  // No resistance is zero or negative; the result stays a number.
  for (std::int32_t ohms : {0, -1, kInt32Min})
    EXPECT_TRUE(std::isfinite(res2Temp(ohms, 'C')));
}

// Both 'F' and 'f' read as Fahrenheit; 77 read as Celsius gives a different resistance; every
// input off the table, including both infinities and NaN, returns one of the two end resistances.
TEST(Thermistor, TemperatureToResistance) {
  const struct {
    float temperature;
    char unit;
    std::int32_t ohms;
  } cases[] = {
      {25.0F, 'C', 81514},
      {77.0F, 'F', 81514},
      {77.0F, 'f', 81514},
      {77.0F, 'C', 11153},
      {24.97F, 'C', 81514},  // within 0.05 below a table point
      {24.5F, 'C', 83537},
      {0.0F, 'C', 264480},
      {-40.0F, 'C', 2616314},
      {-42.5F, 'C', 2975272},  // the first interval extrapolated
      {89.97F, 'C', 7286},
      // Outside the table: held at its ends.
      {-45.0F, 'C', 3334229},
      {-3276.8F, 'C', 3334229},
      {90.0F, 'C', 7286},
      {3276.7F, 'C', 7286},
      {3276.7F, 'F', 7286},
      {-3276.8F, 'F', 3334229},
      {std::numeric_limits<float>::infinity(), 'C', 7286},
      {-std::numeric_limits<float>::infinity(), 'C', 3334229},
      {std::numeric_limits<float>::quiet_NaN(), 'C', 3334229},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(temp2Res(c.temperature, c.unit), c.ohms) << c.temperature << c.unit;
  }
}

// Steps in tenths from -59.9 to 120.0 C; equal neighbours are allowed, so the clamped ranges at
// both ends pass.
TEST(Thermistor, ResistanceFallsSteadilyWithTemperature) {
  std::int32_t previous = temp2Res(-60.0F, 'C');
  for (int tenths = -599; tenths <= 1200; ++tenths) {
    const std::int32_t ohms = temp2Res(static_cast<float>(tenths) / 10.0F, 'C');
    EXPECT_LE(ohms, previous) << tenths;
    previous = ohms;
  }
}

// Counts of zero or below give 0 ohms, and 5109 or more saturate at int32 max; in the other
// direction non-positive ohms give count 0 and int32 max gives 5109.
TEST(Thermistor, DividerCounts) {
  const struct {
    std::int32_t count;
    std::int32_t ohms;
  } toOhms[] = {
      {703, 81500},
      {75, 7600},
      {2555, 511000},
      {0, 0},
      {-5, 0},
      {kInt32Min, 0},
      // An open divider, and the count just below it whose ohms overflow 32 bits.
      {5110, kInt32Max},
      {5109, kInt32Max},
      {kInt32Max, kInt32Max},
  };
  for (const auto& c : toOhms)
    EXPECT_EQ(countToOhms(c.count), c.ohms) << c.count;

  const struct {
    std::int32_t ohms;
    std::int32_t count;
  } toCount[] = {
      {81514, 703}, {511000, 2555}, {0, 0}, {-100, 0}, {kInt32Min, 0}, {kInt32Max, 5109},
  };
  for (const auto& c : toCount)
    EXPECT_EQ(ohmsToCount(c.ohms), c.count) << c.ohms;
}

// An alarm limit of 25.0 C (77 F) is sent as count 703, and a downloaded 703 reads 25.0.
TEST(Thermistor, AlarmCountAndDownloadAgree) {
  // A temperature converted to ohms and then to a whole count must decode back to within 0.21 of
  // itself across -30.0 to 70.0 C.
  EXPECT_EQ(ohmsToCount(temp2Res(25.0F, 'C')), 703);
  EXPECT_EQ(ohmsToCount(temp2Res(77.0F, 'F')), 703);
  EXPECT_DOUBLE_EQ(decodeCount(703, 'C'), 25.0);
  for (int tenths = -300; tenths <= 700; ++tenths) {
    const float t = static_cast<float>(tenths) / 10.0F;
    EXPECT_NEAR(decodeCount(ohmsToCount(temp2Res(t, 'C')), 'C'), t, 0.21) << t;
  }
}

// CalcTempCaliArray derives v[0] and v[4] from v[1..3] and leaves those three untouched; the -7
// placed in both ends shows that both get overwritten. Example: 1000, 1350, 1800 yield 701 and
// 2550.
TEST(Calibration, DerivedValues) {
  const struct {
    std::array<std::int32_t, 4> given;  // entries 1..3 (entry 0 unused)
    std::int32_t first;
    std::int32_t last;
  } cases[] = {
      {{0, 1000, 1350, 1800}, 701, 2550},  // -300 rounds to -299: not symmetric
      {{0, 0, 0, 0}, 0, 0},
      {{0, 1350, 1000, 1000}, 1350 + 300, 1000},
      {{0, 0, 35, 35}, -29, 35},       // -30 + 0.5 truncates to -29
      {{0, 0, 1, 1}, 0, 1},            // -0.857 + 0.5 truncates to 0
      {{0, 0, 0, 3}, 0, 8},            // 8.0 + 0.5
      {{0, 100, 100, 145}, 100, 220},  // 120
      // Extreme values neither overflow nor wrap.
      {{0, kInt32Min, kInt32Max, kInt32Max}, kInt32Min, kInt32Max},
      {{0, kInt32Max, kInt32Min, kInt32Min}, kInt32Max, kInt32Min},
  };
  for (const auto& c : cases) {
    std::array<std::int32_t, 5> v{-7, c.given[1], c.given[2], c.given[3], -7};
    CalcTempCaliArray(v);
    EXPECT_EQ(v[0], c.first) << c.given[1] << " " << c.given[2] << " " << c.given[3];
    EXPECT_EQ(v[4], c.last) << c.given[1] << " " << c.given[2] << " " << c.given[3];
    EXPECT_EQ(v[1], c.given[1]);
    EXPECT_EQ(v[2], c.given[2]);
    EXPECT_EQ(v[3], c.given[3]);
  }
}

// JudgeValStr returns 0 for text it accepts and 1 for text it rejects; "", "-", "." and "-.5" are
// accepted, while exponents, signs other than a leading '-', blanks and commas are rejected.
TEST(Calibration, NumberTextCheck) {
  const struct {
    const char* text;
    int result;
  } cases[] = {
      {"-12.5", 0}, {"0", 0},  {"1.2.3", 0}, {"", 0},   {"-", 0},   {".", 0},   {"1e3", 1},
      {"+5", 1},    {"5-", 1}, {" 5", 1},    {"5 ", 1}, {"--5", 1}, {"1,5", 1}, {"-.5", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JudgeValStr(c.text), c.result) << '"' << c.text << '"';
}

TEST(Calibration, HumidityInputCheck) {
  const struct {
    const char* zero;
    const char* span;
    bool accepted;
  } cases[] = {
      {"-1.5", "2.0", true},    {"0", "15", true},       {"-0.0", "15.0", true},
      {"-.5", "2.5", true},     {"-100", "5", true},     {"-1.5", "2.5.1", true},  // reads 2.5
      {"0.1", "5.0", false},    {"-1.5", "15.5", false}, {"-1.5", "1.99", false},
      {"-1.5", "15.01", false}, {"1e1", "5", false},     {"-1.5", "1e1", false},
      {"", "5", false},         {"-1.5", "", false},     {"-", "5", false},
      {"-1.5", ".", false},     {"-1.5", "..5", false},  {"-1.5", "-5", false},
      {"-1", "+5", false},      {"-1", " 5", false},     {"-1", "5 ", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rhCaliInputAccepted(c.zero, c.span), c.accepted)
        << '"' << c.zero << "\" \"" << c.span << '"';
}

// Loads the panels the calibration functions write to and sets the two texts the verdict is shown
// as.
class CalibrationWindows : public ::testing::Test {
 protected:
  CalibrationWindows() : app(ui, serial, clock, "") {
    ui.loadPanel(PanelId::Monitor);
    ui.loadPanel(PanelId::TempCali);
    ui.loadPanel(PanelId::RhCali);
    app.tx.msg[16] = "Calibration done";
    app.tx.warn[17] = "Calibration failed";
  }

  // The verdict is read from both the text and the colour of the monitor message line.
  void expectVerdict(bool same, const std::string& context) {
    EXPECT_EQ(ui.text(Ctl::MonitorMessage), same ? "Calibration done" : "Calibration failed")
        << context;
    EXPECT_EQ(ui.textColor(Ctl::MonitorMessage), same ? kColorMessage : kColorWarning) << context;
  }

  MemoryUi ui;
  FakeSerial serial;
  FixedClock clock;
  // Declared after ui, serial and clock, so those members are built before app receives them,
  // because members are initialised in declaration order.
  App app;
};

// Entries 1 to 3 go to the window; the readback passes only if all five values equal the typed
// ones plus the ends derived from them (701 and 2550 here), and a difference of one in any entry
// fails.
TEST_F(CalibrationWindows, TemperatureReadBackIsCompared) {
  app.cali.tempCaliData = {1, 1000, 1350, 1800, 2};
  SetTempCaliInput(app);
  EXPECT_EQ(ui.number(Ctl::TempCaliValue1), 1000.0);
  EXPECT_EQ(ui.number(Ctl::TempCaliValue2), 1350.0);
  EXPECT_EQ(ui.number(Ctl::TempCaliValue3), 1800.0);

  const struct {
    std::array<std::int32_t, 5> reported;
    bool same;
  } cases[] = {
      {{701, 1000, 1350, 1800, 2550}, true},  {{700, 1000, 1350, 1800, 2550}, false},
      {{701, 1000, 1350, 1800, 2551}, false}, {{701, 1001, 1350, 1800, 2550}, false},
      {{701, 1000, 1350, 1799, 2550}, false},
  };
  for (const auto& c : cases) {
    app.cali.tempCaliData = c.reported;
    CheckTempCaliArray(app);
    expectVerdict(c.same, std::to_string(c.reported[0]) + "/" + std::to_string(c.reported[4]));
  }
}

// Typed and reported texts are compared by value rather than spelling: "-1.50" matches "-1.5",
// "12." matches "12", "2.5000001" still matches 2.5, and empty text on both sides also matches.
TEST_F(CalibrationWindows, HumidityReadBackIsCompared) {
  app.cali.rhCaliZstr = "-1.5";
  app.cali.rhCaliSstr = "2.50";
  SetRhCaliInput(app);
  EXPECT_EQ(ui.text(Ctl::RhCaliZero), "-1.5");
  EXPECT_EQ(ui.text(Ctl::RhCaliSpan), "2.50");

  const struct {
    const char* typedZero;
    const char* typedSpan;
    const char* reportedZero;
    const char* reportedSpan;
    bool same;
  } cases[] = {
      {"-1.5", "2.5", "-1.5", "2.50", true},
      {"-1.50", "2.5", "-1.5", "2.5000001", true},
      {"0", "12", "0.0", "12.", true},
      {"-1.5", "2.5", "-1.4", "2.5", false},
      {"-1.5", "2.5", "-1.5", "2.6", false},
      {"-1.5", "2.5", "-1.5", "", false},  // nothing reported reads as 0
      {"", "", "", "", true},
  };
  for (const auto& c : cases) {
    ui.setText(Ctl::RhCaliZero, c.typedZero);
    ui.setText(Ctl::RhCaliSpan, c.typedSpan);
    app.cali.rhCaliZstr = c.reportedZero;
    app.cali.rhCaliSstr = c.reportedSpan;
    CheckRhCali(app);
    expectVerdict(c.same, std::string(c.typedZero) + " " + c.typedSpan + " vs " + c.reportedZero +
                              " " + c.reportedSpan);
  }
}

}  // namespace
}  // namespace quilm
