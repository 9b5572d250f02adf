// SPDX-License-Identifier: GPL-3.0-or-later
// Printing of the Qt run-time: window pictures and text documents, to a printer or a PDF.
#include <qcustomplot.h>

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/base/Ui.h"
#include "model/files/PrtTable.h"
#include "qt/app/ui/QtUi.h"
#include "qt/app/ui/QtUiAdapter.h"

namespace quilm::qt {

namespace {

constexpr qreal kTextPointSize = 10.0;
constexpr qreal kSmallestPointSize = 4.0;
constexpr int kTabColumns = 8;

QString unusableReason(const QPrinter& printer, const RuntimeWords& words) {
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    return qs(words.pdfNotWritten) + QLatin1Char(' ') + printer.outputFileName();
  }
  return qs(words.printerUnusable) + QLatin1Char(' ') + printer.printerName();
}

// Draws `plot` with its painter commands rather than its screen buffer, so that a PDF or
// a printer gets lines and text instead of pixels.
void paintPlot(QCPPainter& painter, QCustomPlot& plot, QPoint origin) {
  painter.save();
  painter.translate(origin);
  painter.setClipRect(QRect(QPoint(0, 0), plot.size()));
  plot.toPainter(&painter, plot.width(), plot.height());
  painter.restore();
}

// The window as large as the page allows, its aspect kept, centred across the page, all of
// it as painter commands: a PDF keeps the read-outs and labels as text that can be found
// and copied, and lines stay sharp at any size.
void paintWindow(QCPPainter& painter, QWidget& window) {
  const QRect page = painter.viewport();
  QSize size = window.size();
  if (size.isEmpty() || page.isEmpty()) return;
  size.scale(page.size(), Qt::KeepAspectRatio);
  const qreal scale = static_cast<qreal>(size.width()) / window.width();
  painter.translate((page.width() - size.width()) / 2.0, 0.0);
  painter.scale(scale, scale);

  QRegion rest(window.rect());
  std::vector<std::pair<QCustomPlot*, QPoint>> plots;
  for (QCustomPlot* plot : window.findChildren<QCustomPlot*>()) {
    if (!plot->isVisibleTo(&window)) continue;
    const QPoint origin = plot->mapTo(&window, QPoint(0, 0));
    rest -= QRect(origin, plot->size());
    plots.emplace_back(plot, origin);
  }
  // The widgets' painter commands are recorded and played through the printer's painter:
  // given a printer's painter directly, Qt would paint them into a bitmap first. The
  // charts, whose own painting is a screen buffer, are left out here and drawn below.
  QPicture widgets;
  {
    QPainter recorder(&widgets);
    window.render(&recorder, QPoint(0, 0), rest,
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
  }
  painter.save();
  painter.drawPicture(QPoint(0, 0), widgets);
  painter.restore();
  for (const auto& [plot, origin] : plots)
    paintPlot(painter, *plot, origin);
}

}  // namespace

// Lines of text on pages: a fixed-width font, tab stops every eight character widths, and a
// new page only before a line that would not fit.
struct QtUi::TextPrint {
  QPrinter printer{QPrinter::HighResolution};
  QPainter painter;
  QFont font;
  qreal lineHeight = 0.0;
  qreal ascent = 0.0;
  qreal tabWidth = 0.0;
  QRectF page;
  qreal top = 0.0;  // of the next line
  bool pageUsed = false;
  QString pending;  // text of a line not yet ended

  void chooseFont(int widestLine) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(kTextPointSize);
    const qreal needed =
        std::max(widestLine, 1) * QFontMetricsF(font, &printer).horizontalAdvance(QLatin1Char('0'));
    if (needed > page.width()) {
      font.setPointSizeF(std::max(kSmallestPointSize, kTextPointSize * page.width() / needed));
    }
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    lineHeight = metrics.lineSpacing();
    ascent = metrics.ascent();
    tabWidth = kTabColumns * metrics.horizontalAdvance(QLatin1Char('0'));
  }

  // Whole lines fit on a page; a hair of rounding must not cost the last one.
  int linesPerPage() const {
    return std::max(1, static_cast<int>(std::floor(page.height() / lineHeight + 1e-6)));
  }

  bool newPage() {
    if (!printer.newPage()) return false;
    top = page.top();
    pageUsed = false;
    return true;
  }

  bool drawLine(const QString& line) {
    if (pageUsed && top + lineHeight > page.bottom() + 1e-6 * lineHeight) {
      if (!newPage()) return false;
    }
    const QFontMetricsF metrics(font, &printer);
    qreal x = page.left();
    const QStringList segments = line.split(QLatin1Char('\t'));
    for (qsizetype k = 0; k < segments.size(); ++k) {
      if (k > 0) x = page.left() + (std::floor((x - page.left()) / tabWidth) + 1.0) * tabWidth;
      if (!segments[k].isEmpty()) painter.drawText(QPointF(x, top + ascent), segments[k]);
      x += metrics.horizontalAdvance(segments[k]);
    }
    top += lineHeight;
    pageUsed = true;
    return true;
  }
};

int QtUi::printFailure(const QString& reason) {
  textPrint_.reset();
  printError_ = reason;
  return kPrintFailed;
}

std::string QtUi::printErrorText() const {
  return str(printError_);
}

std::string QtUi::printDestination() const {
  return str(printDestination_);
}

int QtUi::choosePrinter(QPrinter& printer, const PrintJob& job) {
  printer.setDocName(qs(job.title));
  printer.setCreator(QStringLiteral("Quilm"));
  if (!printFile_.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printFile_);
    printDestination_ = printFile_;
    return kPrintDone;
  }
  QString pdfPath = qs(job.pdfPath);
  if (QFileInfo(pdfPath).isRelative()) pdfPath = QDir::home().filePath(pdfPath);
  // Without a printer the PDF file is the only choice: offer it ready to accept.
  const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
  if (noPrinter) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
  }
  QPrintDialog dialog(&printer, dialogParent());
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  // Qt's own dialog would suggest the PDF file in the working folder; the folder where
  // data files are saved is where the user looks for it. Other dialogs keep their choice.
  if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) name->setText(pdfPath);
  const int answer = dialog.exec();
  // The window printed from stays in front of the others, as before the dialog.
  if (QWidget* owner = dialog.parentWidget()) {
    owner->raise();
    owner->activateWindow();
  }
  if (answer != QDialog::Accepted) return kPrintCancelled;
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
  printDestination_ = toFile ? QFileInfo(printer.outputFileName()).absoluteFilePath() : QString();
  return kPrintDone;
}

int QtUi::printPanel(int handle, const PrintJob& job) {
  textPrint_.reset();
  PanelWindow* w = handle == static_cast<int>(PanelId::MenuBar) ? nullptr : window(handle);
  if (w == nullptr) return printFailure(qs(runtimeWords_.printWindowClosed));
  // At the screen's resolution the charts' fonts, given in points, keep their size
  // relative to the window; lines and text stay sharp at any resolution anyway.
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setPageOrientation(w->width() > w->height() ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
  if (const int status = choosePrinter(printer, job); status != kPrintDone) return status;
  QCPPainter painter;
  if (!painter.begin(&printer)) return printFailure(unusableReason(printer, runtimeWords_));
  painter.setMode(QCPPainter::pmVectorized);
  // Pens scale with the picture instead of staying one printer dot wide.
  painter.setMode(QCPPainter::pmNonCosmetic);
  paintWindow(painter, *w);
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    return printFailure(unusableReason(printer, runtimeWords_));
  }
  return kPrintDone;
}

int QtUi::beginPrintText(const PrintJob& job, int widestLine) {
  textPrint_.reset();
  auto document = std::make_shared<TextPrint>();
  if (const int status = choosePrinter(document->printer, job); status != kPrintDone) {
    return status;
  }
  if (!document->painter.begin(&document->printer)) {
    return printFailure(unusableReason(document->printer, runtimeWords_));
  }
  document->page = QRectF(document->painter.viewport());
  document->top = document->page.top();
  document->chooseFont(widestLine);
  textPrint_ = std::move(document);
  return kPrintDone;
}

int QtUi::textLinesPerPage() const {
  return textPrint_ ? textPrint_->linesPerPage() : 1;
}

int QtUi::printText(std::string_view text) {
  if (!textPrint_) return printFailure(qs(runtimeWords_.noPrintJob));
  for (const QChar c : qs(text)) {
    if (c == QLatin1Char('\n')) {
      if (!textPrint_->drawLine(textPrint_->pending)) {
        return printFailure(unusableReason(textPrint_->printer, runtimeWords_));
      }
      textPrint_->pending.clear();
    } else if (c == QLatin1Char('\f')) {
      // A line not yet ended goes on the page it began on.
      const bool ended = textPrint_->pending.isEmpty() || textPrint_->drawLine(textPrint_->pending);
      textPrint_->pending.clear();
      if (!ended || !textPrint_->newPage())
        return printFailure(unusableReason(textPrint_->printer, runtimeWords_));
    } else if (c != QLatin1Char('\r')) {
      textPrint_->pending.append(c);
    }
  }
  return kPrintDone;
}

int QtUi::endPrintText() {
  if (!textPrint_) return printFailure(qs(runtimeWords_.noPrintJob));
  TextPrint& document = *textPrint_;
  const bool drawn = document.pending.isEmpty() || document.drawLine(document.pending);
  if (!drawn || !document.painter.end() || document.printer.printerState() == QPrinter::Error) {
    return printFailure(unusableReason(document.printer, runtimeWords_));
  }
  textPrint_.reset();
  return kPrintDone;
}

}  // namespace quilm::qt

namespace quilm {

void qtPrintToFile(Ui& ui, std::string_view pdfPath) {
  if (auto* runtime = dynamic_cast<qt::QtUi*>(&ui)) runtime->setPrintFile(qt::qs(pdfPath));
}

}  // namespace quilm
