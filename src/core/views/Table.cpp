// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/views/Table.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/local/Local.h"
#include "model/clock/Clock.h"
#include "model/views/TablePage.h"

namespace quilm {

namespace {

constexpr Ctl kGrid = Ctl::TableGrid;
constexpr int kBlack = 0x000000;
// 0-based columns from which the marking resets the colours (the time and the values).
constexpr int kFirstColoredColumn = 2;
// The 0-based index of the first value column.
constexpr int kFirstValueIndex = kTableFirstValueColumn - 1;

Layout currentLayout(const App& app) {
  const int layout = LOGGER_TYPE(app.download.index);
  return layout >= 0 && layout <= 3 ? static_cast<Layout>(layout) : Layout::Temp;
}

std::string_view putText(TabCell& cell, std::string_view text) {
  // Copies at most size - 1 bytes and terminates them. The returned view points into the cell, so
  // the texts of the page stay valid only until that cell is written again.
  const std::size_t n = std::min(text.size(), cell.size() - 1);
  std::copy_n(text.begin(), n, cell.begin());
  cell[n] = '\0';
  return {cell.data(), n};
}

std::string_view putNumber(TabCell& cell, int number) {
  // The last byte is kept free for the terminator. A number that does not fit leaves the cell
  // empty.
  const auto [end, ec] = std::to_chars(cell.data(), cell.data() + cell.size() - 1, number);
  if (ec != std::errc{}) return putText(cell, "");
  *end = '\0';
  return {cell.data(), static_cast<std::size_t>(end - cell.data())};
}

std::string_view& textAt(TablePageBuffers& page, int column, int row) {
  // Texts and colours are stored column by column: column 2, row 3 is element 2 × kTableRows + 3.
  // The cells themselves are indexed [column][row].
  return page.texts[static_cast<std::size_t>(column * kTableRows + row)];
}

int& colorAt(TablePageBuffers& page, int column, int row) {
  return page.colors[static_cast<std::size_t>(column * kTableRows + row)];
}

TabCell& cellAt(TablePageBuffers& page, int column, int row) {
  return page.cells[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

// The colours of the page by the rule of the last Go: the time and value columns black, and
// the marked cells of the marking channel's column in the marking colour. A channel the
// layout lacks colours nothing.
void colorPage(App& app, TablePageSpan span) {
  TablePageBuffers& page = app.table.page;
  // Every cell is reset to black first, so marks of an earlier page or rule vanish. With no rule
  // the page stays all black.
  std::fill(page.colors.begin(), page.colors.end(), kBlack);
  const TableState& t = app.table;
  if (!t.markRule) return;
  const Layout layout = currentLayout(app);
  const int column = tableColumnOf(layout, t.tabChannel);
  // A column of 0 means the layout gives the channel no table column.
  if (column == 0 || !layoutHasChannel(layout, t.tabChannel)) return;
  // The rows marked are those from span.start up to the page's last filled row. Bit r stands for
  // row r of the page.
  const auto marked = markedRows(channelColumn(app.store, t.tabChannel),
                                 span.start + span.filledRows, span.start, *t.markRule);
  for (int r = 0; r < kTableRows; ++r) {
    // tableColumnOf counts columns from 1, hence column - 1.
    if (marked.test(static_cast<std::size_t>(r))) colorAt(page, column - 1, r) = t.tabColor;
  }
}

// Writes the colours of the page's time and value columns.
void showColors(App& app) {
  const std::span<const int> colors(app.table.page.colors);
  const int columns = kTableColumns - kFirstColoredColumn;
  // Because colours are stored column by column, skipping kFirstColoredColumn × kTableRows entries
  // starts the block at the time column.
  app.ui.setCellBlock(kGrid, {kFirstColoredColumn,
                              columns,
                              kTableRows,
                              {},
                              colors.subspan(kFirstColoredColumn * kTableRows)});
}

const std::string& temperatureWord(const App& app, int channel) {
  const bool t1t2 = hasAbility(app.download.index, kT1T2Names);
  if (channel == kChannelTemp2) return t1t2 ? app.tx.wTemperature2_KBX22 : app.tx.wTemperature2;
  return t1t2 ? app.tx.wTemperature_KBX22 : app.tx.wTemperature;
}

const std::string& columnCaption(const App& app, int channel) {
  // The caption depends on the channel, the recording's unit and whether the model uses T1/T2
  // names.
  if (channel == kChannelRh) return app.tx.wRh;
  const bool t1t2 = hasAbility(app.download.index, kT1T2Names);
  const bool fahrenheit = app.download.unit == 'F' || app.download.unit == 'f';
  const Texts& tx = app.tx;
  if (channel == kChannelTemp2) {
    if (t1t2) return fahrenheit ? tx.wTemp2F_KBX22 : tx.wTemp2C_KBX22;
    return fahrenheit ? tx.wTemp2F : tx.wTemp2C;
  }
  if (t1t2) return fahrenheit ? tx.wTemp1F_KBX22 : tx.wTemp1C_KBX22;
  return fahrenheit ? tx.wTemp1F : tx.wTemp1C;
}

// The marking controls show the rule the marks follow, so that what the window says and
// what it colours agree. Limits belong to their channel: a rule on a channel the recording
// lacks is dropped (humidity limits would mark every temperature), and the controls show the
// first channel with the default limits, unapplied.
void showMarkingControls(App& app, Layout layout) {
  Ui& ui = app.ui;
  TableState& t = app.table;
  // When the stored channel is missing from the layout, the first channel is chosen and the rule
  // is dropped. The limit fields get the preference defaults, while tabHi and tabLo are left as
  // they were.
  if (!layoutHasChannel(layout, t.tabChannel)) {
    const auto channels = layoutChannels(layout);
    if (!channels.empty()) t.tabChannel = channels.front();
    t.markRule.reset();
    ui.setNumber(Ctl::TableHigh, app.local.defaultHigh);
    ui.setNumber(Ctl::TableLow, app.local.defaultLow);
  }
  // The controls are then set from the stored state, with each limit field dimmed when its check
  // box is off.
  ui.setListValue(Ctl::TableChannel, t.tabChannel);
  ui.setListValue(Ctl::TableCondition, t.tabCondition);
  ui.setNumber(Ctl::TableHighEnable, t.tabHiEnable);
  ui.setNumber(Ctl::TableLowEnable, t.tabLowEnable);
  ui.setNumber(Ctl::TableErrEnable, t.tabErrEnable);
  ui.setDimmed(Ctl::TableHigh, t.tabHiEnable == 0);
  ui.setDimmed(Ctl::TableLow, t.tabLowEnable == 0);
  ui.setNumber(Ctl::TableColor, t.tabColor);
}

void showCounts(App& app, MarkCounts counts) {
  // Passing MarkCounts{} shows the zero counts used when nothing is marked.
  app.ui.setText(Ctl::TableCounter, std::to_string(counts.counter));
  app.ui.setText(Ctl::TableUsage, std::to_string(counts.usage));
}

}  // namespace

void defaultMarking(App& app) {
  TableState& t = app.table;
  t.tabChannel = 0;
  t.tabCondition = 1;
  // Both limits are switched on only when tabHi is above tabLo: 30 and 10 enable them, while equal
  // values leave them off. Error marking is always switched on, and the rule is built from the
  // stored limits.
  const bool limits = t.tabHi > t.tabLo;
  t.tabHiEnable = limits ? 1 : 0;
  t.tabLowEnable = limits ? 1 : 0;
  t.tabErrEnable = 1;
  t.markRule =
      markRuleOfGo(t.tabHi, t.tabLo, t.tabCondition, t.tabHiEnable, t.tabLowEnable, t.tabErrEnable);
}

void updateTable(App& app) {
  TableState& t = app.table;
  // Nothing is done while the table window is closed; the open and close callbacks keep the flag.
  if (t.flagOfDataTableOn == 0) return;
  const RecordStore& store = app.store;
  // The page is the one holding cursor 1. Its filled rows are clipped to the timestamps stored
  // after its start and to 0..kTableRows. Start 200 with 250 timestamps gives at most 50 rows.
  TablePageSpan span = tablePage(app.chart.cursor1X, store.loggedLength);
  const int stored = static_cast<int>(store.rtcPtr.size()) - span.start;
  span.filledRows = std::clamp(std::min(span.filledRows, stored), 0, kTableRows);

  TablePageBuffers& page = t.page;
  const Layout layout = currentLayout(app);
  for (int r = 0; r < kTableRows; ++r) {
    const int i = span.start + r;
    // The record-number column is written for every row, including empty ones. Every other column
    // is cleared, so no text of an earlier page remains.
    textAt(page, 0, r) = putNumber(cellAt(page, 0, r), i + 1);
    for (int c = 1; c < kTableColumns; ++c)
      textAt(page, c, r) = {};
    if (r >= span.filledRows) continue;
    const DateTimeText dt =
        cRtc2Rtc(store.rtcPtr[static_cast<std::size_t>(i)], app.local.dateOrder);
    textAt(page, 1, r) = putText(cellAt(page, 1, r), dt.date);
    textAt(page, 2, r) = putText(cellAt(page, 2, r), dt.time);
  }
  // The value columns follow the current layout; a column the layout lacks stays empty.
  for (const int channel : layoutChannels(layout)) {
    const int column = tableColumnOf(layout, channel) - 1;
    const std::span<const double> values = channelColumn(store, channel);
    // Rows are further limited by the length of this channel's column.
    const int rows = std::min(span.filledRows, static_cast<int>(values.size()) - span.start);
    for (int r = 0; r < rows; ++r) {
      const double v = values[static_cast<std::size_t>(span.start + r)];
      TabCell& cell = cellAt(page, column, r);
      // BuildTabValStr writes into the cell and returns the text's view. Only those bytes are
      // rewritten with the language's decimal sign.
      const std::string_view shown = BuildTabValStr(cell, v);
      localizeDecimals(app.tx, std::span<char>(cell.data(), shown.size()));
      textAt(page, column, r) = shown;
    }
  }
  // All texts go to the grid at once. Colours are sent only under a rule, so without one the grid
  // keeps the black that updatePanelTable or a dropped Go set.
  app.ui.setCellBlock(kGrid, {0, kTableColumns, kTableRows, page.texts, {}});
  if (t.markRule) {
    colorPage(app, span);
    showColors(app);
  }
}

void updatePanelTable(App& app) {
  Ui& ui = app.ui;
  const Layout layout = currentLayout(app);
  // The visible columns, captions and channel list follow the current layout.
  ui.setVisibleColumns(kGrid, tableColumnsShown(layout));
  ui.clearList(Ctl::TableChannel);
  for (const int channel : layoutChannels(layout)) {
    const int column = tableColumnOf(layout, channel) - 1;
    ui.setColumnCaption(kGrid, column, columnCaption(app, channel));
    const std::string& word =
        channel == kChannelRh ? app.tx.wHumidity : temperatureWord(app, channel);
    ui.insertListItem(Ctl::TableChannel, -1, word, channel);
  }
  // showMarkingControls may switch the channel and drop the rule before the counts are shown.
  showMarkingControls(app, layout);
  std::vector<int>& colors = app.table.page.colors;
  std::fill(colors.begin(), colors.end(), kBlack);
  // Only the value columns are reset to black here.
  const int values = kTableColumns - kFirstValueIndex;
  ui.setCellBlock(kGrid, {kFirstValueIndex,
                          values,
                          kTableRows,
                          {},
                          std::span<const int>(colors).subspan(kFirstValueIndex * kTableRows)});
  ui.selectCell(kGrid, 0, 0);
  // The counts follow the channel that showMarkingControls left in tabChannel.
  ChannelUsage(app, app.table.tabChannel);
}

void tableRecordsChanged(App& app) {
  // A closed table is left alone; cDataTableCallBack rebuilds it when it opens.
  if (app.table.flagOfDataTableOn == 0) return;
  updatePanelTable(app);
  updateTable(app);
}

void ChannelUsage(App& app, int channel) {
  const TableState& t = app.table;
  // With no rule, or a channel the layout lacks, the counts show zero. Otherwise the whole logged
  // recording is counted.
  if (!t.markRule || !layoutHasChannel(currentLayout(app), channel)) {
    showCounts(app, {});
    return;
  }
  showCounts(app,
             markedCounts(channelColumn(app.store, channel), app.store.loggedLength, *t.markRule));
}

int cDataTableCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  // The flag is set before updateTable, which does nothing while it is 0. The texts are localized
  // and the panel is built before it is shown and filled.
  app.table.flagOfDataTableOn = 1;
  localTableWindow(app);
  updatePanelTable(app);
  app.ui.showPanel(app.win.idTable);
  updateTable(app);
  return 0;
}

int pTableCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Close) return 0;
  // Clearing the flag stops cursor moves from refreshing the hidden table.
  app.table.flagOfDataTableOn = 0;
  app.ui.hidePanel(app.win.idTable);
  return 0;
}

int cTableExitCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  // Same as closing the window: the flag is cleared so the hidden table is not refreshed.
  app.table.flagOfDataTableOn = 0;
  app.ui.hidePanel(app.win.idTable);
  return 0;
}

int cTableProcessCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  Ui& ui = app.ui;
  TableState& t = app.table;
  const int channel = ui.listValue(Ctl::TableChannel);
  if (!layoutHasChannel(currentLayout(app), channel)) {
    // The list was built for a layout that a later download or file replaced: marking a
    // channel that is not recorded would read another channel's values.
    // The colours of an earlier Go would stand beside counts of zero; they go too.
    t.markRule.reset();
    std::fill(t.page.colors.begin(), t.page.colors.end(), kBlack);
    showColors(app);
    showCounts(app, {});
    return 0;
  }
  t.tabChannel = channel;
  t.tabCondition = ui.listValue(Ctl::TableCondition);
  const double typedHigh = ui.number(Ctl::TableHigh);
  const double typedLow = ui.number(Ctl::TableLow);
  // The colour is kept to its low 24 bits. The check boxes are reduced to 0 or 1.
  t.tabColor = static_cast<int>(ui.number(Ctl::TableColor)) & 0xFFFFFF;
  t.tabHiEnable = ui.number(Ctl::TableHighEnable) != 0.0 ? 1 : 0;
  t.tabLowEnable = ui.number(Ctl::TableLowEnable) != 0.0 ? 1 : 0;
  t.tabErrEnable = ui.number(Ctl::TableErrEnable) != 0.0 ? 1 : 0;
  const MarkRule rule = markRuleOfGo(typedHigh, typedLow, t.tabCondition, t.tabHiEnable,
                                     t.tabLowEnable, t.tabErrEnable);
  // The stored limits take the rule's values rather than the typed ones, so a later refresh or
  // defaultMarking starts from the rule that was applied.
  t.tabHi = rule.high;
  t.tabLo = rule.low;
  t.markRule = rule;
  // Colours the page the way every later refresh will, then counts the whole recording.
  colorPage(app, tablePage(app.chart.cursor1X, app.store.loggedLength));
  showColors(app);
  ChannelUsage(app, t.tabChannel);
  return 0;
}

int sTableHiEnableCallback(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  // The high limit field is dimmed while its check box is off. The low limit follows the same rule
  // below.
  app.ui.setDimmed(Ctl::TableHigh, app.ui.number(Ctl::TableHighEnable) == 0.0);
  return 0;
}

int sTableLowEnableCallback(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  app.ui.setDimmed(Ctl::TableLow, app.ui.number(Ctl::TableLowEnable) == 0.0);
  return 0;
}

int sTableErrorEnableCallback(App&, const UiEvent&) {
  // Ticking error marking does nothing until the next Go.
  return 0;
}

}  // namespace quilm
