// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app/ui/MemoryUi.h"
#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "model/link/Reply.h"
#include "model/local/WindowPlaces.h"

#include <algorithm>
#include <cmath>

namespace quilm {

namespace {

// The enum value serves directly as the index into panels_ and places_ and as the handle loadPanel
// and handleOf return, so a handle and its panel index are the same number.
int panelIndex(PanelId panel) {
  return static_cast<int>(panel);
}

}  // namespace

// controls_ holds one Control per Ctl, indexed by the Ctl's value; marking the menu bar loaded
// lets find reach its items without a loadPanel call.
MemoryUi::MemoryUi() : controls_(kCtlCount) {
  // The menu bar is part of the run-time, not a window the program loads.
  panels_[panelIndex(PanelId::MenuBar)].loaded = true;
}

// Every getter and setter goes through this: a Ctl without info, or whose panel is not loaded,
// gives nullptr, so setters on such a control do nothing and getters return their defaults ("", 0,
// -1, false).
MemoryUi::Control* MemoryUi::find(Ctl ctl) {
  const auto info = ctlInfo(ctl);
  if (!info || !panels_[panelIndex(info->panel)].loaded) return nullptr;
  return &controls_[static_cast<std::size_t>(ctl)];
}

// The same check as the non-const find, for the getters.
const MemoryUi::Control* MemoryUi::find(Ctl ctl) const {
  const auto info = ctlInfo(ctl);
  if (!info || !panels_[panelIndex(info->panel)].loaded) return nullptr;
  return &controls_[static_cast<std::size_t>(ctl)];
}

// Unlike find, ignores whether the panel is loaded; an index past controls_ yields none_, one
// fallback object shared by every such call.
const MemoryUi::Control& MemoryUi::control(Ctl ctl) const {
  const auto i = static_cast<std::size_t>(ctl);
  return i < controls_.size() ? controls_[i] : none_;
}

// Writes through an out-of-range Ctl land in the shared none_.
MemoryUi::Control& MemoryUi::control(Ctl ctl) {
  const auto i = static_cast<std::size_t>(ctl);
  return i < controls_.size() ? controls_[i] : none_;
}

// nullptr when the graph's panel is not loaded; the last return covers a value outside the three
// named axes.
MemoryUi::AxisState* MemoryUi::axis(Ctl graph, Axis a) {
  Control* c = find(graph);
  if (!c) return nullptr;
  switch (a) {
    case Axis::Bottom:
      return &c->bottom;
    case Axis::Left:
      return &c->left;
    case Axis::Right:
      return &c->right;
  }
  return nullptr;
}

bool MemoryUi::loaded(PanelId panel) const {
  return panels_[panelIndex(panel)].loaded;
}

// -1 stands for a panel that is not loaded, the same value loadPanel returns on failure.
int MemoryUi::handleOf(PanelId panel) const {
  return loaded(panel) ? panelIndex(panel) : -1;
}

// Passes the control's own panel in the event; fire does not check that the panel is loaded, only
// that the Ctl has info and a handler is set.
void MemoryUi::fire(Ctl ctl, Event event, int data1, int data2) {
  const auto info = ctlInfo(ctl);
  if (!info || !handler_) return;
  handler_(UiEvent{info->panel, ctl, event, data1, data2});
}

// Every wait is recorded in order, and onWait_, when set, runs during it, so code that loops on
// processEvents can see state change between rounds.
void MemoryUi::processEvents(int milliseconds) {
  waits_.push_back(milliseconds);
  if (onWait_) onWait_(milliseconds);
}

// A close event belongs to the panel, so it carries Ctl::None.
void MemoryUi::fireClose(PanelId panel) {
  if (handler_) handler_(UiEvent{panel, Ctl::None, Event::Close, 0, 0});
}

// A panel listed in failing_ returns -1 and keeps its state; otherwise the panel and every control
// on it are reset, so reloading drops earlier texts, lists and tables, while places_ is left as it
// was.
int MemoryUi::loadPanel(PanelId panel) {
  if (std::find(failing_.begin(), failing_.end(), panel) != failing_.end()) return -1;
  PanelState& p = panels_[panelIndex(panel)];
  p = PanelState{};
  p.loaded = true;
  for (const CtlInfo& info : allControls()) {
    if (info.panel == panel) controls_[static_cast<std::size_t>(info.ctl)] = Control{};
  }
  return panelIndex(panel);
}

// Only the panel state is reset, which unloads it; its controls keep their contents but find hides
// them until the next loadPanel resets them.
void MemoryUi::discardPanel(int handle) {
  if (handle < 0 || handle >= kPanelCount) return;
  panels_[handle] = PanelState{};
}

// A bad handle or an unloaded panel is counted in missingShown_ instead of being shown.
void MemoryUi::showPanel(int handle) {
  if (handle < 0 || handle >= kPanelCount || !panels_[handle].loaded) {
    ++missingShown_;
    return;
  }
  panels_[handle].visible = true;
  // The desktop's own placement: the top-left corner of the first screen.
  if (!places_[handle] && !screens_.empty()) {
    const WindowPlace& screen = screens_.front();
    places_[handle] = placeOnScreens({screen.x, screen.y, 800, 600}, screens_);
  }
}

void MemoryUi::hidePanel(int handle) {
  if (handle >= 0 && handle < kPanelCount) panels_[handle].visible = false;
}

bool MemoryUi::isPanelVisible(int handle) const {
  return handle >= 0 && handle < kPanelCount && panels_[handle].visible;
}

// Stored whether or not the panel is loaded; loadPanel clears it.
void MemoryUi::setPanelTitle(int handle, std::string_view title) {
  if (handle >= 0 && handle < kPanelCount) panels_[handle].title = title;
}

std::string MemoryUi::panelTitle(int handle) const {
  return handle >= 0 && handle < kPanelCount ? panels_[handle].title : std::string{};
}

void MemoryUi::setText(Ctl ctl, std::string_view text) {
  if (Control* c = find(ctl)) {
    c->text = text;
    // A negative maxLength sets no limit; the cut counts bytes, e.g. a limit of 3 turns "abcdef"
    // into "abc".
    if (c->maxLength >= 0 && static_cast<int>(c->text.size()) > c->maxLength) {
      c->text.resize(static_cast<std::size_t>(c->maxLength));
    }
  }
}

std::string MemoryUi::text(Ctl ctl) const {
  const Control* c = find(ctl);
  return c ? c->text : std::string{};
}

void MemoryUi::setNumber(Ctl ctl, double value) {
  // Clamped into the control's range, e.g. 12 becomes 10 for a range of 0 to 10; std::clamp
  // requires minimum not above maximum.
  if (Control* c = find(ctl)) c->number = std::clamp(value, c->minimum, c->maximum);
}

double MemoryUi::number(Ctl ctl) const {
  const Control* c = find(ctl);
  return c ? c->number : 0.0;
}

void MemoryUi::setLabel(Ctl ctl, std::string_view label) {
  if (Control* c = find(ctl)) c->label = label;
}

std::string MemoryUi::label(Ctl ctl) const {
  const Control* c = find(ctl);
  return c ? c->label : std::string{};
}

void MemoryUi::setDimmed(Ctl ctl, bool dimmed) {
  if (Control* c = find(ctl)) c->dimmed = dimmed;
}

bool MemoryUi::dimmed(Ctl ctl) const {
  const Control* c = find(ctl);
  return c ? c->dimmed : false;
}

void MemoryUi::setTextColor(Ctl ctl, int rgb) {
  if (Control* c = find(ctl)) c->textColor = rgb;
}

int MemoryUi::textColor(Ctl ctl) const {
  const Control* c = find(ctl);
  return c ? c->textColor : 0;
}

void MemoryUi::setBackColor(Ctl ctl, int rgb) {
  if (Control* c = find(ctl)) c->backColor = rgb;
}

void MemoryUi::setRange(Ctl ctl, double minimum, double maximum) {
  if (Control* c = find(ctl)) {
    c->minimum = minimum;
    c->maximum = maximum;
    // Clamping to max(minimum, maximum) keeps std::clamp's precondition even for an inverted
    // range: setRange(5, 1) turns a number of 3 into 5.
    c->number = std::clamp(c->number, minimum, std::max(minimum, maximum));
  }
}

void MemoryUi::setMaxLength(Ctl ctl, int characters) {
  // Applies only to later setText calls; text already held is not cut.
  if (Control* c = find(ctl)) c->maxLength = characters;
}

void MemoryUi::setSwitchTexts(Ctl ctl, std::string_view off, std::string_view on) {
  if (Control* c = find(ctl)) {
    c->offText = off;
    c->onText = on;
  }
}

void MemoryUi::setFieldHighlight(Ctl ctl, bool on) {
  if (Control* c = find(ctl)) c->highlighted = on;
}

void MemoryUi::setToolTip(Ctl ctl, std::string_view text) {
  if (Control* c = find(ctl)) c->toolTip = text;
}

void MemoryUi::clearList(Ctl ctl) {
  if (Control* c = find(ctl)) {
    c->items.clear();
    // -1 marks an empty list with nothing selected.
    c->index = -1;
  }
}

void MemoryUi::insertListItem(Ctl ctl, int position, std::string_view label, int value) {
  Control* c = find(ctl);
  if (!c) return;
  const int count = static_cast<int>(c->items.size());
  // Any position outside 0..count appends, e.g. -1 on a list of two inserts at 2.
  if (position < 0 || position > count) position = count;  // -1 appends
  c->items.insert(c->items.begin() + position, ListItem{std::string(label), value});
  // Only the first item into an empty list gets selected; the index is not moved on later inserts,
  // so inserting before the selected item selects the item that now sits at that index.
  if (c->index < 0) c->index = 0;
}

void MemoryUi::deleteListItems(Ctl ctl, int position, int count) {
  Control* c = find(ctl);
  if (!c || position < 0 || position >= static_cast<int>(c->items.size()) || count <= 0) return;
  // A count reaching past the end is cut there, e.g. position 1 and count 5 on three items deletes
  // two.
  const int end = std::min(position + count, static_cast<int>(c->items.size()));
  c->items.erase(c->items.begin() + position, c->items.begin() + end);
  // A selection past the new end moves to the last item, or to -1 when the list is now empty; a
  // selection before the end keeps its index.
  if (c->index >= static_cast<int>(c->items.size())) {
    c->index = static_cast<int>(c->items.size()) - 1;
  }
}

int MemoryUi::listCount(Ctl ctl) const {
  const Control* c = find(ctl);
  return c ? static_cast<int>(c->items.size()) : 0;
}

int MemoryUi::listIndex(Ctl ctl) const {
  const Control* c = find(ctl);
  return c ? c->index : -1;
}

void MemoryUi::setListIndex(Ctl ctl, int index) {
  Control* c = find(ctl);
  // An out-of-range index leaves the selection unchanged rather than clearing it.
  if (c && index >= 0 && index < static_cast<int>(c->items.size())) c->index = index;
}

int MemoryUi::listValue(Ctl ctl) const {
  const Control* c = find(ctl);
  // 0 when nothing is selected, the same as an item whose value is 0.
  if (!c || c->index < 0 || c->index >= static_cast<int>(c->items.size())) return 0;
  return c->items[static_cast<std::size_t>(c->index)].value;
}

void MemoryUi::setListValue(Ctl ctl, int value) {
  Control* c = find(ctl);
  if (!c) return;
  // Selects the first item with that value; with no match the selection stays.
  for (std::size_t i = 0; i < c->items.size(); ++i) {
    if (c->items[i].value == value) {
      c->index = static_cast<int>(i);
      return;
    }
  }
}

void MemoryUi::setTableSize(Ctl table, int rows, int columns) {
  Control* c = find(table);
  // Negative sizes are ignored; the cells are stored column by column, cells[column][row], and
  // resizing keeps the texts of cells that remain, new colours starting at 0.
  if (!c || rows < 0 || columns < 0) return;
  c->rows = rows;
  c->columns = columns;
  // Every resize shows all columns again.
  c->visibleColumns = columns;
  c->captions.resize(static_cast<std::size_t>(columns));
  c->cells.resize(static_cast<std::size_t>(columns));
  c->cellColors.resize(static_cast<std::size_t>(columns));
  for (int k = 0; k < columns; ++k) {
    c->cells[static_cast<std::size_t>(k)].resize(static_cast<std::size_t>(rows));
    c->cellColors[static_cast<std::size_t>(k)].resize(static_cast<std::size_t>(rows), 0);
  }
}

void MemoryUi::setVisibleColumns(Ctl table, int columns) {
  // Kept within 0..columns, e.g. 9 on a five-column table gives 5.
  if (Control* c = find(table)) c->visibleColumns = std::clamp(columns, 0, c->columns);
}

void MemoryUi::setColumnCaption(Ctl table, int column, std::string_view caption) {
  Control* c = find(table);
  if (c && column >= 0 && column < c->columns) {
    c->captions[static_cast<std::size_t>(column)] = caption;
  }
}

void MemoryUi::setColumnTexts(Ctl table, int column, std::span<const std::string> texts) {
  Control* c = find(table);
  if (!c || column < 0 || column >= c->columns) return;
  auto& cells = c->cells[static_cast<std::size_t>(column)];
  // Fills from row 0: texts beyond the row count are dropped, and rows beyond the texts keep what
  // they held.
  const std::size_t n = std::min(texts.size(), cells.size());
  std::copy_n(texts.begin(), n, cells.begin());
}

std::string MemoryUi::cellText(Ctl table, int row, int column) const {
  const Control* c = find(table);
  if (!c || column < 0 || column >= c->columns || row < 0 || row >= c->rows) return {};
  return c->cells[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

void MemoryUi::setCellColor(Ctl table, int row, int column, int rgb) {
  Control* c = find(table);
  if (!c || column < 0 || column >= c->columns || row < 0 || row >= c->rows) return;
  c->cellColors[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = rgb;
}

int MemoryUi::cellColor(Ctl table, int row, int column) const {
  const Control* c = find(table);
  if (!c || column < 0 || column >= c->columns || row < 0 || row >= c->rows) return 0;
  return c->cellColors[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

// Row and column are stored unchecked, even outside the table.
void MemoryUi::selectCell(Ctl table, int row, int column) {
  if (Control* c = find(table)) {
    c->selectedRow = row;
    c->selectedColumn = column;
  }
}

void MemoryUi::setCellBlock(Ctl table, const CellBlock& block) {
  Control* c = find(table);
  // cellBlockFits decides whether the block is used at all; within it, columns outside the table
  // are skipped and rows beyond the table's rows dropped, always starting at row 0.
  if (!c || !cellBlockFits(block)) return;
  for (int k = 0; k < block.columns; ++k) {
    const int column = block.firstColumn + k;
    if (column < 0 || column >= c->columns) continue;
    const auto col = static_cast<std::size_t>(column);
    const int rows = std::min(block.rows, c->rows);
    for (int r = 0; r < rows; ++r) {
      // The block's arrays run column by column with block.rows entries each: with block.rows 3,
      // column k = 1 and row r = 2 read entry 5.
      const auto at = static_cast<std::size_t>(k) * static_cast<std::size_t>(block.rows) +
                      static_cast<std::size_t>(r);
      // An empty texts or colors array leaves that part of the cells untouched, so a block may
      // carry only colours.
      if (!block.texts.empty()) c->cells[col][static_cast<std::size_t>(r)] = block.texts[at];
      if (!block.colors.empty()) c->cellColors[col][static_cast<std::size_t>(r)] = block.colors[at];
    }
  }
}

void MemoryUi::setMenuChecked(Ctl item, bool checked) {
  if (Control* c = find(item)) c->checked = checked;
}

bool MemoryUi::menuChecked(Ctl item) const {
  const Control* c = find(item);
  return c ? c->checked : false;
}

// Records only how many times a popup menu ran; no item is chosen.
void MemoryUi::runPopupMenu(int, int) {
  ++popupMenuRuns_;
}

void MemoryUi::messagePopup(std::string_view title, std::string_view text) {
  popups_.push_back({Popup::Kind::Message, std::string(title), std::string(text)});
}

// Answers from confirms_ in the order queued; with the queue empty the answer is no.
bool MemoryUi::confirmPopup(std::string_view title, std::string_view text) {
  popups_.push_back({Popup::Kind::Confirm, std::string(title), std::string(text)});
  if (confirms_.empty()) return false;
  const bool yes = confirms_.front();
  confirms_.pop_front();
  return yes;
}

int MemoryUi::choicePopup(std::string_view title, std::string_view text,
                          std::span<const std::string> choices) {
  // The text, then the choices, one a line, as the box shows them.
  std::string shown(text);
  for (const std::string& choice : choices)
    shown += "\n" + choice;
  popups_.push_back({Popup::Kind::Choice, std::string(title), shown});
  // With the queue empty the answer is -1; a queued index outside the choices is used up and also
  // gives -1, e.g. 2 with two choices.
  if (choices_.empty()) return -1;
  const int index = choices_.front();
  choices_.pop_front();
  return index >= 0 && index < static_cast<int>(choices.size()) ? index : -1;
}

SaveAnswer MemoryUi::saveChangesPopup(std::string_view title, std::string_view text) {
  popups_.push_back({Popup::Kind::SaveChanges, std::string(title), std::string(text)});
  // With the queue empty the answer is Cancel.
  if (saveAnswers_.empty()) return SaveAnswer::Cancel;
  const SaveAnswer answer = saveAnswers_.front();
  saveAnswers_.pop_front();
  return answer;
}

std::optional<std::string> MemoryUi::promptPopup(std::string_view title, std::string_view message,
                                                 int maxLength) {
  popups_.push_back({Popup::Kind::Prompt, std::string(title), std::string(message)});
  // No queued answer, or a queued nullopt, means the prompt was cancelled; a queued text is cut to
  // maxLength when maxLength is not negative.
  if (prompts_.empty()) return std::nullopt;
  auto answer = std::move(prompts_.front());
  prompts_.pop_front();
  if (answer && maxLength >= 0 && static_cast<int>(answer->size()) > maxLength) {
    answer->resize(static_cast<std::size_t>(maxLength));
  }
  return answer;
}

std::optional<std::string> MemoryUi::fileSelectPopup(std::string_view directory,
                                                     std::string_view title, bool save) {
  // The directory is recorded where other popups keep their text, with the save flag alongside.
  popups_.push_back({Popup::Kind::File, std::string(title), std::string(directory), save});
  if (files_.empty()) return std::nullopt;
  auto answer = std::move(files_.front());
  files_.pop_front();
  return answer;
}

int MemoryUi::runContextMenu(std::span<const std::string> items, int, int) {
  std::string listed;
  for (const std::string& item : items)
    listed += item + "\n";
  // Recorded with an empty title and each item followed by "\n".
  popups_.push_back({Popup::Kind::Menu, "", listed});
  if (menus_.empty()) return -1;
  const int chosen = menus_.front();
  menus_.pop_front();
  // As a real menu: only an item on it can be chosen.
  return chosen >= 0 && chosen < static_cast<int>(items.size()) ? chosen : -1;
}

std::optional<Ui::SaveChoice> MemoryUi::saveAsPopup(std::string_view directory,
                                                    std::string_view title,
                                                    std::span<const std::string> types, int type) {
  // Records a File popup with save set and uses up a queued path before the type.
  std::optional<std::string> path = fileSelectPopup(directory, title, true);
  int chosen = type;
  // A queued type is used up even when no path follows, so the two queues stay in step answer by
  // answer.
  if (!fileTypes_.empty()) {
    chosen = fileTypes_.front();
    fileTypes_.pop_front();
  }
  if (!path) return std::nullopt;
  // As the real dialog: only a type it offered can be chosen.
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= types.size()) chosen = type;
  return SaveChoice{std::move(*path), chosen};
}

bool MemoryUi::openDocument(std::string_view path) {
  // Each path is recorded and the answer is always success.
  documents_.emplace_back(path);
  return true;
}

// No event loop: returns 0 at once.
int MemoryUi::run() {
  return 0;
}

}  // namespace quilm
