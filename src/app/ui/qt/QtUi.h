// The user-interface run-time on Qt Widgets and QCustomPlot: the real windows.
#pragma once

#include <memory>

#include "app/ui/Ui.h"

namespace quilm {

// Creates the Qt run-time; a QApplication must exist.
std::unique_ptr<Ui> makeQtUi();

}  // namespace quilm
