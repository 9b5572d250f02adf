// SPDX-License-Identifier: GPL-3.0-or-later
// The group window's state: eight slots, each with its own records, colour and lines, under
// one offset, range and cursor.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "model/device/RecordStore.h"
#include "model/device/Recording.h"
#include "model/views/TimeAxis.h"

namespace quilm {

inline constexpr int kGroupSlots = 8;
// Eight hues told apart at a glance, each dark enough to read as thin lines and text on the
// white chart (a contrast of at least 4.5 to 1).
inline constexpr std::array<int, kGroupSlots> kGroupDefaultColors{
    0x1F4E9A, 0xB22222, 0xC05800, 0x8B6F00, 0x1E7B1E, 0x6A3D9A, 0x00708A, 0x505050};
// The read-out of a slot whose recording ends before the cursor.
inline constexpr std::string_view kGroupPastEnd = "- - - - - - - - - - - - - - - -";

struct GroupSlot {
  // The slot's records; made at its first file (192000 bytes) and kept for later ones.
  std::unique_ptr<Recording> rec;
  bool loaded = false;
  int groupColors = 0;
  // By channel, the handles of the slot's line and of its name on the chart; 0 = not drawn.
  std::array<int, 3> lineHandles{};
  std::array<int, 3> nameHandles{};

  std::int32_t groupLength() const { return loaded && rec ? rec->store.loggedLength : 0; }
  bool plotted(int channel) const { return lineHandles[static_cast<std::size_t>(channel)] != 0; }
};

struct GroupState {
  std::array<GroupSlot, kGroupSlots> groupSlots;
  std::int32_t vChartOffset = 0;
  std::int32_t vChartGain = 1000;
  std::int32_t vCursorX = 0;
  // The cursor is placed inside the records when the empty chart gets its first; until then
  // it stands where the run-time put it, on the axis.
  bool cursorPlaced = false;
  char logNo = 'A';
  bool fRhLogger = false;  // a humidity file was loaded: the right axis shows %RH for good
  // The unit, 'C' or 'F', all temperatures are drawn in: that of the file loaded first into
  // the empty chart, kept until the chart is empty again (0 then). Slots of the other unit
  // are converted, and their legend entries say so.
  char chartUnit = 0;
  // Slots lined up by the clock time of their records instead of by record position: then
  // the offset, range and cursor count steps of `timeAxis`, worked out at each redraw.
  bool alignByTime = false;
  TimeAxis timeAxis;
  std::int32_t offsetPositions = kStoreRecords;  // the first-record field's highest value
};

}  // namespace quilm
