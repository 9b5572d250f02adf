// SPDX-License-Identifier: GPL-3.0-or-later
// The group window on the in-memory run-time: saved files in slots, drawn over each other
// under one offset and range, with a read-out per slot.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/app/Callbacks.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/Ui.h"
#include "core/base/state/GroupState.h"
#include "core/files/DataFiles.h"
#include "core/group/Group.h"
#include "model/clock/Clock.h"
#include "model/files/DataFileFormat.h"
#include "model/views/CursorReadout.h"
#include "support/AppFixture.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kStart = 770000000;
constexpr std::uint32_t kRate = 60;
// Catalogue indexes of the four layouts.
constexpr int kOneTemp = 5;
constexpr int kTempRh = 4;
constexpr int kAllThree = 10;

class Group : public testing::AppFixture {
 protected:
  Group() {
    dir_ = fs::path(::testing::TempDir()) /
           ("quilm-group-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const PanelId panel : {PanelId::Monitor, PanelId::Monitors})
      handleOf(app.win, panel) = ui.loadPanel(panel);
    app.tx.wRetrieveFile = "Open";
    app.tx.wPoints = "points";
    app.tx.wTemperature = "Air";
    app.tx.wTemperature2 = "Ext";
    app.tx.wHumidity = "Hum";
    app.tx.wDegree = {"C", "F"};
    app.tx.wRhUnit = "%";
    // The window's own ranges.
    for (int range : {100, 250, 500, 1000, 2000, 4000, 8000, 16000})
      ui.insertListItem(Ctl::GroupRange, -1, std::to_string(range), range);
    ui.setListValue(Ctl::GroupRange, 1000);
    ui.insertListItem(Ctl::GroupAlign, -1, "position", 0);
    ui.insertListItem(Ctl::GroupAlign, -1, "time", 1);
    getDefaultMSetting(app);
    installCallbacks(app);
  }
  ~Group() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // A file of `count` records of model `index`, one every `rate` seconds from `start`; the
  // first temperature reads 20 + i/10, the second 10 + i/10, the humidity 50.
  std::string file(const std::string& name, int index, int count, char unit = 'C',
                   std::uint32_t start = kStart, std::uint32_t rate = kRate) {
    std::vector<datafile::DataFileRecord> records;
    for (int i = 0; i < count; ++i) {
      datafile::DataFileRecord r;
      r.rtc = start + static_cast<std::uint32_t>(i) * rate;
      r.values = {20.0 + i / 10.0, 10.0 + i / 10.0, 50.0};
      records.push_back(r);
    }
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << datafile::writeDataFile(
        {index, "G", static_cast<std::int32_t>(rate), count, unit}, records, 0, "05-17-2024");
    return path;
  }

  void load(int slot, const std::string& path) {
    ui.answerFile(path);
    ui.fire(groupFileButton(slot), Event::Commit);
  }

  // The window from record `offset` + 1: the field counts records from 1.
  void setWindow(int offset, int range) {
    ui.setNumber(Ctl::GroupOffset, offset + 1);
    ui.setListValue(Ctl::GroupRange, range);
    ui.fire(Ctl::GroupOffset, Event::Commit);
  }

  // The lines of one colour, as point counts.
  std::vector<std::size_t> lines(int color) const {
    std::vector<std::size_t> out;
    for (const auto& p : ui.control(Ctl::GroupChart).plots) {
      if (p.kind == MemoryUi::Plot::Kind::Y && p.style.color == color) out.push_back(p.y.size());
    }
    return out;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& p : ui.control(Ctl::GroupChart).plots) {
      if (p.kind == MemoryUi::Plot::Kind::Text) out.push_back(p.text);
    }
    return out;
  }

  static std::string when(int i) { return whenAt(kStart + static_cast<std::uint32_t>(i) * kRate); }
  static std::string whenAt(std::uint32_t counter) {
    const DateTimeText dt = cRtc2Rtc(counter, 0);
    return dt.date + " " + dt.time;
  }

  // One line of the chart: its points' x (by position 0, 1, 2 …) and how many.
  struct Drawn {
    double firstX = 0.0;
    std::size_t points = 0;
    bool operator==(const Drawn&) const = default;
  };
  std::vector<Drawn> drawn(int color) const {
    std::vector<Drawn> out;
    for (const auto& p : ui.control(Ctl::GroupChart).plots) {
      if (p.style.color != color || p.kind == MemoryUi::Plot::Kind::Text) continue;
      out.push_back({p.x.empty() ? 0.0 : p.x.front(), p.y.size()});
    }
    return out;
  }
  void alignByTime(bool byTime) {
    ui.setListValue(Ctl::GroupAlign, byTime ? 1 : 0);
    ui.fire(Ctl::GroupAlign, Event::Commit);
  }
  void cursorAt(double x) {
    ui.setCursorX(Ctl::GroupChart, 1, x);
    ui.fire(Ctl::GroupChart, Event::Commit);
  }

  int colorOf(int slot) const { return kGroupDefaultColors[static_cast<std::size_t>(slot)]; }

  fs::path dir_;
};

// Lines and names of every slot must read on the white chart: WCAG contrast of 4.5 to 1.
TEST(GroupColours, EveryDefaultColourReadsOnWhiteAndDiffersFromTheOthers) {
  const auto luminance = [](int rgb) {
    double sum = 0.0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (std::size_t k = 0; k < 3; ++k) {
      const double v = ((rgb >> (16 - 8 * static_cast<int>(k))) & 0xFF) / 255.0;
      const double linear = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      sum += weights[k] * linear;
    }
    return sum;
  };
  for (const int color : kGroupDefaultColors) {
    EXPECT_GE(1.05 / (luminance(color) + 0.05), 4.5) << std::hex << color;
    EXPECT_EQ(std::count(kGroupDefaultColors.begin(), kGroupDefaultColors.end(), color), 1);
  }
}

TEST_F(Group, ThreeFilesOfDifferentLayoutsAreDrawnInTheirSlotsColours) {
  app.store.loggedLength = 7;  // the main window's records must not notice
  const std::string a = file("one.txt", kOneTemp, 300);
  const std::string c = file("rh.txt", kTempRh, 200);
  const std::string f = file("three.txt", kAllThree, 100);
  load(0, a);
  EXPECT_FALSE(ui.control(Ctl::GroupChart).right.labelsVisible);
  load(2, c);
  EXPECT_EQ(ui.text(Ctl::GroupStatus), "msg4 C ");
  load(5, f);

  EXPECT_EQ(ui.label(Ctl::GroupFileA), "A  " + FileNamePrintOut(a));
  EXPECT_EQ(ui.label(Ctl::GroupFileC), "C  " + FileNamePrintOut(c));
  EXPECT_EQ(ui.label(Ctl::GroupFileF), "F  " + FileNamePrintOut(f));
  EXPECT_EQ(ui.label(Ctl::GroupFileB), "B  Open");
  EXPECT_EQ(lines(colorOf(0)), (std::vector<std::size_t>{300}));
  EXPECT_EQ(lines(colorOf(2)), (std::vector<std::size_t>{200, 200}));
  EXPECT_EQ(lines(colorOf(5)), (std::vector<std::size_t>{100, 100, 100}));
  EXPECT_EQ(names(),
            (std::vector<std::string>{"A:Air", "C:Air", "C:Hum", "F:Air", "F:Ext", "F:Hum"}));
  // Humidity has the right axis, which stays on.
  const auto& chart = ui.control(Ctl::GroupChart);
  EXPECT_TRUE(chart.right.labelsVisible);
  EXPECT_EQ(chart.right.name, "%Rh");
  for (const auto& p : chart.plots) {
    if (p.kind == MemoryUi::Plot::Kind::Y && p.y.front() == 50.0) {
      EXPECT_EQ(p.style.yAxis, Axis::Right);
    }
  }
  EXPECT_EQ(app.store.loggedLength, 7);
  EXPECT_EQ(app.files.fileName, f);
  EXPECT_EQ(ui.text(Ctl::MonitorStatus), "");
}

// One colour per slot: its channels differ by their lines, and the legend names each.
TEST_F(Group, ASlotsChannelsDifferByLineAndTheLegendNamesSlotAndChannel) {
  load(1, file("three.txt", kAllThree, 40));
  load(0, file("rh.txt", kTempRh, 30));
  struct Line {
    LineDash dash;
    Marker marker;
    std::string legend;
    int order;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> drawn;
  for (const auto& p : ui.control(Ctl::GroupChart).plots) {
    if (p.kind == MemoryUi::Plot::Kind::Y)
      drawn.push_back({p.style.dash, p.style.marker, p.style.legend, p.style.legendOrder});
  }
  // Slot B was drawn first; the legend lists by slot all the same.
  EXPECT_EQ(drawn, (std::vector<Line>{{LineDash::Solid, Marker::Dot, "B:Air", 3},
                                      {LineDash::Dashed, Marker::None, "B:Ext", 4},
                                      {LineDash::Dotted, Marker::None, "B:Hum", 5},
                                      {LineDash::Solid, Marker::Dot, "A:Air", 0},
                                      {LineDash::Dotted, Marker::None, "A:Hum", 2}}));
}

// Temperatures of one chart share one axis, so they share its unit: that of the file loaded
// first. The others are converted, and say so in the legend and read-outs.
TEST_F(Group, TemperaturesInAnotherUnitAreConvertedToTheFirstFilesUnit) {
  app.tx.wTempC = "Temp C";
  app.tx.wTempF = "Temp F";
  app.tx.wGroupConvertedFrom = "from";
  const auto lineOf = [this](const std::string& legend) {
    for (const auto& p : ui.control(Ctl::GroupChart).plots) {
      if (p.kind == MemoryUi::Plot::Kind::Y && p.style.legend == legend) return p.y;
    }
    return std::vector<double>{};
  };
  const auto& chart = ui.control(Ctl::GroupChart);
  load(2, file("f.txt", kTempRh, 10, 'F'));
  EXPECT_EQ(chart.left.name, "Temp F");
  load(0, file("c.txt", kTempRh, 10, 'C'));
  EXPECT_EQ(chart.left.name, "Temp F") << "the first file's unit stays";
  ASSERT_EQ(lineOf("A:Air (from C)").size(), 10u);
  EXPECT_DOUBLE_EQ(lineOf("A:Air (from C)")[0], 68.0);  // 20 C
  EXPECT_DOUBLE_EQ(lineOf("A:Hum")[0], 50.0) << "humidity has no unit to convert";
  EXPECT_DOUBLE_EQ(lineOf("C:Air")[0], 20.0);
  ui.setCursorX(Ctl::GroupChart, 1, 0.0);
  ui.fire(Ctl::GroupChart, Event::Commit);
  EXPECT_EQ(ui.text(Ctl::GroupReadoutA), "A:" + when(0) + " 68.0F  50.0% ");
  EXPECT_EQ(ui.text(Ctl::GroupReadoutC), "C:" + when(0) + " 20.0F  50.0% ");

  // Emptied, the chart takes the unit of the next file loaded into it.
  for (int slot : {0, 2})
    emptyGroupSlot(app, slot);
  load(5, file("c2.txt", kOneTemp, 10, 'C'));
  EXPECT_EQ(chart.left.name, "Temp C");
  EXPECT_DOUBLE_EQ(lineOf("F:Air")[0], 20.0);
  load(0, file("f2.txt", kOneTemp, 10, 'F'));
  EXPECT_NEAR(lineOf("A:Air (from F)")[0], -6.6667, 1e-4);
}

TEST_F(Group, OffsetAndRangeChooseTheWindowOfEverySlot) {
  load(0, file("full.txt", kOneTemp, 16000));
  load(1, file("short.txt", kAllThree, 5333));
  struct Case {
    int offset;
    int range;
    std::vector<std::size_t> full;    // points of slot A's line
    std::vector<std::size_t> short_;  // of each of slot B's lines
  } const cases[] = {
      {0, 1000, {1000}, {1000, 1000, 1000}},
      {5000, 1000, {1000}, {333, 333, 333}},
      {5333, 100, {100}, {}},     // B ends before the window
      {15000, 8000, {1000}, {}},  // the range is cut at the end of the memory
      {15999, 16000, {1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.range));
    setWindow(c.offset, c.range);
    EXPECT_EQ(lines(colorOf(0)), c.full);
    EXPECT_EQ(lines(colorOf(1)), c.short_);
    EXPECT_DOUBLE_EQ(ui.control(Ctl::GroupChart).xOffset, c.offset + 1.0);
    EXPECT_EQ(maxPoint(app.group, 16000), static_cast<int>(c.full.front()));
  }
}

TEST_F(Group, ReadOutsFollowTheCursorAndShowDashesPastASlotsEnd) {
  load(0, file("long.txt", kOneTemp, 300));
  load(1, file("rh.txt", kTempRh, 100));
  setWindow(50, 1000);
  struct Case {
    double cursor;
    std::string a;
    std::string b;
  } const cases[] = {
      {30.0, "A:" + when(80) + " 28.0C ", "B:" + when(80) + " 28.0C  50.0% "},
      {49.9996, "A:" + when(100) + " 30.0C ", std::string(kGroupPastEnd)},
      {249.0, "A:" + when(299) + " 49.9C ", std::string(kGroupPastEnd)},
      {250.0, std::string(kGroupPastEnd), std::string(kGroupPastEnd)},
  };
  for (const Case& c : cases) {
    ui.setCursorX(Ctl::GroupChart, 1, c.cursor);
    ui.fire(Ctl::GroupChart, Event::Commit);
    EXPECT_EQ(ui.text(Ctl::GroupReadoutA), c.a) << c.cursor;
    EXPECT_EQ(ui.text(Ctl::GroupReadoutB), c.b) << c.cursor;
  }
  // A slot with nothing in the window keeps its last read-out.
  setWindow(150, 1000);
  ui.setCursorX(Ctl::GroupChart, 1, 0.0);
  ui.fire(Ctl::GroupChart, Event::Commit);
  EXPECT_EQ(ui.text(Ctl::GroupReadoutA), "A:" + when(150) + " 35.0C ");
  EXPECT_EQ(ui.text(Ctl::GroupReadoutB), kGroupPastEnd);
}

// The cursor starts a quarter of the way into the first records, not on the axis; later
// files leave it where the user put it, and an emptied chart places it again.
TEST_F(Group, TheCursorStartsInsideTheFirstRecords) {
  setWindow(0, 1000);
  load(0, file("long.txt", kOneTemp, 300));
  EXPECT_EQ(ui.cursorX(Ctl::GroupChart, 1), 74.0);
  EXPECT_EQ(ui.text(Ctl::GroupReadoutA), "A:" + when(74) + " 27.4C ");
  cursorAt(10.0);
  load(1, file("rh.txt", kTempRh, 100));
  EXPECT_EQ(ui.cursorX(Ctl::GroupChart, 1), 10.0);
  ui.answerMenu(0);
  ui.fire(Ctl::GroupFileA, Event::RightClick, 100, 200);
  ui.answerMenu(0);
  ui.fire(Ctl::GroupFileB, Event::RightClick, 100, 200);
  load(0, file("short.txt", kOneTemp, 9));
  EXPECT_EQ(ui.cursorX(Ctl::GroupChart, 1), 2.0);
}

TEST_F(Group, ASlotIsClearedForEachFileAndCanBeEmptied) {
  load(0, file("long.txt", kAllThree, 300));
  load(0, file("short.txt", kOneTemp, 10));
  EXPECT_EQ(app.group.groupSlots[0].groupLength(), 10);
  EXPECT_EQ(lines(colorOf(0)), (std::vector<std::size_t>{10}));
  EXPECT_EQ(names(), (std::vector<std::string>{"A:Air"}));

  // A dismissed menu changes nothing; its item empties the slot.
  ui.answerMenu(-1);
  ui.fire(Ctl::GroupFileA, Event::RightClick, 100, 200);
  EXPECT_EQ(lines(colorOf(0)).size(), 1u);
  ui.answerMenu(0);
  ui.fire(Ctl::GroupFileA, Event::RightClick, 100, 200);
  EXPECT_TRUE(ui.control(Ctl::GroupChart).plots.empty());
  EXPECT_EQ(ui.text(Ctl::GroupReadoutA), "");
  EXPECT_EQ(ui.label(Ctl::GroupFileA), "A  Open");
  EXPECT_EQ(ui.popups().back().kind, MemoryUi::Popup::Kind::Menu);
  EXPECT_EQ(ui.popups().back().text, "Empty this slot\n");
  // An empty slot offers no menu.
  const auto shown = ui.popups().size();
  ui.fire(Ctl::GroupFileA, Event::RightClick, 100, 200);
  EXPECT_EQ(ui.popups().size(), shown);
}

TEST_F(Group, AFileThatCannotBeReadLeavesTheSlotAsItWas) {
  load(3, file("good.txt", kOneTemp, 20));
  const std::string refused = (dir_ / "refused.txt").string();
  std::ofstream(refused) << "   #0\n";
  // A pipe would wait for a writer for ever; bytes of no text are no data file.
  const std::string pipe = (dir_ / "pipe.txt").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string binary = (dir_ / "binary.txt").string();
  std::ofstream(binary, std::ios::binary) << std::string(
      "\x7F"
      "ELF\0\0\0",
      7);
  for (const std::string& path :
       {(dir_ / "missing.txt").string(), refused, pipe, binary, std::string("/dev/zero")}) {
    ui.clearPopups();
    load(3, path);
    ASSERT_EQ(ui.popups().size(), 2u) << path;
    EXPECT_EQ(ui.popups()[1].title, "warn15");
    EXPECT_EQ(ui.popups()[1].text.rfind(path + "\n", 0), 0u);
    EXPECT_EQ(app.group.groupSlots[3].groupLength(), 20);
    EXPECT_EQ(lines(colorOf(3)), (std::vector<std::size_t>{20}));
  }
}

// What is drawn again shows in the handles: a plot drawn again gets a new one.
TEST_F(Group, AFileOrAColourRedrawsItsSlotOnlyAndTheWindowRedrawsEverySlot) {
  load(0, file("a.txt", kOneTemp, 30));
  load(1, file("b.txt", kTempRh, 20));
  const auto handles = [this] {
    std::vector<int> out;
    for (const auto& p : ui.control(Ctl::GroupChart).plots)
      out.push_back(p.handle);
    return out;
  };
  const std::vector<int> a = handles();
  ASSERT_EQ(a.size(), 6u);  // A: line and name; B: two lines and two names

  load(1, file("c.txt", kOneTemp, 10));
  std::vector<int> now = handles();
  ASSERT_EQ(now.size(), 4u);
  EXPECT_EQ(std::vector<int>(now.begin(), now.begin() + 2),
            std::vector<int>(a.begin(), a.begin() + 2));
  EXPECT_EQ(lines(colorOf(1)), (std::vector<std::size_t>{10}));

  ui.setNumber(Ctl::GroupColorB, 0x123456);
  ui.fire(Ctl::GroupColorB, Event::Commit);
  now = handles();
  EXPECT_EQ(std::vector<int>(now.begin(), now.begin() + 2),
            std::vector<int>(a.begin(), a.begin() + 2));
  EXPECT_EQ(lines(0x123456), (std::vector<std::size_t>{10}));

  setWindow(5, 1000);
  for (int h : handles())
    EXPECT_EQ(std::count(now.begin(), now.end(), h), 0) << h;
  EXPECT_EQ(lines(colorOf(0)), (std::vector<std::size_t>{25}));
  EXPECT_EQ(lines(0x123456), (std::vector<std::size_t>{5}));
}

TEST_F(Group, ANewColourRedrawsTheSlotInIt) {
  load(4, file("a.txt", kTempRh, 20));
  ui.setNumber(Ctl::GroupColorE, 0x123456);
  ui.fire(Ctl::GroupColorE, Event::Commit);
  EXPECT_EQ(lines(0x123456), (std::vector<std::size_t>{20, 20}));
  EXPECT_TRUE(lines(colorOf(4)).empty());
}

TEST_F(Group, OffsetAndRangeFieldsAreHighlightedWhileTheyHaveTheFocus) {
  struct Step {
    Ctl field;
    Event event;
    bool offsetLit, rangeLit;
  };
  const Step steps[] = {
      {Ctl::GroupOffset, Event::GotFocus, true, false},
      {Ctl::GroupOffset, Event::LostFocus, false, false},
      {Ctl::GroupOffset, Event::Commit, true, false},  // a change made while it has the focus
      {Ctl::GroupOffset, Event::LostFocus, false, false},
      {Ctl::GroupRange, Event::GotFocus, false, true},
      {Ctl::GroupRange, Event::Commit, false, true},
      {Ctl::GroupRange, Event::LostFocus, false, false},
  };
  EXPECT_FALSE(ui.control(Ctl::GroupOffset).highlighted) << "plain at the start";
  for (const Step& s : steps) {
    ui.fire(s.field, s.event);
    EXPECT_EQ(ui.control(Ctl::GroupOffset).highlighted, s.offsetLit);
    EXPECT_EQ(ui.control(Ctl::GroupRange).highlighted, s.rangeLit);
    EXPECT_EQ(ui.textColor(Ctl::GroupOffset), 0x000000) << "the text stays readable";
  }
}

// Loggers that started at other times and record at other intervals: by position their
// first records share x = 0; by time each record stands where its clock time falls, in
// steps of the shortest interval from the earliest record.
TEST_F(Group, AlignedByTimeEachRecordStandsAtItsClockTime) {
  app.tx.wGroupAxisRecord = "Record";
  app.tx.wGroupAxisTime = "Clock";
  // A: a record a minute for 100 minutes; B: every ten minutes from half an hour later.
  load(0, file("minutes.txt", kOneTemp, 100));
  load(1, file("later.txt", kOneTemp, 10, 'C', kStart + 1800, 600));
  EXPECT_FALSE(app.group.alignByTime) << "record position is the default";
  struct Case {
    bool byTime;
    int offset, range;
    std::vector<Drawn> a, b;
  } const cases[] = {
      {false, 0, 100, {{0, 100}}, {{0, 10}}},
      {false, 5, 100, {{0, 95}}, {{0, 5}}},
      {true, 0, 100, {{0, 100}}, {{30, 7}}},  // B from minute 30, every tenth step
      {true, 45, 100, {{0, 55}}, {{5, 8}}},   // B's minute 50 is the window's fifth step
      {true, 0, 1000, {{0, 100}}, {{30, 10}}},
      {true, 100, 100, {}, {{0, 3}}},  // A has ended; B goes on to minute 120
  };
  const auto& chart = ui.control(Ctl::GroupChart);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.byTime ? "time " : "position ") + std::to_string(c.offset) + "+" +
                 std::to_string(c.range));
    alignByTime(c.byTime);
    setWindow(c.offset, c.range);
    EXPECT_EQ(drawn(colorOf(0)), c.a);
    EXPECT_EQ(drawn(colorOf(1)), c.b);
    for (const auto& p : chart.plots) {
      if (p.kind != MemoryUi::Plot::Kind::Text) {
        EXPECT_EQ(p.kind, c.byTime ? MemoryUi::Plot::Kind::XY : MemoryUi::Plot::Kind::Y);
      }
    }
    // The x axis counts records, or shows the clock on round times, each where it lies.
    EXPECT_EQ(chart.xShowsLabels, c.byTime);
    EXPECT_EQ(chart.bottom.name, c.byTime ? "Clock" : "Record");
    if (c.byTime) {
      ASSERT_FALSE(chart.xLabels.empty());
      std::set<std::string> seen;
      for (const auto& [x, label] : chart.xLabels) {
        const double moment = kStart + (c.offset + x) * 60.0;  // one step a minute
        EXPECT_EQ(std::fmod(moment, 60.0), 0.0) << label;
        const DateTimeText at = cRtc2Rtc(static_cast<std::uint32_t>(moment), 0);
        EXPECT_NE(label.find(at.time.substr(0, 5)), std::string::npos) << label;
        EXPECT_TRUE(seen.insert(label).second) << label << " repeats";
      }
    } else {
      EXPECT_DOUBLE_EQ(chart.xOffset, c.offset + 1.0);
    }
  }
}

TEST_F(Group, ReadOutsFollowTheAlignment) {
  load(0, file("minutes.txt", kOneTemp, 100));
  load(1, file("later.txt", kOneTemp, 10, 'C', kStart + 1800, 600));
  const std::string dashes(kGroupPastEnd);
  const auto b = [](int j) {
    const DateTimeText dt = cRtc2Rtc(kStart + 1800 + static_cast<std::uint32_t>(j) * 600, 0);
    return "B:" + dt.date + " " + dt.time + BuildValStr(20.0 + j / 10.0, "C");
  };
  const auto a = [](int i) { return "A:" + when(i) + BuildValStr(20.0 + i / 10.0, "C"); };
  struct Case {
    bool byTime;
    double cursor;
    std::string a, b;
  } const cases[] = {
      // By position the cursor picks the same record number in each slot.
      {false, 5.0, a(5), b(5)},
      {false, 35.0, a(35), dashes},
      // By time, each slot reads the record that holds at the cursor's time.
      {true, 10.0, a(10), dashes},  // B has not started
      {true, 30.0, a(30), b(0)},
      {true, 39.0, a(39), b(0)},  // B's first record holds for its ten minutes
      {true, 40.0, a(40), b(1)},
      {true, 125.0, dashes, b(9)},  // A has ended
      {true, 130.0, dashes, dashes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.byTime ? "time " : "position ") + std::to_string(c.cursor));
    alignByTime(c.byTime);
    setWindow(0, 1000);
    cursorAt(c.cursor);
    EXPECT_EQ(ui.text(Ctl::GroupReadoutA), c.a);
    EXPECT_EQ(ui.text(Ctl::GroupReadoutB), c.b);
  }
}

// The axis by time starts at the earliest record of any slot: a slot that starts earlier
// moves the others, and emptying it moves them back.
TEST_F(Group, ASlotThatMovesTheClockAxisRedrawsTheOthers) {
  alignByTime(true);
  setWindow(0, 1000);
  load(1, file("later.txt", kOneTemp, 10, 'C', kStart + 1800, 600));
  EXPECT_EQ(drawn(colorOf(1)), (std::vector<Drawn>{{0, 10}}));
  load(0, file("minutes.txt", kOneTemp, 100));
  EXPECT_EQ(drawn(colorOf(1)), (std::vector<Drawn>{{30, 10}}));
  emptyGroupSlot(app, 0);
  EXPECT_EQ(drawn(colorOf(1)), (std::vector<Drawn>{{0, 10}})) << "B alone, in its own steps";
  EXPECT_EQ(app.group.timeAxis.step, 600);
}

// Loggers far apart in time: the first-record field reaches the later one by time, and
// goes back to one memory's records by position.
TEST_F(Group, TheFirstRecordFieldReachesEveryStepByTime) {
  load(0, file("early.txt", kOneTemp, 10));
  load(1, file("late.txt", kOneTemp, 10, 'C', kStart + 30000 * kRate, kRate));
  alignByTime(true);
  EXPECT_EQ(ui.control(Ctl::GroupOffset).maximum, 30010.0);
  setWindow(29995, 100);
  EXPECT_EQ(drawn(colorOf(1)), (std::vector<Drawn>{{5, 10}}));
  EXPECT_TRUE(drawn(colorOf(0)).empty());
  alignByTime(false);
  EXPECT_EQ(ui.control(Ctl::GroupOffset).maximum, 16000.0);
  EXPECT_EQ(drawn(colorOf(1)), (std::vector<Drawn>{{0, 10}}));
}

}  // namespace
}  // namespace quilm
