// SPDX-License-Identifier: GPL-3.0-or-later
// The download: storing each data record as it arrives, the end-of-download verdict, and
// the main window's Start and Stop buttons.
#pragma once

namespace quilm {

struct App;
struct UiEvent;

// The records of a download begin, as the download request goes out: they take the
// identified logger's description, and the main window follows them.
void beginDownload(App& app);
// Takes the record in dev.eValue1..3 (dev.eValueWhole telling which arrived whole) into
// the download recording, and shows the progress.
void updatePoint(App& app);
void updateAllPoint(App& app);
int cStartCallBack(App& app, const UiEvent& event);
int cEndCallBack(App& app, const UiEvent& event);
// A click on the chart's heading: forgets the records in memory, after asking when there are any.
int tTitle1CallBack(App& app, const UiEvent& event);
// A signal asked the program to end (SIGTERM, SIGINT, SIGHUP): a running download stops as
// with the Stop button and is kept as stopped.
void stopForSignal(App& app);

}  // namespace quilm
