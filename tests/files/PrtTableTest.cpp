// SPDX-License-Identifier: GPL-3.0-or-later
// The report's texts: the range typed at the prompt, the title lines, the column titles of
// each model, the value cells and the record lines, and that the columns line up.
#include "model/files/PrtTable.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/clock/Clock.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"

namespace quilm::report {
namespace {

// One answer typed at the record prompt, the number of records in memory it is checked against,
// and the range parseRecordRange must return for it.
struct RangeCase {
  const char* answer;
  int inMemory;
  std::optional<RecordRange> expected;  // none: nothing printed, nothing said
};

// From the cases: the first number is raised to 1 and the last is cut to the records in memory, so
// "3-99999" with 10 records gives 3 to 10. A first number past the last is kept as it is. A lone
// number gives both ends, so "5" is 5 to 5, yet a lone 0 or 00 gives no range while "0-0" gives 1
// to 0.
TEST(ReportRange, ReadsTheAnswerAsScanfWouldAndKeepsInsideTheRecords) {
  const std::vector<RangeCase> cases{
      {"5", 10, RecordRange{5, 5}},
      {"3-7", 10, RecordRange{3, 7}},
      {"3-99999", 10, RecordRange{3, 10}},  // cut to the records in memory
      {"12", 10, RecordRange{12, 10}},      // past the end: titles only
      {"7-3", 10, RecordRange{7, 3}},       // reversed: titles only
      {"0-4", 10, RecordRange{1, 4}},       // never before the first record
      {"-2-4", 10, RecordRange{1, 4}},
      {"-3", 10, RecordRange{1, -3}},  // one negative number: nothing to print
      {"5-", 10, RecordRange{5, 0}},   // a missing second number reads as 0
      {"0-0", 10, RecordRange{1, 0}},
      {" 4", 10, RecordRange{4, 4}},
      {"+2-3", 10, RecordRange{2, 3}},
      {"4 - 6", 10, RecordRange{4, 4}},  // only a minus sign right after F makes a range
      {"2x9", 10, RecordRange{2, 2}},
      {"2- 9", 10, RecordRange{2, 9}},
      {"99999999999-3", 10, RecordRange{INT_MAX, 3}},  // too large: held, never wrapped
      {"1-99999999999", 10, RecordRange{1, 10}},
      {"1", 0, RecordRange{1, 0}},  // nothing in memory: titles only
      {"", 10, std::nullopt},
      {"   ", 10, std::nullopt},
      {"abc", 10, std::nullopt},
      {"x-5", 10, std::nullopt},
      {"-", 10, std::nullopt},
      {"0", 10, std::nullopt},
      {"00", 10, std::nullopt},
  };
  for (const RangeCase& c : cases) {
    const auto range = parseRecordRange(c.answer, c.inMemory);
    // The presence check is an ASSERT so that a wrong outcome stops the case before expected is
    // dereferenced; the quotes show any blanks in the answer.
    ASSERT_EQ(range.has_value(), c.expected.has_value()) << '"' << c.answer << '"';
    if (!range) continue;
    EXPECT_EQ(range->first, c.expected->first) << '"' << c.answer << '"';
    EXPECT_EQ(range->last, c.expected->last) << '"' << c.answer << '"';
  }
}

// An empty eId switches the first title line from the logger's ID, padded with tabs, to the file
// path after "File: "; the print date and time end the line either way.
TEST(ReportTitles, NameTheLoggerOrTheFileAndTheTimeOfPrinting) {
  ReportTitle title;
  title.fileDisplay = "/data/a.txt";
  title.printDate = "06-15-2024";
  title.printTime = "12:30:05";
  title.eId = "ABC123";
  EXPECT_EQ(titleLine1(title), " ID=ABC123 \t\t\t\t\t\t06-15-2024 12:30:05\n");
  title.eId = "";
  EXPECT_EQ(titleLine1(title), " File: /data/a.txt;\t\t06-15-2024 12:30:05\n");
}

TEST(ReportTitles, SecondLineShowsTheIntervalUnitAndRecordCount) {
  struct Case {
    std::int32_t rate;
    char unit;
    std::int32_t records;
    const char* line;
  };
  // The rate is in seconds and is printed as hours, minutes and seconds: 3661 is 1 h 1 min 1 s, so
  // 01:01:01, and 360000 gives 100 hours, which are not wrapped at 24.
  const std::vector<Case> cases{
      {3661, 'C', 500, "\tSample Rate=01:01:01\tUnit=C\t 500 Records\n\n"},
      {86400, 'F', 16000, "\tSample Rate=24:00:00\tUnit=F\t 16000 Records\n\n"},
      {360000, 'C', 0, "\tSample Rate=100:00:00\tUnit=C\t 0 Records\n\n"},
      {2, 'C', 7, "\tSample Rate=00:00:02\tUnit=C\t 7 Records\n\n"},
  };
  for (const Case& c : cases) {
    ReportTitle title;
    title.eSampleRate = c.rate;
    title.eUnit = c.unit;
    title.records = c.records;
    EXPECT_EQ(titleLine2(title), c.line) << c.rate;
  }
}

TEST(ReportTitles, ColumnHeadsFollowTheModel) {
  // Every layout's heads begin with these index, date and time titles; the cases hold only what
  // follows them.
  constexpr const char* kLead = " INDEX\t   DATE\t\t  TIME\t\t";
  const std::string one = " =====\t==========\t========\t=====\n";
  const std::string two = " =====\t==========\t========\t=====\t=====\n";
  const std::string three = " =====\t==========\t========\t=====\t=====\t=====\n";
  struct Case {
    int index;
    std::string heads;  // after the lead; empty: no column titles
    std::string underline;
  };
  // Indexes that share a layout share their heads and their underline, with one ===== per value
  // column; 0, 25 and -1 get no titles.
  const std::vector<Case> cases{
      {1, " Air \n", one},
      {3, " Air \n", one},
      {15, " Air \n", one},
      {4, " Air \t RH% \n", two},
      {24, " Air \t RH% \n", two},
      {9, " Air \tExt. \n", two},
      {21, " Air \tExt. \n", two},
      {11, " T1  \t T2  \n", two},
      {14, " T1  \t T2  \n", two},
      {10, " Air \tExt. \t RH% \n", three},
      {23, " Air \tExt. \t RH% \n", three},
      {2, " Air \t RH% \n", two},  // no model, but a file may carry it: its layout's heads
      {0, "", ""},
      {25, "", ""},
      {-1, "", ""},
  };
  for (const Case& c : cases) {
    const auto titles = columnTitles(c.index);
    ASSERT_EQ(titles.has_value(), !c.heads.empty()) << c.index;
    if (!titles) continue;
    EXPECT_EQ(titles->heads, kLead + c.heads) << c.index;
    EXPECT_EQ(titles->underline, c.underline) << c.index;
  }
}

TEST(ReportCells, MeasurementsWithOneDecimalAndErrorCodesAsE) {
  struct Case {
    double value;
    const char* cell;
  };
  // Each cell is a tab, then the value right-aligned in five places with one decimal; 10000.0
  // overflows to seven places. Above 10000 the cell shows a code made of the whole part above
  // 10000, with at least two digits: 10007.9 gives E07.
  const std::vector<Case> cases{
      {23.45001, "\t 23.5"}, {-5.0, "\t -5.0"},    {-40.04, "\t-40.0"},
      {0.00001, "\t  0.0"},  {123.4, "\t123.4"},   {10000.0, "\t10000.0"},  // absent: no code
      {10012.0, "\t  E12"},  {10003.0, "\t  E03"}, {10000.00001, "\t  E00"},
      {10123.0, "\t  E123"}, {10007.9, "\t  E07"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildPrnValStr(c.value), c.cell) << c.value;
}

// Three records of every channel: times one hour apart from 2024-06-15 12:30:00.
struct Store {
  // The counters lie 3600 seconds apart, so the records read 12:30, 13:30 and 14:30; -3.25001 lies
  // just past a half and prints as -3.3.
  std::vector<std::uint32_t> rtc{771769800U, 771773400U, 771777000U};
  std::vector<double> temp{21.50001, 10012.0, -3.25001};
  std::vector<double> temp2{5.0, 6.0, 7.0};
  std::vector<double> rh{55.0, 56.0, 57.0};
  ReportColumns columns() const { return {rtc, temp, temp2, rh}; }
};

TEST(ReportRecords, OneLinePerRecordWithTheCellsOfTheLayout) {
  const Store store;
  struct Case {
    int record;
    int index;
    int dateOrder;
    std::optional<std::string> line;
  };
  // Records count from 1, so 0 and 4 (past the three held) give no line; the date order changes
  // only the order of the date's fields.
  const std::vector<Case> cases{
      {1, 1, kOrderYearMonthDay, "     1\t2024-06-15\t12:30:00\t 21.5\n"},
      {2, 4, kOrderDayMonthYear, "     2\t15-06-2024\t13:30:00\t  E12\t 56.0\n"},
      {3, 9, kOrderMonthDayYear, "     3\t06-15-2024\t14:30:00\t -3.3\t  7.0\n"},
      {3, 10, kOrderYearMonthDay, "     3\t2024-06-15\t14:30:00\t -3.3\t  7.0\t 57.0\n"},
      {0, 1, kOrderYearMonthDay, std::nullopt},
      {4, 1, kOrderYearMonthDay, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recordLine(store.columns(), c.record, c.index, c.dateOrder), c.line)
        << "record " << c.record << " index " << c.index;
  }
}

// With humidity cut to one record, index 10, which prints humidity, gets 1 and index 9 gets 3:
// every column the layout prints, and loggedLength, bound the count.
TEST(ReportRecords, OnlyRecordsEveryColumnOfTheLayoutHolds) {
  Store store;
  store.rh.resize(1);
  EXPECT_EQ(recordsAvailable(store.columns(), 9, 3), 3) << "index 9 has no humidity";
  EXPECT_EQ(recordsAvailable(store.columns(), 10, 3), 1);
  EXPECT_EQ(recordsAvailable(store.columns(), 9, 2), 2) << "no further than loggedLength";
  EXPECT_EQ(recordsAvailable(store.columns(), 9, -1), 0);
  EXPECT_EQ(recordLine(store.columns(), 2, 10, kOrderYearMonthDay), std::nullopt);
  store.rtc.clear();
  EXPECT_EQ(recordsAvailable(store.columns(), 1, 3), 0);
}

TEST(ReportLayout, HeadsUnderlinesAndRecordsLineUpAtTheTabStops) {
  // A column that does not line up shows as a head and its values of different widths.
  const Store store;
  // Indexes 1 to 24 all have titles, index 2 included, so a layout whose heads and cells differ in
  // width fails for its own index.
  for (int index = 1; index <= 24; ++index) {
    const auto titles = columnTitles(index);
    ASSERT_TRUE(titles.has_value()) << index;
    const auto line = recordLine(store.columns(), 1, index, kOrderYearMonthDay);
    ASSERT_TRUE(line.has_value()) << index;
    EXPECT_EQ(printedWidth(titles->heads), printedWidth(*line)) << index;
    EXPECT_EQ(printedWidth(titles->underline), printedWidth(*line)) << index;
  }
}

TEST(ReportLayout, PrintedWidthExpandsTabsAndCountsCharacters) {
  struct Case {
    const char* text;
    int width;
  };
  // Tabs jump to the next multiple of eight: "12345678\tx" sits on a stop and tabs on to 16, then
  // x makes 17. Of several lines the widest counts.
  const std::vector<Case> cases{
      {"", 0},
      {"abc", 3},
      {"\tab", 10},
      {"1234567\tx", 9},
      {"12345678\tx", 17},
      {" =====\t==========\t========\t=====\n", 45},
      {"short\nmuch longer line\n", 16},
      {"\xC3\xA9t\xC3\xA9", 3},  // UTF-8: three characters in five bytes
  };
  for (const Case& c : cases)
    EXPECT_EQ(printedWidth(c.text), c.width) << c.text;
}

}  // namespace
}  // namespace quilm::report
