// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet files as a real spreadsheet program reads them: the program converts a
// data file into both dialects, LibreOffice opens each under an English and a German
// locale with the import settings it offers a new user (tab, comma and semicolon all
// ticked, special numbers not detected) and saves them as flat OpenDocument, whose cells
// are read back with their types.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/clock/Clock.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"
#include "model/files/DataFileFormat.h"
#include "model/files/SpreadsheetFormat.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

// A guard against a hang: a first start of LibreOffice on a busy machine takes a while.
constexpr int kOfficeLimitMs = 240000;
// The import settings of a new user: separators tab, comma and semicolon; text in double
// quotes; UTF-8; from line 1; standard columns; the locale's own number and date forms;
// quoted fields not forced to text; special numbers not detected.
constexpr const char* kDefaultImport = "CSV:9/44/59,34,76,1,,0,false,false";

struct Cell {
  std::string type;   // office:value-type: "float", "date", "string", or "" when empty
  std::string value;  // office:value or office:date-value
  std::string text;
};
using Sheet = std::vector<std::vector<Cell>>;

// The first table of a flat OpenDocument spreadsheet, repeated cells spelt out and empty
// trailing rows dropped.
Sheet readFods(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  QXmlStreamReader xml(QByteArray::fromStdString(bytes));
  Sheet sheet;
  Cell* cell = nullptr;
  bool inParagraph = false;  // the text of a cell is that of its paragraphs
  int tables = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    const QStringView name = xml.name();
    if (xml.isStartElement()) {
      const QXmlStreamAttributes a = xml.attributes();
      const auto attribute = [&a](const char* qualifiedName) {
        return a.value(QString::fromLatin1(qualifiedName)).toString().toStdString();
      };
      if (name == u"table" && ++tables > 1) break;
      if (name == u"table-row") sheet.emplace_back();
      if ((name == u"table-cell" || name == u"covered-table-cell") && !sheet.empty()) {
        Cell c;
        c.type = attribute("office:value-type");
        c.value = a.hasAttribute(QStringLiteral("office:date-value"))
                      ? attribute("office:date-value")
                      : attribute("office:value");
        const int repeated =
            std::max(1, std::atoi(attribute("table:number-columns-repeated").c_str()));
        // Long runs of empty cells fill the sheet's width; they hold nothing to check.
        for (int k = 0; k < std::min(repeated, 64); ++k)
          sheet.back().push_back(c);
        cell = &sheet.back().back();
      }
      if (name == u"p" && cell != nullptr) {
        if (!cell->text.empty()) cell->text += '\n';
        inParagraph = true;
      }
    } else if (xml.isCharacters() && cell != nullptr && inParagraph) {
      cell->text += xml.text().toString().toStdString();
    } else if (xml.isEndElement() && name == u"p") {
      inParagraph = false;
    } else if (xml.isEndElement() && name == u"table-cell") {
      cell = nullptr;
    }
  }
  EXPECT_FALSE(xml.hasError()) << path << ": " << xml.errorString().toStdString();
  for (auto& row : sheet) {
    while (!row.empty() && row.back().type.empty() && row.back().text.empty())
      row.pop_back();
  }
  while (!sheet.empty() && sheet.back().empty())
    sheet.pop_back();
  return sheet;
}

QString officeProgram() {
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!found.isEmpty()) return found;
  }
  return {};
}

struct Finished {
  bool finished = false;
  int exitCode = -1;
  std::string output;
};

Finished finish(QProcess& process, int limitMs) {
  Finished run;
  run.finished = process.waitForFinished(limitMs) && process.exitStatus() == QProcess::NormalExit;
  if (!run.finished) {
    process.kill();
    process.waitForFinished();
  }
  run.exitCode = process.exitCode();
  run.output = process.readAll().toStdString();
  return run;
}

class SpreadsheetImport : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quilm-office-" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The program's own conversion, as a user or a script runs it.
  void convert(const std::string& dialect) {
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(dir_.string()));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromUtf8(QUILM_PROGRAM),
                  {"convert", "logger.txt", "--out", QString::fromStdString(dialect + ".csv"),
                   "--dialect", QString::fromStdString(dialect)});
    const Finished run = finish(process, 30000);
    ASSERT_TRUE(run.finished) << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }

  // Starts LibreOffice converting both files under `locale`, in a profile of its own so
  // that no user setting and no other run interferes.
  void startOffice(QProcess& process, const QString& office, const std::string& locale) {
    const fs::path profile = dir_ / ("profile-" + locale);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LC_ALL", "LC_NUMERIC", "LC_TIME", "LANGUAGE"})
      env.insert(QString::fromLatin1(name), QString::fromStdString(locale + ".UTF-8"));
    env.insert("HOME", QString::fromStdString(profile.string()));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(dir_.string()));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(
        office,
        {"--headless", "--norestore", "--nolockcheck",
         "-env:UserInstallation=" +
             QUrl::fromLocalFile(QString::fromStdString(profile.string())).toString(),
         "--infilter=" + QString::fromLatin1(kDefaultImport), "--convert-to", "fods", "--outdir",
         QString::fromStdString((dir_ / locale).string()), "comma.csv", "semicolon.csv"});
  }

  fs::path dir_;
};

// Three records of a logger with two temperatures and humidity; the second has the error
// E04 on the second temperature only.
struct Expected {
  std::vector<std::string> heads;
  std::vector<datafile::DataFileRecord> records;
};

Expected writeDataFile(const fs::path& path) {
  datafile::DataFileHeader header;
  header.currDeviceId = indexOfModel("KB13");
  header.eId = "SHEET";
  header.eSampleRate = 90;
  header.eLength = 9;
  std::uint32_t start = 0;
  EXPECT_EQ(rtc2CRtc("2024-06-15", "12:30:00", kOrderYearMonthDay, start), 0);
  Expected e;
  e.records = {{start, {23.2, 41.5, 55.0}},
               {start + 90, {-5.5, 10004.0, 56.1}},
               {start + 180, {0.4, 12.0, 99.9}}};
  std::ofstream(path, std::ios::binary)
      << datafile::writeDataFile(header, e.records, kOrderYearMonthDay, "2024-06-15");
  e.heads = {"Record",
             "Date and time",
             "Air temperature (°C)",
             "External temperature (°C)",
             "Humidity (%RH)",
             "Air temperature (errors)",
             "External temperature (errors)",
             "Humidity (errors)"};
  return e;
}

TEST_F(SpreadsheetImport, LibreOfficeReadsNumbersTimesAndErrorsInBothDialectsAndLocales) {
  const QString office = officeProgram();
  ASSERT_FALSE(office.isEmpty()) << "LibreOffice is needed (scripts/deps installs "
                                    "libreoffice-calc-nogui)";
  const Expected expected = writeDataFile(dir_ / "logger.txt");
  convert("comma");
  convert("semicolon");
  if (HasFatalFailure()) return;

  // Both locales at once: each run converts both files.
  const std::vector<std::string> locales{"en_US", "de_DE"};
  std::map<std::string, std::unique_ptr<QProcess>> runs;
  for (const std::string& locale : locales) {
    runs[locale] = std::make_unique<QProcess>();
    startOffice(*runs[locale], office, locale);
  }
  for (const std::string& locale : locales) {
    const Finished run = finish(*runs[locale], kOfficeLimitMs);
    ASSERT_TRUE(run.finished) << locale << ": " << run.output;
    ASSERT_EQ(run.exitCode, 0) << locale << ": " << run.output;
  }

  struct Case {
    std::string locale;
    std::string dialect;
    char decimal;  // as the file writes it
    bool numbers;  // the locale reads the dialect's numbers as numbers
  };
  const Case cases[] = {
      {"en_US", "comma", '.', true},
      {"de_DE", "semicolon", ',', true},
      // A dialect meant for the other locale: never a wrong number, the text stays.
      {"en_US", "semicolon", ',', false},
      {"de_DE", "comma", '.', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale + " " + c.dialect);
    const Sheet sheet = readFods(dir_ / c.locale / (c.dialect + ".fods"));
    ASSERT_EQ(sheet.size(), 1 + expected.records.size());
    std::vector<std::string> heads;
    for (const Cell& cell : sheet[0]) {
      EXPECT_EQ(cell.type, "string");
      heads.push_back(cell.text);
    }
    EXPECT_EQ(heads, expected.heads) << "one column for each head, none split";

    for (std::size_t r = 0; r < expected.records.size(); ++r) {
      SCOPED_TRACE("record " + std::to_string(r + 1));
      const std::vector<Cell>& row = sheet[r + 1];
      const datafile::DataFileRecord& record = expected.records[r];
      ASSERT_LE(row.size(), expected.heads.size()) << "no cell split in two";
      std::vector<Cell> cells = row;
      cells.resize(expected.heads.size());
      EXPECT_EQ(cells[0].type, "float");
      EXPECT_EQ(cells[0].value, std::to_string(r + 1));
      // A date and time, at the recorded moment.
      EXPECT_EQ(cells[1].type, "date") << cells[1].text;
      EXPECT_EQ(cells[1].value, spreadsheet::isoDateTime(record.rtc));
      for (std::size_t channel = 0; channel < 3; ++channel) {
        const Cell& value = cells[2 + channel];
        const Cell& error = cells[5 + channel];
        const double v = record.values[channel];
        if (v >= kAbsentValue) {
          EXPECT_EQ(value.type, "") << "an error leaves the value cell empty";
          EXPECT_EQ(error.type, "string");
          EXPECT_EQ(error.text, spreadsheet::errorCode(v)) << "in its channel's column";
          continue;
        }
        EXPECT_EQ(error.type, "") << "no error, no code";
        if (c.numbers) {
          ASSERT_EQ(value.type, "float") << value.text;
          EXPECT_NEAR(std::stod(value.value), v, 1e-9);
        } else {
          EXPECT_EQ(value.type, "string") << value.value;
          std::string written = spreadsheet::valueCell(v, spreadsheet::Dialect::CommaPoint);
          std::replace(written.begin(), written.end(), '.', c.decimal);
          EXPECT_EQ(value.text, written);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quilm
