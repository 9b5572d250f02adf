// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/Printing.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "core/local/Local.h"
#include "model/clock/Clock.h"
#include "model/files/DataFileFormat.h"
#include "model/files/PrtTable.h"

namespace quilm {

namespace {

// The message line repaints while a long report prints, but not after every line.
constexpr int kProgressRepaintEvery = 100;

// The PDF file the print dialog suggests: named after the job, in the folder where data
// files are saved. Characters that file systems refuse in a name become '_'.
std::string pdfPathFor(const App& app, std::string_view title) {
  std::string name;
  for (const char c : title) {
    const bool refused = static_cast<unsigned char>(c) < 0x20 ||
                         std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    name.push_back(refused ? '_' : c);
  }
  name.append(".pdf");
  return (std::filesystem::path(app.local.savePath) / name).string();
}

// The box of a failed picture: the window texts' own words, then the reason.
std::string withReason(std::string_view text, std::string_view reason) {
  std::string out(text);
  if (!reason.empty()) out.append(out.empty() ? "" : "\n\n").append(reason);
  return out;
}

// What became of a print job: sent to the printer, or the PDF file written.
std::string whereItWent(const App& app) {
  const std::string pdf = app.ui.printDestination();
  if (pdf.empty()) return orDefault(app.tx.wPrintedToPrinter, "Sent to the printer.");
  return orDefault(app.tx.wPrintedToPdf, "Saved as a PDF file:") + " " + pdf;
}

void printWindowPicture(App& app, int handle) {
  // A button of a window that is not loaded cannot be pressed: nothing to print.
  if (handle < 0) return;
  std::string title = app.ui.panelTitle(handle);
  if (title.empty()) title = "Quilm";
  const int status = app.ui.printPanel(handle, PrintJob{title, pdfPathFor(app, title)});
  if (status == kPrintDone) {
    sendUserMessage(app, whereItWent(app));
  } else if (status != kPrintCancelled) {
    app.ui.messagePopup(app.tx.warn[7], withReason(app.tx.warn[20], app.ui.printErrorText()));
  }
}

void reportFailed(App& app) {
  app.ui.messagePopup(app.tx.warn[7], app.ui.printErrorText());
}

}  // namespace

int cPrintGraphCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) printWindowPicture(app, handleOf(app.win, event.panel));
  return 0;
}

int cPrintCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) printWindowPicture(app, app.win.idStatistic);
  return 0;
}

int cTablePrintCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) reportAll(app);
  return 0;
}

void reportAll(App& app) {
  const Texts& tx = app.tx;
  const auto answer = app.ui.promptPopup(tx.msg[12], tx.msg[14], report::kRangeAnswerMax);
  if (!answer) return;

  const Recording& rec = app.download;
  const RecordStore& store = rec.store;
  const int index = rec.index;
  const report::ReportColumns columns{store.rtcPtr, store.vTemPtr, store.vTem2Ptr, store.vRhPtr};
  const int records = report::recordsAvailable(columns, index, store.loggedLength);
  const auto range = report::parseRecordRange(*answer, records);
  if (!range) return;

  // Records read from a file are named by the file, a download by its logger.
  const bool fromFile = !rec.file.empty();
  const std::string reportId = fromFile ? std::string() : rec.id;
  const std::string fileDisplay = datafile::FileNamePrintOut(rec.file);
  const std::string printDate = dateStr(app.clock, app.local.dateOrder);
  const std::string printTime = timeStr(app.clock);
  const report::ReportTitle title{reportId, fileDisplay, rec.interval, rec.unit,
                                  records,  printDate,   printTime};
  // The titles and the column heads head every page.
  std::string head = report::titleLine1(title) + report::titleLine2(title);
  if (auto titles = report::columnTitles(index)) head += titles->heads + titles->underline;
  int widestLine = report::printedWidth(head);
  if (const auto first = report::recordLine(columns, range->first, index, app.local.dateOrder)) {
    widestLine = std::max(widestLine, report::printedWidth(*first));
  }

  const std::string jobTitle =
      "Quilm report " +
      (fromFile ? std::filesystem::path(rec.file).stem().string() : "ID=" + rec.id);
  const int opened =
      app.ui.beginPrintText(PrintJob{jobTitle, pdfPathFor(app, jobTitle)}, widestLine);
  if (opened == kPrintCancelled) return;
  if (opened != kPrintDone) return reportFailed(app);

  const int printed = std::max(0, range->last - range->first + 1);
  const report::Pages pages = report::paginate(
      app.ui.textLinesPerPage(), report::printedLines(head), report::kPageFootLines, printed);
  const std::string pageWord = orDefault(tx.wReportPage, "Page");
  const std::string ofWord = orDefault(tx.wReportPageOf, "of");
  int record = range->first;
  for (int page = 1; page <= pages.count; ++page) {
    if (page > 1 && app.ui.printText("\f") != kPrintDone) return reportFailed(app);
    if (app.ui.printText(head) != kPrintDone) return reportFailed(app);
    int lines = 0;
    for (; lines < pages.recordsPerPage && record <= range->last; ++lines, ++record) {
      const auto line = report::recordLine(columns, record, index, app.local.dateOrder);
      if (!line) break;
      if (app.ui.printText(*line) != kPrintDone) return reportFailed(app);
      sendUserMessage(app, tx.msg[12] + " #" + std::to_string(record));
      if (record % kProgressRepaintEvery == 0) app.ui.processEvents(0);
    }
    // The page number stands at the foot of the page, also on a page not filled.
    const std::string filler(static_cast<std::size_t>(pages.recordsPerPage - lines), '\n');
    if (app.ui.printText(filler + report::pageFoot(pageWord, ofWord, page, pages.count)) !=
        kPrintDone) {
      return reportFailed(app);
    }
  }
  if (app.ui.endPrintText() != kPrintDone) return reportFailed(app);
  // A report sent to the printer says so in the language file's own words.
  const std::string pdf = app.ui.printDestination();
  app.ui.messagePopup(tx.msg[12], pdf.empty() ? tx.msg[13] : whereItWent(app));
}

}  // namespace quilm
