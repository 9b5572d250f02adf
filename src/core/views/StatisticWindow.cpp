// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/views/StatisticWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/local/Local.h"
#include "model/files/DataFileFormat.h"
#include "model/views/Statistics.h"
#include "model/views/TablePage.h"

namespace quilm {

namespace {

// The colour of the histogram bars in both sections.
constexpr int kBarColor = 0xFF0000;

// The controls of one section.
struct Section {
  // The controls of one section. kWhole covers the whole recording, and kBetween the records
  // between the main chart's cursors.
  Ctl intervals, maximum, minimum, mean, deviation, count, kinetic, histogram, cursorX, cursorY;
};
constexpr Section kWhole{Ctl::StatIntervals1, Ctl::StatMax1,       Ctl::StatMin1,
                         Ctl::StatMean1,      Ctl::StatStdDev1,    Ctl::StatNum1,
                         Ctl::StatKinetic1,   Ctl::StatHistogram1, Ctl::StatCursorX1,
                         Ctl::StatCursorY1};
constexpr Section kBetween{Ctl::StatIntervals2, Ctl::StatMax2,       Ctl::StatMin2,
                           Ctl::StatMean2,      Ctl::StatStdDev2,    Ctl::StatNum2,
                           Ctl::StatKinetic2,   Ctl::StatHistogram2, Ctl::StatCursorX2,
                           Ctl::StatCursorY2};

// A layout number outside 0..3 is treated as the temperature-only layout.
Layout currentLayout(const App& app) {
  const int layout = LOGGER_TYPE(app.download.index);
  return layout >= 0 && layout <= 3 ? static_cast<Layout>(layout) : Layout::Temp;
}

// Figures of a temperature keep two decimals (the mean lies between tenths); the
// deviation four, since a narrow spread would otherwise show as 0.00.
std::string fixed(const Texts& tx, double value, int decimals) {
  char buf[48];
  // The number is printed with a point and then rewritten with the language's decimal sign by
  // localizedDecimals.
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return localizedDecimals(tx, buf);
}

int intervalsOf(const App& app, const Section& s) {
  const double n = app.ui.number(s.intervals);
  // An interval count that is not a number gives 1. Others are clamped to
  // 1..kHistogramIntervalsMax and truncated: 0 gives 1, and 2.7 gives 2.
  if (!std::isfinite(n)) return 1;
  return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(kHistogramIntervalsMax)));
}

void showCursor(App& app, const Section& s) {
  // The cursor's x is a value shown with two decimals; its y is a count of records, shown with
  // none.
  app.ui.setText(s.cursorX, fixed(app.tx, app.ui.cursorX(s.histogram, 1), 2));
  app.ui.setText(s.cursorY, fixed(app.tx, app.ui.cursorY(s.histogram, 1), 0));
}

void showSection(App& app, const Section& s, const SectionFigures& f) {
  Ui& ui = app.ui;
  // The figures are written whether or not they were computed, and the old histogram is always
  // removed. An uncomputed section therefore shows its texts and no bars.
  ui.setText(s.maximum, fixed(app.tx, f.maximum, 2));
  ui.setText(s.minimum, fixed(app.tx, f.minimum, 2));
  ui.setText(s.mean, fixed(app.tx, f.mean, 2));
  ui.setText(s.deviation, fixed(app.tx, f.deviation, 4));
  ui.setText(s.count, std::to_string(f.count));
  ui.setText(s.kinetic, f.meanKinetic ? fixed(app.tx, *f.meanKinetic, 2) : std::string{});
  ui.deletePlots(s.histogram);
  if (!f.computed) return;  // the cursor read-outs keep what they showed
  const HistogramBars& h = f.histogram;
  // The bar count is capped at kHistogramIntervalsMax, so the two spans never run past their
  // arrays.
  const auto bars = static_cast<std::size_t>(std::clamp(h.intervals, 0, kHistogramIntervalsMax));
  ui.setAxisRange(s.histogram, Axis::Bottom, h.base, h.top);
  // The count axis reaches one above the tallest bar.
  ui.setAxisRange(s.histogram, Axis::Left, 0.0, h.largest + 1.0);
  ui.plotBars(s.histogram, std::span<const double>(h.positions).first(bars),
              std::span<const int>(h.counts).first(bars), kBarColor);
  showCursor(app, s);
}

// The channel's column and quantity, or nothing for a channel the layout lacks.
std::span<const double> columnOf(const App& app, int channel) {
  // For a channel the current layout lacks, the statistics get an empty column.
  if (!layoutHasChannel(currentLayout(app), channel)) return {};
  return channelColumn(app.store, channel);
}

const std::string& temperatureWord(const App& app, int channel) {
  // Models with the kT1T2Names ability get the T1/T2 words for both temperatures.
  const bool t1t2 = hasAbility(app.download.index, kT1T2Names);
  if (channel == kChannelTemp2) return t1t2 ? app.tx.wTemperature2_KBX22 : app.tx.wTemperature2;
  return t1t2 ? app.tx.wTemperature_KBX22 : app.tx.wTemperature;
}

int selectedChannel(const App& app) {
  // The list value is the channel number that updatePanelStatistic gave the item.
  return app.ui.listValue(Ctl::StatChannel);
}

}  // namespace

void updateChannelStatistic(App& app, int channel) {
  Ui& ui = app.ui;
  const Texts& tx = app.tx;
  // Channel 0 and 1 pick the temperature titles; any other channel picks the humidity title.
  const std::string& title = channel == 0   ? tx.wHistogramT
                             : channel == 1 ? tx.wHistogramT2
                                            : tx.wHistogramR;
  ui.setLabel(Ctl::StatHistogram1, title);
  ui.setLabel(Ctl::StatHistogram2, title);
  // Chosen as a view, copied once: GCC 12 warns falsely (-Wrestrict) on assigning a
  // literal to a short string under the sanitizers.
  std::string_view unitWord = "  ";
  // Humidity's x read-outs get "%". Temperatures get the degree word of the recording's unit, or
  // blanks for an unknown unit.
  if (channel == kChannelRh) {
    unitWord = "%";
  } else if (app.download.unit == 'F' || app.download.unit == 'f') {
    unitWord = tx.wDegree[1];
  } else if (app.download.unit == 'C' || app.download.unit == 'c') {
    unitWord = tx.wDegree[0];
  }
  ui.setLabel(Ctl::StatCursorX1, unitWord);
  ui.setLabel(Ctl::StatCursorX2, unitWord);
}

void updatePanelStatistic(App& app) {
  Ui& ui = app.ui;
  // The list is rebuilt from scratch, one item per channel of the layout, each carrying its
  // channel number as its value.
  ui.clearList(Ctl::StatChannel);
  for (const int channel : layoutChannels(currentLayout(app))) {
    const std::string& word =
        channel == kChannelRh ? app.tx.wHumidity : temperatureWord(app, channel);
    ui.insertListItem(Ctl::StatChannel, -1, word, channel);
  }
}

void WholeChannelStatistic(App& app, int channel) {
  const SectionFigures f =
      WholeChannelStatistic(columnOf(app, channel), app.store.loggedLength,
                            intervalsOf(app, kWhole), channelQuantity(channel, app.download.unit));
  showSection(app, kWhole, f);
}

void CursorChannelStatistic(App& app, int channel) {
  // The section between the cursors uses cursor1X and cursor2X as updateCursorLocation last stored
  // them; either may be -1.
  const SectionFigures f = CursorChannelStatistic(
      columnOf(app, channel), app.store.loggedLength, app.chart.cursor1X, app.chart.cursor2X,
      intervalsOf(app, kBetween), channelQuantity(channel, app.download.unit));
  showSection(app, kBetween, f);
}

int cStatisticsCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  // The window's texts are set before it is shown and titled. It then always opens on channel 0,
  // both sections computed.
  localStatisticWindow(app);
  app.ui.showPanel(app.win.idStatistic);
  app.ui.setPanelTitle(app.win.idStatistic, whoAreYou(app));
  updatePanelStatistic(app);
  // The cursors sit on the bars, so that their read-out is a bar's centre and height.
  app.ui.setCursorSnap(Ctl::StatHistogram1, true);
  app.ui.setCursorSnap(Ctl::StatHistogram2, true);
  updateChannelStatistic(app, 0);
  WholeChannelStatistic(app, 0);
  CursorChannelStatistic(app, 0);
  return 0;
}

int pStatisticCallBack(App& app, const UiEvent& event) {
  // Closing only hides the window; its controls keep their values for the next opening.
  if (event.event == Event::Close) app.ui.hidePanel(app.win.idStatistic);
  return 0;
}

int cStatisticExitCallBack(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) app.ui.hidePanel(app.win.idStatistic);
  return 0;
}

int sStatisticChannelCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::ValueChanged) return 0;
  // A new channel relabels and recomputes both sections.
  const int channel = selectedChannel(app);
  updateChannelStatistic(app, channel);
  WholeChannelStatistic(app, channel);
  CursorChannelStatistic(app, channel);
  return 0;
}

int sStatisticRange1CallBack(App& app, const UiEvent& event) {
  // Each interval control recomputes only its own section.
  if (event.event == Event::ValueChanged) WholeChannelStatistic(app, selectedChannel(app));
  return 0;
}

int sStatisticRange2CallBack(App& app, const UiEvent& event) {
  if (event.event == Event::ValueChanged) CursorChannelStatistic(app, selectedChannel(app));
  return 0;
}

int mHistogram1Callback(App& app, const UiEvent& event) {
  // A cursor moved on a histogram updates only that section's read-outs.
  if (event.event == Event::Commit) showCursor(app, kWhole);
  return 0;
}

int mHistogram2Callback(App& app, const UiEvent& event) {
  if (event.event == Event::Commit) showCursor(app, kBetween);
  return 0;
}

std::string whoAreYou(App& app) {
  const Recording& rec = app.download;
  std::string title = app.tx.wStatistic;
  // Records downloaded from a logger have no file name and are titled by the logger's ID. Records
  // read from a file are titled by the file name.
  if (rec.file.empty()) {
    title += ": ID= ";
    title += rec.id;
  } else {
    title += ": " + orDefault(app.tx.wFileTitle, "FILE=") + " ";
    title += datafile::FileNamePrintOut(rec.file);
  }
  // The title buffer holds 79 characters.
  if (title.size() > 79) title.resize(79);
  return title;
}

}  // namespace quilm
