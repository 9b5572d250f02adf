// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt run-time behind the Ui interface, shared by its source files: QtUi.cpp (windows,
// events and control values), QtUiGraphs.cpp (graphs and tables), QtUiPopups.cpp (menus,
// pop-ups and the event loop) and QtPrinting.cpp (printing). The window layouts live in
// windows/.
#pragma once

#include <QMenu>
#include <QObject>
#include <QTranslator>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Ui.h"
#include "model/local/WindowPlaces.h"
#include "qt/app/ui/QtChart.h"
#include "qt/app/ui/QtWidgets.h"
#include "qt/app/ui/WindowBuilder.h"

class QComboBox;
class QPrinter;
class QTableView;

namespace quilm::qt {

inline constexpr int kTransparent = 0x1000000;

inline std::string str(const QString& s) {
  return s.toStdString();
}

// Forwards the events of the controls (focus, clicks) to one function.
class Relay final : public QObject {
 public:
  explicit Relay(std::function<void(QObject*, QEvent*)> fn) : fn_(std::move(fn)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    fn_(watched, event);
    return false;
  }

 private:
  std::function<void(QObject*, QEvent*)> fn_;
};

// A loaded window is built (`window` set) when it or one of its controls is first used.
struct PanelSlot {
  std::unique_ptr<PanelWindow> window;  // top-level windows have no Qt parent
  bool loaded = false;
};

// A button's or label's text as the user reads it: without the mark of its access key.
QString withoutMnemonic(QString text);

class QtUi final : public Ui {
 public:
  QtUi();
  ~QtUi() override;

  QWidget* panelWidget(PanelId panel);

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
  int choicePopup(std::string_view title, std::string_view text,
                  std::span<const std::string> choices) override;
  SaveAnswer saveChangesPopup(std::string_view title, std::string_view text) override;
  std::optional<std::string> promptPopup(std::string_view title, std::string_view message,
                                         int maxLength) override;
  std::optional<SaveChoice> saveAsPopup(std::string_view directory, std::string_view title,
                                        std::span<const std::string> types, int type) override;
  std::optional<std::string> fileSelectPopup(std::string_view directory, std::string_view title,
                                             bool save) override;
  int runContextMenu(std::span<const std::string> items, int top, int left) override;
  void setTimerPeriod(int milliseconds) override;
  int printPanel(int handle, const PrintJob& job) override;
  int beginPrintText(const PrintJob& job, int widestLine) override;
  int textLinesPerPage() const override;
  int printText(std::string_view text) override;
  int endPrintText() override;
  std::string printDestination() const override;
  std::string printErrorText() const override;
  void setRuntimeWords(const RuntimeWords& words) override;
  bool openDocument(std::string_view path) override;
  int run() override;
  void quit() override;
  void processEvents(int milliseconds) override;

  // Used by the builder.
  Entry& entryAt(Ctl ctl) { return entries_[static_cast<std::size_t>(ctl)]; }
  void emitEvent(Ctl ctl, Event event, int data1 = 0, int data2 = 0);
  // Files dropped on `window` (of `panel`) are taken and raise FilesDropped; see
  // WindowBuilder::acceptFileDrops.
  void acceptFileDrops(PanelId panel, QWidget* window, std::vector<Ctl> targets);
  void emitDrop(PanelId panel, Ctl ctl, std::vector<std::string> paths);
  bool quiet() const { return quiet_ > 0; }
  // Gives a screen reader the words for `changed` and for the controls named after it.
  void renameFrom(Ctl changed);
  void nameControls(PanelId panel);
  // Gives every button and labelled field of the window an access key (Alt and a letter),
  // none twice: the first free letter of a word of its words, in reading order.
  void assignAccessKeys(PanelId panel);
  // A numeric field in the number format of the run-time's language.
  void localizeNumbers(Entry& e) const;
  Relay* relay() { return &relay_; }
  int timerPeriod() const { return timerPeriod_; }
  // Prints into this PDF file without asking; an empty path asks again. For tests.
  void setPrintFile(const QString& pdfPath) { printFile_ = pdfPath; }

  // Program-made changes raise no events; only the user's do.
  class Quiet {
   public:
    explicit Quiet(const QtUi& ui) : ui_(ui) { ++ui_.quiet_; }
    ~Quiet() { --ui_.quiet_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    const QtUi& ui_;
  };

 private:
  const Entry* find(Ctl ctl) const;
  Entry* find(Ctl ctl) { return const_cast<Entry*>(std::as_const(*this).find(ctl)); }
  Chart* chart(Ctl ctl) const;
  QTableView* tableView(Ctl ctl) const;
  QComboBox* combo(Ctl ctl) const;
  // The loaded window of `handle`, built now if it was not yet; builtWindow only looks.
  PanelWindow* window(int handle) const;
  PanelWindow* builtWindow(int handle) const;
  QWidget* dialogParent() const;
  void dispatch(const UiEvent& event);
  void onControlEvent(QObject* watched, QEvent* event);
  void buildMenu();
  void build(PanelId panel);
  void applyColors(Entry& e, std::optional<int> back);
  void nameControl(Ctl ctl);
  QString spokenName(Ctl ctl) const;
  int choosePrinter(QPrinter& printer, const PrintJob& job);
  int printFailure(const QString& reason);
  // Keeps where a window is before it is hidden or goes, and puts a window given a place
  // there as it is shown.
  void keepPlace(int handle);
  void applyPlace(int handle);
  // Brings a window about to be shown within the free area of its screen.
  static void fitOnScreen(QWidget& window);

  std::array<Entry, kCtlCount> entries_{};
  std::array<PanelSlot, kPanelCount> panels_{};
  // By panel, also while a window is not loaded; `placePending_` when the place is still to
  // be given to the window.
  std::array<std::optional<WindowPlace>, kPanelCount> places_{};
  std::array<bool, kPanelCount> placePending_{};
  std::unique_ptr<QMenu> menu_;
  EventHandler handler_;
  std::vector<std::string> dropped_;  // of the drop whose event is being handled
  Relay relay_;
  mutable int quiet_ = 0;
  int timerPeriod_ = 0;
  bool quitRequested_ = false;
  // The text document being printed. Complete in QtPrinting.cpp only: a shared_ptr made
  // there can be destroyed where the type is unknown.
  struct TextPrint;
  std::shared_ptr<TextPrint> textPrint_;
  QString printFile_;
  QString printError_;
  QString printDestination_;  // of the last job the dialog let through; empty: a printer
  RuntimeWords runtimeWords_;
  // The window of the user's last action, which dialogs belong to.
  PanelId actedPanel_ = PanelId::Monitor;
  // Qt's own words in the user's language; removed from the application as it goes.
  std::unique_ptr<QTranslator> translator_;
};

}  // namespace quilm::qt
