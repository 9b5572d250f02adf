// SPDX-License-Identifier: GPL-3.0-or-later
// The data table window: one page of 1000 records following cursor 1, with alarm marking.
#pragma once

namespace quilm {

struct App;
struct UiEvent;

// The marking before any Go: values at or above the high default limit or at or below the
// low one, and error codes; only error codes while the limits leave no room between them.
void defaultMarking(App& app);

void updateTable(App& app);
void updatePanelTable(App& app);
// A new recording (a download begun or ended, a file opened): an open table shows it with
// its channels, the marks of the current rule and their counts.
void tableRecordsChanged(App& app);
// Counter and Usage of `channel` over the whole recording by the rule of the last Go.
void ChannelUsage(App& app, int channel);

int cDataTableCallBack(App& app, const UiEvent& event);
int pTableCallBack(App& app, const UiEvent& event);
int cTableExitCallBack(App& app, const UiEvent& event);
int cTableProcessCallBack(App& app, const UiEvent& event);
int sTableHiEnableCallback(App& app, const UiEvent& event);
int sTableLowEnableCallback(App& app, const UiEvent& event);
int sTableErrorEnableCallback(App& app, const UiEvent& event);

}  // namespace quilm
