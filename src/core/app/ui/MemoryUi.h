// SPDX-License-Identifier: GPL-3.0-or-later
// The user-interface run-time in memory, for tests: keeps every control's value and
// attributes and every plot, and answers pop-ups from a script the test gives.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Ui.h"
#include "core/base/WindowHandles.h"
#include "model/link/Reply.h"
#include "model/local/WindowPlaces.h"

namespace quilm {

class MemoryUi final : public Ui {
 public:
  struct ListItem {
    std::string label;
    int value = 0;
  };
  struct Plot {
    enum class Kind { Y, XY, Bars, Point, Text } kind = Kind::Y;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<int> heights;
    PlotStyle style;
    Marker marker = Marker::None;
    std::string text;
    int handle = 0;  // what the plot call returned; 0 for points, which have none
  };
  struct AxisState {
    std::string name;
    bool labelsVisible = true;
    bool autoscale = true;
    double minimum = 0.0;
    double maximum = 10.0;
  };
  struct Control {
    std::string text;
    double number = 0.0;
    std::string label;
    bool dimmed = false;
    int textColor = 0x000000;
    int backColor = 0xFFFFFF;
    double minimum = -1e300;
    double maximum = 1e300;
    int maxLength = -1;
    std::string offText, onText;
    bool highlighted = false;
    std::string toolTip;
    std::vector<ListItem> items;
    int index = -1;
    // Graphs.
    std::vector<Plot> plots;
    int nextHandle = 1;
    AxisState bottom, left, right;
    double xOffset = 0.0;
    std::vector<std::pair<double, std::string>> xLabels;
    bool xShowsLabels = false;
    double cursorX[2] = {0.0, 0.0};
    double cursorY[2] = {0.0, 0.0};
    bool cursorSnap = false;
    // Tables.
    int rows = 0;
    int columns = 0;
    int visibleColumns = 0;
    std::vector<std::string> captions;
    std::vector<std::vector<std::string>> cells;  // [column][row]
    std::vector<std::vector<int>> cellColors;     // [column][row]
    int selectedRow = -1, selectedColumn = -1;
    // Menu items.
    bool checked = false;
    // A button's drop-down menu.
    std::string menuTitle;
    std::vector<std::string> menuItems;
    std::string menuEmptyText;
  };
  // A print job the print dialog let through: a window picture or a text document.
  struct PrintRecord {
    enum class Kind { Panel, Text } kind = Kind::Panel;
    int handle = -1;  // the window of a picture
    PrintJob job;
    int widestLine = 0;              // of a text document
    std::vector<std::string> texts;  // the pieces given to printText, in order
    bool finished = false;           // a picture printed, or a document ended
  };
  struct Popup {
    enum class Kind {
      Message,
      Confirm,
      Prompt,
      File,
      Menu,
      SaveChanges,
      Choice
    } kind = Kind::Message;
    std::string title;
    std::string text;   // a file dialog's folder; a menu's items, one a line
    bool save = false;  // a file dialog for saving
  };

  MemoryUi();

  // Test controls.
  void failLoading(PanelId panel) { failing_.push_back(panel); }
  // How often a window that is not loaded was asked to show.
  int missingWindowsShown() const { return missingShown_; }
  void answerConfirm(bool yes) { confirms_.push_back(yes); }
  // The index of the next choice taken; without one the question is cancelled (-1).
  void answerChoice(int index) { choices_.push_back(index); }
  // The next question about unsaved data; without one it is cancelled.
  void answerSaveChanges(SaveAnswer answer) { saveAnswers_.push_back(answer); }
  void answerPrompt(std::optional<std::string> text) { prompts_.push_back(std::move(text)); }
  void answerFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
  // The index of the context-menu item chosen next; -1 dismisses the menu.
  void answerMenu(int item) { menus_.push_back(item); }
  // The file type the next save-as dialog leaves chosen; without one, the type offered.
  void answerFileType(int type) { fileTypes_.push_back(type); }
  const std::vector<Popup>& popups() const { return popups_; }
  void clearPopups() { popups_.clear(); }
  // Delivers an event to the handler, as a user action would.
  void fire(Ctl ctl, Event event, int data1 = 0, int data2 = 0);
  void fireClose(PanelId panel);
  // Drops files on a window (Ctl::None) or on one of its controls, as a user would.
  void fireDrop(PanelId panel, Ctl ctl, std::vector<std::string> paths);
  // The areas of the screens windows are placed on; one screen of 1920 x 1080 at first.
  void setScreens(std::vector<WindowPlace> screens) { screens_ = std::move(screens); }
  // The user moves or resizes a window.
  void movePanel(PanelId panel, const WindowPlace& place);
  void tick() { fire(Ctl::MonitorTimer, Event::TimerTick); }
  const Control& control(Ctl ctl) const;
  Control& control(Ctl ctl);
  bool loaded(PanelId panel) const;
  int handleOf(PanelId panel) const;
  bool quitRequested() const { return quit_; }
  int timerPeriod() const { return timerPeriod_; }
  // The next print dialog's outcome (kPrintDone to the printer when none is given), and
  // the failure's reason.
  void answerPrint(int status, std::string reason = {}) {
    printAnswers_.push_back({status, std::move(reason), {}});
  }
  // The next print dialog is answered with this PDF file instead of the printer.
  void answerPrintToPdf(std::string pdfPath) {
    printAnswers_.push_back({kPrintDone, {}, std::move(pdfPath)});
  }
  // Lines a page of a text document holds.
  void setTextLinesPerPage(int lines) { linesPerPage_ = lines; }
  // The printText call after `pieces` pieces of the next document fails, as a printer
  // running out of paper would.
  void failPrintTextAfter(std::size_t pieces, std::string reason) {
    textFailure_ = TextFailure{pieces, std::move(reason)};
  }
  const std::vector<PrintRecord>& printJobs() const { return printJobs_; }
  const std::vector<std::string>& openedDocuments() const { return documents_; }
  int popupMenuRuns() const { return popupMenuRuns_; }
  // Every processEvents() wait in milliseconds, in order.
  const std::vector<int>& waits() const { return waits_; }
  // Runs at every processEvents(), to look at the windows while the program waits. Like a
  // user's action, an event fired from here would wait until the callback returns, so it
  // must fire none.
  void onWait(std::function<void(int milliseconds)> lookIn) { onWait_ = std::move(lookIn); }

  // Ui.
  int loadPanel(PanelId panel) override;
  void discardPanel(int handle) override;
  void showPanel(int handle) override;
  void hidePanel(int handle) override;
  bool isPanelVisible(int handle) const override;
  void setPanelTitle(int handle, std::string_view title) override;
  std::string panelTitle(int handle) const override;
  std::optional<WindowPlace> panelPlace(PanelId panel) const override;
  void setPanelPlace(PanelId panel, const WindowPlace& place) override;
  void setEventHandler(EventHandler handler) override { handler_ = std::move(handler); }
  std::vector<std::string> droppedFiles() const override { return dropped_; }
  void setText(Ctl ctl, std::string_view text) override;
  std::string text(Ctl ctl) const override;
  void setNumber(Ctl ctl, double value) override;
  double number(Ctl ctl) const override;
  void setLabel(Ctl ctl, std::string_view label) override;
  std::string label(Ctl ctl) const override;
  void setDimmed(Ctl ctl, bool dimmed) override;
  bool dimmed(Ctl ctl) const override;
  void setTextColor(Ctl ctl, int rgb) override;
  int textColor(Ctl ctl) const override;
  void setBackColor(Ctl ctl, int rgb) override;
  void setRange(Ctl ctl, double minimum, double maximum) override;
  void setMaxLength(Ctl ctl, int characters) override;
  void setSwitchTexts(Ctl ctl, std::string_view off, std::string_view on) override;
  void setFieldHighlight(Ctl ctl, bool on) override;
  void setToolTip(Ctl ctl, std::string_view text) override;
  void setButtonMenu(Ctl button, std::string_view title, std::span<const std::string> items,
                     std::string_view emptyText) override;
  void clearList(Ctl ctl) override;
  void insertListItem(Ctl ctl, int position, std::string_view label, int value) override;
  void deleteListItems(Ctl ctl, int position, int count) override;
  int listCount(Ctl ctl) const override;
  int listIndex(Ctl ctl) const override;
  void setListIndex(Ctl ctl, int index) override;
  int listValue(Ctl ctl) const override;
  void setListValue(Ctl ctl, int value) override;
  int plotY(Ctl graph, std::span<const double> y, const PlotStyle& style) override;
  int plotXY(Ctl graph, std::span<const double> x, std::span<const double> y,
             const PlotStyle& style) override;
  int plotBars(Ctl graph, std::span<const double> x, std::span<const int> heights,
               int color) override;
  void plotPoint(Ctl graph, double x, double y, Marker marker, int color, Axis yAxis) override;
  int plotText(Ctl graph, double x, double y, std::string_view text, int color,
               Axis yAxis) override;
  void deletePlots(Ctl graph) override;
  void deletePlot(Ctl graph, int handle) override;
  void setAxisName(Ctl graph, Axis axis, std::string_view name) override;
  void setAxisLabelsVisible(Ctl graph, Axis axis, bool visible) override;
  void setAxisAuto(Ctl graph, Axis axis) override;
  void setAxisRange(Ctl graph, Axis axis, double minimum, double maximum) override;
  void setXOffset(Ctl graph, double offset) override;
  void clearXLabels(Ctl graph) override;
  void addXLabel(Ctl graph, double x, std::string_view text) override;
  void setXShowsLabels(Ctl graph, bool labels) override;
  double cursorX(Ctl graph, int cursor) const override;
  double cursorY(Ctl graph, int cursor) const override;
  void setCursorX(Ctl graph, int cursor, double x) override;
  void setCursorSnap(Ctl graph, bool snapToPoints) override;
  void setTableSize(Ctl table, int rows, int columns) override;
  void setVisibleColumns(Ctl table, int columns) override;
  void setColumnCaption(Ctl table, int column, std::string_view caption) override;
  void setColumnTexts(Ctl table, int column, std::span<const std::string> texts) override;
  std::string cellText(Ctl table, int row, int column) const override;
  void setCellColor(Ctl table, int row, int column, int rgb) override;
  int cellColor(Ctl table, int row, int column) const override;
  void selectCell(Ctl table, int row, int column) override;
  void setCellBlock(Ctl table, const CellBlock& block) override;
  void setMenuChecked(Ctl item, bool checked) override;
  bool menuChecked(Ctl item) const override;
  void runPopupMenu(int top, int left) override;
  void messagePopup(std::string_view title, std::string_view text) override;
  bool confirmPopup(std::string_view title, std::string_view text) override;
  SaveAnswer saveChangesPopup(std::string_view title, std::string_view text) override;
  int choicePopup(std::string_view title, std::string_view text,
                  std::span<const std::string> choices) override;
  std::optional<std::string> promptPopup(std::string_view title, std::string_view message,
                                         int maxLength) override;
  std::optional<std::string> fileSelectPopup(std::string_view directory, std::string_view title,
                                             bool save) override;
  int runContextMenu(std::span<const std::string> items, int top, int left) override;
  std::optional<SaveChoice> saveAsPopup(std::string_view directory, std::string_view title,
                                        std::span<const std::string> types, int type) override;
  void setTimerPeriod(int milliseconds) override { timerPeriod_ = milliseconds; }
  int printPanel(int handle, const PrintJob& job) override;
  int beginPrintText(const PrintJob& job, int widestLine) override;
  int textLinesPerPage() const override;
  int printText(std::string_view text) override;
  int endPrintText() override;
  std::string printDestination() const override { return printDestination_; }
  std::string printErrorText() const override { return printError_; }
  void setRuntimeWords(const RuntimeWords& words) override { runtimeWords_ = words; }
  const RuntimeWords& runtimeWords() const { return runtimeWords_; }
  bool openDocument(std::string_view path) override;
  int run() override;
  void quit() override { quit_ = true; }
  // No real time passes: the wait is recorded and the test's look-in, if any, runs.
  void processEvents(int milliseconds) override;

 private:
  int missingShown_ = 0;
  struct PanelState {
    bool loaded = false;
    bool visible = false;
    std::string title;
  };
  Control* find(Ctl ctl);
  static int addPlot(Control& c, Plot p);  // gives `p` the graph's next handle
  const Control* find(Ctl ctl) const;
  AxisState* axis(Ctl graph, Axis a);

  std::vector<Control> controls_;
  PanelState panels_[kPanelCount];
  // By panel, kept when a window is discarded, as the desktop keeps where it was.
  std::optional<WindowPlace> places_[kPanelCount];
  std::vector<WindowPlace> screens_{WindowPlace{0, 0, 1920, 1080}};
  std::vector<PanelId> failing_;
  std::deque<bool> confirms_;
  std::deque<int> choices_;
  std::deque<SaveAnswer> saveAnswers_;
  std::deque<std::optional<std::string>> prompts_;
  std::deque<std::optional<std::string>> files_;
  std::deque<int> menus_;
  std::deque<int> fileTypes_;
  std::vector<Popup> popups_;
  struct PrintAnswer {
    int status = kPrintDone;
    std::string reason;
    std::string pdfPath;  // empty: the printer
  };
  struct TextFailure {
    std::size_t pieces = 0;
    std::string reason;
  };
  int printDialog();
  int printFailure(std::string reason);
  std::deque<PrintAnswer> printAnswers_;
  std::optional<TextFailure> textFailure_;
  std::vector<PrintRecord> printJobs_;
  bool textOpen_ = false;  // the last record is a text document still being printed
  std::string printError_;
  std::string printDestination_;
  int linesPerPage_ = 60;
  std::vector<std::string> documents_;
  RuntimeWords runtimeWords_;
  EventHandler handler_;
  std::vector<std::string> dropped_;
  bool quit_ = false;
  int timerPeriod_ = 0;
  int popupMenuRuns_ = 0;
  std::vector<int> waits_;
  std::function<void(int)> onWait_;
  Control none_;
};

}  // namespace quilm
