// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/Export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/app/Callbacks.h"
#include "core/base/Ui.h"
#include "model/base/FileIo.h"
#include "model/clock/Clock.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"
#include "model/device/Recording.h"
#include "model/files/DataFileFormat.h"
#include "support/AppFixture.h"
#include "support/CsvReader.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;

// Start time of the fixture's download. The exported date-time cells are this instant plus 60
// seconds for each record after the first.
constexpr std::uint32_t kNoon = 771769800;  // 2024-06-15 12:30:00

// Reads in binary so that the byte order mark and the line endings reach the assertions unchanged.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Export : public testing::AppFixture {
 protected:
  Export() {
    dir_ = fs::path(::testing::TempDir()) /
           ("quilm-export-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes whatever an earlier run of the same test left, so tests that count the folder's
    // entries start from empty.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    loadWindows({PanelId::Monitor});
    installCallbacks(app);
  }
  // Uses the error_code overload, so a failed cleanup cannot throw out of a destructor.
  ~Export() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // A download of a temperature-and-humidity logger: three records, the second the error
  // E04 on both channels (the parser reads "E4" as 100000 + 10 * 4).
  void download() {
    // Fills app.download in place, which is the recording the export reads. ValPtrInit takes
    // rec.index, so it must come after index is set. clearLoggedData runs before the appends so
    // the store holds exactly these three records.
    Recording& rec = app.download;
    rec.index = indexOfModel("KB04");
    rec.unit = 'C';
    rec.interval = 60;
    rec.startTime = kNoon;
    rec.id = "K1";
    ValPtrInit(rec.store, rec.index);
    clearLoggedData(rec.store);
    // Raw values are tenths: 215 exports as 21.5 and -12 as -1.2. The third channel stays zero.
    for (const auto& values :
         {std::array<std::int32_t, 3>{215, 455, 0}, std::array<std::int32_t, 3>{100040, 100040, 0},
          std::array<std::int32_t, 3>{-12, 501, 0}}) {
      RawRecord raw;
      raw.values = values;
      // An ASSERT inside a void helper returns only from download(). A failed append stops the
      // filling, but the calling test carries on.
      ASSERT_TRUE(appendRecord(rec, raw).stored);
    }
    // Three records times two channels gives six. DataFileTextReadsBackToTheDownload expects this
    // count back as the header's eLength.
    rec.loggerValues = 6;
  }

  // Commit is the event that triggers the export. The file and file-type dialogs it opens take the
  // answers set on ui beforehand.
  void click() { ui.fire(Ctl::MonitorExport, Event::Commit); }

  fs::path dir_;
};

TEST_F(Export, WritesTheDialectChosenInTheDialogInTheProgramsWords) {
  download();
  app.tx.wExportRecord = "Nr.";
  app.tx.wExportDateTime = "Datum und Uhrzeit";
  app.tx.wExportChannelErrors = "Fehler";
  app.tx.wTemperature = "Lufttemperatur";
  app.tx.wHumidity = "Feuchte";
  app.tx.wDegree = {"°C", "°F"};
  app.tx.wRhUnit = "%rF";  // the humidity unit as every German window spells it
  // type is the file-type index answered to the dialog, and first is the first record's
  // temperature exactly as it appears in the file's text.
  struct Case {
    int type;
    char separator;
    const char* first;
  };
  // The decimal comma's cell is quoted: a spreadsheet that splits at commas and semicolons
  // alike must still see one cell.
  for (const Case c : {Case{0, ',', "21.5"}, Case{1, ';', "\"21,5\""}}) {
    // A separate file per type, so the second pass cannot pass by reading what the first one
    // wrote.
    const fs::path path = dir_ / ("out" + std::to_string(c.type) + ".csv");
    ui.answerFile(path.string());
    ui.answerFileType(c.type);
    click();
    const std::string text = readAll(path);
    // Requires the value to be bounded by the separator on both sides. Type 0 must contain ,21.5,
    // and type 1 must contain ;"21,5";.
    EXPECT_NE(text.find(std::string(1, c.separator) + c.first + c.separator), std::string::npos)
        << text;
    // The quoting is undone here, so the semicolon table's cells compare against plain strings.
    const auto table = testing::readCsv(text, c.separator);
    EXPECT_TRUE(table.hadByteOrderMark);
    // One header row plus the three records.
    ASSERT_EQ(table.rows.size(), 4U);
    // Each channel gets a value column headed "name (unit)" and then an error column headed "name
    // (errors word)". All six headings come from app.tx.
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{
                                 "Nr.", "Datum und Uhrzeit", "Lufttemperatur (°C)", "Feuchte (%rF)",
                                 "Lufttemperatur (Fehler)", "Feuchte (Fehler)"}));
    EXPECT_EQ(table.rows[1][1], "2024-06-15T12:30:00");
    // For the error record, the value cells are empty and the error cells hold the two-digit code.
    EXPECT_EQ(table.rows[2],
              (std::vector<std::string>{"2", "2024-06-15T12:31:00", "", "", "E04", "E04"}));
    EXPECT_EQ(table.rows[3][1], "2024-06-15T12:32:00");
    // Success goes to the message line with the full path, not to a box.
    EXPECT_EQ(message(), "Spreadsheet file written: " + path.string());
  }
}

// The dialog proposes the identifier and the first record's date, in the preferences' save
// folder at first and then in the folder the last export went to.
TEST_F(Export, StartsInTheFolderLastUsedAndProposesAName) {
  // The proposed name is the identifier, an underscore and the first record's date in
  // year-month-day order.
  download();
  app.local.savePath = dir_.string();
  const fs::path other = dir_ / "exports";
  fs::create_directories(other);
  ui.answerFile((other / "first.csv").string());
  // The first export succeeds into "exports", so that folder becomes the one the next dialog
  // starts in.
  click();
  // No file chosen, so the second export stops at the dialog. Its proposal is still recorded as a
  // popup.
  ui.answerFile(std::nullopt);
  click();
  // Exactly two popups means the successful export opened nothing beyond its file dialog.
  ASSERT_EQ(ui.popups().size(), 2U);
  EXPECT_EQ(ui.popups()[0].text, (dir_ / "K1_2024-06-15.csv").string());
  EXPECT_EQ(ui.popups()[1].text, (other / "K1_2024-06-15.csv").string());
}

TEST_F(Export, FahrenheitAndTwoTemperatureModelsNameTheirColumns) {
  download();
  // Fahrenheit selects the second entry of wDegree.
  app.download.unit = 'F';
  app.download.index = 11;  // two temperatures named T1 and T2
  // The store is set up again for the new model index, as download() does for its own.
  ValPtrInit(app.download.store, app.download.index);
  app.tx.wTemperature_KBX22 = "Temperature T1";
  app.tx.wTemperature2_KBX22 = "Temperature T2";
  app.tx.wDegree = {"°C", "°F"};
  // The headings are computed directly, without writing a file. wExportChannelErrors is left
  // unset, so the error columns use "errors".
  const auto heads = sheetHeads(app);
  EXPECT_EQ(heads.channels[kChannelTemp], "Temperature T1 (°F)");
  EXPECT_EQ(heads.channels[kChannelTemp2], "Temperature T2 (°F)");
  EXPECT_EQ(heads.channelErrors[kChannelTemp], "Temperature T1 (errors)");
  EXPECT_EQ(heads.channelErrors[kChannelTemp2], "Temperature T2 (errors)");
}

TEST_F(Export, CancelOrNotReplacingLeavesEverythingAsItWas) {
  download();
  // A cancelled dialog: no file is created and the message line stays empty.
  ui.answerFile(std::nullopt);
  click();
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_EQ(message(), "");

  const fs::path path = dir_ / "kept.csv";
  // A file already at the chosen path, so the export must ask before replacing it.
  std::ofstream(path) << "old";
  ui.answerFile(path.string());
  // Declining the replacement leaves the old content. The last popup is the question, with the
  // path between its two texts.
  ui.answerConfirm(false);
  click();
  EXPECT_EQ(readAll(path), "old");
  ASSERT_FALSE(ui.popups().empty());
  EXPECT_EQ(ui.popups().back().text, "warn21 " + path.string() + " warn22");

  ui.answerFile(path.string());
  ui.answerConfirm(true);
  click();
  // Once confirmed, the file is replaced and starts with the UTF-8 byte order mark.
  EXPECT_EQ(readAll(path).substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(Export, AFileThatCannotBeWrittenIsReportedAndLeavesNothingBehind) {
  download();
  // A regular file named "plain" stands where the path needs a folder, so plain/out.csv cannot be
  // created.
  std::ofstream(dir_ / "plain") << "a file, not a folder";
  const fs::path path = dir_ / "plain" / "out.csv";
  ui.answerFile(path.string());
  click();
  ASSERT_FALSE(ui.popups().empty());
  const auto& box = ui.popups().back();
  // The failure box is titled warn6 and names the path that failed.
  EXPECT_EQ(box.title, "warn6");
  EXPECT_NE(box.text.find(path.string()), std::string::npos) << box.text;
  // The message line also turns red.
  EXPECT_EQ(ui.textColor(Ctl::MonitorMessage), 0xFF0000);
  // Only "plain" remains, so the failed write left no temporary file in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(Export, ReplacingAFileIsAllOrNothing) {
  const fs::path path = dir_ / "data.txt";
  // writeFileAtomically returns an empty string on success and a reason otherwise.
  ASSERT_EQ(writeFileAtomically(path.string(), "first"), "");
  ASSERT_EQ(writeFileAtomically(path.string(), "second"), "");
  EXPECT_EQ(readAll(path), "second");
  // After two writes the folder holds one entry: each replacement left nothing beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  // A folder in the way: refused, the folder stays, no temporary file is left.
  fs::create_directories(dir_ / "busy.txt" / "inside");
  // The target path is a non-empty folder, so the write is refused.
  EXPECT_NE(writeFileAtomically((dir_ / "busy.txt").string(), "x"), "");
  EXPECT_TRUE(fs::is_directory(dir_ / "busy.txt" / "inside"));
  EXPECT_FALSE(fs::exists(dir_ / "busy.txt.part"));
}

// The data file the command line saves reads back to the download it came from.
TEST_F(Export, DataFileTextReadsBackToTheDownload) {
  download();
  app.local.dateOrder = kOrderDayMonthYear;
  // Saves with day-month-year dates and reads back with the same order, so the dates parse.
  const std::string text = dataFileText(app);
  const auto read = datafile::readDataFile(text, kOrderDayMonthYear, {});
  // Only a Read status makes the header and record checks meaningful.
  ASSERT_EQ(read.status, datafile::DataFileStatus::Read);
  EXPECT_EQ(read.header.currDeviceId, app.download.index);
  EXPECT_EQ(read.header.eId, "K1");
  EXPECT_EQ(read.header.eSampleRate, 60);
  EXPECT_EQ(read.header.eLength, 6);
  ASSERT_EQ(read.records.size(), 3U);
  for (std::size_t i = 0; i < read.records.size(); ++i) {
    EXPECT_EQ(read.records[i].rtc, app.store.rtcPtr[i]);
    // Values are compared within 0.05, not exactly, since they pass through decimal text.
    EXPECT_NEAR(read.records[i].values[kChannelTemp], app.store.vTemPtr[i], 0.05);
    EXPECT_NEAR(read.records[i].values[kChannelRh], app.store.vRhPtr[i], 0.05);
  }
  // The date line uses the clock's current date in the chosen order, not a record's date.
  EXPECT_NE(text.find("Date: " + dateStr(clock, kOrderDayMonthYear)), std::string::npos);
}

}  // namespace
}  // namespace quilm
