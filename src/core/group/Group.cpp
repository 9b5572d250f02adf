// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/group/Group.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/files/DataFiles.h"
#include "core/local/Local.h"
#include "model/base/FileIo.h"
#include "model/clock/Clock.h"
#include "model/files/DataFileFormat.h"
#include "model/files/RecordingFile.h"
#include "model/views/ChartSeries.h"
#include "model/views/CursorReadout.h"
#include "model/views/TimeAxis.h"
#include "model/views/TimeTicks.h"

namespace quilm {

namespace {

constexpr Ctl kChart = Ctl::GroupChart;
// Clock times along the x axis when the slots are aligned by time.
constexpr int kTimeLabels = 6;

char letterOf(int slot) {
  return static_cast<char>('A' + slot);
}

bool isSlot(int slot) {
  return slot >= 0 && slot < kGroupSlots;
}

// The slot whose control sent `event`, or -1.
int slotOf(const UiEvent& event, Ctl first) {
  const int slot = static_cast<int>(event.ctl) - static_cast<int>(first);
  return isSlot(slot) ? slot : -1;
}

GroupSlot& slotAt(App& app, int slot) {
  return app.group.groupSlots[static_cast<std::size_t>(slot)];
}

void setStatus(App& app, std::string_view text) {
  app.ui.setText(Ctl::GroupStatus, text);
}

std::span<const std::uint32_t> slotTimes(const GroupSlot& s) {
  if (s.groupLength() < 1) return {};
  return std::span<const std::uint32_t>(s.rec->store.rtcPtr)
      .first(static_cast<std::size_t>(s.groupLength()));
}

TimeAxis slotsTimeAxis(const GroupState& g) {
  std::vector<TimedSeries> series;
  for (const GroupSlot& s : g.groupSlots) {
    if (s.groupLength() > 0) series.push_back({slotTimes(s), s.rec->interval});
  }
  return timeAxisOf(series);
}

bool isFahrenheit(char unit) {
  return unit == 'F' || unit == 'f';
}

bool anyLoaded(const GroupState& g, int except) {
  for (int slot = 0; slot < kGroupSlots; ++slot) {
    if (slot != except && g.groupSlots[static_cast<std::size_t>(slot)].loaded) return true;
  }
  return false;
}

// Whether the slot's temperatures are drawn in another unit than its file's.
bool converted(const GroupState& g, const GroupSlot& s) {
  return g.chartUnit != 0 && isFahrenheit(s.rec->unit) != isFahrenheit(g.chartUnit);
}

// The left axis names the unit all temperatures are drawn in; the right axis carries
// humidity once any humidity file was loaded.
void showAxes(App& app) {
  if (app.group.chartUnit != 0) {
    const bool fahrenheit = isFahrenheit(app.group.chartUnit);
    app.ui.setAxisName(kChart, Axis::Left,
                       fahrenheit ? orDefault(app.tx.wTempF, "Temperature (°F)")
                                  : orDefault(app.tx.wTempC, "Temperature (°C)"));
  }
  const bool rh = app.group.fRhLogger;
  app.ui.setAxisLabelsVisible(kChart, Axis::Right, rh);
  app.ui.setAxisName(kChart, Axis::Right, rh ? orDefault(app.tx.wRhAxis, "%Rh") : "");
}

// The slot's channels share its colour and are told apart by their lines: solid for the
// first temperature, dashed for the second, dotted for humidity. Dots on every record would
// fill the gaps of a dashed line, so only the solid line carries them.
LineDash channelDash(int channel) {
  switch (channel) {
    case kChannelTemp2:
      return LineDash::Dashed;
    case kChannelRh:
      return LineDash::Dotted;
    default:
      return LineDash::Solid;
  }
}

void labelEmptySlot(App& app, int slot) {
  app.ui.setLabel(groupFileButton(slot),
                  std::string(1, letterOf(slot)) + "  " + app.tx.wRetrieveFile);
}

const std::string& channelName(const App& app, int index, int channel) {
  return channelWord(app.tx, index, channel);
}

// "C:date time" and the slot's values at `position`, as each read-out shows them.
std::string readoutOf(const App& app, int slot, int position) {
  const GroupSlot& s = app.group.groupSlots[static_cast<std::size_t>(slot)];
  const RecordStore& store = s.rec->store;
  const DateTimeText when =
      cRtc2Rtc(store.rtcPtr[static_cast<std::size_t>(position)], app.local.dateOrder);
  std::string text(1, letterOf(slot));
  text += ':';
  text += when.date;
  text += ' ';
  text += when.time;
  // The values read as the chart draws them, in the chart's unit.
  const bool convert = converted(app.group, s);
  const bool fahrenheit = isFahrenheit(s.rec->unit) != convert;
  for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
    if (!hasChannel(s.rec->index, channel)) continue;
    double value = storedValue(store, channel, position);
    if (channel == kChannelRh) {
      text += BuildValStr(value, app.tx.wRhUnit);
      continue;
    }
    if (convert) value = convertedTemperature(value, fahrenheit);
    text += BuildValStr(value, app.tx.wDegree[fahrenheit ? 1 : 0]);
  }
  return text;
}

}  // namespace

void getDefaultMSetting(App& app) {
  getGroupWindow(app);
  Ui& ui = app.ui;
  // The offset and range fields are highlighted only while they have the focus.
  ui.setFieldHighlight(Ctl::GroupOffset, false);
  ui.setFieldHighlight(Ctl::GroupRange, false);
  for (int slot = 0; slot < kGroupSlots; ++slot) {
    GroupSlot& s = slotAt(app, slot);
    s.groupColors = kGroupDefaultColors[static_cast<std::size_t>(slot)];
    ui.setNumber(groupColor(slot), s.groupColors);
    labelEmptySlot(app, slot);
  }
  showAxes(app);
}

namespace {

// The positions the window can start at: by time, the slots may lie further apart than
// one memory holds.
int windowPositions(const GroupState& g) {
  return g.alignByTime
             ? static_cast<int>(std::clamp<std::int64_t>(g.timeAxis.steps, kStoreRecords, INT_MAX))
             : kStoreRecords;
}

}  // namespace

void getGroupWindow(App& app) {
  GroupState& g = app.group;
  // The field shows the first record from 1; the window's offset counts from 0.
  const int positions = windowPositions(g);
  const double offset = app.ui.number(Ctl::GroupOffset) - 1.0;
  g.vChartOffset =
      std::isfinite(offset) ? static_cast<int>(std::clamp(offset, 0.0, double(positions - 1))) : 0;
  g.vChartGain = std::clamp(app.ui.listValue(Ctl::GroupRange), 0, kStoreRecords);
  if (g.vChartOffset + g.vChartGain > positions - 1) g.vChartGain = positions - g.vChartOffset;
}

int maxPoint(const GroupState& group, int length) {
  return windowLength(length, group.vChartOffset, group.vChartGain);
}

void updateMChannelChart(App& app, int channel, int slot) {
  if (!isSlot(slot) || channel < kChannelTemp || channel > kChannelRh) return;
  GroupSlot& s = slotAt(app, slot);
  const auto k = static_cast<std::size_t>(channel);
  s.lineHandles[k] = 0;
  s.nameHandles[k] = 0;
  if (!s.loaded || !s.rec) return;
  if (!app.group.alignByTime && maxPoint(app.group, s.groupLength()) < 1) return;
  const GroupState& g = app.group;
  // By position the window is records offset … offset + range of every slot; by time, each
  // slot's records whose time lies in the window's steps, drawn where their time falls.
  int offset = g.vChartOffset;
  int range = g.vChartGain;
  if (g.alignByTime) {
    const RecordRun run = recordsInWindow(g.timeAxis, slotTimes(s), g.vChartOffset, g.vChartGain);
    offset = static_cast<int>(run.first);
    range = run.count;
  }
  auto& values = app.chart.tmpValArray;
  const SeriesWindow window =
      chartSeries(s.rec->store, channel, offset, range, values, app.chart.chartFlag);
  if (window.count < 1) return;
  const Axis axis = channel == kChannelRh ? Axis::Right : Axis::Left;
  const std::span<double> line(values.data() + window.first,
                               static_cast<std::size_t>(window.count));
  std::vector<double> x;
  if (g.alignByTime) {
    x.reserve(line.size());
    for (std::size_t k = 0; k < line.size(); ++k)
      x.push_back(g.timeAxis.xOf(s.rec->store.rtcPtr[window.first + k]) - g.vChartOffset);
  }
  const std::string name =
      std::string(1, letterOf(slot)) + ":" + channelName(app, s.rec->index, channel);
  PlotStyle style{s.groupColors, Marker::None,      true, axis, channelDash(channel),
                  name,          slot * 3 + channel};
  if (style.dash == LineDash::Solid) style.marker = Marker::Dot;
  if (channel != kChannelRh && converted(app.group, s)) {
    const bool fahrenheit = isFahrenheit(app.group.chartUnit);
    for (double& v : line)
      v = convertedTemperature(v, fahrenheit);
    style.legend += " (" + orDefault(app.tx.wGroupConvertedFrom, "converted from") + " " +
                    app.tx.wDegree[fahrenheit ? 0 : 1] + ")";
  }
  s.lineHandles[k] =
      x.empty() ? app.ui.plotY(kChart, line, style) : app.ui.plotXY(kChart, x, line, style);
  s.nameHandles[k] = app.ui.plotText(kChart, x.empty() ? 0.0 : x.front(),
                                     static_cast<float>(line.front()), name, s.groupColors, axis);
}

namespace {

// Takes the slot's lines and names off the chart.
void deleteSlotPlots(App& app, GroupSlot& s) {
  for (std::size_t k = 0; k < s.lineHandles.size(); ++k) {
    if (s.lineHandles[k] != 0) app.ui.deletePlot(kChart, s.lineHandles[k]);
    if (s.nameHandles[k] != 0) app.ui.deletePlot(kChart, s.nameHandles[k]);
  }
  s.lineHandles = {};
  s.nameHandles = {};
}

void drawSlot(App& app, int slot) {
  GroupSlot& s = slotAt(app, slot);
  deleteSlotPlots(app, s);
  if (!s.loaded) return;
  for (int channel = kChannelTemp; channel <= kChannelRh; ++channel) {
    if (hasChannel(s.rec->index, channel)) updateMChannelChart(app, channel, slot);
  }
}

// By position the x axis counts records from the offset; by time it shows the clock.
void showXAxis(App& app) {
  const GroupState& g = app.group;
  Ui& ui = app.ui;
  ui.setXOffset(kChart, g.vChartOffset + 1.0);
  ui.clearXLabels(kChart);
  ui.setAxisName(kChart, Axis::Bottom,
                 g.alignByTime ? orDefault(app.tx.wGroupAxisTime, "Date/Time")
                               : orDefault(app.tx.wGroupAxisRecord, "Record no."));
  ui.setXShowsLabels(kChart, g.alignByTime);
  if (!g.alignByTime || g.timeAxis.steps == 0) return;
  // Ticks on round times of the window's clock span, each where its moment lies.
  const double width = std::max(1, g.vChartGain - 1);
  const double from = std::ceil(g.timeAxis.timeAt(g.vChartOffset));
  const double to = std::floor(g.timeAxis.timeAt(g.vChartOffset + width));
  if (!(from >= 0.0) || !(to <= kLastDatedCounter) || to < from) return;
  const TimeTicks ticks = roundTimeTicks(static_cast<std::uint32_t>(from),
                                         static_cast<std::uint32_t>(to), kTimeLabels - 1);
  for (const std::uint32_t t : ticks.times) {
    const DateTimeText when = cRtc2Rtc(t, app.local.dateOrder);
    ui.addXLabel(kChart, g.timeAxis.xOf(t) - g.vChartOffset,
                 timeTickLabel(ticks, when.date, when.time));
  }
}

}  // namespace

namespace {

// The first records on an empty chart bring the cursor a quarter of the way into them, where
// it reads a record of every slot that reaches so far (on the axis it would read the edge).
void placeCursorInData(App& app) {
  GroupState& g = app.group;
  std::int64_t shown = 0;  // x units of the window that hold records
  for (const GroupSlot& s : g.groupSlots) {
    if (s.groupLength() < 1) continue;
    const std::int64_t reach =
        g.alignByTime ? g.timeAxis.steps - g.vChartOffset : s.groupLength() - g.vChartOffset;
    shown = std::max(shown, std::min<std::int64_t>(reach, g.vChartGain));
  }
  if (shown < 1) {
    g.cursorPlaced = false;  // an empty chart: the next records place it again
    return;
  }
  if (g.cursorPlaced) return;
  g.cursorPlaced = true;
  app.ui.setCursorX(kChart, 1, std::floor(static_cast<double>(shown - 1) / 4.0));
}

}  // namespace

void updateMTempChart(App& app, int all) {
  GroupState& g = app.group;
  const TimeAxis before = g.timeAxis;
  g.timeAxis = slotsTimeAxis(g);
  if (const int positions = windowPositions(g); positions != g.offsetPositions) {
    g.offsetPositions = positions;
    app.ui.setRange(Ctl::GroupOffset, 1.0, positions);
  }
  getGroupWindow(app);
  showXAxis(app);
  showAxes(app);
  // A slot that moves the axis (an earlier start, a shorter interval) moves every slot.
  const bool moved =
      g.alignByTime && (before.base != g.timeAxis.base || before.step != g.timeAxis.step);
  const int changed = g.logNo - 'A';
  for (int slot = 0; slot < kGroupSlots; ++slot) {
    if (all != 0 || moved || slot == changed) drawSlot(app, slot);
  }
  placeCursorInData(app);
  updateMCursorLocation(app);
}

void updateMCursorLocation(App& app) {
  Ui& ui = app.ui;
  GroupState& g = app.group;
  ui.setCursorSnap(kChart, true);
  const double x = ui.cursorX(kChart, 1) + g.vChartOffset;
  const double at = std::trunc(x + 0.001);
  g.vCursorX = std::isfinite(at) && at >= 0.0 && at < INT_MAX ? static_cast<int>(at) : -1;
  for (int slot = 0; slot < kGroupSlots; ++slot) {
    const GroupSlot& s = g.groupSlots[static_cast<std::size_t>(slot)];
    if (!s.plotted(kChannelTemp)) continue;
    // By time, each slot reads the record that holds at the cursor's clock time.
    const int record = g.alignByTime
                           ? recordAtTime(slotTimes(s), s.rec->interval, g.timeAxis.timeAt(x))
                           : g.vCursorX;
    if (record < 0 || record >= s.groupLength()) {
      ui.setText(groupReadout(slot), kGroupPastEnd);
    } else {
      ui.setText(groupReadout(slot), localizedDecimals(app.tx, readoutOf(app, slot, record)));
    }
  }
}

bool loadGroupFile(App& app, int slot, const std::string& path) {
  if (!isSlot(slot)) return false;
  Ui& ui = app.ui;
  std::string bytes;
  if (const int why = readWholeFile(path, bytes); why != 0) {
    ui.messagePopup(app.tx.warn[15], path + "\n" + readFailureText(app, why));
    return false;
  }
  GroupSlot& s = slotAt(app, slot);
  datafile::DataFileHeader previous;
  if (s.rec) previous.currDeviceId = s.rec->index;
  const std::optional<datafile::DataFileRead> asked = readDataFileAsking(app, bytes, previous);
  if (!asked) return false;
  const datafile::DataFileRead& read = *asked;
  if (read.status != datafile::DataFileStatus::Read) {
    ui.messagePopup(app.tx.warn[15], path + "\n" + refusedIndexText(app, read));
    return false;
  }

  showGroupRecords(app, slot, read, path, FileNamePrintOut(path));
  std::string done = app.tx.msg[4] + " " + letterOf(slot) + " ";
  if (const std::string notes = readingNotes(app, read); !notes.empty()) done += notes;
  setStatus(app, done);
  return true;
}

void showGroupRecords(App& app, int slot, const datafile::DataFileRead& read,
                      const std::string& path, std::string_view name) {
  if (!isSlot(slot)) return;
  GroupSlot& s = slotAt(app, slot);
  if (!s.rec) s.rec = std::make_unique<Recording>();
  Recording& rec = *s.rec;
  datafile::takeFileRecording(rec, read, path);
  s.loaded = true;
  if (!anyLoaded(app.group, slot)) app.group.chartUnit = isFahrenheit(rec.unit) ? 'F' : 'C';
  if (hasChannel(rec.index, kChannelRh)) app.group.fRhLogger = true;
  app.group.logNo = letterOf(slot);
  app.ui.setLabel(groupFileButton(slot), std::string(1, letterOf(slot)) + "  " + std::string(name));
  const std::string word = app.tx.wRetrieveFile + " " + letterOf(slot);
  setStatus(app, pointsText(app, word, rec.store.loggedLength));
  updateMTempChart(app, 0);
}

int firstEmptyGroupSlot(const GroupState& group) {
  for (int slot = 0; slot < kGroupSlots; ++slot) {
    if (!group.groupSlots[static_cast<std::size_t>(slot)].loaded) return slot;
  }
  return -1;
}

void setGroupAlignByTime(App& app, bool byTime) {
  GroupState& g = app.group;
  app.ui.setListValue(Ctl::GroupAlign, byTime ? 1 : 0);
  if (g.alignByTime == byTime) return;
  g.alignByTime = byTime;
  // Records and steps are different counts: the window starts again at the beginning.
  app.ui.setNumber(Ctl::GroupOffset, 1.0);
  updateMTempChart(app, 1);
}

void emptyGroupSlot(App& app, int slot) {
  if (!isSlot(slot)) return;
  GroupSlot& s = slotAt(app, slot);
  s.loaded = false;
  if (s.rec) s.rec->store.loggedLength = 0;
  labelEmptySlot(app, slot);
  app.ui.setText(groupReadout(slot), "");
  deleteSlotPlots(app, s);
  if (!anyLoaded(app.group, -1)) {
    app.group.chartUnit = 0;
    app.group.cursorPlaced = false;  // the next records place the cursor again
  }
  // The axis may have depended on this slot.
  if (app.group.alignByTime) updateMTempChart(app, 1);
}

int cGroupCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) showGroupWindow(app);
  return 0;
}

void showGroupWindow(App& app) {
  localGroupFilesWindow(app);
  // The language's words refilled the alignment list.
  app.ui.setListValue(Ctl::GroupAlign, app.group.alignByTime ? 1 : 0);
  showXAxis(app);
  for (int slot = 0; slot < kGroupSlots; ++slot) {
    if (!slotAt(app, slot).loaded) labelEmptySlot(app, slot);
  }
  showAxes(app);
  app.ui.showPanel(app.win.idMonitors);
}

int pMonitorsCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Close) app.ui.hidePanel(app.win.idMonitors);
  if (event.event == Event::FilesDropped) fillGroupSlots(app, app.ui.droppedFiles(), -1);
  return 0;
}

void fillGroupSlots(App& app, std::span<const std::string> paths, int target) {
  if (paths.empty()) return;
  // The slot dropped on takes the first file, as choosing one there would; the others,
  // like a drop on the window, go only where nothing would be lost.
  int slot = isSlot(target) ? target : 0;
  bool replace = isSlot(target);
  std::size_t left = paths.size();
  for (const std::string& path : paths) {
    while (slot < kGroupSlots && !replace && slotAt(app, slot).loaded)
      ++slot;
    if (slot >= kGroupSlots) break;
    --left;
    app.files.fileName = path;
    // A file that cannot be read keeps its slot free for the next one.
    if (loadGroupFile(app, slot, path)) {
      replace = false;
      ++slot;
    }
  }
  if (left == 0) return;
  const std::string words =
      orDefault(app.tx.wGroupDropNoSlot, "dropped files found no empty slot and were left out.");
  const std::string before = app.ui.text(Ctl::GroupStatus);
  setStatus(app, (before.empty() ? "" : before + " ") + std::to_string(left) + " " + words);
}

int cFileCallBack(App& app, const UiEvent& event) {
  const int slot = slotOf(event, Ctl::GroupFileA);
  if (slot < 0) return 0;
  if (event.event == Event::RightClick) {
    if (!slotAt(app, slot).loaded) return 0;
    const std::string item = orDefault(app.tx.wGroupEmptySlot, "Empty this slot");
    if (app.ui.runContextMenu(std::span(&item, 1), event.data1, event.data2) == 0) {
      emptyGroupSlot(app, slot);
    }
    return 0;
  }
  if (event.event == Event::FilesDropped) {
    fillGroupSlots(app, app.ui.droppedFiles(), slot);
    return 0;
  }
  if (event.event != Event::Commit) return 0;
  const auto chosen =
      app.ui.fileSelectPopup(dialogFolder(app.local.retrievePath), app.tx.wRetrieveFile, false);
  if (!chosen || chosen->empty()) return 0;
  app.files.fileName = *chosen;
  loadGroupFile(app, slot, app.files.fileName);
  return 0;
}

int sColorCallBack(App& app, const UiEvent& event) {
  const int slot = slotOf(event, Ctl::GroupColorA);
  if (slot < 0 || event.event != Event::Commit) return 0;
  GroupSlot& s = slotAt(app, slot);
  s.groupColors = static_cast<int>(app.ui.number(groupColor(slot))) & 0xFFFFFF;
  if (s.plotted(kChannelTemp)) app.group.logNo = letterOf(slot);
  updateMTempChart(app, 0);
  return 0;
}

int sMChartOffsetCallBack(App& app, const UiEvent& event) {
  switch (event.event) {
    case Event::Commit:
      updateMTempChart(app, 1);
      app.ui.setFieldHighlight(Ctl::GroupOffset, true);
      break;
    case Event::GotFocus:
    case Event::LostFocus:
      app.ui.setFieldHighlight(Ctl::GroupOffset, event.event == Event::GotFocus);
      break;
    default:
      break;
  }
  return 0;
}

int sMChartGainCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) updateMTempChart(app, 1);
  if (event.event == Event::GotFocus || event.event == Event::LostFocus) {
    app.ui.setFieldHighlight(Ctl::GroupRange, event.event == Event::GotFocus);
  }
  return 0;
}

int sGroupAlignCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit)
    setGroupAlignByTime(app, app.ui.listValue(Ctl::GroupAlign) == 1);
  return 0;
}

int mMChartCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) updateMCursorLocation(app);
  return 0;
}

}  // namespace quilm
