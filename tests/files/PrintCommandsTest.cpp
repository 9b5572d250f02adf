// The print commands on the in-memory run-time: which window a print button prints, what
// the report hands to the printer piece by piece, and what the user is told when the print
// dialog is cancelled or printing fails.
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/app/Callbacks.h"
#include "core/app/ui/MemoryUi.h"
#include "core/files/Printing.h"
#include "core/link/serial/FakeSerial.h"
#include "model/device/RecordStore.h"

namespace quilm {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PrintCommands : public ::testing::Test {
 protected:
  PrintCommands() : app(ui, serial, clock, "/nonexistent") {
    app.win.idMonitor = ui.loadPanel(PanelId::Monitor);
    app.win.idTable = ui.loadPanel(PanelId::Table);
    app.win.idStatistic = ui.loadPanel(PanelId::Statistic);
    app.win.idMonitors = ui.loadPanel(PanelId::Monitors);
    ui.setPanelTitle(app.win.idMonitor, "Data: Logger");
    app.tx.msg[12] = "Print";
    app.tx.msg[13] = "Done";
    app.tx.msg[14] = "Range?";
    app.tx.warn[7] = "Print error";
    app.tx.warn[20] = "Window not printed";
    app.local.savePath = "/home/u/data";
    app.download.id = "LOG42";
    app.download.index = 1;
    ValPtrInit(app.store, 1);
    clearLoggedData(app.store);
    for (std::size_t i = 0; i < 4; ++i) {
      app.store.rtcPtr[i] = 771769800U + static_cast<std::uint32_t>(i) * 60U;
      app.store.vTemPtr[i] = 20.0 + static_cast<double>(i);
    }
    app.store.loggedLength = 4;
    installCallbacks(app);
  }

  std::vector<MemoryUi::Popup> messages() const {
    std::vector<MemoryUi::Popup> out;
    for (const auto& p : ui.popups()) {
      if (p.kind == MemoryUi::Popup::Kind::Message) out.push_back(p);
    }
    return out;
  }

  MemoryUi ui;
  FakeSerial serial;
  FixedClock clock{LocalTime{2026, 1, 2, 3, 4, 5}};
  App app;
};

TEST_F(PrintCommands, EachPrintButtonPrintsItsOwnWindowOnCommitOnly) {
  struct Case {
    Ctl button;
    Event event;
    std::optional<PanelId> printed;
  };
  const std::vector<Case> cases{
      {Ctl::MonitorPrint, Event::Commit, PanelId::Monitor},
      {Ctl::GroupPrint, Event::Commit, PanelId::Monitors},
      {Ctl::StatPrint, Event::Commit, PanelId::Statistic},
      {Ctl::MonitorPrint, Event::LeftClick, std::nullopt},
      {Ctl::StatPrint, Event::GotFocus, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::size_t before = ui.printJobs().size();
    ui.fire(c.button, c.event);
    if (!c.printed) {
      EXPECT_EQ(ui.printJobs().size(), before) << ctlInfo(c.button)->name;
      continue;
    }
    ASSERT_EQ(ui.printJobs().size(), before + 1) << ctlInfo(c.button)->name;
    const auto& job = ui.printJobs().back();
    EXPECT_EQ(job.kind, MemoryUi::PrintRecord::Kind::Panel);
    EXPECT_EQ(job.handle, ui.handleOf(*c.printed)) << ctlInfo(c.button)->name;
  }
  EXPECT_TRUE(messages().empty());
  // The PDF the dialog offers is named after the window, in the data files' folder.
  EXPECT_EQ(ui.printJobs().front().job.pdfPath, "/home/u/data/Data_ Logger.pdf");
}

TEST_F(PrintCommands, ReportHandsTitlesAndRecordLinesToThePrinterInOrder) {
  ui.answerPrompt("2-3");
  ui.fire(Ctl::TablePrint, Event::Commit);
  ASSERT_EQ(ui.printJobs().size(), 1U);
  const auto& job = ui.printJobs()[0];
  EXPECT_EQ(job.kind, MemoryUi::PrintRecord::Kind::Text);
  EXPECT_TRUE(job.finished);
  EXPECT_EQ(job.job.pdfPath, "/home/u/data/Quilm report ID=LOG42.pdf");
  EXPECT_THAT(job.texts, ElementsAre(" ID=LOG42 \t\t\t\t\t\t01-02-2026 03:04:05\n",
                                     "\tSample Rate=00:00:00\tUnit=C\t 0 Records\n\n",
                                     " INDEX\t   DATE\t\t  TIME\t\t Air \n",
                                     " =====\t==========\t========\t=====\n",
                                     "     2\t06-15-2024\t12:31:00\t 21.0\n",
                                     "     3\t06-15-2024\t12:32:00\t 22.0\n"));
  EXPECT_EQ(job.widestLine, 75) << "title line 1 is the widest";
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "Print #3");
  ASSERT_EQ(messages().size(), 1U);
  EXPECT_EQ(messages()[0].title, "Print");
  EXPECT_EQ(messages()[0].text, "Done");
  ASSERT_EQ(ui.popups().front().kind, MemoryUi::Popup::Kind::Prompt);
  EXPECT_EQ(ui.popups().front().title, "Print");
  EXPECT_EQ(ui.popups().front().text, "Range?");
}

TEST_F(PrintCommands, CancellingThePrintDialogSaysNothing) {
  ui.answerPrompt("1-4");
  ui.answerPrint(kPrintCancelled);
  ui.fire(Ctl::TablePrint, Event::Commit);
  ui.answerPrint(kPrintCancelled);
  ui.fire(Ctl::MonitorPrint, Event::Commit);
  EXPECT_TRUE(ui.printJobs().empty());
  EXPECT_TRUE(messages().empty());
}

TEST_F(PrintCommands, FailuresAreReportedWithTheirReason) {
  ui.answerPrompt("1-4");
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
  EXPECT_EQ(shown[1].text, "Window not printed\n\nPrinter is offline");
}

TEST_F(PrintCommands, AFailureInsideTheReportEndsItAfterTheLinesPrinted) {
  ui.answerPrompt("1-4");
  ui.failPrintTextAfter(5, "Out of paper");  // four title pieces and one record line
  ui.fire(Ctl::TablePrint, Event::Commit);
  ASSERT_EQ(ui.printJobs().size(), 1U);
  const auto& job = ui.printJobs()[0];
  EXPECT_FALSE(job.finished);
  ASSERT_EQ(job.texts.size(), 5U);
  EXPECT_THAT(job.texts.back(), HasSubstr("12:30:00"));
  EXPECT_EQ(ui.text(Ctl::MonitorMessage), "Print #1");
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 1U) << "no end box after a failure";
  EXPECT_EQ(shown[0].title, "Print error");
  EXPECT_EQ(shown[0].text, "Out of paper");
}

TEST_F(PrintCommands, AReportOfAnOpenedFileIsNamedAfterTheFile) {
  app.download.file = "/home/u/data/run-0615.txt";
  ui.answerPrompt("1");
  ui.fire(Ctl::TablePrint, Event::Commit);
  ASSERT_EQ(ui.printJobs().size(), 1U);
  EXPECT_EQ(ui.printJobs()[0].job.pdfPath, "/home/u/data/Quilm report run-0615.pdf");
  EXPECT_THAT(ui.printJobs()[0].texts.front(), HasSubstr("File: /home/u/data/run-0615.txt;"));
}

TEST_F(PrintCommands, TextOutsideADocumentFailsAsOnTheRealRunTime) {
  EXPECT_EQ(ui.printText("x\n"), kPrintFailed);
  EXPECT_EQ(ui.endPrintText(), kPrintFailed);
  EXPECT_FALSE(ui.printErrorText().empty());
  EXPECT_EQ(ui.printPanel(-1, PrintJob{}), kPrintFailed);
  ASSERT_EQ(ui.beginPrintText(PrintJob{}, 10), kPrintDone);
  EXPECT_EQ(ui.printText("x\n"), kPrintDone);
  EXPECT_EQ(ui.endPrintText(), kPrintDone);
  EXPECT_EQ(ui.printText("y\n"), kPrintFailed) << "the document is closed";
}

}  // namespace
}  // namespace quilm
