// The user-interface run-time on Qt Widgets and QCustomPlot: the real windows.
#pragma once

#include <memory>

#include "app/ui/Ui.h"

class QWidget;

namespace quilm {

// Creates the Qt run-time; a QApplication must exist.
std::unique_ptr<Ui> makeQtUi();

// The window of a loaded panel (for PanelId::MenuBar the scale pop-up menu), or nullptr
// when it is not loaded or `ui` is not the Qt run-time. Controls inside carry their table
// name as object name. For tests and screenshots.
QWidget* qtPanelWidget(Ui& ui, PanelId panel);

}  // namespace quilm
