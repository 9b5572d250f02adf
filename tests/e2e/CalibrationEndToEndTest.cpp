// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration windows against the simulated logger: the window shows what the logger
// holds, Set writes the typed values and the read-back confirms them, and a logger that
// does not answer is reported without closing anything.
#include <QDoubleSpinBox>
#include <QLineEdit>

#include <array>
#include <cstdint>

#include "core/base/Controls.h"
#include "core/base/state/LinkState.h"
#include "e2e/EndToEndFixture.h"

namespace quilm {
namespace {

using e2e::logger;
using e2e::Step;

// Adds helpers that reach the calibration windows' fields and the steps that open them from the
// monitor window.
class CalibrationEndToEnd : public e2e::EndToEnd {
 protected:
  // Looks up the panel's window, then the child named after the control. A missing window or child
  // records a failure and yields null, so the callers skip the action instead of crashing.
  template <typename W>
  W* widget(PanelId panel, Ctl ctl) {
    QWidget* window = qtPanelWidget(*ui_, panel);
    const auto name = ctlInfo(ctl)->name;
    W* w = window ? window->findChild<W*>(QString::fromUtf8(name.data(), name.size())) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Spin boxes belong to the temperature calibration window, and text fields to the humidity one.
  void enter(Ctl field, double value) {
    if (auto* w = widget<QDoubleSpinBox>(PanelId::TempCali, field)) w->setValue(value);
  }
  void type(Ctl field, const char* text) {
    if (auto* w = widget<QLineEdit>(PanelId::RhCali, field)) w->setText(QString::fromUtf8(text));
  }

  // Takes the panel ids held in app_->win.
  bool shown(int panel) const { return ui_->isPanelVisible(panel); }

  // Setup can be pressed only after the controls are set and the setup button is no longer dimmed.
  Step openSetup() {
    return {"ready to write", [this] { return flags(kFlagControlsSet) && writesEnabled(); },
            [this] { click(PanelId::Monitor, Ctl::MonitorLoggerSetup); }};
  }
  // The calibration button lives in the setup window, so this step waits for that window first.
  Step pressCalibrate() {
    return {"setup window open", [this] { return shown(app_->win.idSetLogger); },
            [this] { click(PanelId::SetLogger, Ctl::SetLoggerCali); }};
  }
};

TEST_F(CalibrationEndToEnd, TemperatureRoundTrip) {
  startLogger(logger("KBX19"));  // catalogue index 12
  std::array<double, 3> shownAtOpen{};
  const std::string missed = run({
      openSetup(),
      pressCalibrate(),
      {"window shown with the logger's values", [&] { return shown(app_->win.idTempCali); },
       [&] {
         // The values are captured before editing, so they show what the logger held when the
         // window opened.
         shownAtOpen = {ui_->number(Ctl::TempCaliValue1), ui_->number(Ctl::TempCaliValue2),
                        ui_->number(Ctl::TempCaliValue3)};
         enter(Ctl::TempCaliValue1, 1100);
         enter(Ctl::TempCaliValue2, 1450);
         enter(Ctl::TempCaliValue3, 1900);
         click(PanelId::TempCali, Ctl::TempCaliSet);
       }},
      {"written", [&] { return sim_->commandCount('R') == 1; }},
      {"read back and confirmed", [&] { return message() == app_->tx.msg[16]; }},
  });
  ASSERT_EQ(missed, "");
  // The window shows the middle three of the logger's five stored points: 1000, 1350 and 1800 out
  // of 701…2550.
  EXPECT_EQ(shownAtOpen, (std::array<double, 3>{1000, 1350, 1800}));
  // 1450 + q(120 * 450 / 45) and 1100 + q(-30 * 350 / 35), a negative quotient rounded up.
  EXPECT_EQ(sim_->state().tempCali, (std::array<std::int32_t, 5>{801, 1100, 1450, 1900, 2650}));
  // Two reads happen: the one that filled the window and the read-back after the write.
  EXPECT_EQ(sim_->commandCount('r'), 2);
  // A confirmed write leaves the calibration window open.
  EXPECT_TRUE(shown(app_->win.idTempCali));
  EXPECT_TRUE(popups_.empty()) << popups_.front();
}

TEST_F(CalibrationEndToEnd, HumidityRoundTrip) {
  startLogger(logger("KBX31"));  // catalogue index 18
  std::string zeroAtOpen;
  std::string spanAtOpen;
  const std::string missed = run({
      openSetup(),
      pressCalibrate(),
      {"window shown with the logger's values", [&] { return shown(app_->win.idRhCali); },
       [&] {
         zeroAtOpen = ui_->text(Ctl::RhCaliZero);
         spanAtOpen = ui_->text(Ctl::RhCaliSpan);
         type(Ctl::RhCaliZero, "-1.5");
         type(Ctl::RhCaliSpan, "2.0");
         click(PanelId::RhCali, Ctl::RhCaliSet);
       }},
      {"written", [&] { return sim_->commandCount('R') == 1; }},
      {"read back and confirmed", [&] { return message() == app_->tx.msg[16]; }},
  });
  ASSERT_EQ(missed, "");
  // The logger's zero and span are shown with one decimal.
  EXPECT_EQ(zeroAtOpen, "-1.0");
  EXPECT_EQ(spanAtOpen, "5.0");
  EXPECT_EQ(sim_->state().rhCaliZ, "-1.5");
  EXPECT_EQ(sim_->state().rhCaliS, "2.0");
  EXPECT_TRUE(popups_.empty()) << popups_.front();
}

// An empty zero field is refused before any command goes to the logger.
TEST_F(CalibrationEndToEnd, HumidityInputRejectedSendsNothing) {
  startLogger(logger("KBX31"));
  const std::string missed = run({
      openSetup(),
      pressCalibrate(),
      {"window shown", [&] { return shown(app_->win.idRhCali); },
       [&] {
         type(Ctl::RhCaliZero, "");
         // The box that answers is modal: press Set outside the step, so the driver that
         // answers the box keeps running.
         QTimer::singleShot(0, [&] { click(PanelId::RhCali, Ctl::RhCaliSet); });
       }},
      {"rejected", [&] { return !popups_.empty(); }},
      {"settled", afterTicks(8)},
  });
  ASSERT_EQ(missed, "");
  // The box's title is warn[11] and its text warn[19], joined by runScenario as "title: text".
  EXPECT_EQ(popups_, std::vector<std::string>{app_->tx.warn[11] + ": " + app_->tx.warn[19]});
  EXPECT_EQ(sim_->commandCount('R'), 0);
  // The logger keeps its original zero.
  EXPECT_EQ(sim_->state().rhCaliZ, "-1.0");
}

TEST_F(CalibrationEndToEnd, SilentLoggerShowsNoWindow) {
  sim::Options o = logger("KBX19");
  // Each letter in the string names a command the simulator leaves unanswered; here it is the read
  // that would fill the window.
  o.faults.ignore = "r";
  startLogger(o);
  const std::string missed = run({
      openSetup(),
      pressCalibrate(),
      {"failure reported", [&] { return !popups_.empty(); }},
      {"settled", afterTicks(8)},
  });
  ASSERT_EQ(missed, "");
  // The failed read is reported, the calibration window never opens and the setup window stays.
  EXPECT_EQ(popups_, std::vector<std::string>{app_->tx.warn[9] + ": " + app_->tx.warn[16]});
  EXPECT_FALSE(shown(app_->win.idTempCali));
  EXPECT_TRUE(shown(app_->win.idSetLogger));
}

// A write that is ignored or refused: warn16, and the window stays as the user left it.
class UnconfirmedCalibration : public CalibrationEndToEnd,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(UnconfirmedCalibration, IsReportedAndTheWindowStays) {
  sim::Options o = logger("KBX19");
  const std::string fault = GetParam();
  (fault == "ignore" ? o.faults.ignore : o.faults.refuse) = "R";
  startLogger(o);
  std::string messageAtFailure;
  const std::string missed = run({
      openSetup(),
      pressCalibrate(),
      {"window shown", [&] { return shown(app_->win.idTempCali); },
       [&] {
         enter(Ctl::TempCaliValue1, 900);
         click(PanelId::TempCali, Ctl::TempCaliSet);
       }},
      {"failure reported", [&] { return !popups_.empty(); }, [&] { messageAtFailure = message(); }},
      {"settled", afterTicks(12)},
  });
  ASSERT_EQ(missed, "");
  EXPECT_EQ(popups_, std::vector<std::string>{app_->tx.warn[9] + ": " + app_->tx.warn[16]});
  EXPECT_EQ(messageAtFailure, app_->tx.warn[16]);
  EXPECT_TRUE(shown(app_->win.idTempCali));
  // The typed 900 stays in the field after the failure.
  EXPECT_EQ(ui_->number(Ctl::TempCaliValue1), 900.0);
  // The logger's table is still its starting one, so nothing was written.
  EXPECT_EQ(sim_->state().tempCali, (std::array<std::int32_t, 5>{701, 1000, 1350, 1800, 2550}));
}

// Names each instance after its fault, as
// ByFault/UnconfirmedCalibration.IsReportedAndTheWindowStays/ignore.
INSTANTIATE_TEST_SUITE_P(ByFault, UnconfirmedCalibration, ::testing::Values("ignore", "refuse"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace quilm
