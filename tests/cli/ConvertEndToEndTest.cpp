// SPDX-License-Identifier: GPL-3.0-or-later
// quilm convert run as a process: both dialects, records it could not date, and files whose
// date order it cannot tell.
#include <signal.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Simulator.h"
#include "cli/CommandLineEndToEnd.h"
#include "core/app/Startup.h"
#include "core/app/cli/CommandLine.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/device/Download.h"
#include "core/files/Export.h"
#include "model/clock/Clock.h"
#include "model/clock/PcClock.h"
#include "model/device/Catalogue.h"
#include "model/files/DataFileFormat.h"
#include "model/files/SpreadsheetFormat.h"
#include "qt/app/ui/QtUi.h"
#include "qt/link/serial/QtSerial.h"
#include "support/CsvReader.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;
using testing::CommandLineEndToEnd;
using testing::Finished;
using testing::parsesAsIsoDateTime;
using testing::readAll;

// The same data file is converted once per dialect; each pass checks the header row, the minute of
// each record, the temperature with that dialect's decimal point, and where the error reading
// lands.
TEST_F(CommandLineEndToEnd, ConvertWritesASpreadsheetInEitherDialect) {
  // A data file with an error reading, as the window writes it.
  datafile::DataFileHeader header;
  header.currDeviceId = indexOfModel("KB04");
  header.eId = "CONV";
  header.eSampleRate = 600;
  header.eLength = 6;
  std::vector<datafile::DataFileRecord> records(3);
  std::uint32_t start = 0;
  // rtc2CRtc returns 0 when the date and time read in the given order and puts the logger time in
  // start; the records below step from it by the sample rate.
  ASSERT_EQ(rtc2CRtc("2026-12-10", "14:36:48", kOrderYearMonthDay, start), 0);
  records[0] = {start, {21.5, kAbsentValue, 45.0}};
  // The reading 10004.0 is expected to come out as an empty temperature cell with E04 in the
  // temperature errors column, as the checks on the second row require.
  records[1] = {start + 600, {10004.0, kAbsentValue, 46.5}};
  records[2] = {start + 1200, {-3.2, kAbsentValue, 99.9}};
  std::ofstream(dir_ / "in.txt", std::ios::binary)
      << datafile::writeDataFile(header, records, kOrderYearMonthDay, "2026-12-10");

  struct Case {
    const char* dialect;
    char separator;
    char point;
  };
  // Comma pairs ',' with a '.' decimal point, semicolon pairs ';' with ','; separator is used to
  // split the file and point to build the expected temperature.
  for (const Case c : {Case{"comma", ',', '.'}, Case{"semicolon", ';', ','}}) {
    SCOPED_TRACE(c.dialect);
    const Finished f = run({"convert", "in.txt", "--out", "out.csv", "--dialect", c.dialect});
    ASSERT_EQ(f.exitCode, cli::kExitDone) << f.err;
    const auto table = testing::readCsv(readAll(dir_ / "out.csv"), c.separator);
    EXPECT_TRUE(table.wellFormed);
    EXPECT_TRUE(table.hadByteOrderMark);
    // One header row and one row for each of the three records.
    ASSERT_EQ(table.rows.size(), 4U);
    EXPECT_EQ(table.rows[0],
              (std::vector<std::string>{"Record", "Date and time", "Air temperature (°C)",
                                        "Humidity (%RH)", "Air temperature (errors)",
                                        "Humidity (errors)"}));
    // 600 seconds apart from 14:36:48: 14:46:48 for the second record and 14:56:48 for the third,
    // so only the minute differs.
    const int expectedMinutes[] = {36, 46, 56};
    const char* temperatures[] = {"21.5", "", "-3.2"};
    for (std::size_t r = 1; r < 4; ++r) {
      const auto& row = table.rows[r];
      ASSERT_EQ(row.size(), 6U);
      std::tm tm{};
      ASSERT_TRUE(parsesAsIsoDateTime(row[1], tm)) << row[1];
      EXPECT_EQ(tm.tm_year + 1900, 2026);
      EXPECT_EQ(tm.tm_mon + 1, 12);
      EXPECT_EQ(tm.tm_mday, 10);
      EXPECT_EQ(tm.tm_hour, 14);
      EXPECT_EQ(tm.tm_min, expectedMinutes[r - 1]);
      std::string temperature = temperatures[r - 1];
      // In the semicolon dialect "-3.2" is expected as "-3,2"; the empty cell stays empty.
      std::replace(temperature.begin(), temperature.end(), '.', c.point);
      EXPECT_EQ(row[2], temperature);
      EXPECT_EQ(row[4], r == 2 ? "E04" : "");
      // No humidity reading is an error, so its errors column stays empty in every row.
      EXPECT_EQ(row[5], "");
    }
  }
}

// Undated records and left-out lines are not a success a script could overlook, unless it
// asks to be lenient; a date order given is the only one tried.
TEST_F(CommandLineEndToEnd, ConvertTellsOfRecordsItCouldNotDate) {
  const std::string head =
      "   #5\r\nDate: x\r\nID= A\r\nSample_Rate= 00:01:00\r\nTotal_Records= 2\r\nUnit: C\r\n";
  std::ofstream(dir_ / "ymd.txt") << head << "    1  2026-12-10 14:36:48   20.0 \r\n"
                                  << "    2  2026-12-10 14:37:48   21.0 \r\n";
  // Day 13 cannot be a month, so the second record tells day-month-year.
  std::ofstream(dir_ / "dmy.txt") << head << "    1  10-12-2026 14:36:48   20.0 \r\n"
                                  << "    2  13-12-2026 14:37:48   21.0 \r\n";
  // One record reads only year first and the other only day first, so whichever order is chosen,
  // one record stays undated.
  std::ofstream(dir_ / "mixed.txt") << head << "    1  2026-12-10 14:36:48   20.0 \r\n"
                                    << "    2  13-12-2026 14:37:48   21.0 \r\n";
  std::ofstream(dir_ / "stops.txt") << head << "    1  2026-12-10 14:36:48   20.0 \r\n"
                                    << "a line that is no record\r\n"
                                    << "    3  2026-12-10 14:38:48   22.0 \r\n";
  struct Case {
    QStringList args;
    int exitCode;
    const char* says;      // on standard error; nullptr: nothing is said
    const char* secondAt;  // the second record's time in the spreadsheet file
  };
  const Case cases[] = {
      // The shipped local.ini prefers year-month-day; a day above 12 tells day-month-year.
      {{"convert", "ymd.txt"}, cli::kExitDone, nullptr, "2026-12-10T14:37:48"},
      {{"convert", "dmy.txt"}, cli::kExitDone, "only in the order D-M-Y", "2026-12-13T14:37:48"},
      {{"convert", "ymd.txt", "--date-order", "dmy"},
       cli::kExitRecordsDoubtful,
       "2 records have a date that does not read in the order D-M-Y",
       nullptr},
      {{"convert", "dmy.txt", "--date-order", "dmy"},
       cli::kExitDone,
       nullptr,
       "2026-12-13T14:37:48"},
      {{"convert", "dmy.txt", "--date-order", "ymd"},
       cli::kExitRecordsDoubtful,
       "2 records have a date that does not read in the order Y-M-D",
       nullptr},
      {{"convert", "dmy.txt", "--date-order", "ymd", "--lenient"},
       cli::kExitDone,
       "2 records have a date",
       nullptr},
      {{"convert", "mixed.txt"}, cli::kExitRecordsDoubtful, "1 records have a date", nullptr},
      {{"convert", "stops.txt"}, cli::kExitRecordsDoubtful, "reading stopped at line 8", nullptr},
      {{"convert", "stops.txt", "--lenient"}, cli::kExitDone, "reading stopped at line 8", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    // Removed first so that a file from the case before cannot pass the reading below.
    fs::remove(dir_ / "o.csv");
    const Finished f = run(QStringList(c.args) << "--out"
                                               << "o.csv");
    ASSERT_FALSE(f.crashed) << f.err;
    EXPECT_EQ(f.exitCode, c.exitCode) << f.err;
    if (c.says != nullptr) {
      EXPECT_NE(f.err.find(c.says), std::string::npos) << f.err;
    } else {
      EXPECT_EQ(f.err, "");
    }
    // The file is written in every case.
    const auto table = testing::readCsv(readAll(dir_ / "o.csv"), ',');
    // Even when records are left undated or left out, at least a header and one row are expected.
    ASSERT_GE(table.rows.size(), 2U);
    // A null secondAt skips the check, used where the second record's time is not dated in the
    // chosen order or is missing.
    if (c.secondAt != nullptr) {
      ASSERT_GE(table.rows.size(), 3U);
      EXPECT_EQ(table.rows[2][1], c.secondAt);
    }
  }
}

// Dates that read day first and month first alike: the file's Date: line or its interval
// decides; where neither does, nothing is written and the orders to choose from are named.
TEST_F(CommandLineEndToEnd, ConvertNamesTheDateOrdersWhenTheFileDoesNotTell) {
  // Every file holds a single record dated 05-06-2024, which reads as either day or month first;
  // only the Date: line differs.
  const auto file = [&](const char* name, const char* saved) {
    std::ofstream(dir_ / name) << "   #5\r\nDate: " << saved
                               << "\r\nID= A\r\nSample_Rate= 01:00:00\r\nTotal_Records= 1\r\n"
                                  "Unit: C\r\n    1  05-06-2024 23:00:00   20.0 \r\n";
  };
  // 14 cannot be a month, so the Date: line tells day first and the record reads as 5 June 2024.
  file("told.txt", "14-12-2026");
  // Both readings of 01-02-2026 are valid dates, and one record gives no interval to compare, so
  // the order stays open.
  file("untold.txt", "01-02-2026");
  const Finished told = run({"convert", "told.txt", "--out", "told.csv"});
  EXPECT_EQ(told.exitCode, cli::kExitDone) << told.err;
  EXPECT_EQ(testing::readCsv(readAll(dir_ / "told.csv"), ',').rows.at(1).at(1),
            "2024-06-05T23:00:00");
  const Finished untold = run({"convert", "untold.txt", "--out", "untold.csv"});
  EXPECT_EQ(untold.exitCode, cli::kExitRecordsDoubtful);
  EXPECT_NE(untold.err.find("--date-order dmy (D-M-Y), --date-order mdy (M-D-Y)"),
            std::string::npos)
      << untold.err;
  // When the order cannot be chosen, no file is written at all, unlike the undated cases above.
  EXPECT_FALSE(fs::exists(dir_ / "untold.csv"));
}

}  // namespace
}  // namespace quilm
