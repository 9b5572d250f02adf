// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog with file types, as the spreadsheet export uses it: the type offered
// first, the type the user leaves chosen, and cancelling.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "core/base/Ui.h"
#include "qt/app/ui/QtUi.h"

namespace quilm {
namespace {

// Opens the Qt save dialog through saveAsPopup with these two file types, and checks from inside
// the running dialog which type was offered first, then the returned path and type index, and
// finally that cancelling gives no choice.
const std::array<std::string, 2> kTypes{"Comma (*.csv)", "Semicolon (*.csv)"};

TEST(QtSaveAsPopup, ReturnsThePathAndTheTypeLeftChosen) {
  auto ui = makeQtUi();
  const std::string dir = ::testing::TempDir();
  struct Case {
    int offered;
    int chosen;  // -1: leave the offered one
  };
  for (const Case c : {Case{0, -1}, Case{1, -1}, Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(std::to_string(c.offered) + " " + std::to_string(c.chosen));
    std::string offeredFilter;
    // A zero-delay timer fires inside the dialog's own event loop, so it can read and drive the
    // dialog while saveAsPopup waits in it.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      offeredFilter = dialog->selectedNameFilter().toStdString();
      if (c.chosen >= 0) dialog->selectNameFilter(QString::fromStdString(kTypes[c.chosen]));
      dialog->selectFile(QString::fromStdString(dir + "/export.csv"));
      static_cast<QDialog*>(dialog)->accept();
    });
    const auto choice = ui->saveAsPopup(dir, "Export", kTypes, c.offered);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(offeredFilter, kTypes[static_cast<std::size_t>(c.offered)]);
    EXPECT_EQ(std::filesystem::path(choice->path).filename(), "export.csv");
    // The type is an index into kTypes: a filter changed in the dialog wins, otherwise the offered
    // one is returned.
    EXPECT_EQ(choice->type, c.chosen >= 0 ? c.chosen : c.offered);
  }

  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialog->reject();
    }
  });
  EXPECT_EQ(ui->saveAsPopup(dir, "Export", kTypes, 0), std::nullopt);
}

}  // namespace
}  // namespace quilm
