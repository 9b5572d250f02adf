// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/files/DataFileFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "files/DataFileLines.h"
#include "model/clock/Clock.h"
#include "model/device/Catalogue.h"

namespace quilm::datafile {
namespace {

// --- Writing ---

struct CellCase {
  double value;
  std::string cell;
};

// Measurements print with one decimal, right-aligned in five columns between single blanks, so
// 23.50001 gives '  23.5 ' and 1234.56 runs over to ' 1234.6 '. Anything above 10000 prints as E
// followed by the whole part above 10000, with at least two digits. 10012.9 gives E12 because the
// fraction is dropped, while exactly 10000.0 is still a measurement.
TEST(BuildFileValStr, WritesMeasurementsAndErrorCodesAsTheCellFormats) {
  const CellCase cases[] = {
      {23.50001, "  23.5 "},  {-5.49999, "  -5.5 "},  {0.0000001, "   0.0 "},
      {-0.04, "  -0.0 "},     {123.45, " 123.5 "},    {1234.56, " 1234.6 "},
      {-40.0, " -40.0 "},     {0.05, "   0.1 "},      {0.25, "   0.2 "},
      {10000.0, " 10000.0 "}, {10003.00001, " E03 "}, {10000.00001, " E00 "},
      {10012.9, " E12 "},     {10123.0, " E123 "},    {1e12, " E999999990000 "},
  };
  // The value is streamed with each failure so that a bad case names itself. 0.25 expecting 0.2
  // pins the halfway rounding, and -0.04 keeps its minus sign.
  for (const auto& c : cases)
    EXPECT_EQ(BuildFileValStr(c.value), c.cell) << c.value;
}

// Inputs to appendRecordLine and the one line it must append. position is zero-based, and the
// written number is position + 1.
struct LineCase {
  int index;
  int dateOrder;
  DataFileRecord record;
  std::size_t position;
  std::string line;
};

TEST(DataFileWriter, RecordLinesHoldNumberDateTimeAndTheLayoutsCells) {
  // The index picks which channels are written: 3 writes only the temperature, 4 temperature and
  // humidity, 9 both temperatures, 10 all three. The number is right-aligned in five columns, so
  // position 15999 fills them exactly with '16000'.
  const LineCase cases[] = {
      // Layout 0: one cell; the other channels are not written even when they hold values.
      {3, kOrderYearMonthDay, record(kNoon, 23.50001, 1.0, 2.0), 0,
       "    1  2024-06-15 12:30:00   23.5 \r\n"},
      // Layout 1: temperature, then humidity.
      {4, kOrderYearMonthDay, record(kNoon, 23.50001, kAbsent, 45.00001), 9,
       "   10  2024-06-15 12:30:00   23.5   45.0 \r\n"},
      // Layout 2: the two temperatures.
      {9, kOrderDayMonthYear, record(kNoon, -5.49999, 10003.00001), 99,
       "  100  15-06-2024 12:30:00   -5.5  E03 \r\n"},
      // Layout 3: temperatures, then humidity; month-day-year.
      {10, kOrderMonthDayYear, record(0, 1.0, 2.0, 10000.00001), 15999,
       "16000  01-01-2000 00:00:00    1.0    2.0  E00 \r\n"},
      // Numbers wider than five columns push the line on.
      {3, kOrderYearMonthDay, record(kNoon, 0.0), 123455,
       "123456  2024-06-15 12:30:00    0.0 \r\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    // appendRecordLine appends to out rather than replacing it, so each case starts from an empty
    // string.
    appendRecordLine(out, c.position, c.record, c.index, c.dateOrder);
    EXPECT_EQ(out, c.line) << "index " << c.index;
  }
}

TEST(DataFileWriter, WritesTheWholeFileByteForByte) {
  // Header fields in order: index, identifier, interval in seconds, total records, unit letter.
  // Total_Records is written from this 4 although only two records follow, so the writer takes it
  // from the header, not from a count.
  DataFileHeader header{4, "KB-1", 60, 4, 'C'};
  const std::vector<DataFileRecord> records{record(kNoon, 23.50001, kAbsent, 45.00001),
                                            record(kNoon + 60, 10003.00001, kAbsent, -0.04)};
  // The date argument is copied after 'Date: ' as given. The ' E03 ' cell is two columns narrower
  // than a measurement cell, so the humidity on the second line sits two columns further left.
  EXPECT_EQ(writeDataFile(header, records, kOrderYearMonthDay, "2024-06-15"),
            "   #4\r\n"
            "Date: 2024-06-15\r\n"
            "ID= KB-1\r\n"
            "Sample_Rate= 00:01:00\r\n"
            "Total_Records= 4\r\n"
            "Unit: C\r\n"
            "    1  2024-06-15 12:30:00   23.5   45.0 \r\n"
            "    2  2024-06-15 12:31:00  E03   -0.0 \r\n");
}

TEST(DataFileWriter, SplitsTheIntervalIntoTwoDigitFields) {
  // Interval seconds and their h:mm:ss text, e.g. 45296 = 12·3600 + 34·60 + 56. Hours are not
  // capped at two digits: 360000 gives 100:00:00.
  const std::pair<std::int32_t, std::string> cases[] = {
      {0, "00:00:00"},    {10, "00:00:10"},    {59, "00:00:59"},    {60, "00:01:00"},
      {3600, "01:00:00"}, {45296, "12:34:56"}, {43200, "12:00:00"}, {360000, "100:00:00"},
  };
  for (const auto& [rate, text] : cases) {
    std::string out;
    appendHeader(out, DataFileHeader{1, "", rate, 0, 'F'}, "x");
    // Searching with the line ends on both sides checks the whole field, not a prefix of a longer
    // time.
    EXPECT_NE(out.find("\r\nSample_Rate= " + text + "\r\n"), std::string::npos) << rate;
  }
}

TEST(DataFileWriter, NoRecordsGivesTheSixHeaderLinesAndReadsBackEmpty) {
  const DataFileHeader header{13, "ROOM 7", 600, 0, 'F'};
  // The date text '06-15-2024' does not follow the year-month-day order passed in; the writer
  // copies it as given.
  const std::string bytes = writeDataFile(header, {}, kOrderYearMonthDay, "06-15-2024");
  // With no records the text is the six header lines, each with its line end.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 6);
  const DataFileRead read = readYmd(bytes);
  EXPECT_EQ(read.status, DataFileStatus::Read);
  EXPECT_TRUE(read.records.empty());
  // stopLine 0 means reading ended at the end of the text, not at a line that failed to scan.
  EXPECT_EQ(read.stopLine, 0U);
  EXPECT_EQ(read.header, (DataFileHeader{13, "ROOM", 600, 0, 'F'}));  // cut at the blank
}

// --- Round trips ---

struct RoundTripCase {
  // One layout index and the date order used both to write and to read.
  int index;
  int dateOrder;
};

class DataFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Values come back to one decimal, error codes as 10000 + n, and E00 as the absent value.
TEST_P(DataFileRoundTrip, GivesBackTheHeaderAndTheRecordsToOneDecimal) {
  const auto [index, order] = GetParam();
  const DataFileHeader header{index, "LOGGER-01", 45296, 300, 'F'};
  std::vector<DataFileRecord> written;
  std::vector<DataFileRecord> expected;
  const double stored[] = {23.50001, -5.49999, 10003.00001, 10000.00001, 99.94, 0.0000001};
  const double readBack[] = {23.5, -5.5, 10003.0, 10000.0, 99.9, 0.0};
  // Record i rotates the stored values across the three channels, so record 5 holds 0.0000001,
  // 23.50001 and -5.49999.
  for (std::size_t i = 0; i < std::size(stored); ++i) {
    const std::size_t j = (i + 1) % std::size(stored);
    const std::size_t k = (i + 2) % std::size(stored);
    // i is a size_t, so kNoon + i * 45296 is computed unsigned before narrowing. For six records
    // it stays far below the 32-bit limit.
    const auto rtc = static_cast<std::uint32_t>(kNoon + i * 45296);
    written.push_back(record(rtc, stored[i], stored[j], stored[k]));
    // Expected records start with only the temperature and gain the second temperature and the
    // humidity only where the layout holds them, since the writer drops other channels.
    DataFileRecord back = record(rtc, readBack[i]);
    if (hasChannel(index, kChannelTemp2)) back.values[1] = readBack[j];
    if (hasChannel(index, kChannelRh)) back.values[2] = readBack[k];
    expected.push_back(back);
  }
  const std::string bytes = writeDataFile(header, written, order, "today");
  // The default header is the previous one, so every field compared below must come from the file
  // itself.
  const DataFileRead read = readDataFile(bytes, order, DataFileHeader{});
  ASSERT_EQ(read.status, DataFileStatus::Read);
  // eLength comes back as 300 although six records were written, because Total_Records is read
  // from its header line, not counted.
  EXPECT_EQ(read.header, header);
  EXPECT_EQ(read.records, expected);
  // No record lost its date, lacked a value, overflowed the layout's capacity or stopped the
  // reading early.
  EXPECT_EQ(read.undatedRecords, 0U);
  EXPECT_EQ(read.recordsMissingValues, 0U);
  EXPECT_EQ(read.linesPastCapacity, 0U);
  EXPECT_EQ(read.stopLine, 0U);
  // Saving an opened file writes the same bytes, but for the code E00: once read it is the
  // absent-channel value, which is a measurement cell.
  std::string saved = bytes;
  // find restarts from the front on each pass. It ends because the replacement holds no ' E00 '. '
  // 10000.0 ' is the cell BuildFileValStr gives for 10000.0.
  for (auto at = saved.find(" E00 "); at != std::string::npos; at = saved.find(" E00 "))
    saved.replace(at, 5, " 10000.0 ");
  EXPECT_EQ(writeDataFile(read.header, read.records, order, "today"), saved);
}

// Indexes 1 and 24 are the lowest and highest a file may name, per the index tests below, and each
// date order is used twice.
INSTANTIATE_TEST_SUITE_P(
    LayoutsAndDateOrders, DataFileRoundTrip,
    ::testing::Values(RoundTripCase{3, kOrderYearMonthDay}, RoundTripCase{4, kOrderDayMonthYear},
                      RoundTripCase{16, kOrderMonthDayYear}, RoundTripCase{17, kOrderYearMonthDay},
                      RoundTripCase{24, kOrderDayMonthYear}, RoundTripCase{1, kOrderMonthDayYear}));

// --- Reading values ---

TEST(GetFileVal, ReadsValueWordsLikeAtofWithTheErrorCodeForm) {
  // 'E' followed by a number reads as 10000 plus that number, so 'E-3' gives 9997, and 'E' or
  // 'Enan' give 10000. Without the E, the word reads as atof would, stopping at the first
  // character it cannot use: '12abc' gives 12 and '23,5' gives 23. Lowercase 'e5' is no code, and
  // results that are not finite, from 'nan', 'inf' or '1e999', read as 0.
  const std::pair<std::string_view, double> cases[] = {
      {"23.5", 23.5},
      {"-5.5", -5.5},
      {"E03", 10003.0},
      {"E7", 10007.0},
      {"E00", 10000.0},
      {"E", 10000.0},
      {"abc", 0.0},
      {"", 0.0},
      {"12abc", 12.0},
      {"1e3", 1000.0},
      {"23,5", 23.0},
      {"e5", 0.0},
      {"nan", 0.0},
      {"inf", 0.0},
      {"1e999", 0.0},
      {"Enan", 10000.0},
      {"0x10", 16.0} /* hexadecimal, as atof reads it */,
      {"+4.25", 4.25},
      {".5", 0.5},
      {"E-3", 9997.0},
  };
  for (const auto& [word, value] : cases)
    EXPECT_EQ(GetFileVal(word), value) << word;
}

// --- Reading the header ---

struct HeaderCase {
  std::size_t line;  // 1-based line replaced in the standard file
  std::string text;
  DataFileHeader header;  // expected
};

// Each line that does not parse keeps the value from before the reading.
TEST(DataFileReader, HeaderLinesThatDoNotParseKeepThePreviousValues) {
  // The previous values differ from every field of the standard file's header, so each case shows
  // which source a field came from.
  const DataFileHeader previous{5, "PREV", 77, 88, 'X'};
  const DataFileHeader file{4, "KB-1", 60, 4, 'C'};
  // with copies the standard file's header and applies one change, giving the expected header for
  // a case that alters one field.
  auto with = [&](auto change) {
    DataFileHeader h = file;
    change(h);
    return h;
  };
  const HeaderCase cases[] = {
      {1, "   #4", file},
      {1, "#18 trailing words", with([](auto& h) { h.currDeviceId = 18; })},
      {1, "4", with([](auto& h) { h.currDeviceId = 1; })},
      {1, "", with([](auto& h) { h.currDeviceId = 1; })},
      {1, "   #", with([](auto& h) { h.currDeviceId = 5; })},
      {1, "#x4", with([](auto& h) { h.currDeviceId = 5; })},
      {1, "#+6", with([](auto& h) { h.currDeviceId = 6; })},
      {1, "#0006abc", with([](auto& h) { h.currDeviceId = 6; })},
      {2, "anything at all 12:00", file},
      // The identifier is the file's own: a file that names none has none.
      {3, "ID=", with([](auto& h) { h.eId.clear(); })},
      {3, "ID=    ", with([](auto& h) { h.eId.clear(); })},
      {3, "ID= TWO WORDS", with([](auto& h) { h.eId = "TWO"; })},
      {3, "ID= 123456789012345", with([](auto& h) { h.eId = "12345678901"; })},
      {4, "Sample_Rate= 01:00:00", with([](auto& h) { h.eSampleRate = 3600; })},
      {4, "Sample_Rate= 10sec.", with([](auto& h) { h.eSampleRate = 10; })},
      {4, "Sample_Rate= 10", with([](auto& h) { h.eSampleRate = 10; })},
      {4, "Sample_Rate= 1:30:00", with([](auto& h) { h.eSampleRate = 5400; })},
      {4, "Sample_Rate= 100:00:00", with([](auto& h) { h.eSampleRate = 360000; })},
      {4, "Sample_Rate=", with([](auto& h) { h.eSampleRate = 77; })},
      {4, "Sample_Rate= sec.", with([](auto& h) { h.eSampleRate = 77; })},
      {4, "Sample_Rate= 01:00", with([](auto& h) { h.eSampleRate = 77; })},
      {4, "Sample_Rate= 01:xx:00", with([](auto& h) { h.eSampleRate = 77; })},
      {4, "Sample_Rate= -1:00:00", with([](auto& h) { h.eSampleRate = 77; })},
      {4, "Sample_Rate= -10sec.", with([](auto& h) { h.eSampleRate = 77; })},
      {4, "Sample_Rate= 999999:00:00", with([](auto& h) { h.eSampleRate = 77; })},
      {5, "Total_Records= 16000", with([](auto& h) { h.eLength = 16000; })},
      {5, "Total_Records=", with([](auto& h) { h.eLength = 88; })},
      {5, "Total_Records= many", with([](auto& h) { h.eLength = 88; })},
      {5, "Total_Records= 99999999999", with([](auto& h) { h.eLength = 88; })},
      {6, "Unit: F", with([](auto& h) { h.eUnit = 'F'; })},
      {6, "Unit:F", with([](auto& h) { h.eUnit = 'X'; })},
      {6, "Unit:   \tf", with([](auto& h) { h.eUnit = 'f'; })},
      {6, "Unit:", with([](auto& h) { h.eUnit = 'X'; })},
  };
  for (const auto& c : cases) {
    // Each case has the standard header plus one valid record, so the record count also shows that
    // a bad header line does not stop the reading.
    auto lines = withRecords(headLines(), {"    1  2024-06-15 12:30:00  23.5  45.0 "});
    lines[c.line - 1] = c.text;
    const DataFileRead read = readYmd(fileOf(lines), previous);
    ASSERT_EQ(read.status, DataFileStatus::Read) << c.text;
    EXPECT_EQ(read.header, c.header) << "line " << c.line << ": " << c.text;
    EXPECT_EQ(read.records.size(), 1U) << c.text;
    // An identifier cut to fit is told as the file writes it.
    const bool cut = c.line == 3 && !c.header.eId.empty() &&
                     c.header.eId.size() < std::string_view(c.text).substr(4).size();
    EXPECT_EQ(read.idAsWritten.empty(), !cut) << c.text;
  }
}

TEST(DataFileReader, RefusesAnIndexOutsideTheCatalogueAndReadsNothingElse) {
  const DataFileHeader previous{5, "PREV", 77, 88, 'X'};
  // '#2147483648' is one past the largest 32-bit int, and the zero-padded word is 25 behind
  // leading zeros. Each is refused like '#0' and '#25'.
  const std::string cases[] = {"#0",           "#25",         "#-3",
                               "#99999999999", "#2147483648", "#00000000000000000000025"};
  for (const auto& first : cases) {
    const auto lines = withRecords(headLines(first), {"    1  2024-06-15 12:30:00  23.5  45.0 "});
    const DataFileRead read = readYmd(fileOf(lines), previous);
    EXPECT_EQ(read.status, DataFileStatus::IndexOutOfRange) << first;
    // indexWord keeps the first 15 characters of the line, so the 24-character zero-padded case is
    // reported cut.
    EXPECT_EQ(read.indexWord, first.substr(0, 15));
    // A refused index leaves every header field at its previous value, and no record is read.
    EXPECT_EQ(read.header, previous) << first;
    EXPECT_TRUE(read.records.empty()) << first;
  }
  // A bare '#' keeps the previous index, which must itself be one a file may name.
  const DataFileRead bare = readYmd(fileOf(headLines("#")), DataFileHeader{0, "", 0, 0, 'C'});
  EXPECT_EQ(bare.status, DataFileStatus::IndexOutOfRange);
  // 1 and 24 are the bounds that still read. These cases use the default previous header.
  for (const char* first : {"#1", "#24"}) {
    EXPECT_EQ(readYmd(fileOf(headLines(first))).status, DataFileStatus::Read) << first;
  }
}

TEST(DataFileReader, IndexesSevenAndEightWithTwoValuesAreTheirTwoChannelTwins) {
  struct Case {
    std::string first;
    std::vector<std::string> records;
    int index;
  };
  // A first record with two values turns 7 into 9 and 8 into 10, the two-temperature and
  // three-cell layouts of the writer cases. One value or no records leaves the index as it is, and
  // index 6 with two values stays 6.
  const Case cases[] = {
      {"   #7", {"    1  2024-06-15 12:30:00  23.5 "}, 7},
      {"   #7", {"    1  2024-06-15 12:30:00  23.5  24.5 "}, 9},
      {"   #8", {"    1  2024-06-15 12:30:00  23.5  24.5 "}, 10},
      {"   #8", {"    1  2024-06-15 12:30:00  23.5 "}, 8},
      {"   #7", {}, 7},
      // Only the first record line decides.
      {"   #7", {"    1  2024-06-15 12:30:00  23.5 ", "    2  2024-06-15 12:31:00  1.0  2.0 "}, 7},
      // A first record line that does not scan carries no second value.
      {"   #8", {"first 2024-06-15 12:30:00  23.5  24.5 "}, 8},
      {"   #6", {"    1  2024-06-15 12:30:00  23.5  24.5 "}, 6},
  };
  for (const auto& c : cases) {
    const DataFileRead read = readYmd(fileOf(withRecords(headLines(c.first), c.records)));
    EXPECT_EQ(read.header.currDeviceId, c.index) << c.first << " with " << c.records.size();
  }
}

// --- Reading records ---

TEST(DataFileReader, AcceptsEveryLineEndAndAByteOrderMark) {
  // Index 4 puts the second value in the humidity slot, values[2], which the last check relies on.
  const auto lines = withRecords(headLines(), {"    1  2024-06-15 12:30:00  23.5  45.0 ",
                                               "    2  2024-06-15 12:31:00  E03   -0.0 "});
  const DataFileRead reference = readYmd(fileOf(lines));
  ASSERT_EQ(reference.records.size(), 2U);
  // The variants are: LF only, no line end after the last record, the first line end as LF among
  // CRLF ones, and a UTF-8 byte order mark before the first line. Each must read exactly as the
  // CRLF reference.
  std::string noLastEnd = fileOf(lines, "\n");
  noLastEnd.pop_back();
  std::string mixed = fileOf(lines, "\r\n");
  mixed.replace(mixed.find("\r\n"), 2, "\n");
  const std::string variants[] = {fileOf(lines, "\n"), noLastEnd, mixed,
                                  "\xEF\xBB\xBF" + fileOf(lines)};
  for (const auto& bytes : variants) {
    const DataFileRead read = readYmd(bytes);
    EXPECT_EQ(read.header, reference.header);
    EXPECT_EQ(read.records, reference.records);
    EXPECT_EQ(read.stopLine, 0U);
  }
  EXPECT_EQ(reference.records[1], record(kNoon + 60, 10003.0, kAbsent, -0.0));
}

TEST(DataFileReader, ALineWithoutNumberDateTimeAndAValueEndsTheReading) {
  const std::string first = "    1  2024-06-15 12:30:00  23.5  45.0 ";
  const std::string last = "    3  2024-06-15 12:32:00  21.0  40.0 ";
  struct Case {
    std::string stopper;
    std::size_t stopLine;  // 0: nothing but blank text after the records
  };
  const Case cases[] = {
      {"    2  2024-06-15 12:31:00 ", 8},
      {"    2  2024-06-15", 8},
      {"", 8},
      {"   \t ", 8},
      {"two  2024-06-15 12:31:00  21.0 ", 8},
      {"2.0  2024-06-15 12:31:00  21.0 ", 8},
      {"Total 3 records", 8},
  };
  for (const auto& c : cases) {
    const DataFileRead read = readYmd(fileOf(withRecords(headLines(), {first, c.stopper, last})));
    EXPECT_EQ(read.records.size(), 1U) << c.stopper;
    EXPECT_EQ(read.stopLine, c.stopLine) << c.stopper;
  }
  // Blank lines after the last record are not a stop worth reporting.
  const DataFileRead trailing = readYmd(fileOf(withRecords(headLines(), {first, "", "  "})));
  EXPECT_EQ(trailing.records.size(), 1U);
  EXPECT_EQ(trailing.stopLine, 0U);
}

TEST(DataFileReader, StoresRecordsInFileOrderWhateverNumberTheyCarry) {
  // The record number is scanned but not used to place the record, even one too large for 32 bits
  // such as 99999999999. With index 4 the second value goes to humidity.
  const auto lines = withRecords(
      headLines(),
      {"  101  2024-06-15 12:30:00  1.0  2.0 ", "  107  2024-06-15 12:31:00  3.0  4.0 ",
       "    5  2024-06-15 12:32:00  5.0  6.0 ", "99999999999  2024-06-15 12:33:00  7.0  8.0 "});
  const DataFileRead read = readYmd(fileOf(lines));
  const std::vector<DataFileRecord> expected{
      record(kNoon, 1.0, kAbsent, 2.0), record(kNoon + 60, 3.0, kAbsent, 4.0),
      record(kNoon + 120, 5.0, kAbsent, 6.0), record(kNoon + 180, 7.0, kAbsent, 8.0)};
  EXPECT_EQ(read.records, expected);
}

TEST(DataFileReader, KeepsNoMoreRecordsThanTheLayoutHoldsAndCountsTheRest) {
  // The capacities are 16000 divided by the layout's cell count, rounded down. Index 3 writes one
  // cell, 4 and 9 two, and 10 three, so 16000 / 3 = 5333.
  const std::pair<int, std::size_t> cases[] = {{3, 16000}, {4, 8000}, {9, 8000}, {10, 5333}};
  for (const auto& [index, capacity] : cases) {
    const std::size_t extra = 3;
    // Each record's time grows by its position, so the last kept record's time shows that the
    // first capacity lines were the ones kept.
    std::vector<DataFileRecord> records(capacity + extra, record(kNoon, 1.0, 2.0, 3.0));
    for (std::size_t i = 0; i < records.size(); ++i)
      records[i].rtc += static_cast<std::uint32_t>(i);
    const std::string bytes =
        writeDataFile(DataFileHeader{index, "X", 1, 0, 'C'}, records, kOrderYearMonthDay, "d");
    const DataFileRead read = readYmd(bytes);
    ASSERT_EQ(read.records.size(), capacity) << index;
    EXPECT_EQ(read.records.back().rtc, kNoon + capacity - 1) << index;
    EXPECT_EQ(read.linesPastCapacity, extra) << index;
    // Lines beyond capacity are counted and do not set a stop line.
    EXPECT_EQ(read.stopLine, 0U) << index;
  }
}

TEST(DataFileReader, UndatedRecordsFollowTheRecordBeforeByTheInterval) {
  struct Case {
    int readOrder;
    std::vector<std::string> records;
    std::vector<std::uint32_t> times;
    std::size_t undated;
    std::size_t firstUndatedLine;
  };
  // An undated first record gets time 0, and each undated record comes one interval, 60 s here,
  // after the one before: 0, 60, 120. In the second case 30 February and hour 25 fail and get
  // kNoon + 60 and kNoon + 120, while the dated fourth line keeps kNoon + 600. firstUndatedLine is
  // 1-based, and 7 is the first record line.
  const Case cases[] = {
      // Saved in year-month-day order, read in day-month-year order: nothing converts.
      {kOrderDayMonthYear,
       {"    1  2024-06-15 12:30:00  1.0  2.0 ", "    2  2024-06-15 12:31:00  1.0  2.0 ",
        "    3  2024-06-15 12:32:00  1.0  2.0 "},
       {0, 60, 120},
       3,
       7},
      {kOrderYearMonthDay,
       {"    1  2024-06-15 12:30:00  1.0  2.0 ", "    2  2024-02-30 12:31:00  1.0  2.0 ",
        "    3  2024-06-15 25:00:00  1.0  2.0 ", "    4  2024-06-15 12:40:00  1.0  2.0 "},
       {kNoon, kNoon + 60, kNoon + 120, kNoon + 600},
       2,
       8},
  };
  for (const auto& c : cases) {
    // With OtherDateOrders::Never the year-first dates, read in day-first order, are all undated.
    const DataFileRead read = readDataFile(fileOf(withRecords(headLines(), c.records)), c.readOrder,
                                           DataFileHeader{}, OtherDateOrders::Never);
    ASSERT_EQ(read.records.size(), c.times.size());
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      EXPECT_EQ(read.records[i].rtc, c.times[i]) << "record " << i;
    }
    EXPECT_EQ(read.undatedRecords, c.undated);
    EXPECT_EQ(read.firstUndatedLine, c.firstUndatedLine);
  }
}

// A damaged header can give an interval of decades: the times invented for undated records
// stop at the last one a file can name, so that what is saved opens again with its dates.
TEST(DataFileReader, InventedTimesStayWithinTheDatesAFileCanHold) {
  // lines[3] is the fourth line, Sample_Rate, given as a bare count of seconds.
  auto lines = headLines();
  lines[3] = "Sample_Rate= 997727923";
  // Month 13 and day 45 cannot convert, so all six records are undated and their times come from
  // the interval alone.
  const std::string undated = "    1  2024-13-45 10:00:00  1.0  2.0 ";
  const DataFileRead read = readYmd(fileOf(withRecords(lines, std::vector(6, undated))));
  ASSERT_EQ(read.records.size(), 6U);
  EXPECT_EQ(read.undatedRecords, 6U);
  EXPECT_EQ(read.records.back().rtc, kLastDatedCounter);

  // Writing the capped times and reading them again gives dates that convert, so nothing is
  // undated the second time.
  const DataFileRead again =
      readYmd(writeDataFile(read.header, read.records, kOrderYearMonthDay, "today"));
  EXPECT_EQ(again.undatedRecords, 0U);
  EXPECT_EQ(again.records, read.records);
}

TEST(DataFileReader, CutsOverLongLinesAndWordsAtTheReadersLimits) {
  struct Case {
    std::string line;
    std::size_t records;
    DataFileRecord first;
  };
  // ok is 27 characters of number, date and time with their blanks, so the padding sets where the
  // values fall. 40 blanks put '23.5  45.0' at characters 68 to 77, inside the limit, and 60
  // blanks push both past it.
  const std::string ok = "    1  2024-06-15 12:30:00 ";
  // The padded date '0002024-06-15' keeps '0002024-06-' and is undated, so it gets time 0.
  // '0012:30:00' fits in 11 characters and reads as 12:30. '12:30:000059' keeps '12:30:00005',
  // which is five seconds. The 20-digit value keeps 19 digits.
  const Case cases[] = {
      // A value beyond character 78 is not on the line that the reader keeps.
      {ok + std::string(60, ' ') + "23.5  45.0", 0, {}},
      {ok + std::string(40, ' ') + "23.5  45.0", 1, record(kNoon, 23.5, kAbsent, 45.0)},
      // The second value starts at character 78 and keeps only its first digit.
      {ok + std::string(45, ' ') + "23.5 45.0", 1, record(kNoon, 23.5, kAbsent, 4.0)},
      // Value words keep 19 characters.
      {ok + " 12345678901234567890 2", 1, record(kNoon, 1234567890123456789.0, kAbsent, 2.0)},
      // Date and time words keep 11 characters, so a padded date no longer converts.
      {"    1  0002024-06-15 12:30:00  1.0  2.0 ", 1, record(0, 1.0, kAbsent, 2.0)},
      {"    1  2024-06-15 0012:30:00  1.0  2.0 ", 1, record(kNoon, 1.0, kAbsent, 2.0)},
      {"    1  2024-06-15 12:30:000059  1.0  2.0 ", 1, record(kNoon + 5, 1.0, kAbsent, 2.0)},
      {std::string(300, 'x'), 0, {}},
  };
  for (const auto& c : cases) {
    const DataFileRead read = readYmd(fileOf(withRecords(headLines(), {c.line})));
    ASSERT_EQ(read.records.size(), c.records) << c.line;
    if (c.records > 0) {
      EXPECT_EQ(read.records[0], c.first) << c.line;
    }
  }
}

TEST(DataFileReader, MissingValueWordsAreAbsentAndCountedSurplusOnesIgnored) {
  struct Case {
    std::string line;
    DataFileRecord record;
    std::size_t missing;
  };
  // Index 13 takes three values in file order. Each record short of three counts once in
  // recordsMissingValues however many values are missing, and a fourth value is dropped without a
  // count.
  const Case cases[] = {
      {"    1  2024-06-15 12:30:00  1.0 ", record(kNoon, 1.0, kAbsent, kAbsent), 1},
      {"    1  2024-06-15 12:30:00  1.0  2.0 ", record(kNoon, 1.0, 2.0, kAbsent), 1},
      {"    1  2024-06-15 12:30:00  1.0  2.0  3.0 ", record(kNoon, 1.0, 2.0, 3.0), 0},
      {"    1  2024-06-15 12:30:00  1.0  2.0  3.0  4.0 ", record(kNoon, 1.0, 2.0, 3.0), 0},
  };
  for (const auto& c : cases) {
    const DataFileRead read = readYmd(fileOf(withRecords(headLines("#13"), {c.line})));
    ASSERT_EQ(read.records.size(), 1U) << c.line;
    EXPECT_EQ(read.records[0], c.record) << c.line;
    EXPECT_EQ(read.recordsMissingValues, c.missing) << c.line;
  }
}

// Arbitrary bytes never crash the reader nor overfill the store (run under the sanitizers).
TEST(DataFileReader, SurvivesArbitraryBytes) {
  // A constant seed makes every run see the same 3000 inputs, so a failure repeats.
  std::mt19937 random(20240615);
  // The alphabet holds the characters that headers and records are made of, plus the byte order
  // mark's bytes and stray letters, so random text often comes close to scanning.
  const std::string alphabet = "#0123456789:-.E \t\r\n\xEF\xBB\xBFxe+";
  for (int round = 0; round < 3000; ++round) {
    // Even rounds start from a valid header, so their random tail is read as records. Odd rounds
    // give noise to the header reader.
    std::string bytes = round % 2 == 0 ? fileOf(headLines()) : std::string();
    const std::size_t length = random() % 400;
    for (std::size_t i = 0; i < length; ++i)
      bytes.push_back(alphabet[random() % alphabet.size()]);
    const DataFileRead read = readYmd(bytes);
    // A read file stays within its index's capacity and the identifier limit. A refused one must
    // hold no records.
    if (read.status == DataFileStatus::Read) {
      EXPECT_LE(read.records.size(),
                static_cast<std::size_t>(recordCapacity(read.header.currDeviceId)));
      EXPECT_LE(read.header.eId.size(), kIdWordLimit);
    } else {
      EXPECT_TRUE(read.records.empty());
    }
  }
}

// --- Paths ---

TEST(FileNamePrintOut, ShortensLongPathsTo36Characters) {
  // The last separator, slash or backslash, ends the directory. When the path is over 36
  // characters and the file name is 32 or fewer, the directory keeps 36 minus the name, the
  // separator and three dots. For room12.txt that is 36 - 10 - 1 - 3 = 22 characters. A longer
  // name is cut to 29 characters plus dots, with no directory.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"/home/ann/data.txt", "/home/ann/data.txt"},
      // 36 characters: whole.
      {"/home/ann/loggers/2024/june/room.txt", "/home/ann/loggers/2024/june/room.txt"},
      // 37 characters, file name of 9: the path's first 23, dots, separator, name.
      {"/home/ann/loggers/2024/june/room1.txt", "/home/ann/loggers/2024/.../room1.txt"},
      {"/home/ann/loggers/2024/july/b/room12.txt", "/home/ann/loggers/2024.../room12.txt"},
      // A file name of 32 characters leaves no room for the directory.
      {"/data/abcdefghijklmnopqrstuvwxyz01.txt", ".../abcdefghijklmnopqrstuvwxyz01.txt"},
      // A file name of 33 characters or more: its first 29 and dots, no directory.
      {"/data/abcdefghijklmnopqrstuvwxyz012.txt", "abcdefghijklmnopqrstuvwxyz012..."},
      {"abcdefghijklmnopqrstuvwxyz0123456789.txt", "abcdefghijklmnopqrstuvwxyz012..."},
      // Paths from old preference files split at the backslash and keep it.
      {"C:\\Program Files\\Loggers\\Data\\trip-07.txt", "C:\\Program Files\\Logg...\\trip-07.txt"},
      {"C:\\old/mixed\\dir/name/some/path/x.txt", "C:\\old/mixed\\dir/name/some/.../x.txt"},
      // Characters, not bytes: 36 characters in 41 bytes are whole, and cuts fall
      // between characters.
      {"/home/jürgen/müll/über/größe/dat.txt", "/home/jürgen/müll/über/größe/dat.txt"},
      {"/home/jürgen/müll/über/größe/äöü/data.txt", "/home/jürgen/müll/über/g.../data.txt"},
      {"/größe/äöüäöüäöüäöüäöüäöüäöüäöüäöüäöü.txt", "äöüäöüäöüäöüäöüäöüäöüäöüäöüäö..."},
  };
  for (const auto& [path, shown] : cases)
    EXPECT_EQ(FileNamePrintOut(path), shown) << path;
}

}  // namespace
}  // namespace quilm::datafile
