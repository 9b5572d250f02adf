// SPDX-License-Identifier: GPL-3.0-or-later
// The memory run-time's printing: what the print dialog answers and what reaches the
// printer, recorded for tests.
#include <algorithm>

#include "core/app/ui/MemoryUi.h"
#include "core/base/Ui.h"

namespace quilm {

namespace {

int panelIndex(PanelId panel) {
  return static_cast<int>(panel);
}

}  // namespace

// The Qt run-time's contract: a failure says why; a cancelled or failed dialog prints
// nothing; text goes only into a document that beginPrintText opened and nothing closed.
int MemoryUi::printFailure(std::string reason) {
  textOpen_ = false;
  printError_ = std::move(reason);
  return kPrintFailed;
}

int MemoryUi::printDialog() {
  textOpen_ = false;
  if (printAnswers_.empty()) {
    printDestination_.clear();
    return kPrintDone;
  }
  PrintAnswer answer = std::move(printAnswers_.front());
  printAnswers_.pop_front();
  if (answer.status != kPrintDone && answer.status != kPrintCancelled) {
    return printFailure(std::move(answer.reason));
  }
  if (answer.status == kPrintDone) printDestination_ = std::move(answer.pdfPath);
  return answer.status;
}

int MemoryUi::printPanel(int handle, const PrintJob& job) {
  if (handle < 0 || handle >= kPanelCount || !panels_[handle].loaded ||
      handle == panelIndex(PanelId::MenuBar)) {
    return printFailure(runtimeWords_.printWindowClosed);
  }
  const int status = printDialog();
  if (status != kPrintDone) return status;
  printJobs_.push_back({PrintRecord::Kind::Panel, handle, job, 0, {}, true});
  return kPrintDone;
}

int MemoryUi::beginPrintText(const PrintJob& job, int widestLine) {
  const int status = printDialog();
  if (status != kPrintDone) return status;
  printJobs_.push_back({PrintRecord::Kind::Text, -1, job, widestLine, {}, false});
  textOpen_ = true;
  return kPrintDone;
}

int MemoryUi::textLinesPerPage() const {
  return std::max(1, linesPerPage_);
}

int MemoryUi::printText(std::string_view text) {
  if (!textOpen_ || printJobs_.empty()) return printFailure(runtimeWords_.noPrintJob);
  PrintRecord& record = printJobs_.back();
  if (textFailure_ && record.texts.size() >= textFailure_->pieces) {
    std::string reason = std::move(textFailure_->reason);
    textFailure_.reset();
    return printFailure(std::move(reason));
  }
  record.texts.emplace_back(text);
  return kPrintDone;
}

int MemoryUi::endPrintText() {
  if (!textOpen_ || printJobs_.empty()) return printFailure(runtimeWords_.noPrintJob);
  printJobs_.back().finished = true;
  textOpen_ = false;
  return kPrintDone;
}

}  // namespace quilm
