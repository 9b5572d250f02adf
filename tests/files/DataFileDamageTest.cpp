// SPDX-License-Identifier: GPL-3.0-or-later
// Files that went wrong on the way: cut while written or copied, with the line ends of
// other systems, no data file at all, and values too wide for a line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "files/DataFileLines.h"
#include "model/clock/Clock.h"
#include "model/device/RecordStore.h"
#include "model/files/DataFileFormat.h"

namespace quilm::datafile {
namespace {

struct CellCase {
  double value;
  std::string cell;
};

// Only a damaged file or store holds such values: they become the damage mark, whatever
// their size, with no undefined conversion on the way.
TEST(BuildFileValStr, ValuesTooWideForTheReaderAreWrittenAsTheDamageMark) {
  const CellCase cases[] = {
      {std::numeric_limits<double>::infinity(), " E99 "},
      {-std::numeric_limits<double>::infinity(), " E99 "},
      {std::nan(""), " E99 "},
      {1e300, " E99 "},
      {-1e300, " E99 "},
      {-1e12, " E99 "},                                   // "-1000000000000.0": 16 characters
      {-123456789012.0, " -123456789012.0 "},             // 15 characters: the widest kept
      {10000.0 + 1e14, " E99 "},                          // "E" and 15 digits
      {10000.0 + 99999999999999.0, " E99999999999999 "},  // "E" and 14 digits
  };
  for (const auto& c : cases)
    EXPECT_EQ(BuildFileValStr(c.value), c.cell) << c.value;
}

// What Save writes, Open reads back the same: the widest record line stays within what the
// reader takes of a line, so no value pushes the others off it.
TEST(DataFileWriter, EveryValueOfAThreeChannelLineReadsBack) {
  const struct {
    double value;
    double readBack;
  } cases[] = {
      {23.5, 23.5},
      {-123456789012.0, -123456789012.0},
      {10000.0 + 99999999999999.0, 10000.0 + 99999999999999.0},
      {-12345678901234567890.0, kDamagedValue - kValueBias},
      {1e300, kDamagedValue - kValueBias},
      {std::nan(""), kDamagedValue - kValueBias},
  };
  const int threeChannels = 13;
  for (const auto& c : cases) {
    const DataFileRecord written = record(kNoon, c.value, c.value, c.value);
    const std::string bytes =
        writeDataFile({threeChannels, "A", 60, 3, 'C'}, {&written, 1}, kOrderYearMonthDay, "x");
    const DataFileRead read = readYmd(bytes);
    ASSERT_EQ(read.records.size(), 1U) << c.value;
    EXPECT_EQ(read.records[0], record(kNoon, c.readBack, c.readBack, c.readBack)) << c.value;
    EXPECT_EQ(read.recordsMissingValues, 0U) << c.value;
  }
}

// A file cut while it was written or copied ends inside a line: a word cut at the end
// would read as another value (2.0 where the file had 28.5), so it is left out, and the
// reading says the file may be cut.
TEST(DataFileReader, ReadsALastLineWithoutItsEndAsFarAsItIsComplete) {
  const std::string whole =
      fileOf(withRecords(headLines(), {"    1  2024-06-15 12:30:00  23.5  45.0 ",
                                       "    2  2024-06-15 12:31:00  28.5  46.0 "}));
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<DataFileRecord> records;
    bool cut;
  } const cases[] = {
      {"whole",
       whole,
       {record(kNoon, 23.5, kAbsent, 45.0), record(kNoon + 60, 28.5, kAbsent, 46.0)},
       false},
      {"without its last line end",
       whole.substr(0, whole.size() - 2),
       {record(kNoon, 23.5, kAbsent, 45.0), record(kNoon + 60, 28.5, kAbsent, 46.0)},
       true},
      {"cut in the last value",
       whole.substr(0, whole.size() - 5),
       {record(kNoon, 23.5, kAbsent, 45.0), record(kNoon + 60, 28.5, kAbsent, kAbsent)},
       true},
      {"cut in the first value",
       whole.substr(0, whole.size() - 12),
       {record(kNoon, 23.5, kAbsent, 45.0)},
       true},
      {"cut in the time",
       whole.substr(0, whole.size() - 20),
       {record(kNoon, 23.5, kAbsent, 45.0)},
       true},
      {"cut after a line end",
       whole.substr(0, whole.size() - 41),
       {record(kNoon, 23.5, kAbsent, 45.0)},
       false},
  };
  for (const Case& c : cases) {
    const DataFileRead read = readYmd(c.bytes);
    EXPECT_EQ(read.records, c.records) << c.what;
    EXPECT_EQ(read.endsWithoutLineEnd, c.cut) << c.what;
  }
}

TEST(DataFileReader, ReadsCarriageReturnsAloneAndDoubledAsLineEnds) {
  const auto lines = withRecords(headLines(), {"    1  2024-06-15 12:30:00  23.5  45.0 ",
                                               "    2  2024-06-15 12:31:00  E03   -0.0 "});
  const DataFileRead reference = readYmd(fileOf(lines));
  ASSERT_EQ(reference.records.size(), 2U);
  for (const char* end : {"\r", "\r\r\n"}) {
    const DataFileRead read = readYmd(fileOf(lines, end));
    EXPECT_EQ(read.header, reference.header);
    EXPECT_EQ(read.records, reference.records);
    EXPECT_EQ(read.stopLine, 0U);
    EXPECT_FALSE(read.endsWithoutLineEnd);
  }
}

// Any text reads as a file of model 1, so only a file without records and without a model
// in its first line is refused; the records in memory are worth more than an empty chart.
TEST(DataFileReader, RefusesWhatIsNoDataFile) {
  const std::string oneRecord = "    1  2024-06-15 12:30:00  23.5 \r\n";
  struct Case {
    const char* what;
    std::string bytes;
    DataFileStatus status;
  } const cases[] = {
      {"an executable",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0\0",
                   12),
       DataFileStatus::NotADataFile},
      {"a text", "shopping list\nmilk\n", DataFileStatus::NotADataFile},
      {"a script", "#!/bin/sh\necho hello\n", DataFileStatus::NotADataFile},
      {"nothing", "", DataFileStatus::NotADataFile},
      {"a model and binary bytes", std::string("#5\0\x01\x02", 5), DataFileStatus::NotADataFile},
      {"the header of a file saved without records", fileOf(headLines()), DataFileStatus::Read},
      {"a model alone", "#5\r\n", DataFileStatus::Read},
      // The first six lines are taken for the header.
      {"records without a header",
       std::string() + oneRecord + oneRecord + oneRecord + oneRecord + oneRecord + oneRecord +
           oneRecord,
       DataFileStatus::Read},
  };
  for (const Case& c : cases) {
    const DataFileRead read = readYmd(c.bytes, DataFileHeader{3, "PREV", 1, 2, 'F'});
    EXPECT_EQ(read.status, c.status) << c.what;
    if (c.status != DataFileStatus::Read) {
      EXPECT_EQ(read.header, (DataFileHeader{3, "PREV", 1, 2, 'F'})) << c.what;
    }
  }
}

}  // namespace
}  // namespace quilm::datafile
