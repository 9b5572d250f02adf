// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/files/SpreadsheetFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/clock/Clock.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"
#include "model/device/Recording.h"
#include "model/files/DataFileFormat.h"
#include "support/CsvReader.h"

namespace quilm::spreadsheet {
namespace {

using datafile::DataFileRecord;
using quilm::testing::readCsv;

constexpr std::uint32_t kNoon = 771769800;  // 2024-06-15 12:30:00
constexpr double kAbsent = kAbsentValue;
// A NaN stands for a reading that yields neither a value cell nor a code.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(SpreadsheetValueCell, ReadingsKeepOneDecimalAndCodesLeaveTheCellEmpty) {
  struct Case {
    double value;
    Dialect dialect;
    const char* cell;
    const char* code;
  };
  // valueCell rounds to the nearest tenth and writes it with the dialect's decimal mark: -5.49999
  // gives -5.5, and -0.04 gives 0.0 with no sign. Above 10000 the cell is empty and errorCode
  // gives E followed by the part above 10000, with at least two digits: 10004.00001 gives E04.
  const Case cases[] = {
      {23.50001, Dialect::CommaPoint, "23.5", ""},
      {23.50001, Dialect::SemicolonComma, "23,5", ""},
      {-5.49999, Dialect::CommaPoint, "-5.5", ""},
      {-5.49999, Dialect::SemicolonComma, "-5,5", ""},
      {-0.04, Dialect::CommaPoint, "0.0", ""},  // never "-0.0"
      {1234.56, Dialect::SemicolonComma, "1234,6", ""},
      {0.0000001, Dialect::CommaPoint, "0.0", ""},
      {10004.00001, Dialect::CommaPoint, "", "E04"},
      {10004.00001, Dialect::SemicolonComma, "", "E04"},
      {10099.00001, Dialect::CommaPoint, "", "E99"},
      {10123.0, Dialect::CommaPoint, "", "E123"},
      // Error code 0 read back from a data file is exactly the absent value: still a code.
      {kAbsent, Dialect::CommaPoint, "", "E00"},
      {kNan, Dialect::CommaPoint, "", ""},
      {-std::numeric_limits<double>::infinity(), Dialect::CommaPoint, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Both functions see every value: a reading fills only the cell, a code fills only the code,
    // and NaN or an infinity fills neither.
    EXPECT_EQ(valueCell(c.value, c.dialect), c.cell);
    EXPECT_EQ(errorCode(c.value), c.code);
  }
}

// A huge reading is written in full, not in exponent form, so it still ends in a decimal comma and
// one digit; the largest double's code is E999999.
TEST(SpreadsheetValueCell, ExtremeNumbersAreWrittenWhole) {
  const std::string huge = valueCell(-1e300, Dialect::SemicolonComma);
  EXPECT_GT(huge.size(), 300U);
  EXPECT_EQ(huge.substr(huge.size() - 2), ",0");
  EXPECT_EQ(errorCode(std::numeric_limits<double>::max()), "E999999");
}

// A spreadsheet's default import splits at commas and semicolons alike, whatever the
// file's own separator: a cell holding either is quoted in both dialects.
TEST(SpreadsheetQuoting, QuotesOnlyWhereAReaderWouldSplitOrStrip) {
  struct Case {
    const char* field;
    char separator;
    const char* written;
  };
  // A field is quoted when it holds a comma, a semicolon, a quote, CR or LF, or when it starts or
  // ends with a blank. A quote inside is doubled, while a blank between words or an empty field
  // stays bare.
  const Case cases[] = {
      {"Air temperature (°C)", ',', "Air temperature (°C)"},
      {"", ',', ""},
      {"23,5", ',', "\"23,5\""},
      {"23,5", ';', "\"23,5\""},
      {"a;b", ';', "\"a;b\""},
      {"a;b", ',', "\"a;b\""},
      {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
      {"two\nlines", ';', "\"two\nlines\""},
      {"cr\rhere", ',', "\"cr\rhere\""},
      {" leading", ',', "\" leading\""},
      {"trailing ", ';', "\"trailing \""},
      {"in between", ',', "in between"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(quoteField(c.field), c.written);
    // Whatever the writer made, a reader gets the field back.
    const auto table = readCsv(std::string(c.written) + "\r\n", c.separator);
    ASSERT_EQ(table.rows.size(), 1U);
    ASSERT_EQ(table.rows[0].size(), 1U);
    EXPECT_EQ(table.rows[0][0], c.field);
  }
}

TEST(SpreadsheetDates, IsoLocalTimeOfTheCounter) {
  struct Case {
    const char* date;  // Y-M-D, the order the converter is given
    const char* time;
    const char* iso;
  };
  // Each date goes to a counter and back, so the ISO text must give the same local date and time,
  // joined by T; 2024-02-29 is a leap day.
  const Case cases[] = {
      {"2000-01-01", "00:00:00", "2000-01-01T00:00:00"},
      {"2024-02-29", "23:59:59", "2024-02-29T23:59:59"},
      {"2026-12-10", "14:36:48", "2026-12-10T14:36:48"},
      {"2099-12-31", "09:05:01", "2099-12-31T09:05:01"},
  };
  for (const Case& c : cases) {
    std::uint32_t counter = 0;
    // rtc2CRtc returns 0 on success; the ASSERT keeps isoDateTime from running on a counter that
    // was never set.
    ASSERT_EQ(rtc2CRtc(c.date, c.time, kOrderYearMonthDay, counter), 0) << c.date;
    EXPECT_EQ(isoDateTime(counter), c.iso);
  }
}

TEST(SpreadsheetDialect, FollowsTheDecimalSeparator) {
  // Only a decimal comma picks the semicolon dialect; a point, or no separator at all, gives comma
  // and point.
  EXPECT_EQ(dialectForDecimalSeparator('.'), Dialect::CommaPoint);
  EXPECT_EQ(dialectForDecimalSeparator(','), Dialect::SemicolonComma);
  EXPECT_EQ(dialectForDecimalSeparator('\0'), Dialect::CommaPoint);
  EXPECT_EQ(fieldSeparator(Dialect::CommaPoint), ',');
  EXPECT_EQ(fieldSeparator(Dialect::SemicolonComma), ';');
}

// Reads a value cell as a number. In the semicolon dialect the decimal comma first becomes a
// point. The whole cell must be used, so a trailing character fails the case. std::stod throws on
// a cell with no number, so only reading cells are passed in.
double readNumber(std::string cell, Dialect dialect) {
  if (dialect == Dialect::SemicolonComma) {
    for (char& c : cell)
      if (c == ',') c = '.';
  }
  std::size_t used = 0;
  const double value = std::stod(cell, &used);
  EXPECT_EQ(used, cell.size()) << cell;
  return value;
}

// Three records of each layout, with an error reading in the middle one, written in
// each dialect and read back as a spreadsheet would.
TEST(SpreadsheetFile, ReadsBackInEveryLayoutAndDialect) {
  struct Layout {
    const char* model;
    std::vector<std::string> valueHeads;
    std::vector<std::string> errorHeads;
  };
  // Default heads: the English titles the layouts below expect.
  const SheetHeads heads;
  const Layout layouts[] = {
      {"KB05", {"Air temperature (°C)"}, {"Air temperature (errors)"}},
      {"KB04",
       {"Air temperature (°C)", "Humidity (%RH)"},
       {"Air temperature (errors)", "Humidity (errors)"}},
      {"KB12",
       {"Air temperature (°C)", "External temperature (°C)"},
       {"Air temperature (errors)", "External temperature (errors)"}},
      {"KB13",
       {"Air temperature (°C)", "External temperature (°C)", "Humidity (%RH)"},
       {"Air temperature (errors)", "External temperature (errors)", "Humidity (errors)"}},
  };
  for (const Layout& layout : layouts) {
    const int index = indexOfModel(layout.model);
    std::vector<DataFileRecord> records(3);
    for (std::size_t i = 0; i < records.size(); ++i) {
      // Records lie 90 seconds apart from kNoon, so each row's date and time differ.
      records[i].rtc = kNoon + static_cast<std::uint32_t>(i) * 90;
      for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
        // A channel the layout has reads -3.25 + 10 × channel + i, which lies halfway between two
        // tenths, so either rounding passes the 0.05 tolerance below; any other channel is absent.
        records[i].values[static_cast<std::size_t>(channel)] =
            hasChannel(index, channel) ? -3.25 + 10.0 * channel + static_cast<double>(i) : kAbsent;
      }
    }
    // The middle record: every channel of the layout reports E07.
    for (int channel = kChannelTemp; channel <= kChannelRh; ++channel)
      if (hasChannel(index, channel))
        records[1].values[static_cast<std::size_t>(channel)] = 10007.00001;

    for (const Dialect dialect : {Dialect::CommaPoint, Dialect::SemicolonComma}) {
      SCOPED_TRACE(std::string(layout.model) + (dialect == Dialect::CommaPoint ? " ," : " ;"));
      const std::string text = writeSpreadsheet(heads, records, index, dialect);
      const auto table = readCsv(text, fieldSeparator(dialect));
      // The text must start with a byte-order mark and read as well formed.
      EXPECT_TRUE(table.hadByteOrderMark);
      EXPECT_TRUE(table.wellFormed);
      // One head row, then one row per record.
      ASSERT_EQ(table.rows.size(), 4U);
      const std::size_t channels = layout.valueHeads.size();
      std::vector<std::string> head{"Record", "Date and time"};
      head.insert(head.end(), layout.valueHeads.begin(), layout.valueHeads.end());
      head.insert(head.end(), layout.errorHeads.begin(), layout.errorHeads.end());
      EXPECT_EQ(table.rows[0], head);
      for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        // A row holds the record number, the date and time, then a value column and an error
        // column for each channel of the layout.
        ASSERT_EQ(row.size(), 2 * channels + 2) << "row " << r;
        EXPECT_EQ(row[0], std::to_string(r));
        EXPECT_EQ(row[1], isoDateTime(records[r - 1].rtc));
        // The middle record holds E07 on every channel, so every value cell is empty and every
        // error cell holds the code.
        if (r == 2) {
          for (std::size_t c = 0; c < channels; ++c) {
            EXPECT_EQ(row[2 + c], "");
            EXPECT_EQ(row[2 + channels + c], "E07");
          }
          continue;
        }
        // Value columns start at 2 and follow the channel order; a channel's error column lies
        // channels places further on.
        std::size_t column = 2;
        for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
          if (!hasChannel(index, channel)) continue;
          const double written = records[r - 1].values[static_cast<std::size_t>(channel)];
          EXPECT_EQ(row[column + channels], "");
          EXPECT_NEAR(readNumber(row[column++], dialect), written, 0.05 + 1e-9);
        }
      }
      // Rows end in CR LF, all of them.
      EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
      // The first LF must come right after the first CR, so no bare LF line end comes before it.
      EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);
    }
  }
}

// With no records only the head row is written. A head holding ; or , or quotes still reads back
// as one column with its own text, in both dialects.
TEST(SpreadsheetFile, HeadsThatHoldTheSeparatorStayOneColumn) {
  SheetHeads heads;
  heads.record = "Nr.";
  heads.dateTime = "Datum; Zeit";
  heads.channels[0] = "Temperatur, innen (°C)";
  heads.channelErrors[0] = "\"Fehler\"";
  const std::vector<DataFileRecord> none;
  for (const Dialect dialect : {Dialect::CommaPoint, Dialect::SemicolonComma}) {
    const auto table = readCsv(writeSpreadsheet(heads, none, indexOfModel("KB05"), dialect),
                               fieldSeparator(dialect));
    ASSERT_EQ(table.rows.size(), 1U);
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"Nr.", "Datum; Zeit",
                                                       "Temperatur, innen (°C)", "\"Fehler\""}));
  }
}

TEST(SpreadsheetFile, ACodeStandsInTheErrorColumnOfItsChannel) {
  const int index = indexOfModel("KB04");  // temperature and humidity
  std::vector<DataFileRecord> records(1);
  records[0].rtc = kNoon;
  // The first value is the air temperature and the third gives humidity the code 3; the second
  // lies on a channel KB04 lacks, so it gets no column.
  records[0].values = {21.0, kAbsent, 10003.00001};
  const auto table =
      readCsv(writeSpreadsheet(SheetHeads{}, records, index, Dialect::CommaPoint), ',');
  ASSERT_EQ(table.rows.size(), 2U);
  EXPECT_EQ(table.rows[1],
            (std::vector<std::string>{"1", "2024-06-15T12:30:00", "21.0", "", "", "E03"}));
}

TEST(SpreadsheetFromRecording, RowsCarryTheStoredRecordsAndAbsentChannels) {
  struct Case {
    const char* model;
    int records;
  };
  // Zero records must give no rows; the other cases cover layouts of one, two and three channels.
  for (const Case c : {Case{"KB04", 0}, Case{"KB04", 5}, Case{"KB13", 4}, Case{"KB05", 7}}) {
    SCOPED_TRACE(c.model);
    Recording rec;
    rec.index = indexOfModel(c.model);
    rec.interval = 30;
    rec.startTime = kNoon;
    rec.id = "ABC";
    // The store is set up for the model and emptied before any record is appended.
    ValPtrInit(rec.store, rec.index);
    clearLoggedData(rec.store);
    for (int i = 0; i < c.records; ++i) {
      RawRecord raw;
      // Raw values differ per record and per channel, so a row taken from the wrong record fails.
      raw.values = {100 + i, 200 + i, 300 + i};
      ASSERT_TRUE(appendRecord(rec, raw).stored);
    }
    const auto rows = recordRows(rec);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.records));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].rtc, rec.store.rtcPtr[i]);
      for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
        const double value = rows[i].values[static_cast<std::size_t>(channel)];
        if (hasChannel(rec.index, channel)) {
          // Rows are compared with the store's own column, so the check holds whatever conversion
          // appendRecord applies; a channel the layout lacks must read the absent value.
          EXPECT_EQ(value, channelColumn(rec.store, channel)[i]);
        } else {
          EXPECT_EQ(value, kAbsent);
        }
      }
    }
    // The length passed, 123, goes into eLength as given rather than being counted from the
    // records; device, ID and rate come from the Recording.
    const auto header = fileHeader(rec, 123);
    EXPECT_EQ(header.currDeviceId, rec.index);
    EXPECT_EQ(header.eId, "ABC");
    EXPECT_EQ(header.eSampleRate, 30);
    EXPECT_EQ(header.eLength, 123);
  }
}

}  // namespace
}  // namespace quilm::spreadsheet
