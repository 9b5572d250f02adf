// SPDX-License-Identifier: GPL-3.0-or-later
// The user-interface run-time on Qt Widgets and QCustomPlot: the real windows.
#pragma once

#include <memory>
#include <string_view>

#include "core/base/Ui.h"

class QWidget;

namespace quilm {

// Creates the Qt run-time; a QApplication must exist.
std::unique_ptr<Ui> makeQtUi();

// The window of a loaded panel (for PanelId::MenuBar the scale pop-up menu), or nullptr
// when it is not loaded or `ui` is not the Qt run-time. Controls inside carry their table
// name as object name. For tests and screenshots.
QWidget* qtPanelWidget(Ui& ui, PanelId panel);

// Makes every print call of the Qt run-time `ui` write the PDF file `pdfPath` instead of
// showing the print dialog; an empty path shows the dialog again. For tests.
void qtPrintToFile(Ui& ui, std::string_view pdfPath);

}  // namespace quilm
