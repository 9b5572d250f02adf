// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/DataFiles.h"
#include "core/files/Profiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/SetupFixture.h"
#include "core/base/MessageLine.h"
#include "core/base/Paths.h"
#include "core/base/Ui.h"
#include "model/base/FileIo.h"
#include "model/files/ProfileFile.h"
#include "model/local/Ini.h"

namespace quilm {
namespace {

using Strings = std::vector<std::string>;

// Settings-dialog tests that check the per-model profile file. Each helper reads the file afresh,
// so it sees what the latest press wrote.
class Profiles : public testing::SetupFixture {
 protected:
  std::string fileText() const {
    std::ifstream in(profileFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces the whole file, so each case starts from only its own text.
  void writeProfile(const std::string& text) { std::ofstream(profileFile()) << text; }
  // Item names of a section of the file, in file order.
  Strings itemsOf(const std::string& section) const {
    IniDocument doc;
    doc.parse(fileText());
    Strings names;
    for (const auto& s : doc.sections())
      if (s.name == section)
        for (const auto& item : s.items)
          names.push_back(item.name);
    return names;
  }
  Strings sectionNames() const {
    IniDocument doc;
    doc.parse(fileText());
    Strings names;
    for (const auto& s : doc.sections())
      names.push_back(s.name);
    return names;
  }
};

// Every item a profile section gets, in case-insensitive order: Rate_Min comes before RH_HI, and
// TEMP2_HI before TEMP_HI.
const Strings kAllItems{"CHANNEL",  "Mode",    "POINTS", "Rate_Hour", "Rate_Min",
                        "Rate_Sec", "RH_HI",   "RH_LO",  "Schedule",  "TEMP2_HI",
                        "TEMP2_LO", "TEMP_HI", "TEMP_LO"};

TEST_F(Profiles, OneSortedSectionPerModel) {
  // Nothing exists until the first OK.
  EXPECT_FALSE(std::filesystem::exists(profileFile()));
  open(9);
  press(Ctl::SetLoggerOk);
  EXPECT_EQ(sectionNames(), Strings{"#9"});
  open(12);
  press(Ctl::SetLoggerOk);
  // Sections are ordered as text, so "#12" precedes "#9".
  EXPECT_EQ(sectionNames(), (Strings{"#12", "#9"}));
  EXPECT_EQ(itemsOf("#12"), kAllItems);
  EXPECT_EQ(itemsOf("#9"), kAllItems);
  // Written whole, nothing left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename(), "QuilmSetting.ini");
}

TEST_F(Profiles, RecallPutsTheLastSettingBack) {
  open(13);
  ui.setListIndex(Ctl::SetLoggerSamplePoints, 2);
  interval(1, 2, 3);
  // Start mode 0 is the one with a start date and time; reopening shows those fields undimmed.
  choose(Ctl::SetLoggerStartMode, 0);
  // A time after the fixture's now, so it is recalled.
  type(Ctl::SetLoggerStartDate, "05-18-2024");  // tomorrow
  type(Ctl::SetLoggerStartTime, "07:00:00");
  limits(25.5, -5.0);
  // Choosing another channel keeps the previous channel's limits, so each channel gets its own
  // pair.
  choose(Ctl::SetLoggerAlarmChannel, 1);
  limits(60.0, 40.0);
  choose(Ctl::SetLoggerAlarmChannel, 2);
  limits(85.0, 15.0);
  press(Ctl::SetLoggerOk);
  ASSERT_TRUE(popupTexts().empty());

  // The defaults differ from the saved limits, so reopened values must come from the file.
  app.local.defaultHigh = 1.0;
  app.local.defaultLow = 0.0;
  open(13);
  EXPECT_EQ(ui.listIndex(Ctl::SetLoggerSamplePoints), 2);
  EXPECT_EQ(ui.number(Ctl::SetLoggerRateHour), 1.0);
  EXPECT_EQ(ui.number(Ctl::SetLoggerRateMin), 2.0);
  EXPECT_EQ(ui.number(Ctl::SetLoggerRateSec), 3.0);
  EXPECT_EQ(ui.listValue(Ctl::SetLoggerStartMode), 0);
  EXPECT_FALSE(ui.dimmed(Ctl::SetLoggerStartDate));
  EXPECT_EQ(ui.text(Ctl::SetLoggerStartDate), "05-18-2024");
  EXPECT_EQ(ui.text(Ctl::SetLoggerStartTime), "07:00:00");
  // The channel list keeps its first channel; the fields show its limits.
  EXPECT_EQ(ui.listIndex(Ctl::SetLoggerAlarmChannel), 0);
  EXPECT_EQ(ui.number(Ctl::SetLoggerHighAlarm), 25.5);
  EXPECT_EQ(ui.number(Ctl::SetLoggerLowAlarm), -5.0);
  // All three channels' limits are recalled, not only the one shown.
  EXPECT_EQ(app.lp.lpTmpHigh, (std::array<double, 3>{25.5, 60.0, 85.0}));
  EXPECT_EQ(app.lp.lpTmpLow, (std::array<double, 3>{-5.0, 40.0, 15.0}));

  // Another model has a section of its own, or none.
  open(9);
  // Model 9 has no section, so the default rate of one second and defaultHigh show.
  EXPECT_EQ(ui.number(Ctl::SetLoggerRateSec), 1.0);
  EXPECT_EQ(ui.number(Ctl::SetLoggerHighAlarm), 1.0);
}

TEST_F(Profiles, OnlyAFutureStartTimeIsRecalled) {
  // Now is 2024-05-17 10:20:30, counter 769256430.
  struct Case {
    const char* schedule;
    const char* shown;
  } const cases[] = {
      {"769256431", "05-17-2024 10:20:31"},  // a second ahead
      {"769256429", "05-17-2024 10:20:30"},  // a second ago: the fields keep now
      {"800000000", "05-08-2025 06:13:20"}, {"-5", "05-17-2024 10:20:30"},
      {"5e20", "05-17-2024 10:20:30"},  // beyond the counter
      {"nan", "05-17-2024 10:20:30"},       {"soon", "05-17-2024 10:20:30"},
  };
  // Each pass writes a file holding only Schedule, so every other field keeps its default.
  for (const auto& c : cases) {
    writeProfile(std::string("[#9]\nSchedule = ") + c.schedule + "\n");
    open(9);
    EXPECT_EQ(ui.text(Ctl::SetLoggerStartDate) + " " + ui.text(Ctl::SetLoggerStartTime), c.shown)
        << c.schedule;
  }
  writeProfile("[#9]\nSchedule = 800000000\n");
  // Order 2 puts the date field in year-month-day order.
  app.local.dateOrder = 2;
  open(9);
  EXPECT_EQ(ui.text(Ctl::SetLoggerStartDate), "2025-05-08");
}

// Whole-number items that are not plain in-range integers, and list items out of range, leave the
// control at its default. Limits take a leading number, clamp to -3276.8..3276.7, and ignore
// infinity.
TEST_F(Profiles, UnusableItemsLeaveTheirControlsAlone) {
  struct Case {
    const char* item;
    Ctl control;
    double shown;  // the number, or the list position, after opening
  } const cases[] = {
      {"Rate_Hour = 2", Ctl::SetLoggerRateHour, 2},
      {"Rate_Hour = two", Ctl::SetLoggerRateHour, 0},
      {"Rate_Hour = 2.5", Ctl::SetLoggerRateHour, 0},
      {"Rate_Min = 99999999999", Ctl::SetLoggerRateMin, 0},
      {"rate_sec = 7", Ctl::SetLoggerRateSec, 7},  // names match without regard to case
      {"Rate_Sec = ", Ctl::SetLoggerRateSec, 1},
      {"POINTS = 3", Ctl::SetLoggerSamplePoints, 3},
      {"POINTS = 4", Ctl::SetLoggerSamplePoints, 0},  // index 9 has four items
      {"POINTS = -1", Ctl::SetLoggerSamplePoints, 0},
      {"Mode = 4", Ctl::SetLoggerStartMode, 4},
      {"Mode = 5", Ctl::SetLoggerStartMode, 0},
      {"CHANNEL = 1", Ctl::SetLoggerAlarmChannel, 0},  // written, never read back
      {"TEMP_HI = 45.5", Ctl::SetLoggerHighAlarm, 45.5},
      {"TEMP_HI = 12.5abc", Ctl::SetLoggerHighAlarm, 12.5},
      {"TEMP_HI = abc", Ctl::SetLoggerHighAlarm, 0.0},
      {"TEMP_HI = 1e9", Ctl::SetLoggerHighAlarm, 3276.7},
      {"TEMP_LO = -1e9", Ctl::SetLoggerLowAlarm, -3276.8},
      {"TEMP_LO = inf", Ctl::SetLoggerLowAlarm, 10.0},
      {"TEMP2_HI = 5", Ctl::SetLoggerHighAlarm, 30.0},  // not the channel shown
  };
  for (const auto& c : cases) {
    writeProfile(std::string("[#9]\n") + c.item + "\n");
    open(9);
    // List controls are compared by position, all others by their number.
    const bool list = ctlInfo(c.control)->kind == CtlKind::List;
    const double shown = list ? ui.listIndex(c.control) : ui.number(c.control);
    EXPECT_EQ(shown, c.shown) << c.item;
  }
}

TEST_F(Profiles, OtherModelsSectionsSurviveARewrite) {
  // Note and Extra are items the dialog never writes.
  writeProfile("[#3]\nPOINTS = 2\nNote = kept\n\n[#9]\nPOINTS = 1\nExtra = 5\n");
  open(9);
  press(Ctl::SetLoggerOk);
  IniDocument doc;
  ASSERT_TRUE(doc.readFile(profileFile()));
  // Section #3 survives, and so do #9's unknown items when #9 is rewritten.
  EXPECT_EQ(doc.getRaw("#3", "Note"), "kept");
  EXPECT_EQ(doc.getInt("#9", "POINTS"), 1);
  EXPECT_EQ(doc.getRaw("#9", "Extra"), "5");
}

TEST_F(Profiles, StartFieldsThatMakeNoTimeWriteNoSchedule) {
  open(9);
  // The start date is not checked for an immediate start.
  type(Ctl::SetLoggerStartDate, "not a date");  // immediate start: not checked
  press(Ctl::SetLoggerOk);
  // keySetting of 1 shows the setting still went ahead.
  ASSERT_EQ(app.link.keySetting, 1);
  Strings expected = kAllItems;
  // With no usable start time, Schedule is the only item left out.
  std::erase(expected, "Schedule");
  EXPECT_EQ(itemsOf("#9"), expected);
}

TEST_F(Profiles, UnwritableFileIsReportedAndTheSettingStillGoes) {
  // The file cannot be written for two reasons: a directory stands at its path, or the paths point
  // into a folder that does not exist.
  for (const bool asDirectory : {false, true}) {
    SCOPED_TRACE(asDirectory ? "a directory in the way" : "no such folder");
    if (asDirectory) {
      std::filesystem::create_directories(profileFile());
    } else {
      app.paths = pathsBesideProgram((dir_ / "missing").string());
    }
    open(9);
    app.tx.wProfileNotSaved = "not remembered";
    ui.setText(Ctl::MonitorMessage, "");
    press(Ctl::SetLoggerOk);
    // The warning goes to the message line in the warning colour, not a box.
    EXPECT_EQ(ui.text(Ctl::MonitorMessage), "not remembered");
    EXPECT_EQ(ui.textColor(Ctl::MonitorMessage), kColorWarning);
    EXPECT_TRUE(popupTexts().empty());
    // Both link keys are set although the profile was not saved.
    EXPECT_EQ(app.link.keySetAlarm, 1);
    EXPECT_EQ(app.link.keySetting, 1);
    // The missing folder is not created by the attempt.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
    // Restores the real paths, so the directory case and the later checks use dir_.
    app.paths = pathsBesideProgram(dir_.string());
  }
  // The directory that blocked the file is left in place.
  EXPECT_TRUE(std::filesystem::is_directory(profileFile()));
}

TEST(ProfileSections, ReadBackWhatWasPut) {
  IniDocument doc;
  ProfileFields fields;
  fields.points = 3;
  fields.rateHour = 12;
  fields.rateSec = 59;
  fields.mode = 1;
  fields.channel = 2;
  fields.high = {30.5, -0.1, 99.9};
  fields.low = {-40.0, -50.5, 0.1};
  // The largest 32-bit value, written and read back in decimal.
  fields.schedule = 4294967295U;
  putProfile(doc, 24, fields);
  EXPECT_EQ(doc.getRaw("#24", "TEMP2_LO"), "-50.5");
  EXPECT_EQ(doc.getRaw("#24", "Schedule"), "4294967295");
  const auto back = readProfile(doc, 24);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->points, 3);
  EXPECT_EQ(back->rateHour, 12);
  // rateMin was never set, so the value read back is the ProfileFields default.
  EXPECT_EQ(back->rateMin, 0);
  EXPECT_EQ(back->rateSec, 59);
  EXPECT_EQ(back->mode, 1);
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_EQ(back->high[c], fields.high[c]);
    EXPECT_EQ(back->low[c], fields.low[c]);
  }
  EXPECT_EQ(back->schedule, 4294967295U);
  // A model without a section reads back as no profile.
  EXPECT_FALSE(readProfile(doc, 2));
}

TEST(ProfileSections, AtomicWriteReplacesWholeOrNothing) {
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / "quilm-atomic-write";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "QuilmSetting.ini").string();
  // The old content is longer than the new, so a leftover tail would show.
  std::ofstream(path) << "[#1]\nPOINTS = 1\nOld = long text that the new file must not keep\n";
  ASSERT_EQ(writeFileAtomically(path, "[#2]\nPOINTS = 2\n"), "");
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[#2]\nPOINTS = 2\n");
  // A file that cannot be made leaves nothing behind.
  EXPECT_NE(writeFileAtomically((dir / "no" / "such.ini").string(), "x"), "");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
    ++files;
  // Only the settings file remains, so the failed attempt left nothing behind.
  EXPECT_EQ(files, 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quilm
