// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a data file whose date order is not the preferred one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/clock/Clock.h"
#include "model/files/DataFileFormat.h"

namespace quilm::datafile {
namespace {

// The file does not say its date order. When the preferred one does not read every date
// and exactly one other does, the file is read in that one; two that both read leave the
// file as the preferred order reads it.
TEST(DataFileReader, DatesThatFitOnlyAnotherOrderAreReadInIt) {
  struct Case {
    const char* what;
    int preferred;
    std::vector<const char*> dates;
    int readIn;
    bool other;
    std::size_t undated;
  };
  const Case cases[] = {
      {"year first, read day first",
       kOrderDayMonthYear,
       {"2024-06-15", "2024-06-16"},
       kOrderYearMonthDay,
       true,
       0},
      {"year first, read month first",
       kOrderMonthDayYear,
       {"2024-06-15"},
       kOrderYearMonthDay,
       true,
       0},
      {"a day above 12 tells day first",
       kOrderYearMonthDay,
       {"03-06-2024", "15-06-2024"},
       kOrderDayMonthYear,
       true,
       0},
      {"a day above 12 tells month first",
       kOrderDayMonthYear,
       {"06-03-2024", "06-15-2024"},
       kOrderMonthDayYear,
       true,
       0},
      {"days up to 12 fit both day-month orders",
       kOrderYearMonthDay,
       {"03-06-2024"},
       kOrderYearMonthDay,
       false,
       1},
      {"no order reads every date",
       kOrderYearMonthDay,
       {"2024-06-15", "15-06-2024"},
       kOrderYearMonthDay,
       false,
       1},
      {"the preferred order reads them",
       kOrderDayMonthYear,
       {"03-06-2024", "15-06-2024"},
       kOrderDayMonthYear,
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes =
        "   #4\r\nDate: x\r\nID= KB-1\r\nSample_Rate= 00:01:00\r\nTotal_Records= 4\r\nUnit: C\r\n";
    for (std::size_t i = 0; i < c.dates.size(); ++i) {
      bytes += "    " + std::to_string(i + 1) + "  " + c.dates[i] + " 12:30:00  1.0  2.0 \r\n";
    }
    const DataFileRead read = readDataFile(bytes, c.preferred, DataFileHeader{});
    EXPECT_EQ(read.dateOrder, c.readIn);
    EXPECT_EQ(read.otherDateOrder, c.other);
    EXPECT_EQ(read.undatedRecords, c.undated);
    ASSERT_EQ(read.records.size(), c.dates.size());
    if (c.undated == 0) {
      for (std::size_t i = 0; i < c.dates.size(); ++i) {
        std::uint32_t expected = 0;
        ASSERT_EQ(rtc2CRtc(c.dates[i], "12:30:00", c.readIn, expected), 0);
        EXPECT_EQ(read.records[i].rtc, expected) << c.dates[i];
      }
    }
    // Told to keep to one order, the reader tries no other.
    const DataFileRead strict = readDataFile(bytes, c.preferred, {}, OtherDateOrders::Never);
    EXPECT_EQ(strict.dateOrder, c.preferred);
    EXPECT_FALSE(strict.otherDateOrder);
  }
}

// Where several orders read every date, the file decides by its Date: line, then by its
// records lying one interval apart; only then the preferred order, or the user is asked.
TEST(DataFileReader, TheFileDecidesBetweenOrdersThatEachReadEveryDate) {
  struct Case {
    const char* what;
    int preferred;
    const char* saved;  // the Date: line's word
    const char* rate;
    std::vector<std::string> records;  // date and time
    int readIn;
    std::vector<int> toChooseFrom;
  };
  const std::vector<int> none;
  const std::vector<int> dayOrMonth{kOrderDayMonthYear, kOrderMonthDayYear};
  const Case cases[] = {
      {"the saved date can only be day first",
       kOrderYearMonthDay,
       "14-12-2026",
       "00:00:01",
       {"05-06-2024 23:00:00", "06-06-2024 00:00:00"},
       kOrderDayMonthYear,
       none},
      {"the saved date outweighs the preferred order",
       kOrderMonthDayYear,
       "14-12-2026",
       "00:00:01",
       {"05-06-2024 23:00:00", "06-06-2024 00:00:00"},
       kOrderDayMonthYear,
       none},
      {"one hour apart only day first",
       kOrderYearMonthDay,
       "x",
       "01:00:00",
       {"05-06-2024 23:00:00", "06-06-2024 00:00:00"},
       kOrderDayMonthYear,
       none},
      {"nothing tells: the preferred order",
       kOrderMonthDayYear,
       "x",
       "01:00:00",
       {"05-06-2024 23:00:00"},
       kOrderMonthDayYear,
       none},
      {"nothing tells and the preferred order does not read",
       kOrderYearMonthDay,
       "01-02-2026",
       "01:00:00",
       {"05-06-2024 23:00:00"},
       kOrderYearMonthDay,
       dayOrMonth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = std::string("   #4\r\nDate: ") + c.saved +
                        "\r\nID= KB-1\r\nSample_Rate= " + c.rate +
                        "\r\nTotal_Records= 2\r\nUnit: C\r\n";
    for (std::size_t i = 0; i < c.records.size(); ++i)
      bytes += "    " + std::to_string(i + 1) + "  " + c.records[i] + "  1.0  2.0 \r\n";
    const DataFileRead read = readDataFile(bytes, c.preferred, DataFileHeader{});
    EXPECT_EQ(read.dateOrder, c.readIn);
    EXPECT_EQ(read.ambiguousOrders, c.toChooseFrom);
    EXPECT_EQ(read.undatedRecords, c.toChooseFrom.empty() ? 0U : c.records.size());
  }
}

}  // namespace
}  // namespace quilm::datafile
