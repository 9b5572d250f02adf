// SPDX-License-Identifier: GPL-3.0-or-later
// The print commands on the in-memory run-time: which window a print button prints, what
// the report hands to the printer piece by piece, and what the user is told when the print
// dialog is cancelled or printing fails.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app/Callbacks.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/files/Printing.h"
#include "core/link/serial/FakeSerial.h"
#include "model/clock/Clock.h"
#include "model/clock/PcClock.h"
#include "model/device/RecordStore.h"
#include "model/link/Reply.h"

namespace quilm {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// An App wired to an in-memory UI, a fake serial link and a fixed clock. Print jobs, popups and
// control texts can be read back from ui without a printer.
class PrintCommands : public ::testing::Test {
 protected:
  // ui, serial and clock are declared before app, so they are constructed before app is given
  // them.
  PrintCommands() : app(ui, serial, clock, "/nonexistent") {
    // handleOf returns a reference into app.win, and the loaded panel's handle is stored there.
    for (const PanelId panel :
         {PanelId::Monitor, PanelId::Table, PanelId::Statistic, PanelId::Monitors})
      handleOf(app.win, panel) = ui.loadPanel(panel);
    // The window title feeds the PDF name, with its colon turned into an underscore: "Data_
    // Logger.pdf".
    ui.setPanelTitle(app.win.idMonitor, "Data: Logger");
    // msg[12] titles the print prompt and the end box, msg[13] is the end-box text, and msg[14]
    // asks for the range. warn[7] titles failures, and warn[20] leads the text of a failed window
    // print.
    app.tx.msg[12] = "Print";
    app.tx.msg[13] = "Done";
    app.tx.msg[14] = "Range?";
    app.tx.warn[7] = "Print error";
    app.tx.warn[20] = "Window not printed";
    // The folder in which the print dialog proposes PDF files.
    app.local.savePath = "/home/u/data";
    app.download.id = "LOG42";
    app.download.index = 1;
    // What the logger's status reported: values, which the report does not count.
    app.download.loggerValues = 999;
    // Four records, so the head reads "4 Records" despite loggerValues being 999.
    fill(4);
    // Installed last, so handlers see the finished setup.
    installCallbacks(app);
  }

  // `records` records one minute apart from 2024-06-15 12:30:00, 20.0, 21.0 and so on.
  void fill(int records) {
    // Model index 1, matching app.download.index.
    ValPtrInit(app.store, 1);
    clearLoggedData(app.store);
    for (std::size_t i = 0; i < static_cast<std::size_t>(records); ++i) {
      // Record i is stamped i minutes after the start, and its temperature is 20.0 + i. Record 2
      // (i = 1) therefore prints as 12:31:00 and 21.0.
      app.store.rtcPtr[i] = 771769800U + static_cast<std::uint32_t>(i) * 60U;
      app.store.vTemPtr[i] = 20.0 + static_cast<double>(i);
    }
    // loggedLength is the count the report uses for its "N Records" line and the range it accepts.
    app.store.loggedLength = records;
  }

  // The pages of a text document as printed: its pieces joined, split at page breaks.
  static std::vector<std::string> pagesOf(const MemoryUi::PrintRecord& job) {
    // Pieces are joined first, because a form feed may sit anywhere inside one.
    std::string all;
    for (const std::string& piece : job.texts)
      all += piece;
    // Starts with one empty page, so text before the first '\f' belongs to page 1. A trailing '\f'
    // would add an empty last page.
    std::vector<std::string> pages(1);
    for (const char c : all) {
      if (c == '\f') {
        pages.emplace_back();
      } else {
        pages.back() += c;
      }
    }
    return pages;
  }

  // Keeps only message boxes, dropping prompts and other popup kinds, so tests count just the end
  // and error boxes.
  std::vector<MemoryUi::Popup> messages() const {
    std::vector<MemoryUi::Popup> out;
    for (const auto& p : ui.popups()) {
      if (p.kind == MemoryUi::Popup::Kind::Message) out.push_back(p);
    }
    return out;
  }

  MemoryUi ui;
  FakeSerial serial;
  // The print date and time in the report's first line come from this clock, not from the records.
  FixedClock clock{LocalTime{2026, 1, 2, 3, 4, 5}};
  App app;
};

TEST_F(PrintCommands, EachPrintButtonPrintsItsOwnWindowOnCommitOnly) {
  struct Case {
    Ctl button;
    Event event;
    std::optional<PanelId> printed;
  };
  // The last two cases are non-Commit events on print buttons and must start no job.
  const std::vector<Case> cases{
      {Ctl::MonitorPrint, Event::Commit, PanelId::Monitor},
      {Ctl::GroupPrint, Event::Commit, PanelId::Monitors},
      {Ctl::StatPrint, Event::Commit, PanelId::Statistic},
      {Ctl::MonitorPrint, Event::LeftClick, std::nullopt},
      {Ctl::StatPrint, Event::GotFocus, std::nullopt},
  };
  for (const Case& c : cases) {
    // Counted before each event, because jobs accumulate across the cases.
    const std::size_t before = ui.printJobs().size();
    ui.fire(c.button, c.event);
    if (!c.printed) {
      EXPECT_EQ(ui.printJobs().size(), before) << ctlInfo(c.button)->name;
      continue;
    }
    ASSERT_EQ(ui.printJobs().size(), before + 1) << ctlInfo(c.button)->name;
    const auto& job = ui.printJobs().back();
    EXPECT_EQ(job.kind, MemoryUi::PrintRecord::Kind::Panel);
    // The job must print the handle of the button's own panel.
    EXPECT_EQ(job.handle, ui.handleOf(*c.printed)) << ctlInfo(c.button)->name;
  }
  EXPECT_TRUE(messages().empty()) << "no box: the message line says where it went";
  // The PDF the dialog offers is named after the window, in the data files' folder.
  EXPECT_EQ(ui.printJobs().front().job.pdfPath, "/home/u/data/Data_ Logger.pdf");
}

TEST_F(PrintCommands, ReportHandsTitlesAndRecordLinesToThePrinterInOrder) {
  // "2-3" selects records 2 and 3, counting from 1.
  ui.answerPrompt("2-3");
  ui.fire(Ctl::TablePrint, Event::Commit);
  ASSERT_EQ(ui.printJobs().size(), 1U);
  const auto& job = ui.printJobs()[0];
  EXPECT_EQ(job.kind, MemoryUi::PrintRecord::Kind::Text);
  EXPECT_TRUE(job.finished);
  // With no opened file, the PDF is named after the download's identifier.
  EXPECT_EQ(job.job.pdfPath, "/home/u/data/Quilm report ID=LOG42.pdf");
  // The record count is the records in memory, not the values the logger reported.
  const std::string head =
      " ID=LOG42 \t\t\t\t\t\t01-02-2026 03:04:05\n"
      "\tSample Rate=00:00:00\tUnit=C\t 4 Records\n\n"
      " INDEX\t   DATE\t\t  TIME\t\t Air \n"
      " =====\t==========\t========\t=====\n";
  // A 60-line page less 5 head lines, 2 record lines and 2 foot lines leaves 51 blank lines. The
  // page number line follows, making 60 newlines in all.
  const std::string foot = std::string(60 - 5 - 2 - 2, '\n') + "\n Page 1 of 1\n";
  // The head is one piece, each record line is its own piece, and the foot is the last piece.
  EXPECT_THAT(job.texts, ElementsAre(head, "     2\t06-15-2024\t12:31:00\t 21.0\n",
                                     "     3\t06-15-2024\t12:32:00\t 22.0\n", foot));
  EXPECT_EQ(job.widestLine, 75) << "title line 1 is the widest";
  // The message line shows msg[12] and the number of the last record printed.
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "Print #3");
  ASSERT_EQ(messages().size(), 1U);
  EXPECT_EQ(messages()[0].title, "Print");
  EXPECT_EQ(messages()[0].text, "Done");
  // The range prompt comes first, before the end box.
  ASSERT_EQ(ui.popups().front().kind, MemoryUi::Popup::Kind::Prompt);
  EXPECT_EQ(ui.popups().front().title, "Print");
  EXPECT_EQ(ui.popups().front().text, "Range?");
}

// Every page carries the titles, the column heads and its number at its foot, and holds
// as many lines as the page takes.
TEST_F(PrintCommands, EveryPageOfAReportHasTheHeadsAndItsNumber) {
  // The foot's words come from these two texts.
  app.tx.wReportPage = "Seite";
  app.tx.wReportPageOf = "von";
  struct Case {
    int linesPerPage;
    const char* range;
    std::vector<std::vector<int>> recordsByPage;
  };
  // Each case gives the record numbers expected on each page, in order.
  const Case cases[] = {
      // Five lines of head and two of foot leave five records a page.
      {12, "1-12", {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12}}},
      {12, "3-7", {{3, 4, 5, 6, 7}}},
      {12, "7-3", {{}}},
      // A page too small for the head still takes one record at a time.
      {4, "1-2", {{1}, {2}}},
  };
  // Twelve records give the multi-page cases enough lines.
  fill(12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    // Pages of 4 lines cannot hold the 5-line head, which is why the line-count check below is
    // skipped for them.
    ui.setTextLinesPerPage(c.linesPerPage);
    ui.answerPrompt(c.range);
    ui.fire(Ctl::TablePrint, Event::Commit);
    ASSERT_FALSE(ui.printJobs().empty());
    const std::vector<std::string> pages = pagesOf(ui.printJobs().back());
    ASSERT_EQ(pages.size(), c.recordsByPage.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const std::string& page = pages[p];
      SCOPED_TRACE(page);
      EXPECT_THAT(page, ::testing::StartsWith(" ID=LOG42 "));
      // The record count is the total in memory on every page, not the size of the range.
      EXPECT_THAT(page, HasSubstr("12 Records\n"));
      EXPECT_THAT(page, HasSubstr(" INDEX\t   DATE\t\t  TIME\t\t Air \n =====\t"));
      EXPECT_THAT(page, ::testing::EndsWith("\n Seite " + std::to_string(p + 1) + " von " +
                                            std::to_string(pages.size()) + "\n"));
      if (c.linesPerPage >= 7) {
        // Each page is padded to exactly its line count.
        EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), c.linesPerPage);
      }
      std::vector<int> records;
      std::size_t at = 0;
      // Finds each record's date column. The number at the start of that line (rfind for the
      // previous newline, plus 1) is the record's index, and stoi skips its leading spaces.
      while ((at = page.find("\t06-15-2024\t", at)) != std::string::npos) {
        records.push_back(std::stoi(page.substr(page.rfind('\n', at) + 1)));
        // Moves past this match so the next search finds the following line.
        ++at;
      }
      EXPECT_EQ(records, c.recordsByPage[p]);
    }
  }
}

TEST_F(PrintCommands, ThePrintDateFollowsThePreferredDateOrder) {
  struct Case {
    int order;
    const char* date;
  };
  for (const Case c :
       {Case{kOrderMonthDayYear, "01-02-2026 "}, Case{kOrderDayMonthYear, "02-01-2026 "},
        Case{kOrderYearMonthDay, "2026-01-02 "}}) {
    // The preference is stored as a uint8_t, hence the cast from the case's int.
    app.local.dateOrder = static_cast<std::uint8_t>(c.order);
    // One record is enough: only the head's date is checked.
    ui.answerPrompt("1");
    ui.fire(Ctl::TablePrint, Event::Commit);
    ASSERT_FALSE(ui.printJobs().empty());
    // The print date is in the head, the first piece, after a tab.
    EXPECT_THAT(ui.printJobs().back().texts.front(), HasSubstr(std::string("\t") + c.date))
        << c.date;
  }
}

// The end of a print job says where it went: the printer, or the PDF file by its path.
TEST_F(PrintCommands, TheEndMessageSaysWhereThePrintWent) {
  app.tx.wPrintedToPrinter = "To the printer.";
  app.tx.wPrintedToPdf = "PDF written:";
  // The first report goes to the printer, and its end box uses msg[13] rather than
  // wPrintedToPrinter.
  ui.answerPrompt("1");
  ui.fire(Ctl::TablePrint, Event::Commit);
  ui.answerPrompt("1");
  // Printing to PDF instead makes the end box read wPrintedToPdf, a space and the path.
  ui.answerPrintToPdf("/home/u/data/report.pdf");
  ui.fire(Ctl::TablePrint, Event::Commit);
  ASSERT_EQ(messages().size(), 2U);
  EXPECT_EQ(messages()[0].text, "Done") << "the language file's words for the printer";
  EXPECT_EQ(messages()[1].text, "PDF written: /home/u/data/report.pdf");

  // Window prints report on the message line, and here they do use wPrintedToPrinter.
  ui.fire(Ctl::MonitorPrint, Event::Commit);
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "To the printer.");
  ui.answerPrintToPdf("/home/u/data/window.pdf");
  ui.fire(Ctl::MonitorPrint, Event::Commit);
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "PDF written: /home/u/data/window.pdf");
}

TEST_F(PrintCommands, CancellingThePrintDialogSaysNothing) {
  ui.answerPrompt("1-4");
  // A cancelled dialog records no job and shows nothing, for both a report and a window.
  ui.answerPrint(kPrintCancelled);
  ui.fire(Ctl::TablePrint, Event::Commit);
  ui.answerPrint(kPrintCancelled);
  ui.fire(Ctl::MonitorPrint, Event::Commit);
  EXPECT_TRUE(ui.printJobs().empty());
  EXPECT_TRUE(messages().empty());
}

TEST_F(PrintCommands, FailuresAreReportedWithTheirReason) {
  ui.answerPrompt("1-4");
  // A failed report shows the reason alone under warn[7].
  ui.answerPrint(kPrintFailed, "No room on /home/u/data");
  ui.fire(Ctl::TablePrint, Event::Commit);
  ui.answerPrint(kPrintFailed, "Printer is offline");
  ui.fire(Ctl::StatPrint, Event::Commit);
  EXPECT_TRUE(ui.printJobs().empty());
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_EQ(shown[0].title, "Print error");
  EXPECT_EQ(shown[0].text, "No room on /home/u/data");
  EXPECT_EQ(shown[1].title, "Print error");
  // A failed window print puts warn[20] and a blank line before the reason.
  EXPECT_EQ(shown[1].text, "Window not printed\n\nPrinter is offline");
}

TEST_F(PrintCommands, AFailureInsideTheReportEndsItAfterTheLinesPrinted) {
  ui.answerPrompt("1-4");
  // Two pieces succeed and the third fails.
  ui.failPrintTextAfter(2, "Out of paper");  // the head and one record line
  ui.fire(Ctl::TablePrint, Event::Commit);
  ASSERT_EQ(ui.printJobs().size(), 1U);
  const auto& job = ui.printJobs()[0];
  // The job is kept but not finished, and it holds exactly the pieces printed before the failure.
  EXPECT_FALSE(job.finished);
  ASSERT_EQ(job.texts.size(), 2U);
  EXPECT_THAT(job.texts.back(), HasSubstr("12:30:00"));
  // The message line counts only record 1, the last record actually printed.
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "Print #1");
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 1U) << "no end box after a failure";
  EXPECT_EQ(shown[0].title, "Print error");
  EXPECT_EQ(shown[0].text, "Out of paper");
}

TEST_F(PrintCommands, AReportOfAnOpenedFileIsNamedAfterTheFile) {
  // An opened file replaces the identifier: the PDF takes the file's name without its extension,
  // and the head names the whole path.
  app.download.file = "/home/u/data/run-0615.txt";
  ui.answerPrompt("1");
  ui.fire(Ctl::TablePrint, Event::Commit);
  ASSERT_EQ(ui.printJobs().size(), 1U);
  EXPECT_EQ(ui.printJobs()[0].job.pdfPath, "/home/u/data/Quilm report run-0615.pdf");
  EXPECT_THAT(ui.printJobs()[0].texts.front(), HasSubstr("File: /home/u/data/run-0615.txt;"));
}

TEST_F(PrintCommands, TextOutsideADocumentFailsAsOnTheRealRunTime) {
  // Before beginPrintText, text and end both fail and leave an error text.
  EXPECT_EQ(ui.printText("x\n"), kPrintFailed);
  EXPECT_EQ(ui.endPrintText(), kPrintFailed);
  EXPECT_FALSE(ui.printErrorText().empty());
  EXPECT_EQ(ui.printPanel(-1, PrintJob{}), kPrintFailed);
  ASSERT_EQ(ui.beginPrintText(PrintJob{}, 10), kPrintDone);
  EXPECT_EQ(ui.printText("x\n"), kPrintDone);
  EXPECT_EQ(ui.endPrintText(), kPrintDone);
  // After endPrintText the document is closed, so text fails again.
  EXPECT_EQ(ui.printText("y\n"), kPrintFailed) << "the document is closed";
}

}  // namespace
}  // namespace quilm
