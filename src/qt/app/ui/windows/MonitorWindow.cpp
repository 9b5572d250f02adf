// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: commands, the chart with its two cursors, the clock, download and display
// settings, and the message lines.
#include "qt/app/ui/windows/Windows.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include "core/base/Controls.h"
#include "model/clock/PcClock.h"
#include "qt/app/ui/QtChart.h"
#include "qt/app/ui/WindowBuilder.h"

namespace quilm::qt {

// Builds the main window in three bands: the command row; a body holding the chart column and a
// side column fixed at 275 pixels; and the bold message line above the status line. Only the body
// has stretch, so extra height goes to it and, inside it, to the chart, while extra width goes to
// the chart column. A timer and the keyboard shortcuts are registered last.
void buildMonitorWindow(WindowBuilder& b, QWidget* w) {
  w->resize(1280, 760);
  w->setMinimumSize(900, 560);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 8);
  root->setSpacing(8);

  // Command row.
  auto* commands = new QHBoxLayout;
  commands->setSpacing(6);
  // Adds a button for the control to the command row; it captures the builder and the row by
  // reference and is used only while this function runs.
  const auto add = [&](Ctl ctl, const char* text) { commands->addWidget(b.button(ctl, text)); };
  add(Ctl::MonitorRetrieve, "Open File");
  // The open command's drop-down of recent files sits close against it.
  commands->addSpacing(-commands->spacing());
  // The open command has both a button and this drop-down under the same control, MonitorRetrieve.
  commands->addWidget(b.dropDown(Ctl::MonitorRetrieve));
  add(Ctl::MonitorSave, "Save File");
  add(Ctl::MonitorExport, "Export");
  // Separators split the commands into file, device, view and print groups.
  commands->addWidget(separator(w));
  add(Ctl::MonitorSettings, "Port Settings");
  add(Ctl::MonitorLoggerSetup, "Logger Setup");
  commands->addWidget(separator(w));
  add(Ctl::MonitorStatistics, "Statistics");
  add(Ctl::MonitorTable, "Data Table");
  add(Ctl::MonitorGroup, "Group Files");
  add(Ctl::MonitorArchive, "Archive");
  commands->addWidget(separator(w));
  add(Ctl::MonitorPrint, "Print");
  // The stretch pushes Help and Exit to the far right.
  commands->addStretch(1);
  add(Ctl::MonitorHelp, "Help");
  add(Ctl::MonitorExit, "Exit");
  root->addLayout(commands);

  auto* body = new QHBoxLayout;
  body->setSpacing(10);
  // Added before it is filled; the layout takes the columns added to it later just the same.
  root->addLayout(body, 1);

  // Chart column.
  auto* chartColumn = new QVBoxLayout;
  chartColumn->setSpacing(4);
  QLabel* title = b.text(Ctl::MonitorChartTitle, nullptr, false);
  title->setText(QStringLiteral("Data Logger"));
  title->setAlignment(Qt::AlignCenter);
  title->setCursor(Qt::PointingHandCursor);
  QFont big = title->font();
  // Scales the inherited size by 1.35, so a 9-point font becomes 12.15 points.
  big.setPointSizeF(big.pointSizeF() * 1.35);
  big.setBold(true);
  title->setFont(big);
  chartColumn->addWidget(title);
  Chart::Options main;
  main.cursors = 2;
  main.rightAxis = true;
  main.recordAxis = true;
  chartColumn->addWidget(b.graph(Ctl::MonitorChart, "", main), 1);
  auto* span = new QHBoxLayout;
  QLabel* start = b.text(Ctl::MonitorWindowStart, nullptr, false);
  QLabel* end = b.text(Ctl::MonitorWindowEnd, nullptr, false);
  // The brackets mark the two ends of the chart's span; the stretch between the labels pushes the
  // end label to the right edge.
  start->setText(QStringLiteral("[Date & Time"));
  end->setText(QStringLiteral("Date & Time]"));
  end->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  span->addWidget(start);
  span->addStretch(1);
  span->addWidget(end);
  chartColumn->addLayout(span);

  QGroupBox* cursors = b.section(Ctl::MonitorCursorSection, "Cursors");
  auto* cursorGrid = new QGridLayout(cursors);
  // A fixed-width font keeps the digits of the cursor read-outs in place as their values change.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  b.text(Ctl::MonitorCursor1, "Cursor1", true)->setFont(fixed);
  b.text(Ctl::MonitorCursor2, "Cursor2", true)->setFont(fixed);
  // Captions go in column 0 and read-outs in column 1, which the stretch below widens.
  b.row(cursorGrid, 0, 0, Ctl::MonitorCursor1);
  b.row(cursorGrid, 1, 0, Ctl::MonitorCursor2);
  cursorGrid->setColumnStretch(1, 1);
  chartColumn->addWidget(cursors);
  body->addLayout(chartColumn, 1);

  // Side column.
  auto* side = new QVBoxLayout;
  side->setSpacing(10);
  // The clock box is a plain framed panel rather than a builder section, so it has no control of
  // its own.
  auto* clock = new QFrame(w);
  clock->setFrameShape(QFrame::StyledPanel);
  auto* clockForm = new QFormLayout(clock);
  b.text(Ctl::MonitorDate, "Date", true);
  b.text(Ctl::MonitorTime, "Time", true);
  b.row(clockForm, Ctl::MonitorDate);
  b.row(clockForm, Ctl::MonitorTime);
  // The caption is made as a control of its own and kept on one line. It is paired with the ID
  // text by addRow directly instead of by b.row.
  QLabel* idCaption = b.captionText(Ctl::MonitorIdCaption, "Logger ID");
  idCaption->setWordWrap(false);
  QLabel* id = b.text(Ctl::MonitorId, nullptr, true);
  id->setText(QStringLiteral("ID="));
  clockForm->addRow(idCaption, id);
  side->addWidget(clock);

  QGroupBox* download = b.section(Ctl::MonitorDownloadSection, "Download");
  auto* downloadColumn = new QVBoxLayout(download);
  auto* downloadRow = new QHBoxLayout;
  downloadRow->addWidget(b.button(Ctl::MonitorStart, "Start"));
  downloadRow->addWidget(b.button(Ctl::MonitorStop, "Stop"));
  downloadColumn->addLayout(downloadRow);
  downloadColumn->addWidget(b.progress(Ctl::MonitorProgress));
  side->addWidget(download);

  QGroupBox* display = b.section(Ctl::MonitorDisplaySection, "Display");
  auto* displayForm = new QFormLayout(display);
  b.numeric(Ctl::MonitorOffset, "Offset", 0, 1, 7501, 1, 100);
  // The trailing 4 selects the fifth entry, 2000, at start.
  b.list(Ctl::MonitorRange, "Range",
         {{"100", 100}, {"250", 250}, {"500", 500}, {"1000", 1000}, {"2000", 2000}, {"4000", 4000}},
         4);
  // No caption of its own (the two state texts say what it chooses): it spans the row.
  b.switchControl(Ctl::MonitorXLabel, nullptr, "Number", "Time");
  b.row(displayForm, Ctl::MonitorOffset);
  b.row(displayForm, Ctl::MonitorRange);
  b.row(displayForm, Ctl::MonitorXLabel);
  side->addWidget(display);
  side->addStretch(1);
  QLabel* version = b.text(Ctl::MonitorVersion, nullptr, false);
  // QUILM_VERSION has to expand to a string literal, which the compiler joins to the text before
  // it.
  version->setText(QStringLiteral("Quilm " QUILM_VERSION));
  version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The grey comes from the palette while the label stays enabled.
  version->setEnabled(true);
  QPalette grey = version->palette();
  grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  version->setPalette(grey);
  side->addWidget(version);
  auto* sideWidget = new QWidget(w);
  sideWidget->setLayout(side);
  // The fixed width keeps the side column steady while its texts change, leaving all spare width
  // to the chart column.
  sideWidget->setFixedWidth(275);
  side->setContentsMargins(0, 0, 0, 0);
  body->addWidget(sideWidget);

  // Message and status lines.
  QLabel* message = b.text(Ctl::MonitorMessage, nullptr, true);
  // The message line is bold so it stands out from the plain status line below it.
  QFont strong = message->font();
  strong.setBold(true);
  message->setFont(strong);
  root->addWidget(message);
  root->addWidget(b.text(Ctl::MonitorStatus, nullptr, true));

  // The timer is only registered here; no interval is set in this function.
  b.timer(Ctl::MonitorTimer);

  // The desktop's own keys for the commands it has names for; F5 starts a download as it
  // reloads elsewhere, Shift+F5 stops it.
  b.shortcut(Ctl::MonitorRetrieve, QKeySequence::Open);
  b.shortcut(Ctl::MonitorSave, QKeySequence::Save);
  b.shortcut(Ctl::MonitorPrint, QKeySequence::Print);
  b.shortcut(Ctl::MonitorHelp, QKeySequence::HelpContents);
  // Some desktops have no quit key (the close box does it): Ctrl+Q there.
  const QKeySequence quit(QKeySequence::Quit);
  // Where the desktop defines a quit key, that key is used unchanged.
  b.shortcut(Ctl::MonitorExit, quit.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quit);
  b.shortcut(Ctl::MonitorStart, QKeySequence(Qt::Key_F5));
  b.shortcut(Ctl::MonitorStop, QKeySequence(Qt::SHIFT | Qt::Key_F5));
  b.acceptFileDrops();
}

}  // namespace quilm::qt
