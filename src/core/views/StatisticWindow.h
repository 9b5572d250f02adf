// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window: figures and a histogram of one channel, over the whole recording
// and between the main chart's cursors. The arithmetic is in views/Statistics.h; this shows it.
#pragma once

#include <string>

namespace quilm {

struct App;
struct UiEvent;

// Both sections' histogram titles and the unit captions of their x read-outs for `channel`.
void updateChannelStatistic(App& app, int channel);
// The channel list for the current layout.
void updatePanelStatistic(App& app);
void WholeChannelStatistic(App& app, int channel);
void CursorChannelStatistic(App& app, int channel);

// The title naming the logger or the file the records in memory came from (asks nobody
// anything).
std::string whoAreYou(App& app);

int cStatisticsCallBack(App& app, const UiEvent& event);
int pStatisticCallBack(App& app, const UiEvent& event);
int cStatisticExitCallBack(App& app, const UiEvent& event);
int sStatisticChannelCallBack(App& app, const UiEvent& event);
int sStatisticRange1CallBack(App& app, const UiEvent& event);
int sStatisticRange2CallBack(App& app, const UiEvent& event);
int mHistogram1Callback(App& app, const UiEvent& event);
int mHistogram2Callback(App& app, const UiEvent& event);

}  // namespace quilm
