// SPDX-License-Identifier: GPL-3.0-or-later
// The data-table window on the in-memory run-time: the page that follows cursor 1, the
// panel adapted to the layout, and Go with its colours and counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/Callbacks.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/base/state/TableState.h"
#include "core/views/Table.h"
#include "model/device/RecordStore.h"
#include "views/ChartFixture.h"

namespace quilm {
namespace {

// The four model indices cover layouts 0 to 3 once each; they go to the fixture's load and
// loadRamp, which pick the layout and the room for records from them.
constexpr int kOneTemp = 6;        // layout 0, room for 16000 records
constexpr int kTempRh = 19;        // layout 1
constexpr int kTwoTempsT1T2 = 11;  // layout 2, channels named T1/T2
constexpr int kTwoTempsRh = 17;    // layout 3
// The colour written into the colour control before each Go. colored() treats a cell as marked
// only when its colour equals this value exactly.
constexpr int kMarked = 0x00AA00;
constexpr Ctl kGrid = Ctl::TableGrid;

// The constructor sets up the table panel: it loads the panel, sizes the grid to kTableRows by
// kTableColumns, fills the condition list and sets the captions the layouts choose from. It then
// installs the callbacks so that ui.fire reaches the window's handlers.
class TableTest : public ChartFixture {
 protected:
  TableTest() {
    handleOf(app.win, PanelId::Table) = ui.loadPanel(PanelId::Table);
    ui.setTableSize(kGrid, kTableRows, kTableColumns);
    // The list holds AND at value 0 and OR at value 1, so the condition numbers that pressGo
    // writes select an existing item.
    ui.insertListItem(Ctl::TableCondition, -1, "AND", 0);
    ui.insertListItem(Ctl::TableCondition, -1, "OR", 1);
    // Caption texts the layouts pick from. The model named T1/T2 is expected to show the K1/K2
    // pair instead of the T1/T2 texts.
    app.tx.wRh = "RH%";
    app.tx.wTemp1C = "T1 C";
    app.tx.wTemp1F = "T1 F";
    app.tx.wTemp2C = "T2 C";
    app.tx.wTemp1C_KBX22 = "K1 C";
    app.tx.wTemp2C_KBX22 = "K2 C";
    // ui.fire on Go, Exit, the enable boxes and the monitor's table button depends on these
    // callbacks being installed.
    installCallbacks(app);
  }

  // The open flag is set first because updateTable leaves a closed table unwritten (see
  // AClosedTableIsNotRewritten). The panel is adapted to the layout before the page is filled.
  void open() {
    app.table.flagOfDataTableOn = 1;
    updatePanelTable(app);
    updateTable(app);
  }

  // One value per record on the first channel.
  void loadValues(int index, const std::vector<double>& values) {
    // Each value is copied into all three channels, so the same numbers sit under whichever
    // channel a Go selects.
    std::vector<std::array<double, 3>> rows;
    for (double v : values)
      rows.push_back({v, v, v});
    load(index, rows);
  }

  // Mirrors the panel's marking controls. Everything defaults to off, AND and zero limits, so the
  // designated initializers name only what a case turns on.
  struct Go {
    int channel = 0;
    int condition = 0;  // 0 AND, 1 OR
    double high = 0.0, low = 0.0;
    bool highOn = false, lowOn = false, errOn = false;
  };
  // Every control, the colour included, is written before Go is committed, so no setting carries
  // over from an earlier case. The handler reads the controls, not this struct.
  void pressGo(const Go& g) {
    ui.setListValue(Ctl::TableChannel, g.channel);
    ui.setListValue(Ctl::TableCondition, g.condition);
    ui.setNumber(Ctl::TableHigh, g.high);
    ui.setNumber(Ctl::TableLow, g.low);
    ui.setNumber(Ctl::TableHighEnable, g.highOn ? 1 : 0);
    ui.setNumber(Ctl::TableLowEnable, g.lowOn ? 1 : 0);
    ui.setNumber(Ctl::TableErrEnable, g.errOn ? 1 : 0);
    ui.setNumber(Ctl::TableColor, kMarked);
    ui.fire(Ctl::TableGo, Event::Commit);
  }

  std::string cell(int row, int column) const { return ui.cellText(kGrid, row, column); }
  bool colored(int row, int column) const { return ui.cellColor(kGrid, row, column) == kMarked; }
  // The counts are read back as control text, so tests compare them with strings.
  std::string counter() const { return ui.text(Ctl::TableCounter); }
  std::string usage() const { return ui.text(Ctl::TableUsage); }
};

TEST_F(TableTest, ThePageStartsAtTheHundredBelowCursorOneAndStopsAt15000) {
  loadRamp(kOneTemp, 16000);
  struct Case {
    int cursor;
    int firstIndex;
  };
  // 15500 gives 15000 because a page of 1000 rows from there ends at the 16000th record. 14999
  // rounds down to 14900, and 1234 rounds down to 1200.
  for (const Case c : {Case{1234, 1200}, Case{15500, 15000}, Case{14999, 14900}, Case{0, 0}}) {
    SCOPED_TRACE(c.cursor);
    app.chart.cursor1X = c.cursor;
    open();
    // Column 0 holds the 1-based record number, so index 1200 shows as 1201.
    EXPECT_EQ(cell(0, 0), std::to_string(c.firstIndex + 1));
    EXPECT_EQ(cell(999, 0), std::to_string(c.firstIndex + 1000));
    // Columns 1 and 2 together must read as the fixture's when() text for that record.
    EXPECT_EQ(cell(0, 1) + " " + cell(0, 2), when(c.firstIndex));
    EXPECT_EQ(cell(999, 1) + " " + cell(999, 2), when(c.firstIndex + 999));
    char value[16];
    // The expected value rises by 0.1 per record from 20.0. Index 1200 gives 140.0, and index 249
    // gives the 44.9 checked in the next test.
    std::snprintf(value, sizeof value, "%.1f", 20.0 + c.firstIndex / 10.0);
    EXPECT_EQ(cell(0, 3), value);
  }
}

TEST_F(TableTest, RowsPastTheLastRecordShowOnlyTheirNumber) {
  loadRamp(kOneTemp, 250);
  open();
  EXPECT_EQ(cell(249, 0), "250");
  EXPECT_EQ(cell(249, 3), "44.9");
  // The last stored record still has its time filled in.
  EXPECT_FALSE(cell(249, 1).empty());
  for (int row : {250, 999}) {
    EXPECT_EQ(cell(row, 0), std::to_string(row + 1));
    for (int column = 1; column < kTableColumns; ++column)
      EXPECT_EQ(cell(row, column), "");
  }
}

TEST_F(TableTest, AnEmptyStoreGivesRecordNumbersAndZeroCounts) {
  load(kOneTemp, {});
  open();
  EXPECT_EQ(cell(0, 0), "1");
  EXPECT_EQ(cell(0, 3), "");
  // With zero records, a Go that has every box on must still write 0 to both counts.
  pressGo({.high = 30.0, .low = 10.0, .highOn = true, .lowOn = true, .errOn = true});
  EXPECT_EQ(counter(), "0");
  EXPECT_EQ(usage(), "0");
}

TEST_F(TableTest, ColumnsCaptionsAndChannelListFollowTheLayout) {
  struct Case {
    int index;
    int shown;
    std::vector<std::string> captions;  // of columns 4, 5, 6 shown
    std::vector<std::pair<std::string, int>> channels;
  };
  // The T1/T2 model keeps two temperatures but takes the K1/K2 captions and names its channels T1
  // and T2. Humidity always has list value 2, whatever its position in the list.
  const std::vector<Case> cases{
      {kOneTemp, 4, {"T1 C"}, {{"Air", 0}}},
      {kTempRh, 5, {"T1 C", "RH%"}, {{"Air", 0}, {"Hum", 2}}},
      {kTwoTempsT1T2, 5, {"K1 C", "K2 C"}, {{"T1", 0}, {"T2", 1}}},
      {kTwoTempsRh, 6, {"T1 C", "T2 C", "RH%"}, {{"Air", 0}, {"Ext", 1}, {"Hum", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    load(c.index, {{21.0, 11.0, 55.0}});
    open();
    const auto& grid = ui.control(kGrid);
    EXPECT_EQ(grid.visibleColumns, c.shown);
    for (std::size_t k = 0; k < c.captions.size(); ++k)
      EXPECT_EQ(grid.captions[3 + k], c.captions[k]);
    const auto& items = ui.control(Ctl::TableChannel).items;
    ASSERT_EQ(items.size(), c.channels.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
      EXPECT_EQ(items[k].label, c.channels[k].first);
      EXPECT_EQ(items[k].value, c.channels[k].second);
    }
  }
}

TEST_F(TableTest, LayoutOneShowsTemperatureThenHumidity) {
  std::vector<std::array<double, 3>> rows;
  for (int i = 0; i < 10; ++i)
    rows.push_back({20.0 + i + kValueBias, 0.0, 40.0 + i + kValueBias});
  // The error code fills the cell as E01 in place of a number.
  rows[3][0] = errorValue(1);
  load(kTempRh, rows);
  open();
  EXPECT_EQ(cell(0, 3), "20.0");
  EXPECT_EQ(cell(0, 4), "40.0");
  EXPECT_EQ(cell(3, 3), "E01");
  EXPECT_EQ(cell(9, 4), "49.0");
  EXPECT_EQ(cell(10, 3), "");
}

TEST_F(TableTest, OpeningSwitchesTheBoxesOnAndSelectsTheFirstCell) {
  loadRamp(kOneTemp, 10);
  // The high limit is dimmed and the low box cleared first, so the test can see the opening undo
  // both.
  ui.setDimmed(Ctl::TableHigh, true);
  ui.setNumber(Ctl::TableLowEnable, 0);
  // The table is opened through the monitor's button rather than open(), so the handler itself
  // must set the flag.
  ui.fire(Ctl::MonitorTable, Event::Commit);
  EXPECT_TRUE(ui.isPanelVisible(app.win.idTable));
  EXPECT_EQ(app.table.flagOfDataTableOn, 1);
  EXPECT_FALSE(ui.dimmed(Ctl::TableHigh));
  for (Ctl box : {Ctl::TableHighEnable, Ctl::TableLowEnable, Ctl::TableErrEnable})
    EXPECT_EQ(ui.number(box), 1.0);
  EXPECT_EQ(ui.control(kGrid).selectedRow, 0);
  EXPECT_EQ(ui.control(kGrid).selectedColumn, 0);
  EXPECT_EQ(cell(0, 0), "1");
}

TEST_F(TableTest, AClosedTableIsNotRewritten) {
  loadRamp(kOneTemp, 3000);
  open();
  ui.fire(Ctl::TableExit, Event::Commit);
  EXPECT_EQ(app.table.flagOfDataTableOn, 0);
  EXPECT_FALSE(ui.isPanelVisible(app.win.idTable));
  // With the flag back at 0, moving cursor 1 and updating must leave the first page showing.
  app.chart.cursor1X = 2500;
  updateTable(app);
  EXPECT_EQ(cell(0, 0), "1");
}

TEST_F(TableTest, EnableBoxesDimTheirLimits) {
  open();
  ui.setNumber(Ctl::TableHighEnable, 0);
  ui.fire(Ctl::TableHighEnable, Event::Commit);
  EXPECT_TRUE(ui.dimmed(Ctl::TableHigh));
  ui.setNumber(Ctl::TableLowEnable, 0);
  ui.fire(Ctl::TableLowEnable, Event::Commit);
  EXPECT_TRUE(ui.dimmed(Ctl::TableLow));
  ui.setNumber(Ctl::TableHighEnable, 1);
  ui.fire(Ctl::TableHighEnable, Event::Commit);
  EXPECT_FALSE(ui.dimmed(Ctl::TableHigh));
}

TEST_F(TableTest, GoColoursTheCellsTheRuleMarks) {
  // The values sit on a limit or a tenth inside it, each carrying the bias, plus one error code.
  const std::vector<double> values{30.00001, 10.00001, 29.90001, 10.10001, 20.00001, errorValue(3)};
  struct Case {
    const char* name;
    Go go;
    std::vector<bool> marked;  // per value above
  };
  // AND with high 10 and low 30 marks the band between them. AND with high 30 and low 10 marks
  // nothing. The error code is marked only through the error box.
  const std::vector<Case> cases{
      {"OR 30/10", {0, 1, 30.0, 10.0, true, true, false}, {1, 1, 0, 0, 0, 0}},
      {"AND 10/30", {0, 0, 10.0, 30.0, true, true, false}, {1, 1, 1, 1, 1, 0}},
      {"AND 30/10", {0, 0, 30.0, 10.0, true, true, false}, {0, 0, 0, 0, 0, 0}},
      {"errors only, AND", {0, 0, 30.0, 10.0, false, false, true}, {0, 0, 0, 0, 0, 1}},
      {"errors only, OR", {0, 1, 30.0, 10.0, false, false, true}, {0, 0, 0, 0, 0, 1}},
      {"no box", {0, 1, 30.0, 10.0, false, false, false}, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadValues(kOneTemp, values);
    open();
    pressGo(c.go);
    int expectedUsage = 0;
    for (std::size_t r = 0; r < values.size(); ++r) {
      EXPECT_EQ(colored(static_cast<int>(r), 3), c.marked[r]) << "row " << r;
      // Only the value column is coloured; the time column stays plain.
      EXPECT_FALSE(colored(static_cast<int>(r), 2));
      expectedUsage += c.marked[r] ? 1 : 0;
    }
    EXPECT_EQ(usage(), std::to_string(expectedUsage));
  }
}

TEST_F(TableTest, CounterCountsRunsAndUsageRecordsOverTheWholeRecording) {
  struct Case {
    std::vector<int> pattern;
    int counter, usage;
  };
  // In {0,1,1,0,1} the marked records form two runs (indices 1–2 and 4) with three records, which
  // gives Counter 2 and Usage 3.
  for (const Case& c : {Case{{0, 1, 1, 0, 1}, 2, 3}, Case{{1, 1, 0}, 1, 2}}) {
    std::vector<double> values;
    for (int m : c.pattern)
      values.push_back(m ? 35.00001 : 20.00001);
    loadValues(kOneTemp, values);
    open();
    pressGo({.condition = 1, .high = 30.0, .low = 0.0, .highOn = true});
    EXPECT_EQ(counter(), std::to_string(c.counter));
    EXPECT_EQ(usage(), std::to_string(c.usage));
  }
  // Beyond the page: marked records past the first thousand count too.
  std::vector<double> values(3000, 20.00001);
  // Index 10 and the pair 2500–2501 make two runs. The pair lies outside the first page of 1000
  // rows yet must still be counted.
  values[10] = values[2500] = values[2501] = 35.00001;
  loadValues(kOneTemp, values);
  open();
  pressGo({.condition = 1, .high = 30.0, .highOn = true});
  EXPECT_EQ(counter(), "2");
  EXPECT_EQ(usage(), "3");
}

TEST_F(TableTest, LimitsAreRoundedForTheMarkingWhileTheNumericsKeepWhatWasTyped) {
  loadValues(kOneTemp, {25.10001, 25.00001});
  open();
  // 25.06 rounds to 25.1 for marking, so 25.10001 is marked and 25.00001 is not. -3.26 becomes
  // -3.3.
  pressGo({.condition = 1, .high = 25.06, .low = -3.26, .highOn = true});
  EXPECT_DOUBLE_EQ(app.table.tabHi, 25.1);
  EXPECT_DOUBLE_EQ(app.table.tabLo, -3.3);
  EXPECT_DOUBLE_EQ(ui.number(Ctl::TableHigh), 25.06);
  EXPECT_TRUE(colored(0, 3));
  EXPECT_FALSE(colored(1, 3));
}

TEST_F(TableTest, AfterGoEveryPageIsColouredByItsOwnRecords) {
  // Every record whose index is a multiple of 7 is high.
  std::vector<double> values(3000);
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = i % 7 == 0 ? 40.00001 : 20.00001;
  loadValues(kOneTemp, values);
  open();
  pressGo({.condition = 1, .high = 30.0, .highOn = true});
  for (int cursor : {0, 1234, 2999}) {
    SCOPED_TRACE(cursor);
    app.chart.cursor1X = cursor;
    updateTable(app);
    // The cursors stay below 3000 records, so the page start is the cursor rounded down to a
    // hundred and never hits the 15000 cap.
    const int start = cursor / 100 * 100;
    for (int r = 0; r < kTableRows; ++r) {
      const int i = start + r;
      // Rows past record 2999 must stay uncoloured. ASSERT stops at the first wrong row instead of
      // reporting up to 1000 failures.
      ASSERT_EQ(colored(r, 3), i < 3000 && i % 7 == 0) << "record " << i;
    }
  }
  // Reopening resets the colours to black and paints the page by the same rule again.
  app.chart.cursor1X = 0;
  open();
  EXPECT_TRUE(colored(0, 3));
  EXPECT_FALSE(colored(1, 3));
}

TEST_F(TableTest, AChannelTheLayoutLacksIsRefused) {
  load(kTwoTempsRh, {{20.0, 20.0, 80.00001}, {20.0, 20.0, 80.00001}});
  open();
  // Channel 2 is humidity, shown in zero-based column 5 in layout 3.
  pressGo({.channel = 2, .condition = 1, .high = 50.0, .highOn = true});
  EXPECT_EQ(usage(), "2");
  EXPECT_TRUE(colored(0, 5));
  // A file of a one-temperature model arrives while the list still offers humidity.
  load(kOneTemp, {{80.00001, 0, 0}, {80.00001, 0, 0}});
  // A plain update after the switch to a layout without channel 2 must already drop the old marks.
  updateTable(app);
  EXPECT_FALSE(colored(0, 5));
  EXPECT_FALSE(colored(0, 3));
  // The list still holds channel 2, so this Go is refused and both counts become 0.
  pressGo({.channel = 2, .condition = 1, .high = 50.0, .highOn = true});
  EXPECT_EQ(counter(), "0");
  EXPECT_EQ(usage(), "0");
  for (int column = 2; column < kTableColumns; ++column)
    EXPECT_FALSE(colored(0, column));
}

// What the marking controls and counters say is what the marks shown follow: after the
// window is reopened with controls changed but not applied, and after new records.
TEST_F(TableTest, ControlsAndCountersAlwaysDescribeTheMarksShown) {
  // Humidity values above 50 sit at records 0 and 2, split by one below, which gives two runs and
  // two marked records.
  load(kTwoTempsRh, {{20.0, 20.0, 80.00001}, {20.0, 20.0, 40.00001}, {20.0, 20.0, 81.00001}});
  open();
  pressGo({.channel = 2, .condition = 1, .high = 50.0, .highOn = true});
  ASSERT_EQ(usage(), "2");
  ASSERT_EQ(counter(), "2");

  // Changed but never applied, then the window closed and opened again.
  ui.setListValue(Ctl::TableChannel, 0);
  ui.setListValue(Ctl::TableCondition, 0);
  ui.setNumber(Ctl::TableLowEnable, 1);
  ui.fire(Ctl::TableExit, Event::Commit);
  ui.fire(Ctl::MonitorTable, Event::Commit);
  // Reopening puts back the rule that was last applied, not the edits made without Go.
  EXPECT_EQ(ui.listValue(Ctl::TableChannel), 2);
  EXPECT_EQ(ui.listValue(Ctl::TableCondition), 1);
  EXPECT_EQ(ui.number(Ctl::TableHighEnable), 1.0);
  EXPECT_EQ(ui.number(Ctl::TableLowEnable), 0.0);
  EXPECT_TRUE(ui.dimmed(Ctl::TableLow));
  EXPECT_EQ(ui.number(Ctl::TableErrEnable), 0.0);
  EXPECT_EQ(usage(), "2");
  EXPECT_TRUE(colored(0, 5));
  EXPECT_FALSE(colored(1, 5));

  // A new recording of the same model: the counts are of its records.
  load(kTwoTempsRh, {{20.0, 20.0, 10.00001}, {20.0, 20.0, 90.00001}});
  // The applied rule is counted and painted again over the new records: only the 90 is above 50.
  tableRecordsChanged(app);
  EXPECT_EQ(usage(), "1");
  EXPECT_EQ(counter(), "1");
  EXPECT_FALSE(colored(0, 5));
  EXPECT_TRUE(colored(1, 5));

  // A recording without humidity: the humidity limits mark no temperature; the controls
  // show the first channel with the default limits, and nothing is marked until Go.
  load(kOneTemp, {{55.00001, 0, 0}, {20.0, 0, 0}});
  tableRecordsChanged(app);
  // The rule falls back to the first channel and the default high limit, with nothing marked until
  // Go.
  EXPECT_EQ(ui.listValue(Ctl::TableChannel), 0);
  EXPECT_EQ(ui.number(Ctl::TableHigh), app.local.defaultHigh);
  EXPECT_EQ(usage(), "0");
  EXPECT_FALSE(colored(0, 3));
  EXPECT_FALSE(colored(1, 3));
}

TEST_F(TableTest, TheDefaultMarkingShowsValuesPastTheDefaultLimitsAndErrors) {
  const std::vector<double> values{35.00001, 20.00001, 5.00001, errorValue(3)};
  struct Case {
    double high, low;
    bool limitsOn;
    std::vector<bool> marked;
  };
  // With both limits at 0.0 there is no room between them, so the limit boxes stay off and only
  // the error code is marked.
  const Case cases[] = {
      {30.0, 10.0, true, {true, false, true, true}},
      {0.0, 0.0, false, {false, false, false, true}},  // no room between the limits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.high);
    // defaultMarking reads tabHi, tabLo and tabColor, so these are set before it runs.
    app.table.tabHi = c.high;
    app.table.tabLo = c.low;
    app.table.tabColor = kMarked;
    defaultMarking(app);
    loadValues(kOneTemp, values);
    open();
    EXPECT_EQ(ui.listValue(Ctl::TableCondition), 1) << "OR: either limit";
    EXPECT_EQ(ui.number(Ctl::TableHighEnable), c.limitsOn ? 1.0 : 0.0);
    EXPECT_EQ(ui.number(Ctl::TableLowEnable), c.limitsOn ? 1.0 : 0.0);
    EXPECT_EQ(ui.number(Ctl::TableErrEnable), 1.0);
    for (std::size_t r = 0; r < values.size(); ++r)
      EXPECT_EQ(colored(static_cast<int>(r), 3), c.marked[r]) << "row " << r;
  }
}

}  // namespace
}  // namespace quilm
