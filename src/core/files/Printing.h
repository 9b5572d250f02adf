// SPDX-License-Identifier: GPL-3.0-or-later
// The print commands: a picture of a window, and the text report of a record range.
#pragma once

namespace quilm {

struct App;
struct UiEvent;

// Print button of a window with a chart: a picture of that window.
int cPrintGraphCallBack(App& app, const UiEvent& event);
// Print button of the statistics window: a picture of it.
int cPrintCallBack(App& app, const UiEvent& event);
// Print button of the data-table window: the report.
int cTablePrintCallBack(App& app, const UiEvent& event);
// Asks for a record range and prints the report of those records.
void reportAll(App& app);

}  // namespace quilm
