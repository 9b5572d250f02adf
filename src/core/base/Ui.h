// SPDX-License-Identifier: GPL-3.0-or-later
// The user-interface run-time: everything the program logic asks of windows.
//
// Two implementations: QtUi (real windows on Qt Widgets and QCustomPlot) and MemoryUi
// (keeps every value in memory and answers pop-ups from a script, for tests). Calls on a
// control whose window is not loaded do nothing and read back defaults.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Controls.h"
#include "model/local/WindowPlaces.h"

namespace quilm {

enum class Event {
  Commit,
  ValueChanged,
  LeftClick,
  RightClick,
  RightDoubleClick,
  GotFocus,
  LostFocus,
  Close,  // close request of a window; ctl is Ctl::None
  TimerTick,
  // Files dropped on a window (ctl Ctl::None) or on one of its controls; droppedFiles()
  // names them.
  FilesDropped,
  // An item chosen from a button's drop-down menu; data1 is its index.
  ItemChosen
};

struct UiEvent {
  PanelId panel = PanelId::Monitor;
  Ctl ctl = Ctl::None;
  Event event = Event::Commit;
  int data1 = 0;  // right click: mouse top; histogram and chart cursors: cursor number
  int data2 = 0;  // right click: mouse left
};

enum class Axis { Bottom, Left, Right };
enum class Marker { None, Dot, Cross };
// How a line is drawn, so that lines of one colour can be told apart.
enum class LineDash { Solid, Dashed, Dotted };

// A block of table cells set in one call, column by column: cell (row r, column
// firstColumn + k) takes texts[k * rows + r] and, when `colors` is not empty, the text colour
// colors[k * rows + r]. Empty `texts` leaves the texts as they are. A block whose spans do
// not hold columns * rows entries is ignored; cells outside the table are skipped.
struct CellBlock {
  int firstColumn = 0;
  int columns = 0;
  int rows = 0;
  std::span<const std::string_view> texts;
  std::span<const int> colors;
};

// Whether a block's spans hold what it claims; both run-times ignore a block that does not.
inline bool cellBlockFits(const CellBlock& b) {
  if (b.columns < 0 || b.rows < 0) return false;
  const auto cells = static_cast<std::size_t>(b.columns) * static_cast<std::size_t>(b.rows);
  return (b.texts.empty() || b.texts.size() == cells) &&
         (b.colors.empty() || b.colors.size() == cells);
}

struct PlotStyle {
  int color = 0x000000;
  Marker marker = Marker::None;
  bool line = true;
  Axis yAxis = Axis::Left;
  LineDash dash = LineDash::Solid;
  // The plot's entry in the graph's legend, which is shown while any plot has one; empty:
  // none. Entries are listed by `legendOrder`, plots of equal order as they were made.
  std::string legend{};
  int legendOrder = 0;
};

// Outcome of a print call: done, cancelled by the user in the print dialog, or failed
// (any other positive value), in which case printErrorText() says why.
inline constexpr int kPrintDone = 0;
inline constexpr int kPrintFailed = 1;
inline constexpr int kPrintCancelled = 1024;

// What the print dialog offers. Besides the printers it always offers a PDF file, so that
// a desktop without a printer can still print.
// What the run-time shows in its own words: its standard dialogs and buttons follow
// `locale` (a language code such as "de"; "en" or empty: English), and the data-file
// dialogs offer `dataFiles` and `allFiles`, each a label ending in its pattern such as
// "Text files (*.txt)".
struct RuntimeWords {
  std::string locale;
  std::string dataFiles = "Text files (*.txt)";
  std::string allFiles = "All files (*)";
  // Why printing failed (printErrorText): the PDF file cannot be written (its path follows),
  // the printer cannot be used (its name follows), the window to print is not open, and no
  // print job is open for a page of text.
  std::string pdfNotWritten = "The PDF file cannot be written:";
  std::string printerUnusable = "The printer cannot be used:";
  std::string printWindowClosed = "The window to print is not open.";
  std::string noPrintJob = "No print job is open.";
};

// The answers of the question about unsaved data.
enum class SaveAnswer { Save, Discard, Cancel };

struct PrintJob {
  std::string title;    // names the job in the printer's queue
  std::string pdfPath;  // the PDF file the dialog suggests
};

class Ui {
 public:
  using EventHandler = std::function<void(const UiEvent&)>;

  virtual ~Ui() = default;

  // Windows. loadPanel returns a handle (>= 0) or a negative error.
  virtual int loadPanel(PanelId panel) = 0;
  virtual void discardPanel(int handle) = 0;
  // Showing a window that is not loaded (a handle never kept, or discarded) is a fault of
  // the caller: the run-time reports it (a warning on the terminal; the memory run-time
  // counts it for the tests) and shows nothing.
  virtual void showPanel(int handle) = 0;
  virtual void hidePanel(int handle) = 0;
  virtual bool isPanelVisible(int handle) const = 0;
  virtual void setPanelTitle(int handle, std::string_view title) = 0;
  virtual std::string panelTitle(int handle) const = 0;
  // Where a window is on the desktop and how big, or where it was when it was last hidden
  // or discarded; nullopt until it has been shown or given a place. Kept by window, also
  // while it is not loaded.
  virtual std::optional<WindowPlace> panelPlace(PanelId panel) const = 0;
  // The place a window takes when it is next shown, brought onto the screens there are
  // (placeOnScreens); a place on no screen leaves the window to the desktop's placement.
  virtual void setPanelPlace(PanelId panel, const WindowPlace& place) = 0;

  // Every control callback and window close request goes through this one handler.
  virtual void setEventHandler(EventHandler handler) = 0;
  // While the handler runs for Event::FilesDropped: the files dropped, in order, each a
  // file on this machine. Empty at any other time.
  virtual std::vector<std::string> droppedFiles() const = 0;

  // Values. Text for text-like controls; numbers for numerics, switches, check boxes,
  // colours and the value of a list's selected item.
  virtual void setText(Ctl ctl, std::string_view text) = 0;
  virtual std::string text(Ctl ctl) const = 0;
  virtual void setNumber(Ctl ctl, double value) = 0;
  virtual double number(Ctl ctl) const = 0;

  // Attributes.
  virtual void setLabel(Ctl ctl, std::string_view label) = 0;
  virtual std::string label(Ctl ctl) const = 0;
  virtual void setDimmed(Ctl ctl, bool dimmed) = 0;
  virtual bool dimmed(Ctl ctl) const = 0;
  virtual void setTextColor(Ctl ctl, int rgb) = 0;
  virtual int textColor(Ctl ctl) const = 0;
  virtual void setBackColor(Ctl ctl, int rgb) = 0;
  virtual void setRange(Ctl ctl, double minimum, double maximum) = 0;
  virtual void setMaxLength(Ctl ctl, int characters) = 0;
  virtual void setSwitchTexts(Ctl ctl, std::string_view off, std::string_view on) = 0;
  // Marks the field that has the focus: a yellow field with black text, readable on every
  // desktop; off gives the field its usual look again.
  virtual void setFieldHighlight(Ctl ctl, bool on) = 0;
  // Help shown while the pointer rests on the control. The Qt run-time adds the key that
  // works the control, where it has one.
  virtual void setToolTip(Ctl ctl, std::string_view text) = 0;
  // Gives `button` a drop-down part, named `title`, that offers `items`; choosing one
  // raises Event::ItemChosen on the button. Without items the drop-down shows `emptyText`,
  // dimmed. The drop-down is dimmed with its button.
  virtual void setButtonMenu(Ctl button, std::string_view title, std::span<const std::string> items,
                             std::string_view emptyText) = 0;

  // Lists: items carry a label and an integer value.
  virtual void clearList(Ctl ctl) = 0;
  virtual void insertListItem(Ctl ctl, int position, std::string_view label, int value) = 0;
  virtual void deleteListItems(Ctl ctl, int position, int count) = 0;
  virtual int listCount(Ctl ctl) const = 0;
  virtual int listIndex(Ctl ctl) const = 0;  // -1 when empty
  virtual void setListIndex(Ctl ctl, int index) = 0;
  virtual int listValue(Ctl ctl) const = 0;           // value of the selected item, 0 when empty
  virtual void setListValue(Ctl ctl, int value) = 0;  // selects the first item carrying it

  // Graphs. Plots return a handle; all x values are plot coordinates.
  virtual int plotY(Ctl graph, std::span<const double> y, const PlotStyle& style) = 0;
  virtual int plotXY(Ctl graph, std::span<const double> x, std::span<const double> y,
                     const PlotStyle& style) = 0;
  virtual int plotBars(Ctl graph, std::span<const double> x, std::span<const int> heights,
                       int color) = 0;
  virtual void plotPoint(Ctl graph, double x, double y, Marker marker, int color, Axis yAxis) = 0;
  virtual int plotText(Ctl graph, double x, double y, std::string_view text, int color,
                       Axis yAxis) = 0;
  virtual void deletePlots(Ctl graph) = 0;
  // Removes the one plot or text a plot call returned `handle` for, leaving the others as
  // drawn; a handle already removed, or never given, changes nothing.
  virtual void deletePlot(Ctl graph, int handle) = 0;
  virtual void setAxisName(Ctl graph, Axis axis, std::string_view name) = 0;
  virtual void setAxisLabelsVisible(Ctl graph, Axis axis, bool visible) = 0;
  virtual void setAxisAuto(Ctl graph, Axis axis) = 0;
  virtual void setAxisRange(Ctl graph, Axis axis, double minimum, double maximum) = 0;
  virtual void setXOffset(Ctl graph, double offset) = 0;  // added to x values shown on the axis
  virtual void clearXLabels(Ctl graph) = 0;
  virtual void addXLabel(Ctl graph, double x, std::string_view text) = 0;
  virtual void setXShowsLabels(Ctl graph, bool labels) = 0;
  virtual double cursorX(Ctl graph, int cursor) const = 0;  // cursor 1 or 2
  virtual double cursorY(Ctl graph, int cursor) const = 0;
  virtual void setCursorX(Ctl graph, int cursor, double x) = 0;
  virtual void setCursorSnap(Ctl graph, bool snapToPoints) = 0;

  // Tables: rows and columns counted from 0.
  virtual void setTableSize(Ctl table, int rows, int columns) = 0;
  virtual void setVisibleColumns(Ctl table, int columns) = 0;
  virtual void setColumnCaption(Ctl table, int column, std::string_view caption) = 0;
  virtual void setColumnTexts(Ctl table, int column, std::span<const std::string> texts) = 0;
  virtual std::string cellText(Ctl table, int row, int column) const = 0;
  virtual void setCellColor(Ctl table, int row, int column, int rgb) = 0;
  virtual int cellColor(Ctl table, int row, int column) const = 0;
  virtual void selectCell(Ctl table, int row, int column) = 0;
  // A whole page in one call, so that a view refreshes once rather than once per column.
  virtual void setCellBlock(Ctl table, const CellBlock& block) = 0;

  // The scale pop-up menu.
  virtual void setMenuChecked(Ctl item, bool checked) = 0;
  virtual bool menuChecked(Ctl item) const = 0;
  virtual void runPopupMenu(int top, int left) = 0;  // a choice arrives as an event

  // Pop-ups, modal inside the calling callback.
  virtual void messagePopup(std::string_view title, std::string_view text) = 0;
  virtual bool confirmPopup(std::string_view title, std::string_view text) = 0;
  // Unsaved data is about to go: Save, Discard or Cancel, the buttons in the words of the
  // run-time's language (RuntimeWords). Closing the box is Cancel.
  virtual SaveAnswer saveChangesPopup(std::string_view title, std::string_view text) = 0;
  // A question answered by one of `choices`, each a button, or by Cancel (the run-time's
  // word): the index of the choice taken, or -1 for Cancel or a closed box.
  virtual int choicePopup(std::string_view title, std::string_view text,
                          std::span<const std::string> choices) = 0;
  virtual std::optional<std::string> promptPopup(std::string_view title, std::string_view message,
                                                 int maxLength) = 0;
  // A file dialog starting in `directory`, for data files (*.txt). `save`: the path may
  // name a new file, and the caller asks itself before replacing one. nullopt: cancelled.
  virtual std::optional<std::string> fileSelectPopup(std::string_view directory,
                                                     std::string_view title, bool save) = 0;
  // A context menu of `items` at a screen position (top, left); the chosen item's index,
  // or -1 when the menu was dismissed.
  virtual int runContextMenu(std::span<const std::string> items, int top, int left) = 0;
  // A save dialog that offers file types, each a label ending in its pattern such as
  // "Spreadsheet (*.csv)", with `type` chosen at first. The path and the type chosen.
  struct SaveChoice {
    std::string path;
    int type = 0;
  };
  virtual std::optional<SaveChoice> saveAsPopup(std::string_view directory, std::string_view title,
                                                std::span<const std::string> types, int type) = 0;

  // Timer of the main window; period in milliseconds, 0 stops it.
  virtual void setTimerPeriod(int milliseconds) = 0;

  // Printing, each call answering kPrintDone, kPrintCancelled or a failure.
  // A picture of a whole window on one page, as large as the page allows; charts stay
  // sharp at any size. Asks for the printer first.
  virtual int printPanel(int handle, const PrintJob& job) = 0;
  // A text document, in a fixed-width font: beginPrintText asks for the printer and
  // chooses a font size at which lines of `widestLine` columns fit the page; printText
  // adds text, where '\n' ends a line, '\f' starts a new page and '\t' moves to the next
  // stop of every eight columns; endPrintText finishes the document. A page ends only
  // between lines: before a '\f', or before a line that would not fit. After a cancel or a
  // failure nothing more is printed until the next beginPrintText.
  virtual int beginPrintText(const PrintJob& job, int widestLine) = 0;
  // Lines of the open text document that fit on one page; at least one.
  virtual int textLinesPerPage() const = 0;
  virtual int printText(std::string_view text) = 0;
  virtual int endPrintText() = 0;
  // Where the last job that the print dialog let through goes: the PDF file's path, or ""
  // for a printer.
  virtual std::string printDestination() const = 0;
  // Why the last print call failed, in words for the user.
  virtual std::string printErrorText() const = 0;

  // The language of the run-time's own words, from now on (see RuntimeWords).
  virtual void setRuntimeWords(const RuntimeWords& words) = 0;

  // Opens a document with the desktop's own viewer; false when that failed.
  virtual bool openDocument(std::string_view path) = 0;

  // Event loop.
  virtual int run() = 0;
  virtual void quit() = 0;
  // Waits `milliseconds` without freezing the windows (used while a callback waits, e.g.
  // during the port detection): they repaint and take input meanwhile, but no other
  // callback runs inside the waiting one: user actions wait until it has returned, and
  // timer ticks that fall due are dropped. 0 only lets pending events run.
  virtual void processEvents(int milliseconds) = 0;
};

}  // namespace quilm
