// SPDX-License-Identifier: GPL-3.0-or-later
// The print commands on the real windows, printing into PDF files that are read back with
// the poppler tools: the report's text, and pictures of windows whose charts stay text and
// lines rather than pixels.
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app/Callbacks.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/link/serial/FakeSerial.h"
#include "model/clock/PcClock.h"
#include "model/device/RecordStore.h"
#include "model/files/DataFileFormat.h"
#include "qt/app/ui/QtUi.h"

namespace quilm {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Drives the table and window print commands of a full App on the Qt run-time, and checks the PDF
// files they write by running pdftotext, pdfinfo and pdftoppm on them. Each test gets a fixture
// whose App shares a fake serial port, a fixed clock and a fresh temporary folder. SetUp points
// printing at printed.pdf in that folder and starts a timer. The timer answers each modal dialog
// from the prompts queue and the acceptPrintDialog flag, and records message boxes and suggested
// file names. Tests fill the store with fillStore, press a print button, then inspect the file and
// the recorded boxes; kFirstRecordTime is the time of record 1.
constexpr std::uint32_t kFirstRecordTime = 771769800U;  // 2024-06-15 12:30:00
// Seconds between records, so records 1, 2 and 3 print as 12:30:00, 12:31:00 and 12:32:00, the
// times the cases below look for.
constexpr std::uint32_t kRecordInterval = 60;

// What a command-line tool wrote to its standard output.
std::string commandOutput(const std::string& command) {
  // Stays empty when the command cannot be started; the exit status from pclose is dropped, so a
  // failing tool shows up only as missing text.
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buf[4096];
  // Reads in chunks of up to 4096 bytes until fread returns 0 at the end of the output.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0;)
    out.append(buf, n);
  return out;
}

// Single quotes keep a path with spaces, such as the suggested "Quilm report ID=LOG42.pdf", one
// argument for the shell.
std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

fs::path freshDir() {
  // current_test_info is valid only while a test runs, which holds here because the fixture calls
  // this while it is being built.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Process id and test name keep concurrent runs and different tests in separate folders.
  const fs::path dir = fs::temp_directory_path() /
                       ("quilm-print-" + std::to_string(::getpid()) + "-" + test->name());
  // Clears what an earlier run of the same test left behind.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// One App on a Qt Ui per test, whose dialogs are answered automatically; the public members are
// what tests set up and read back.
class Printing : public ::testing::Test {
 protected:
  // Members are built in declaration order, not list order: dir_, serial_, clock_ and ui_ come
  // before app, which takes references to them, so moving app above them would hand it unbuilt
  // objects.
  Printing() : dir_(freshDir()), ui_(makeQtUi()), app(*ui_, serial_, clock_, dir_.string()) {}

  void SetUp() override {
    // Loads the three windows the tests print from and stores each handle in the app.win slot that
    // handleOf gives.
    for (const PanelId panel : {PanelId::Monitor, PanelId::Table, PanelId::Statistic})
      handleOf(app.win, panel) = ui_->loadPanel(panel);
    // Fixed words in the message and warning slots, so the tests can compare box titles and texts
    // with known strings.
    app.tx.msg[12] = "Print report";
    app.tx.msg[13] = "The report is printed.";
    app.tx.msg[14] = "Records to print (first-last):";
    app.tx.warn[7] = "Printing failed";
    app.tx.warn[20] = "The window could not be printed.";
    // Sends print output to printed.pdf; tests that pass another path, or an empty one, replace
    // this.
    qtPrintToFile(*ui_, pdf().string());
    // Answers the modal pop-ups the way a user would, and notes the message boxes.
    modals_.setInterval(10);
    QObject::connect(&modals_, &QTimer::timeout, [this] { answerModal(); });
    modals_.start();
  }
  void TearDown() override {
    // Stopped first so no answerModal call runs during teardown; the Ui is destroyed and queued
    // events handled before the folder is deleted.
    modals_.stop();
    ui_.reset();
    QCoreApplication::processEvents();
    fs::remove_all(dir_);
  }

  // Each tick handles whatever modal widget is active, if any. An input dialog takes the front of
  // prompts: an empty queue or a nullopt entry cancels it, as pressing Cancel would, and a string
  // is typed in and accepted. A print dialog has its file-name field noted, then is accepted or
  // cancelled by acceptPrintDialog. A message box has its title and text appended to boxes and is
  // closed.
  void answerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* prompt = qobject_cast<QInputDialog*>(modal)) {
      const std::optional<std::string> answer = prompts.empty() ? std::nullopt : prompts.front();
      if (!prompts.empty()) prompts.pop_front();
      if (!answer) {
        prompt->reject();
        return;
      }
      prompt->setTextValue(QString::fromStdString(*answer));
      prompt->accept();
    } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
      // Looked up by object name; when the dialog has no such field, nothing is recorded.
      if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
        suggestedFiles.push_back(name->text().toStdString());
      }
      if (acceptPrintDialog) {
        dialog->accept();
      } else {
        dialog->reject();
      }
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      boxes.emplace_back(box->windowTitle().toStdString(), box->text().toStdString());
      box->accept();
    }
  }

  // Tests delete this before each case, so its existence afterwards proves that this case printed.
  fs::path pdf() const { return dir_ / "printed.pdf"; }

  // `records` records of catalogue index `index`, one minute apart, values rising.
  void fillStore(int index, int records) {
    // The same catalogue index goes to the device, the download and the store.
    app.dev.currDeviceId = index;
    app.download.index = index;
    ValPtrInit(app.store, index);
    clearLoggedData(app.store);
    for (int i = 0; i < records; ++i) {
      const auto k = static_cast<std::size_t>(i);
      app.store.rtcPtr[k] = kFirstRecordTime + static_cast<std::uint32_t>(i) * kRecordInterval;
      for (int channel = 0; channel < 3; ++channel) {
        // A channel whose column comes back empty is skipped.
        std::span<double> column = channelColumn(app.store, channel);
        // Channel c of record i + 1 holds 20 + 10c + 0.1i plus kValueBias: record 2 of channel 0
        // gives 20.1, and record 1 of channels 1 and 2 gives 30.0 and 40.0, the numbers the report
        // cases expect.
        if (!column.empty()) column[k] = 20.0 + channel * 10.0 + i * 0.1 + kValueBias;
      }
    }
    // Only the first `records` entries count as logged; a range like "3-99999" stops at this
    // count.
    app.store.loggedLength = records;
  }

  void press(PanelId panel, Ctl button) {
    // The Commit event a click on that button produces.
    dispatchEvent(app, UiEvent{panel, button, Event::Commit, 0, 0});
  }

  std::string pdfText() const { return commandOutput("pdftotext -layout " + quoted(pdf()) + " -"); }
  int pdfPages() const {
    const std::string info = commandOutput("pdfinfo " + quoted(pdf()));
    const std::size_t at = info.find("Pages:");
    // pdfinfo prints a line such as "Pages:    3", and stoi skips the spaces after the six
    // characters of "Pages:". Gives 0 when the line is missing, as when pdfinfo could not run.
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
  }

  fs::path dir_;
  FakeSerial serial_;
  // Appears in the report heading as "01-02-2026 03:04:05".
  FixedClock clock_{LocalTime{2026, 1, 2, 3, 4, 5}};
  std::unique_ptr<Ui> ui_;
  QTimer modals_;

 public:
  App app;
  // Answers for the input dialogs, taken in order; nullopt cancels.
  std::deque<std::optional<std::string>> prompts;
  // Title and text of each message box, in the order shown.
  std::vector<std::pair<std::string, std::string>> boxes;
  std::vector<std::string> suggestedFiles;  // by the print dialogs shown
  // When false, the print dialog is cancelled.
  bool acceptPrintDialog = true;
};

// answer is the range typed into the prompt, records is how many records fillStore writes, and
// present and absent are substrings the PDF text must and must not contain.
struct ReportCase {
  const char* name;
  int index;
  const char* id;
  const char* answer;
  int records;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

TEST_F(Printing, ReportPrintsTheTitlesAndTheChosenRecords) {
  const std::string longPath = "/home/user/loggers/2024/june/warehouse-north/run-0615.txt";
  // Ranges count from 1: "2" prints only the 12:31:00 record, "3-99999" stops at record 5, and
  // "4-2" prints the headings but no dated line, yet still ends with the end box.
  const std::vector<ReportCase> cases{
      {"identifier and one record",
       1,
       "LOG42",
       "2",
       5,
       {"ID=LOG42", "01-02-2026 03:04:05", "Sample Rate=00:01:00", "Unit=C", "5 Records", "INDEX",
        "DATE", "TIME", "Air", "=====", "06-15-2024", "12:31:00", "20.1", "Page 1 of 1"},
       {"File:", "12:30:00", "12:32:00"}},
      {"file name without an identifier",
       1,
       "",
       "1",
       3,
       {"File: " + datafile::FileNamePrintOut(longPath), "12:30:00"},
       {"ID="}},
      {"range cut to the records in memory",
       1,
       "LOG42",
       "3-99999",
       5,
       {"12:32:00", "12:33:00", "12:34:00"},
       {"12:31:00", "01-01-2000"}},
      {"reversed range prints the titles only",
       1,
       "LOG42",
       "4-2",
       5,
       {"ID=LOG42", "INDEX", "====="},
       {"06-15-2024"}},
      {"two temperatures named T1 and T2", 14, "LOG42", "1", 2, {"T1", "T2", "30.0"}, {"Air"}},
      {"two temperatures and humidity", 10, "LOG42", "1", 2, {"Air", "Ext.", "RH%", "40.0"}, {}},
  };
  // The fixture is shared by all cases, so the old PDF and boxes are removed first and each check
  // sees only this case's output.
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(pdf());
    boxes.clear();
    fillStore(c.index, c.records);
    app.download.id = c.id;
    app.download.loggerValues = 777;  // values the logger reported: not the records
    app.download.interval = 60;
    // Records without an identifier came from a file, which names them.
    app.download.file = std::string_view(c.id).empty() ? longPath : "";
    // Queued before the press so the timer answers the range prompt the print command opens.
    prompts.emplace_back(c.answer);
    press(PanelId::Table, Ctl::TablePrint);

    ASSERT_TRUE(fs::exists(pdf()));
    const std::string text = pdfText();
    for (const std::string& s : c.present)
      EXPECT_THAT(text, HasSubstr(s));
    for (const std::string& s : c.absent)
      EXPECT_THAT(text, Not(HasSubstr(s)));
    // The report counts the records in the store ("5 Records"), never loggerValues.
    EXPECT_THAT(text, Not(HasSubstr("777")));
    // Printed into a PDF file: the end box names it.
    ASSERT_EQ(boxes.size(), 1U) << "the end box, also when no record was in the range";
    EXPECT_EQ(boxes[0].first, app.tx.msg[12]);
    EXPECT_THAT(boxes[0].second, HasSubstr(pdf().string()));
  }
}

TEST_F(Printing, ReportShowsAnErrorCodeAsE) {
  fillStore(1, 3);
  app.download.id = "LOG42";
  // An error code stored as the value 10012 must print as E12, not as the number.
  app.store.vTemPtr[1] = 10012.0;
  prompts.emplace_back("1-3");
  press(PanelId::Table, Ctl::TablePrint);
  const std::string text = pdfText();
  EXPECT_THAT(text, HasSubstr("E12"));
  EXPECT_THAT(text, Not(HasSubstr("10012")));
}

TEST_F(Printing, ReportBreaksPagesBetweenWholeLinesAndHeadsEveryPage) {
  constexpr int kRecords = 200;
  // Model 10 has the channels Air, Ext. and RH%, so each record line has six words: index, date,
  // time and three values.
  fillStore(10, kRecords);
  app.download.id = "LOG42";
  prompts.emplace_back("1-200");
  press(PanelId::Table, Ctl::TablePrint);
  const int pages = pdfPages();
  // At least three pages make sure page breaks happen more than once.
  ASSERT_GE(pages, 3);
  // Every record line arrives whole: its date, time and three values on one line.
  const std::string text = pdfText();
  int whole = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    if (line.find("06-15-2024") == std::string::npos) continue;
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    // A record split by a page break would leave a dated line with fewer words, and the count
    // would fall short of 200.
    if (w.size() == 6) ++whole;
  }
  EXPECT_EQ(whole, kRecords);
  // The monitor message counts records while printing and ends at the last one's number.
  EXPECT_EQ(ui_->text(Ctl::MonitorMessage), "Print report #200") << "progress";
  // Each page on its own: the identifier, the column heads and "Page N of M".
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    // -f and -l limit pdftotext to this one page, so each page must carry its own heading.
    const std::string one = commandOutput("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                          std::to_string(page) + " " + quoted(pdf()) + " -");
    EXPECT_THAT(one, HasSubstr("ID=LOG42"));
    EXPECT_THAT(one, HasSubstr("INDEX"));
    EXPECT_THAT(one, HasSubstr("RH%"));
    EXPECT_THAT(one, HasSubstr("Page " + std::to_string(page) + " of " + std::to_string(pages)));
  }
}

TEST_F(Printing, NoReportWithoutAUsableRange) {
  fillStore(1, 5);
  // Cancel, nothing typed, text that is not a number, and 0.
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>{}, std::optional<std::string>{""},
        std::optional<std::string>{"abc"}, std::optional<std::string>{"0"}}) {
    SCOPED_TRACE(answer.value_or("<cancelled>"));
    // Each press uses up exactly one answer.
    prompts.push_back(answer);
    press(PanelId::Table, Ctl::TablePrint);
    EXPECT_FALSE(fs::exists(pdf()));
    EXPECT_TRUE(boxes.empty()) << "nothing is said";
  }
}

TEST_F(Printing, UnwritableFileIsReportedWithItsReason) {
  const std::string unwritable = (dir_ / "no-such-folder" / "x.pdf").string();
  qtPrintToFile(*ui_, unwritable);
  fillStore(1, 5);
  prompts.emplace_back("1-5");
  press(PanelId::Table, Ctl::TablePrint);
  ui_->showPanel(app.win.idMonitor);
  press(PanelId::Monitor, Ctl::MonitorPrint);
  // The failed report and the failed window print each bring one warn[7] box, and neither is
  // followed by the "Print report" end box.
  ASSERT_EQ(boxes.size(), 2U) << "a box for each failure and no end box";
  EXPECT_EQ(boxes[0].first, app.tx.warn[7]);
  EXPECT_THAT(boxes[0].second, HasSubstr(unwritable));
  EXPECT_EQ(boxes[1].first, app.tx.warn[7]);
  // The window failure adds warn[20] before the path.
  EXPECT_THAT(boxes[1].second, HasSubstr(app.tx.warn[20]));
  EXPECT_THAT(boxes[1].second, HasSubstr(unwritable));
}

// Every reason a print fails with is in the words the language file gave the run-time.
TEST_F(Printing, FailureReasonsAreInTheLanguagesWords) {
  RuntimeWords words;
  words.pdfNotWritten = "PDF nicht:";
  words.printWindowClosed = "Fenster zu.";
  words.noPrintJob = "Kein Auftrag.";
  ui_->setRuntimeWords(words);
  // No document is open before beginPrintText, so printText fails with the noPrintJob words.
  EXPECT_EQ(ui_->printText("x\n"), kPrintFailed);
  EXPECT_EQ(ui_->printErrorText(), "Kein Auftrag.");
  // Handle -1 is no window, which gives printWindowClosed.
  EXPECT_EQ(ui_->printPanel(-1, PrintJob{}), kPrintFailed);
  EXPECT_EQ(ui_->printErrorText(), "Fenster zu.");
  const std::string unwritable = (dir_ / "no-such-folder" / "x.pdf").string();
  qtPrintToFile(*ui_, unwritable);
  EXPECT_EQ(ui_->beginPrintText(PrintJob{}, 10), kPrintFailed);
  // The pdfNotWritten words are followed by a space and the path.
  EXPECT_EQ(ui_->printErrorText(), "PDF nicht: " + unwritable);
}

TEST_F(Printing, TextGoesOnlyIntoAnOpenDocumentAsInTheInMemoryRunTime) {
  // Before beginPrintText every call fails, leaves an error text and writes no file.
  EXPECT_EQ(ui_->printText("x\n"), kPrintFailed);
  EXPECT_EQ(ui_->endPrintText(), kPrintFailed);
  EXPECT_FALSE(ui_->printErrorText().empty());
  EXPECT_EQ(ui_->printPanel(-1, PrintJob{}), kPrintFailed);
  EXPECT_FALSE(fs::exists(pdf()));
  ASSERT_EQ(ui_->beginPrintText(PrintJob{}, 10), kPrintDone);
  EXPECT_EQ(ui_->printText("x\n"), kPrintDone);
  EXPECT_EQ(ui_->endPrintText(), kPrintDone);
  EXPECT_EQ(ui_->printText("y\n"), kPrintFailed) << "the document is closed";
  EXPECT_THAT(pdfText(), HasSubstr("x"));
}

TEST_F(Printing, PrintDialogOffersAPdfInTheSaveFolder) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
    GTEST_SKIP() << "a printer is installed: the dialog would offer it first";
  }
  // An empty path leaves the choice to the print dialog.
  qtPrintToFile(*ui_, "");
  app.local.savePath = (dir_ / "saved").string();
  fs::create_directories(app.local.savePath);
  fillStore(1, 3);
  app.download.id = "LOG42";
  // The save folder plus "Quilm report " and the identifier.
  const fs::path suggested = dir_ / "saved" / "Quilm report ID=LOG42.pdf";

  // The first round cancels the dialog and the second accepts it.
  acceptPrintDialog = false;
  prompts.emplace_back("1-3");
  press(PanelId::Table, Ctl::TablePrint);
  EXPECT_THAT(suggestedFiles, ::testing::ElementsAre(suggested.string()));
  EXPECT_FALSE(fs::exists(suggested));
  EXPECT_TRUE(boxes.empty()) << "a cancel says nothing";

  acceptPrintDialog = true;
  prompts.emplace_back("1-3");
  press(PanelId::Table, Ctl::TablePrint);
  ASSERT_TRUE(fs::exists(suggested)) << "without a printer the PDF file is the choice";
  EXPECT_THAT(commandOutput("pdftotext -layout " + quoted(suggested) + " -"),
              HasSubstr("12:32:00"));
}

// The bounding box of what is not white, in an image of the page.
QRect inkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Lightness below 250 of 255 counts as ink, so near-white edges are ignored; an all-white
      // page gives an empty rectangle.
      if (image.pixelColor(x, y).lightness() < 250) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

// graph gets an invented axis name and readout an invented text, and size is forced on the window
// so its aspect is known.
struct PictureCase {
  const char* name;
  PanelId panel;
  Ctl button;
  Ctl graph;
  Ctl readout;  // a text of the window outside its charts
  QSize size;
};

TEST_F(Printing, WindowPictureFillsOnePageWithTheWindowsAspectAndSharpCharts) {
  // One wide window (1000/640 = 1.5625) and one tall one (700/900 ≈ 0.78), so a picture stretched
  // either way fails the aspect check.
  const std::vector<PictureCase> cases{
      {"main window", PanelId::Monitor, Ctl::MonitorPrint, Ctl::MonitorChart, Ctl::MonitorStatus,
       QSize(1000, 640)},
      {"statistics window", PanelId::Statistic, Ctl::StatPrint, Ctl::StatHistogram1, Ctl::StatMean1,
       QSize(700, 900)},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(pdf());
    QWidget* window = qtPanelWidget(*ui_, c.panel);
    ASSERT_NE(window, nullptr);
    const int handle = c.panel == PanelId::Monitor ? app.win.idMonitor : app.win.idStatistic;
    ui_->showPanel(handle);
    window->resize(c.size);
    // A chart or a read-out drawn as pixels would leave no text behind in the PDF.
    ui_->setAxisName(c.graph, Axis::Left, "Quarkometer");
    ui_->setText(c.readout, "Zyxwvut 12.5");
    // Lets the resize and the new texts take effect before the print.
    QCoreApplication::processEvents();
    press(c.panel, c.button);

    ASSERT_TRUE(fs::exists(pdf()));
    EXPECT_EQ(pdfPages(), 1);
    const std::string text = pdfText();
    EXPECT_THAT(text, HasSubstr("Quarkometer"));
    EXPECT_THAT(text, HasSubstr("Zyxwvut 12.5")) << "the window's own text stays text";
    const fs::path image = dir_ / "page";
    // Renders the page at 40 dpi into page.png; -singlefile keeps the page number out of the name.
    commandOutput("pdftoppm -r 40 -png -singlefile " + quoted(pdf()) + " " + quoted(image));
    const QImage page(QString::fromStdString(image.string() + ".png"));
    ASSERT_FALSE(page.isNull());
    const QRect ink = inkBox(page);
    const double printed = static_cast<double>(ink.width()) / ink.height();
    const double shown = static_cast<double>(window->width()) / window->height();
    // The ink's width over height must match the window's within 3%: for 1000x640 that is 1.5625 ±
    // 0.047.
    EXPECT_NEAR(printed, shown, shown * 0.03) << ink.width() << "x" << ink.height();
    EXPECT_TRUE(boxes.empty());
    // The monitor window's message names the PDF even when the statistics window was printed.
    EXPECT_THAT(ui_->text(Ctl::MonitorMessage), HasSubstr(pdf().string()));
    // Hidden so the next case starts with only its own window shown.
    ui_->hidePanel(handle);
  }
}

}  // namespace
}  // namespace quilm
