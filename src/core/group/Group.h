// SPDX-License-Identifier: GPL-3.0-or-later
// The group window: up to eight saved data files overlaid in one chart, each in a slot
// lettered A to H with its own colour and read-out, all under one offset and range.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/base/state/GroupState.h"
#include "model/files/DataFileFormat.h"

namespace quilm {

struct App;
struct UiEvent;

void getDefaultMSetting(App& app);
int cGroupCallBack(App& app, const UiEvent& event);
int pMonitorsCallBack(App& app, const UiEvent& event);
int cFileCallBack(App& app, const UiEvent& event);
int sColorCallBack(App& app, const UiEvent& event);
int sMChartOffsetCallBack(App& app, const UiEvent& event);
int sMChartGainCallBack(App& app, const UiEvent& event);
int mMChartCallBack(App& app, const UiEvent& event);
int sGroupAlignCallBack(App& app, const UiEvent& event);

// Reads the group's display controls into vChartOffset (the first record field less one)
// and vChartGain.
void getGroupWindow(App& app);
// Redraws the group chart: with `all` set every loaded slot, else only the slot `logNo`
// (a file loaded or a colour changed), the other slots' lines left as drawn.
void updateMTempChart(App& app, int all);
void updateMChannelChart(App& app, int channel, int slot);
int maxPoint(const GroupState& group, int length);
void updateMCursorLocation(App& app);

// Loads the file at `path` into `slot`; false (with a box saying why) when it cannot be.
bool loadGroupFile(App& app, int slot, const std::string& path);
// Loads dropped files: from `target` on when it is a slot (which takes the first file even
// when loaded), else from the first slot, into the empty slots in order. A file that
// cannot be read is reported and skipped; files left over are counted on the status line.
void fillGroupSlots(App& app, std::span<const std::string> paths, int target);
// Shows the window in the language's words.
void showGroupWindow(App& app);
// Shows `read` in `slot` (its button naming it `name`) and redraws; `path` is where the
// records came from ("" when not from a file).
void showGroupRecords(App& app, int slot, const datafile::DataFileRead& read,
                      const std::string& path, std::string_view name);
// The first slot that holds nothing, or -1.
int firstEmptyGroupSlot(const GroupState& group);
// Lines the slots up by the clock time of their records (else by record position, as at
// the start) and redraws them all.
void setGroupAlignByTime(App& app, bool byTime);
// Empties a slot: its lines and its read-out go.
void emptyGroupSlot(App& app, int slot);

}  // namespace quilm
