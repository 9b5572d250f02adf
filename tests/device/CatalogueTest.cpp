// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/device/DeviceMode.h"
#include "core/device/Download.h"
#include "core/files/DataFiles.h"
#include "core/link/serial/FakeSerial.h"
#include "core/views/Chart.h"
#include "core/views/StatisticWindow.h"
#include "model/clock/PcClock.h"
#include "model/config/SetupChecks.h"
#include "model/device/Catalogue.h"

namespace quilm {
namespace {

// The members are declared before app, so ui, serial and clock already exist when app is
// constructed with references to them.
class CatalogueFixture : public ::testing::Test {
 protected:
  CatalogueFixture() : app(ui, serial, clock, "") {
    // These panels hold the controls that identification, status and unit updates write to.
    ui.loadPanel(PanelId::Monitor);
    ui.loadPanel(PanelId::Statistic);
    ui.loadPanel(PanelId::MenuBar);
    // Known texts let the tests compare whole lines. Message slots 1 and 2 are what updateId and
    // updateSchedule show.
    app.tx.msg[1] = "Logger found";
    app.tx.msg[2] = "Status read";
    app.tx.wRecords = "records";
    app.tx.wRate = "Rate";
    app.tx.wUnit = "Unit";
    app.tx.wStatistic = "Statistic";
    app.tx.wTempC = "Temp. (C)";
    app.tx.wTempF = "Temp. (F)";
    app.tx.wDegree = {"deg C", "deg F"};
  }

  MemoryUi ui;
  FakeSerial serial;
  FixedClock clock;
  App app;
};

// Every model code, the other names identification may see, and the index each gives.
TEST_F(CatalogueFixture, NamesSelectTheirIndex) {
  // Several codes share one index (for example, KB05 and KB06 both give 5). Any name not matched
  // exactly, including the empty string, falls back to index 1.
  const struct {
    const char* name;
    int index;
  } cases[] = {
      {"KBX01", 1},
      {"KB02", 1},
      {"KB03", 3},
      {"KB04", 4},
      {"KB05", 5},
      {"KB06", 5},
      {"KB07", 6},
      {"KBX08", 7},
      {"KBX09", 7},
      {"KBX10", 8},
      {"KB11", 9},
      {"KB12", 9},
      {"KB13", 10},
      {"KB14", 9},
      {"KB15", 9},
      {"KB16", 10},
      {"KB17", 15},
      {"KB18", 1},
      {"KBX19", 12},
      {"KBX20", 12},
      {"KBX21", 13},
      {"KBX22", 14},
      {"KB23", 11},
      {"KBX24", 16},
      {"KBX25", 16},
      {"KBX26", 17},
      {"KBX27", 21},
      {"KBX28", 21},
      {"KBX29", 22},
      {"KB30", 23},
      {"KBX31", 18},
      {"KB32", 19},
      {"KB33", 20},
      {"KBX34", 24},
      // Unknown names, matched exactly and case-sensitively.
      {"", 1},
      {"XYZ", 1},
      {"kb12", 1},
      {"KB12 ", 1},
      {"KB1", 1},
      {"KBX011", 1},
  };
  // Names without a version suffix are left unchanged and leave eVersion at 2.4.
  for (const auto& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(chkDeviceMode(app, name), c.index) << c.name;
    EXPECT_EQ(app.dev.currDeviceId, c.index) << c.name;
    EXPECT_EQ(name, c.name) << "a name without version suffix is kept";
    EXPECT_FLOAT_EQ(app.dev.eVersion, 2.4F) << c.name;
    // The scale menu is the records' own: it follows the model when a download begins.
    beginDownload(app);
    const int type = LOGGER_TYPE(c.index);
    EXPECT_EQ(app.chart.fLeftYScalEnable, (type == 2 || type == 3) ? 1 : 0) << c.name;
  }
}

// A version suffix is recognised only when an upper-case V is fourth from the end. For example, in
// "KB12V2.1" (8 characters) the V is at position 4. The text after the V is read as a number, and
// the name is cut before the V.
TEST_F(CatalogueFixture, VersionSuffixIsCutAndRead) {
  const struct {
    const char* name;
    const char* cut;
    int index;
    float version;
  } cases[] = {
      {"KB12V2.1", "KB12", 9, 2.1F},
      {"KB12", "KB12", 9, 2.4F},
      {"KBX21V2.2", "KBX21", 13, 2.2F},
      {"KB04V3.0", "KB04", 4, 3.0F},
      {"V1.5", "", 1, 1.5F},          // the whole name is the suffix
      {"KB12VX.Y", "KB12", 9, 0.0F},  // no number after the V reads as 0
      {"KB12V-.5", "KB12", 9, -0.5F},
      {"KB12v2.1", "KB12v2.1", 1, 2.4F},  // only an upper-case V marks a version
      {"KBX01V10", "KBX01V10", 1, 2.4F},  // the V is not fourth from the end
      {"KBV", "KBV", 1, 2.4F},            // too short for a suffix
  };
  for (const auto& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(chkDeviceMode(app, name), c.index) << c.name;
    EXPECT_EQ(name, c.cut) << c.name;
    EXPECT_FLOAT_EQ(app.dev.eVersion, c.version) << c.name;
  }
}

// Identification describes the logger on the port; the scale menu belongs to the records in
// memory and is reset only when a download of the new logger begins.
TEST_F(CatalogueFixture, IdentificationRemembersPreviousIndexAndLeavesTheRecordsScaleState) {
  // These values differ from what beginDownload sets, so the test can show that identification
  // alone leaves them as they were.
  ui.setMenuChecked(Ctl::MenuScaleTemp, true);
  ui.setMenuChecked(Ctl::MenuScaleAll, false);
  app.chart.leftYScalMode = 1;
  app.chart.fLeftYScalEnable = 0;
  app.dev.currDeviceId = 5;

  std::string name = "KB13";
  // The old currDeviceId moves to prevDeviceId, and the chart scale and menu checks are left
  // untouched.
  chkDeviceMode(app, name);
  EXPECT_EQ(app.dev.prevDeviceId, 5);
  EXPECT_EQ(app.dev.currDeviceId, 10);
  EXPECT_EQ(app.chart.leftYScalMode, 1);
  EXPECT_EQ(app.chart.fLeftYScalEnable, 0);
  EXPECT_TRUE(ui.menuChecked(Ctl::MenuScaleTemp));

  // KB13 is index 10, which is type 3, so the download enables the scale menu and checks only
  // MenuScaleAll.
  beginDownload(app);
  EXPECT_EQ(app.chart.leftYScalMode, kScaleAll);
  EXPECT_EQ(app.chart.fLeftYScalEnable, 1);
  EXPECT_FALSE(ui.menuChecked(Ctl::MenuScaleTemp));
  EXPECT_FALSE(ui.menuChecked(Ctl::MenuScaleTemp2));
  EXPECT_TRUE(ui.menuChecked(Ctl::MenuScaleAll));

  // KB04 is index 4, which has two values (Air, RH%). That is not type 2 or 3, so the next
  // download disables the scale menu.
  name = "KB04";
  chkDeviceMode(app, name);
  EXPECT_EQ(app.dev.prevDeviceId, 10);
  beginDownload(app);
  EXPECT_EQ(app.chart.fLeftYScalEnable, 0);
}

// Type 0 has one value per record, type 3 has three and the others have two. Temperature is always
// present, a second temperature only in types 2 and 3, and humidity only in types 1 and 3. Index 0
// is exempt from the value count because LOGGER_DATANUM(0) is 0.
TEST(Catalogue, RowsAreConsistentWithTheirLayout) {
  ASSERT_EQ(catalogue().size(), static_cast<std::size_t>(kCatalogueSize));
  for (const CatalogueRow& row : catalogue()) {
    const int type = LOGGER_TYPE(row.index);
    const int expectedValues = type == 0 ? 1 : type == 3 ? 3 : 2;
    if (row.index != 0) {
      EXPECT_EQ(LOGGER_DATANUM(row.index), expectedValues) << row.index;
    }
    EXPECT_EQ(row.scaleMenu, type == 2 || type == 3) << row.index;
    EXPECT_EQ(hasChannel(row.index, kChannelTemp2), type == 2 || type == 3) << row.index;
    EXPECT_EQ(hasChannel(row.index, kChannelRh), type == 1 || type == 3) << row.index;
    EXPECT_TRUE(hasChannel(row.index, kChannelTemp)) << row.index;
    // The report has a column head for every value of a record.
    if (!modelOfIndex(row.index).empty()) {
      // The last value of a record has a head, and the position one past it has none.
      EXPECT_FALSE(channelHead(row.index, LOGGER_DATANUM(row.index) - 1).empty()) << row.index;
      EXPECT_TRUE(channelHead(row.index, LOGGER_DATANUM(row.index)).empty()) << row.index;
    }
  }
  EXPECT_EQ(LOGGER_DATANUM(0), 0);
  // Index 2 has no model code yet is still of type 1.
  EXPECT_EQ(LOGGER_TYPE(2), 1);
}

// An out-of-range index gets neutral answers: type 0, no values, no abilities, the row of index 1,
// 16000 records and no head. 25 is already outside the table.
TEST(Catalogue, OutOfRangeIndexesNeverReachTheTable) {
  for (int index : {-1, 25, 1000, -2147483647}) {
    EXPECT_EQ(LOGGER_TYPE(index), 0) << index;
    EXPECT_EQ(LOGGER_DATANUM(index), 0) << index;
    EXPECT_FALSE(hasAbility(index, kThermistor)) << index;
    EXPECT_EQ(catalogueRow(index).index, 1) << index;
    EXPECT_EQ(recordCapacity(index), 16000) << index;
    EXPECT_TRUE(channelHead(index, 0).empty()) << index;
  }
}

// Every ability is checked against every index, so each must hold for exactly the listed set and
// nowhere else.
TEST(Catalogue, AbilitiesBelongToTheirModels) {
  const struct {
    Ability ability;
    std::set<int> indexes;
  } cases[] = {
      {kThermistor, {1}},
      {kCelsiusRecords, {3, 4, 24}},
      {kTempCalibration, {12, 13}},
      {kRhCalibration, {18}},
      {kLockedWhenSilent, {15}},
      {kNoSetupButton, {24}},
      {kT1T2Names, {11, 14}},
      {kLimitsInCelsius, {3, 4}},
      {kUnitPicksAlarmChannel, {4}},
      {kFixedAlarmChannel, {0, 1, 2, 3, 4}},
      {kNoModel, {0, 2}},
  };
  for (const auto& c : cases) {
    for (int index = 0; index < kCatalogueSize; ++index) {
      EXPECT_EQ(hasAbility(index, c.ability), c.indexes.count(index) == 1)
          << "ability " << c.ability << " index " << index;
    }
  }
}

// The seen set must reach kCatalogueSize, which makes the cases cover every index in the table.
TEST(Catalogue, SetupChoicesPerModel) {
  const struct {
    std::vector<int> indexes;
    int maxPoints;
    std::vector<int> modes;
  } cases[] = {
      {{3, 4}, 16000, {20, 0, 1}},
      {{10, 11, 13, 14, 16, 17, 18}, 16000, {20, 0, 2, 3, 4}},
      {{19, 20, 24}, 16000, {20, 0, 2, 3}},
      {{21, 22, 23}, 16000, {20, 0, 1, 2, 4}},
      {{1}, 8000, {20, 0, 1}},
      {{6, 8}, 8000, {20, 0, 3}},
      {{9, 12}, 8000, {20, 0, 2, 3, 4}},
      {{5, 7}, 4000, {20, 0, 3}},
      {{15}, 4000, {20}},
      {{0, 2}, 0, {}},
  };
  std::set<int> seen;
  for (const auto& c : cases) {
    for (int index : c.indexes) {
      const CatalogueRow& row = catalogueRow(index);
      EXPECT_EQ(row.maxSamplePoints, c.maxPoints) << index;
      EXPECT_EQ(std::vector<int>(row.startModes.begin(), row.startModes.end()), c.modes) << index;
      seen.insert(index);
    }
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kCatalogueSize));
}

// Every index is Standard unless listed here.
TEST(Catalogue, ChartSpanPerModel) {
  for (int index = 0; index < kCatalogueSize; ++index) {
    ChartSpan expected = ChartSpan::Standard;
    if (index == 3) expected = ChartSpan::Long;
    if (index == 5 || index == 7 || index == 9 || index == 12 || index == 15) {
      expected = ChartSpan::Short;
    }
    if (index == 2) expected = ChartSpan::Unchanged;
    EXPECT_EQ(catalogueRow(index).chartSpan, expected) << index;
  }
}

// Thirty-four codes, all distinct and at most five characters long. KB18 is left out of the match
// order, which is why it falls back to index 1 like an unknown name.
TEST(Catalogue, CodeTablesAndIndexLookups) {
  const auto codes = modelCodes();
  ASSERT_EQ(codes.size(), 34U);
  EXPECT_EQ(codes.front(), "KBX01");
  EXPECT_EQ(codes[17], "KB18");
  EXPECT_EQ(codes.back(), "KBX34");
  const std::set<std::string_view> unique(codes.begin(), codes.end());
  EXPECT_EQ(unique.size(), codes.size());
  for (std::string_view code : codes)
    EXPECT_LE(code.size(), 5U) << code;

  // Every code but KB18 is matched.
  const auto order = codeMatchOrder();
  EXPECT_EQ(order.size(), 33U);
  for (const CodeIndex& c : order) {
    EXPECT_EQ(unique.count(c.code), 1U) << c.code;
    EXPECT_NE(c.code, "KB18");
  }

  // Identification reaches every index but 0 and 2.
  for (int index = 0; index < kCatalogueSize; ++index) {
    // Every index except 0 and 2 round-trips from index to code and back.
    const std::string_view code = modelOfIndex(index);
    if (index == 0 || index == 2) {
      EXPECT_TRUE(code.empty()) << index;
    } else {
      EXPECT_EQ(indexOfModel(code), index) << index;
    }
  }
  // Four codes give index 9 (KB11, KB12, KB14, KB15), and KB11 is the one named for it.
  EXPECT_EQ(modelOfIndex(9), "KB11");
}

// Capacity is 16000 divided by the values per record, truncated. For example, index 10 with three
// values gets 16000 / 3 = 5333. Index 0, with no values, still gets 16000.
TEST(Catalogue, RecordCapacityAndColumnHeads) {
  const struct {
    int index;
    int capacity;
    std::vector<std::string_view> heads;
  } cases[] = {
      {1, 16000, {"Air"}},
      {4, 8000, {"Air", "RH%"}},
      {9, 8000, {"Air", "Ext."}},
      {10, 5333, {"Air", "Ext.", "RH%"}},
      {11, 8000, {"T1", "T2"}},
      {0, 16000, {}},
      {2, 8000, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recordCapacity(c.index), c.capacity) << c.index;
    // The loop runs one position past the last head to check that it is empty.
    for (std::size_t i = 0; i <= c.heads.size(); ++i) {
      const std::string_view expected = i < c.heads.size() ? c.heads[i] : std::string_view{};
      EXPECT_EQ(channelHead(c.index, static_cast<int>(i)), expected) << c.index << " " << i;
    }
  }
  EXPECT_TRUE(channelHead(10, -1).empty());
}

// The rate in seconds is shown as H:MM:SS, with hours allowed past two digits: 3661 gives 01:01:01
// and 360000 gives 100:00:00. The line shows the length and unit as received. The stored length is
// capped at 16000 and the stored unit is made upper-case.
TEST_F(CatalogueFixture, StatusLineTexts) {
  const struct {
    int rate;
    int length;
    char unit;
    const char* line;
    int storedLength;
    char storedUnit;
  } cases[] = {
      {3661, 100, 'C', "100 records, Rate=01:01:01, Unit=C", 100, 'C'},
      {86400, 100, 'F', "100 records, Rate=24:00:00, Unit=F", 100, 'F'},
      {1, 0, 'C', "0 records, Rate=00:00:01, Unit=C", 0, 'C'},
      {43200, 16000, 'C', "16000 records, Rate=12:00:00, Unit=C", 16000, 'C'},
      {60, 20000, 'C', "20000 records, Rate=00:01:00, Unit=C", 16000, 'C'},
      {59, 16001, 'c', "16001 records, Rate=00:00:59, Unit=c", 16000, 'C'},
      {600, 5, 'f', "5 records, Rate=00:10:00, Unit=f", 5, 'F'},
      {360000, 1, 'C', "1 records, Rate=100:00:00, Unit=C", 1, 'C'},  // wider than two digits
  };
  for (const auto& c : cases) {
    app.link.gFlag = kFlagIdentified;
    app.dev.eSampleRate = c.rate;
    app.dev.eLength = c.length;
    app.dev.eUnit = c.unit;
    updateSchedule(app);
    EXPECT_EQ(ui.text(Ctl::MonitorStatus), c.line);
    EXPECT_EQ(app.dev.eLength, c.storedLength) << c.line;
    EXPECT_EQ(app.dev.eUnit, c.storedUnit) << c.line;
    EXPECT_EQ(app.link.gFlag, kFlagIdentified | kFlagStatus) << c.line;
    EXPECT_EQ(ui.text(Ctl::MonitorMessage), "Status read");
    EXPECT_EQ(ui.textColor(Ctl::MonitorMessage), kColorMessage);
  }
}

// The read-out holds 15 characters, so after the three of "ID=" only 12 characters of the
// identifier fit: "0123456789AB".
TEST_F(CatalogueFixture, IdentifierReadout) {
  const struct {
    const char* id;
    const char* shown;
  } cases[] = {
      {"ABC", "ID=ABC"},
      {"", "ID="},
      {"0123456789", "ID=0123456789"},
      {"0123456789ABCDEF", "ID=0123456789AB"},  // the read-out holds 15 characters
  };
  for (const auto& c : cases) {
    // Identification adds kFlagIdentified and keeps the bits that were already set.
    app.link.gFlag = kFlagUnsaved;
    app.dev.eId = c.id;
    updateId(app);
    EXPECT_EQ(ui.text(Ctl::MonitorId), c.shown);
    EXPECT_EQ(app.link.gFlag, kFlagUnsaved | kFlagIdentified);
    EXPECT_EQ(ui.text(Ctl::MonitorMessage), "Logger found");
  }
}

// F and C are taken in either case. Any other unit gives a bare "Temp." axis and a two-space
// degree label.
TEST_F(CatalogueFixture, UnitLabels) {
  const struct {
    char unit;
    const char* axis;
    const char* degree;
  } cases[] = {
      {'F', "Temp. (F)", "deg F"}, {'f', "Temp. (F)", "deg F"}, {'C', "Temp. (C)", "deg C"},
      {'c', "Temp. (C)", "deg C"}, {'K', "Temp.", "  "},        {'\0', "Temp.", "  "},
  };
  for (const auto& c : cases) {
    updateUnit(app, c.unit);
    EXPECT_EQ(ui.control(Ctl::MonitorChart).left.name, c.axis) << c.unit;
    EXPECT_EQ(ui.label(Ctl::StatCursorX1), c.degree) << c.unit;
    EXPECT_EQ(ui.label(Ctl::StatCursorX2), c.degree) << c.unit;
  }
}

// Once a file is set it names the title, even though an id is also present.
TEST_F(CatalogueFixture, StatisticsTitleNamesTheLoggerOrTheFile) {
  const std::string path = "/home/user/data/a-rather-long-folder-name/recording.txt";
  app.download.id = "ABC";  // downloaded records
  EXPECT_EQ(whoAreYou(app), "Statistic: ID= ABC");

  app.download.file = path;  // records read from a file
  EXPECT_EQ(whoAreYou(app), "Statistic: FILE= " + FileNamePrintOut(path));

  // A 100-character word shows that the title is capped at 79 characters.
  app.tx.wStatistic = std::string(100, 'S');
  EXPECT_EQ(whoAreYou(app).size(), 79U);
}

// What the reply parser does with "i ABC KB12V2.1" and a status reply.
TEST_F(CatalogueFixture, IdentificationAndStatusReachTheMainWindow) {
  // This is the order the parser uses: name, id, status, then unit. prevDeviceId becomes 1, the
  // index held by a fresh fixture.
  app.dev.eId = "ABC";
  app.dev.eDeviceName = "KB12V2.1";
  updateDeviceName(app);
  updateId(app);
  app.dev.eLength = 1200;
  app.dev.eSampleRate = 120;
  app.dev.eUnit = 'c';
  updateSchedule(app);
  updateUnit(app, app.dev.eUnit);

  EXPECT_EQ(app.dev.currDeviceId, 9);
  EXPECT_FLOAT_EQ(app.dev.eVersion, 2.1F);
  EXPECT_EQ(app.dev.eDeviceName, "KB12");
  EXPECT_EQ(app.dev.prevDeviceId, 1);
  EXPECT_EQ(ui.text(Ctl::MonitorId), "ID=ABC");
  EXPECT_EQ(ui.text(Ctl::MonitorStatus), "1200 records, Rate=00:02:00, Unit=c");
  EXPECT_EQ(app.dev.eUnit, 'C');
  EXPECT_EQ(ui.control(Ctl::MonitorChart).left.name, "Temp. (C)");
  EXPECT_EQ(app.link.gFlag & (kFlagIdentified | kFlagStatus), kFlagIdentified | kFlagStatus);
}

}  // namespace
}  // namespace quilm
