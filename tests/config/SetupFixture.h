// SPDX-License-Identifier: GPL-3.0-or-later
// The logger-setup window on the in-memory run-times: the shipped English texts, callbacks
// routed as in the program, a project directory of its own for the setting profiles, and
// a logger that answers every command.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app/Callbacks.h"
#include "core/base/Paths.h"
#include "core/base/Serial.h"
#include "core/base/Ui.h"
#include "core/base/state/LinkState.h"
#include "link/LinkFixture.h"

namespace quilm::testing {

// Each test gets a fresh temporary project directory named after the test, so setting profiles
// written by one test are never read by another. The fixture methods drive the window the way a
// user would: a control's value is set first and its event is fired afterwards.
class SetupFixture : public LinkFixture {
 protected:
  SetupFixture() {
    // Parameterized test names contain '/', which would otherwise split the directory into nested
    // paths. For example, "Foo/0" becomes "quilm-setup-Foo-0".
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '-';
    dir_ = std::filesystem::path(::testing::TempDir()) / ("quilm-setup-" + name);
    // Clearing before creating means a directory left by an earlier run of the same test cannot
    // hand it an old profile or local.ini.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The program's paths are resolved beside this directory, so the profile file that profileFile
    // names, dir_/QuilmSetting.ini, is written here.
    app.paths = pathsBesideProgram(dir_.string());
    app.local.iniPath = (dir_ / "local.ini").string();
    app.local.languagePath = std::string(QUILM_SOURCE_DIR) + "/resources/lang/English.ini";
    app.local.defaultHigh = 30.0;
    app.local.defaultLow = 10.0;
    installCallbacks(app);
    // The fake logger stays silent on an empty write and on "t\r", and answers ">\r" to every
    // other write.
    serial.setResponder([](std::string_view written) -> std::string {
      if (written.empty() || written == "t\r") return "";
      return ">\r";
    });
  }
  ~SetupFixture() override {
    // The error_code overload is used so that a failed removal is ignored instead of throwing out
    // of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The window opened for model `index`, its logger ready for requests.
  void open(int index) {
    makeReady(index);
    ui.fire(Ctl::MonitorLoggerSetup, Event::Commit);
  }
  void press(Ctl button) { ui.fire(button, Event::Commit); }
  // The value is set before the event fires, because the handler reads it from the control.
  void choose(Ctl list, int value) {
    ui.setListValue(list, value);
    ui.fire(list, Event::ValueChanged);
  }
  void type(Ctl field, const std::string& text) {
    ui.setText(field, text);
    ui.fire(field, Event::ValueChanged);
  }
  void enter(Ctl field, double value) {
    ui.setNumber(field, value);
    ui.fire(field, Event::ValueChanged);
  }
  // Each part is a separate ValueChanged event, in the order hours, minutes, seconds.
  void interval(int hours, int minutes, int seconds) {
    enter(Ctl::SetLoggerRateHour, hours);
    enter(Ctl::SetLoggerRateMin, minutes);
    enter(Ctl::SetLoggerRateSec, seconds);
  }
  void limits(double high, double low) {
    enter(Ctl::SetLoggerHighAlarm, high);
    enter(Ctl::SetLoggerLowAlarm, low);
  }

  // Ticks until nothing is outstanding or requested; returns every command written, with
  // the logger's answers delivered as they come.
  std::vector<std::string> sendAll(int ticksMax = 60) {
    std::vector<std::string> sent;
    // Each round ticks the UI, hands queued replies to the program and collects its writes. The
    // stop test comes after the writes are collected, so the last round's commands are included.
    // If ticksMax runs out, the commands sent so far are returned even though some are still
    // outstanding.
    for (int k = 0; k < ticksMax; ++k) {
      ui.tick();
      serial.deliver();
      for (std::string& w : serial.takeWritten())
        sent.push_back(std::move(w));
      const LinkState& l = app.link;
      if (!l.sendCmdChar && !l.keySetId && !l.keyClock && !l.keySetAlarm && !l.keySetting) break;
    }
    return sent;
  }

  std::vector<std::string> listLabels(Ctl list) const {
    std::vector<std::string> labels;
    for (const auto& item : ui.control(list).items)
      labels.push_back(item.label);
    return labels;
  }
  std::vector<int> listValues(Ctl list) const {
    std::vector<int> values;
    for (const auto& item : ui.control(list).items)
      values.push_back(item.value);
    return values;
  }
  std::vector<std::string> popupTexts() const {
    std::vector<std::string> texts;
    for (const auto& p : ui.popups())
      texts.push_back(p.title + "/" + p.text);
    return texts;
  }
  bool clockFollowsPc() const { return (app.link.gFlag & kFlagClockFollowsPc) != 0; }
  bool windowShown() const { return ui.isPanelVisible(app.win.idSetLogger); }
  std::string profileFile() const { return (dir_ / "QuilmSetting.ini").string(); }

  std::filesystem::path dir_;
};

}  // namespace quilm::testing
