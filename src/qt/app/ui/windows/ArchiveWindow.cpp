// SPDX-License-Identifier: GPL-3.0-or-later
// The archive: the loggers it keeps in a table, the chosen logger's timeline with two
// cursors that pick a span, the span's fields and what to do with it.
#include "qt/app/ui/windows/Windows.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <array>

#include "core/base/Controls.h"
#include "qt/app/ui/QtChart.h"
#include "qt/app/ui/WindowBuilder.h"

namespace quilm::qt {

// Lays out the archive window top to bottom in one vertical layout, in the order the parts are
// added. Only the loggers table, the timeline and the audit table get stretch factors (2, 3 and
// 2), so spare height is shared among them 2:3:2. With 700 spare pixels, the timeline gains 300
// and each table 200, while the other rows keep their natural height.
void buildArchiveWindow(WindowBuilder& b, QWidget* w) {
  w->resize(1100, 900);
  w->setMinimumSize(800, 560);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 8);
  root->setSpacing(8);

  // Sizes both the view and the captions array below; a longer initializer list than kColumns
  // would not compile, so a new column means changing both.
  constexpr int kColumns = 9;
  QTableView* loggers = b.table(Ctl::ArchiveLoggers, "Loggers in the archive", kColumns);
  Entry& table = b.entry(Ctl::ArchiveLoggers);
  const std::array<const char*, kColumns> captions{"Identifier",   "Model",       "Records",
                                                   "First record", "Last record", "Downloads",
                                                   "Gaps",         "Conflicts",   "Last download"};
  // The cast is needed because std::array is indexed with std::size_t, while k is an int to suit
  // setCaption.
  for (int k = 0; k < kColumns; ++k)
    table.model->setCaption(k, QString::fromUtf8(captions[static_cast<std::size_t>(k)]));
  root->addWidget(table.caption);
  root->addWidget(loggers, 2);

  auto* choice = new QFormLayout;
  b.list(Ctl::ArchiveLogger, "Logger");
  b.row(choice, Ctl::ArchiveLogger);
  root->addLayout(choice);

  Chart::Options timeline;
  // One cursor for each end of the span that the From and To fields describe.
  timeline.cursors = 2;
  timeline.rightAxis = false;
  root->addWidget(b.graph(Ctl::ArchiveTimeline,
                          "Timeline: kept records (green), gaps (red), span (blue)", timeline),
                  3);

  auto* span = new QGridLayout;
  b.string(Ctl::ArchiveFrom, "From (YYYY-MM-DD hh:mm)", 19);
  b.string(Ctl::ArchiveTo, "To (YYYY-MM-DD hh:mm)", 19);
  // b.row at columns 0 and 2 leaves columns 1 and 3 for the two fields. The stretches below widen
  // those two equally while the captions keep their width.
  b.row(span, 0, 0, Ctl::ArchiveFrom);
  b.row(span, 0, 2, Ctl::ArchiveTo);
  span->setColumnStretch(1, 1);
  span->setColumnStretch(3, 1);
  root->addLayout(span);

  constexpr int kAuditColumns = 6;
  QTableView* audit = b.table(Ctl::ArchiveAudit, "Audit trail of the chosen logger", kAuditColumns);
  Entry& auditTable = b.entry(Ctl::ArchiveAudit);
  const std::array<const char*, kAuditColumns> auditCaptions{
      "Time (UTC)", "Workstation", "User", "Command", "State", "Text sent"};
  for (int k = 0; k < kAuditColumns; ++k)
    auditTable.model->setCaption(k, QString::fromUtf8(auditCaptions[static_cast<std::size_t>(k)]));
  root->addWidget(auditTable.caption);
  root->addWidget(audit, 2);

  QLabel* status = b.text(Ctl::ArchiveStatus, nullptr, true);
  // Wrapping keeps a long status text from widening the window.
  status->setWordWrap(true);
  root->addWidget(status);
  root->addLayout(buttonRow({b.button(Ctl::ArchiveOpen, "Open Span"),
                             b.button(Ctl::ArchiveExport, "Export Span"),
                             b.button(Ctl::ArchiveAuditExport, "Export Audit Trail"),
                             b.button(Ctl::ArchiveCompare, "Compare in Group Window"),
                             b.button(Ctl::ArchiveExit, "Exit")}));
  // Escape is tied to the Exit button.
  b.escapeLike(Ctl::ArchiveExit);
  // Called without controls, unlike the group window, which names its eight file buttons.
  b.acceptFileDrops();
}

}  // namespace quilm::qt
