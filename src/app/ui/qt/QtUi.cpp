/*
 * Implements the Ui interface on Qt widgets. loadPanel builds a window on demand, and its Builder
 * creates every control, records it in a table of entries indexed by Ctl, and connects its signals
 * to emitEvent. The program's calls name controls by Ctl, and find resolves a Ctl only while its
 * window is loaded and its entry holds a widget, timer or action. Calls on an unloaded window
 * therefore change nothing, and reads return 0, -1, false or an empty string. User actions reach
 * the one installed handler through dispatch. Changes made by the program run under a Quiet guard,
 * which keeps the signal handlers from raising events.
 */
#include "app/ui/qt/QtUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <array>
#include <cmath>

#include "app/ui/qt/CallbackGate.h"
#include "app/ui/qt/QtChart.h"
#include "app/ui/qt/QtWidgets.h"

namespace quilm {
namespace {

using qt::Chart;
using qt::ColorButton;
using qt::GridModel;
using qt::PanelWindow;
using qt::rgbColor;
using qt::SwitchWidget;

// One above the largest 24-bit colour 0xFFFFFF. Any background value at or above it is painted
// transparent by applyColors.
constexpr int kTransparent = 0x1000000;
// Dynamic property that stores a control's Ctl as an int on its widget. onControlEvent reads it
// back to tell which control a filtered event belongs to.
constexpr const char* kCtlProperty = "quilmCtl";

// Converts with the view's explicit length, so a view without a terminating NUL, or with NULs
// inside, converts whole as UTF-8.
QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
// Produces UTF-8 bytes, the reverse of qs.
std::string str(const QString& s) {
  return s.toStdString();
}

// Forwards the events of the controls (focus, clicks) to one function.
class Relay final : public QObject {
 public:
  // Installed as the event filter of every tagged control widget, so one function sees the focus
  // and mouse events of all controls.
  explicit Relay(std::function<void(QObject*, QEvent*)> fn) : fn_(std::move(fn)) {}
  // Returning false lets each event go on to its widget; the relay only watches.
  bool eventFilter(QObject* watched, QEvent* event) override {
    fn_(watched, event);
    return false;
  }

 private:
  std::function<void(QObject*, QEvent*)> fn_;
};

// The record of one control, one per Ctl value. A default-constructed Entry, with every pointer
// null, marks a control that is not built. The kind decides which static_cast the accessors apply
// to widget.
struct Entry {
  CtlKind kind = CtlKind::Caption;
  PanelId panel = PanelId::Monitor;
  QWidget* widget = nullptr;
  QLabel* caption = nullptr;  // the label beside the control, when it has one
  // Set only for the main window's timer, which has no widget.
  QTimer* timer = nullptr;
  // Set only for popup-menu items, which have no widget.
  QAction* action = nullptr;
  // Set only for tables. The model is a child of the table view, so it is deleted with it.
  GridModel* model = nullptr;
  // The last colour passed to setTextColor, masked to 24 bits. It stays 0 until that is called.
  int textColor = 0;
  // The number of fraction digits that text() uses for a numeric field. For example, 2 makes 3.5
  // read as "3.50".
  int decimals = 0;
};

// The state of one window, indexed by PanelId. The popup-menu slot is marked loaded but has no
// window.
struct PanelSlot {
  // Owned here. discardPanel releases it for deferred deletion instead of deleting it at once.
  std::unique_ptr<PanelWindow> window;  // top-level windows have no Qt parent
  bool loaded = false;
};

class QtUi;

// Creates the controls of one window, registers them and wires their events.
class Builder {
 public:
  // Creates each control with the window as parent, so Qt deletes the control with its window. The
  // Builder only registers controls and lays nothing out; the build functions place each control.
  Builder(QtUi& ui, PanelId panel, QWidget* window) : ui_(ui), panel_(panel), window_(window) {}

  QPushButton* button(Ctl ctl, const char* text);
  QLabel* text(Ctl ctl, const char* label, bool boxed);
  QLabel* captionText(Ctl ctl, const char* text);
  QGroupBox* section(Ctl ctl, const char* title);
  QLineEdit* string(Ctl ctl, const char* label, int maxLength);
  QDoubleSpinBox* numeric(Ctl ctl, const char* label, int decimals, double minimum, double maximum,
                          double value, double step = 1.0);
  QComboBox* list(Ctl ctl, const char* label,
                  std::initializer_list<std::pair<const char*, int>> items = {}, int selected = 0);
  SwitchWidget* switchControl(Ctl ctl, const char* label, const char* off, const char* on);
  QCheckBox* check(Ctl ctl, const char* text);
  ColorButton* color(Ctl ctl, const char* label, int rgb);
  Chart* graph(Ctl ctl, const char* label, const Chart::Options& options);
  QTableView* table(Ctl ctl, const char* label, int columns);

  // The caption made for a control, or null when it was built without a label.
  QLabel* labelOf(Ctl ctl);
  void row(QFormLayout* form, Ctl ctl);
  void row(QGridLayout* grid, int row, int column, Ctl ctl);

 private:
  // Resets and fills the Ctl's entry for a new widget, and makes its caption label when a label is
  // given.
  Entry& add(Ctl ctl, CtlKind kind, QWidget* widget, const char* label);
  QtUi& ui_;
  PanelId panel_;
  QWidget* window_;
};

// The Qt Ui. It holds the control table, the windows, the popup menu and the one event handler.
// Windows are loaded, shown and discarded by handle, and each handle equals its PanelId value.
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
  void setEventHandler(EventHandler handler) override { handler_ = std::move(handler); }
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
  void plotText(Ctl graph, double x, double y, std::string_view text, int color,
                Axis yAxis) override;
  void deletePlots(Ctl graph) override;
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
  void setMenuChecked(Ctl item, bool checked) override;
  bool menuChecked(Ctl item) const override;
  void runPopupMenu(int top, int left) override;
  void messagePopup(std::string_view title, std::string_view text) override;
  bool confirmPopup(std::string_view title, std::string_view text) override;
  std::optional<std::string> promptPopup(std::string_view title, std::string_view message,
                                         int maxLength) override;
  std::optional<std::string> fileSelectPopup(std::string_view directory, std::string_view title,
                                             bool save) override;
  void setTimerPeriod(int milliseconds) override;
  int printPanel(int handle) override;
  int printText(std::span<const std::string> lines) override;
  bool openDocument(std::string_view path) override;
  int run() override;
  void quit() override;
  void processEvents(int milliseconds) override;

  // Used by the builder.
  Entry& entryAt(Ctl ctl) { return entries_[static_cast<std::size_t>(ctl)]; }
  // Looks up the control's window in ctlInfo and passes the event to dispatch. A Ctl without
  // ctlInfo raises nothing.
  void emitEvent(Ctl ctl, Event event, int data1 = 0, int data2 = 0);
  // True while any Quiet guard is alive. The user-change signal handlers check it and stay silent
  // under it.
  bool quiet() const { return quiet_ > 0; }
  Relay* relay() { return &relay_; }

 private:
  // Program-made changes raise no events; only the user's do.
  class Quiet {
   public:
    // The counter is mutable, so const methods can hold a guard as well. Guards nest: silence ends
    // only when the outermost guard is destroyed.
    explicit Quiet(const QtUi& ui) : ui_(ui) { ++ui_.quiet_; }
    ~Quiet() { --ui_.quiet_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    const QtUi& ui_;
  };

  // Returns the entry only while the control's window is loaded and the entry holds a widget, a
  // timer or an action.
  const Entry* find(Ctl ctl) const;
  // The non-const overload reuses the const lookup.
  Entry* find(Ctl ctl) { return const_cast<Entry*>(std::as_const(*this).find(ctl)); }
  // These accessors check the entry's kind before casting, and return null for a control of
  // another kind.
  Chart* chart(Ctl ctl) const;
  QTableView* tableView(Ctl ctl) const;
  QComboBox* combo(Ctl ctl) const;
  PanelWindow* window(int handle) const;
  QWidget* dialogParent() const;
  void dispatch(const UiEvent& event);
  void onControlEvent(QObject* watched, QEvent* event);
  void buildMenu();
  void build(PanelId panel, PanelWindow* window);
  void buildMonitor(Builder& b, QWidget* w);
  void buildStatistic(Builder& b, QWidget* w);
  void buildTable(Builder& b, QWidget* w);
  void buildGroup(Builder& b, QWidget* w);
  void buildSetLogger(Builder& b, QWidget* w);
  void buildTempCali(Builder& b, QWidget* w);
  void buildRhCali(Builder& b, QWidget* w);
  void buildSetting(Builder& b, QWidget* w);
  void buildMsg(Builder& b, QWidget* w);
  void applyColors(Entry& e, std::optional<int> back);

  // Indexed by the Ctl value, one entry for each of the kCtlCount controls.
  std::array<Entry, kCtlCount> entries_{};
  std::array<PanelSlot, kPanelCount> panels_{};
  std::unique_ptr<QMenu> menu_;
  EventHandler handler_;
  Relay relay_;
  // Mutable so that Quiet can increment it through a const QtUi.
  mutable int quiet_ = 0;
  // Kept so that a main window loaded later starts its timer at this period.
  int timerPeriod_ = 0;
  // Set by quit(). run() returns at once if quit was asked for before the event loop started,
  // because QCoreApplication::exit has no effect while no loop runs.
  bool quitRequested_ = false;
};

// ---------------------------------------------------------------------------------------
// Builder

Entry& Builder::add(Ctl ctl, CtlKind kind, QWidget* widget, const char* label) {
  // The entry is shared with any earlier load of the same window.
  Entry& e = ui_.entryAt(ctl);
  // Clears fields left over from that earlier load, such as a stale caption, model or colour.
  e = Entry{};
  e.kind = kind;
  e.panel = panel_;
  e.widget = widget;
  const auto info = ctlInfo(ctl);
  // Only a control known to ctlInfo gets an object name, its Ctl tag and the relay filter. Any
  // other control raises no focus or mouse events.
  if (widget != nullptr && info) {
    widget->setObjectName(qs(info->name));
    widget->setProperty(kCtlProperty, static_cast<int>(ctl));
    widget->installEventFilter(ui_.relay());
  }
  // A null label means no caption at all. An empty string still makes an empty caption label.
  if (label != nullptr) {
    e.caption = new QLabel(QString::fromUtf8(label), window_);
    e.caption->setTextFormat(Qt::PlainText);
    // The buddy lets the caption's shortcut move focus to the control.
    e.caption->setBuddy(widget);
    if (info) e.caption->setObjectName(qs(info->name) + QStringLiteral("Label"));
  }
  return e;
}

QPushButton* Builder::button(Ctl ctl, const char* text) {
  auto* w = new QPushButton(QString::fromUtf8(text), window_);
  // Keeps the button from becoming the window's default button when it gets focus.
  w->setAutoDefault(false);
  add(ctl, CtlKind::Button, w, nullptr);
  QtUi& ui = ui_;
  // clicked is raised by a press, not by setText, so no quiet() check is needed. Each click is one
  // Commit.
  QObject::connect(w, &QPushButton::clicked, w, [&ui, ctl] { ui.emitEvent(ctl, Event::Commit); });
  return w;
}

QLabel* Builder::text(Ctl ctl, const char* label, bool boxed) {
  // Progress reaches the message line once per record: it repaints at a bounded rate.
  QLabel* w = ctl == Ctl::MonitorMessage ? new qt::MessageLine(window_) : new QLabel(window_);
  w->setTextFormat(Qt::PlainText);
  // A boxed text looks like a sunken read-only field with a base background. Its minimum height is
  // one text line plus 10 pixels.
  if (boxed) {
    w->setFrameShape(QFrame::StyledPanel);
    w->setFrameShadow(QFrame::Sunken);
    w->setAutoFillBackground(true);
    w->setBackgroundRole(QPalette::Base);
    w->setMargin(3);
    w->setMinimumHeight(w->fontMetrics().height() + 10);
    // Lets the user select and copy a boxed text.
    w->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  add(ctl, CtlKind::Text, w, label);
  return w;
}

QLabel* Builder::captionText(Ctl ctl, const char* text) {
  auto* w = new QLabel(QString::fromUtf8(text), window_);
  w->setTextFormat(Qt::PlainText);
  w->setWordWrap(true);
  add(ctl, CtlKind::Caption, w, nullptr);
  return w;
}

QGroupBox* Builder::section(Ctl ctl, const char* title) {
  auto* w = new QGroupBox(QString::fromUtf8(title), window_);
  add(ctl, CtlKind::Caption, w, nullptr);
  return w;
}

QLineEdit* Builder::string(Ctl ctl, const char* label, int maxLength) {
  auto* w = new QLineEdit(window_);
  w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A maxLength of 0 or less keeps Qt's default limit.
  if (maxLength > 0) w->setMaxLength(maxLength);
  // The logger and the program's fixed-size fields take plain ASCII: one byte a character.
  w->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), w));
  add(ctl, CtlKind::String, w, label);
  QtUi& ui = ui_;
  // textEdited is raised only by typing, so each keystroke becomes one ValueChanged.
  QObject::connect(w, &QLineEdit::textEdited, w, [&ui, ctl] {
    if (!ui.quiet()) ui.emitEvent(ctl, Event::ValueChanged);
  });
  // Commit comes when editing finishes, and only if the user changed the text. setText clears the
  // modified flag, so a value set by the program followed by a focus change raises no Commit.
  QObject::connect(w, &QLineEdit::editingFinished, w, [&ui, ctl, w] {
    if (!w->isModified()) return;
    w->setModified(false);
    ui.emitEvent(ctl, Event::Commit);
  });
  return w;
}

QDoubleSpinBox* Builder::numeric(Ctl ctl, const char* label, int decimals, double minimum,
                                 double maximum, double value, double step) {
  auto* w = new QDoubleSpinBox(window_);
  w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  w->setDecimals(decimals);
  w->setRange(minimum, maximum);
  w->setValue(value);
  w->setSingleStep(step);
  // Without keyboard tracking, valueChanged fires only when typing is finished or the arrows are
  // used. Typing "125" therefore gives one event, not three.
  w->setKeyboardTracking(false);
  w->setAlignment(Qt::AlignRight);
  w->setAccelerated(true);
  Entry& e = add(ctl, CtlKind::Numeric, w, label);
  e.decimals = decimals;
  QtUi& ui = ui_;
  // Each user change raises ValueChanged and then Commit. Values set through setNumber, setText or
  // setRange run under Quiet and raise neither.
  QObject::connect(w, &QDoubleSpinBox::valueChanged, w, [&ui, ctl] {
    if (ui.quiet()) return;
    ui.emitEvent(ctl, Event::ValueChanged);
    ui.emitEvent(ctl, Event::Commit);
  });
  return w;
}

QComboBox* Builder::list(Ctl ctl, const char* label,
                         std::initializer_list<std::pair<const char*, int>> items, int selected) {
  auto* w = new QComboBox(window_);
  for (const auto& [text, value] : items)
    w->addItem(QString::fromUtf8(text), value);
  // An index outside the items keeps Qt's default: the first item, or none when the list is empty.
  if (selected >= 0 && selected < w->count()) w->setCurrentIndex(selected);
  w->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  w->setMinimumContentsLength(8);
  w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  add(ctl, CtlKind::List, w, label);
  QtUi& ui = ui_;
  // Clearing and inserting items also change the current index. clearList and insertListItem hold
  // Quiet so those changes stay silent.
  QObject::connect(w, &QComboBox::currentIndexChanged, w, [&ui, ctl] {
    if (ui.quiet()) return;
    ui.emitEvent(ctl, Event::ValueChanged);
    ui.emitEvent(ctl, Event::Commit);
  });
  return w;
}

SwitchWidget* Builder::switchControl(Ctl ctl, const char* label, const char* off, const char* on) {
  auto* w = new SwitchWidget(window_);
  w->setTexts(QString::fromUtf8(off), QString::fromUtf8(on));
  add(ctl, CtlKind::Switch, w, label);
  QtUi& ui = ui_;
  // This hook has no quiet() check; setNumber changes the switch with setValue.
  w->onUserChange = [&ui, ctl] {
    ui.emitEvent(ctl, Event::ValueChanged);
    ui.emitEvent(ctl, Event::Commit);
  };
  return w;
}

QCheckBox* Builder::check(Ctl ctl, const char* text) {
  auto* w = new QCheckBox(QString::fromUtf8(text), window_);
  add(ctl, CtlKind::Check, w, nullptr);
  QtUi& ui = ui_;
  // toggled also fires on setChecked, which setNumber runs under Quiet.
  QObject::connect(w, &QCheckBox::toggled, w, [&ui, ctl] {
    if (ui.quiet()) return;
    ui.emitEvent(ctl, Event::ValueChanged);
    ui.emitEvent(ctl, Event::Commit);
  });
  return w;
}

ColorButton* Builder::color(Ctl ctl, const char* label, int rgb) {
  auto* w = new ColorButton(window_);
  w->setRgb(rgb);
  add(ctl, CtlKind::Color, w, label);
  QtUi& ui = ui_;
  // This hook has no quiet() check; setNumber changes the colour with setRgb.
  w->onUserChange = [&ui, ctl] {
    ui.emitEvent(ctl, Event::ValueChanged);
    ui.emitEvent(ctl, Event::Commit);
  };
  return w;
}

Chart* Builder::graph(Ctl ctl, const char* label, const Chart::Options& options) {
  auto* w = new Chart(options, window_);
  w->setTitle(QString::fromUtf8(label));
  add(ctl, CtlKind::Graph, w, nullptr);
  // Focus and mouse events happen on the plot inside.
  w->plotWidget()->setProperty(kCtlProperty, static_cast<int>(ctl));
  w->plotWidget()->installEventFilter(ui_.relay());
  QtUi& ui = ui_;
  // Releasing a cursor commits the graph, with the cursor's number in data1.
  w->setCursorReleased([&ui, ctl](int cursor) { ui.emitEvent(ctl, Event::Commit, cursor, 0); });
  return w;
}

QTableView* Builder::table(Ctl ctl, const char* label, int columns) {
  auto* w = new QTableView(window_);
  // The model starts with no rows and the given number of columns; setTableSize resizes it later.
  auto* model = new GridModel(w);
  model->resize(0, columns);
  w->setModel(model);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  w->setEditTriggers(QAbstractItemView::NoEditTriggers);
  w->setAlternatingRowColors(true);
  w->verticalHeader()->setVisible(false);
  w->verticalHeader()->setDefaultSectionSize(w->fontMetrics().height() + 6);
  w->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  w->horizontalHeader()->setHighlightSections(false);
  Entry& e = add(ctl, CtlKind::Table, w, label);
  e.model = model;
  // The caption is made bold, so a table must always be built with a label.
  QFont bold = e.caption->font();
  bold.setBold(true);
  e.caption->setFont(bold);
  return w;
}

QLabel* Builder::labelOf(Ctl ctl) {
  return ui_.entryAt(ctl).caption;
}

// A control with a caption takes a labelled form row. One without a caption spans the whole row.
void Builder::row(QFormLayout* form, Ctl ctl) {
  Entry& e = ui_.entryAt(ctl);
  if (e.caption) {
    form->addRow(e.caption, e.widget);
  } else {
    form->addRow(e.widget);
  }
}

// The caption goes in the given column and the control in the next one. Without a caption the
// first cell stays empty.
void Builder::row(QGridLayout* grid, int row, int column, Ctl ctl) {
  Entry& e = ui_.entryAt(ctl);
  if (e.caption) grid->addWidget(e.caption, row, column);
  grid->addWidget(e.widget, row, column + 1);
}

// ---------------------------------------------------------------------------------------
// Window layouts

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> right) {
  // The stretch goes first, so the buttons sit at the right end of the row.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QWidget* w : right)
    row->addWidget(w);
  return row;
}

// A sunken vertical line that separates groups of buttons in a row.
QFrame* separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// Lays out the main window: the command buttons on top, the chart with its cursor readouts, a side
// column of fixed width, and the message and status lines at the bottom. It also builds the
// window's timer.
void QtUi::buildMonitor(Builder& b, QWidget* w) {
  w->resize(1200, 760);
  w->setMinimumSize(900, 560);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 8);
  root->setSpacing(8);

  // Command row.
  auto* commands = new QHBoxLayout;
  commands->setSpacing(6);
  // Every command button is appended to the command row in the order of these calls.
  const auto add = [&](Ctl ctl, const char* text) { commands->addWidget(b.button(ctl, text)); };
  add(Ctl::MonitorRetrieve, "Open File");
  add(Ctl::MonitorSave, "Save File");
  commands->addWidget(separator(w));
  add(Ctl::MonitorSettings, "Port Settings");
  add(Ctl::MonitorLoggerSetup, "Logger Setup");
  commands->addWidget(separator(w));
  add(Ctl::MonitorStatistics, "Statistics");
  add(Ctl::MonitorTable, "Data Table");
  add(Ctl::MonitorGroup, "Group Files");
  commands->addWidget(separator(w));
  add(Ctl::MonitorPrint, "Print");
  commands->addStretch(1);
  add(Ctl::MonitorHelp, "Help");
  add(Ctl::MonitorExit, "Exit");
  root->addLayout(commands);

  auto* body = new QHBoxLayout;
  body->setSpacing(10);
  root->addLayout(body, 1);

  // Chart column.
  auto* chartColumn = new QVBoxLayout;
  chartColumn->setSpacing(4);
  QLabel* title = b.text(Ctl::MonitorChartTitle, nullptr, false);
  title->setText(QStringLiteral("Data Logger"));
  title->setAlignment(Qt::AlignCenter);
  title->setCursor(Qt::PointingHandCursor);
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.35);
  big.setBold(true);
  title->setFont(big);
  chartColumn->addWidget(title);
  Chart::Options main;
  main.cursors = 2;
  main.rightAxis = true;
  main.recordAxis = true;
  // The chart takes all the spare height of its column.
  chartColumn->addWidget(b.graph(Ctl::MonitorChart, "", main), 1);
  auto* span = new QHBoxLayout;
  QLabel* start = b.text(Ctl::MonitorWindowStart, nullptr, false);
  QLabel* end = b.text(Ctl::MonitorWindowEnd, nullptr, false);
  start->setText(QStringLiteral("[Date & Time"));
  end->setText(QStringLiteral("Date & Time]"));
  end->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  span->addWidget(start);
  span->addStretch(1);
  span->addWidget(end);
  chartColumn->addLayout(span);

  // The two cursor readouts use a fixed-width font, so their columns stay aligned as the values
  // change.
  QGroupBox* cursors = b.section(Ctl::MonitorCursorSection, "Cursors");
  auto* cursorGrid = new QGridLayout(cursors);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  b.text(Ctl::MonitorCursor1, "Cursor1", true)->setFont(fixed);
  b.text(Ctl::MonitorCursor2, "Cursor2", true)->setFont(fixed);
  b.row(cursorGrid, 0, 0, Ctl::MonitorCursor1);
  b.row(cursorGrid, 1, 0, Ctl::MonitorCursor2);
  cursorGrid->setColumnStretch(1, 1);
  chartColumn->addWidget(cursors);
  body->addLayout(chartColumn, 1);

  // Side column.
  auto* side = new QVBoxLayout;
  side->setSpacing(10);
  auto* clock = new QFrame(w);
  clock->setFrameShape(QFrame::StyledPanel);
  auto* clockForm = new QFormLayout(clock);
  b.text(Ctl::MonitorDate, "Date", true);
  b.text(Ctl::MonitorTime, "Time", true);
  b.row(clockForm, Ctl::MonitorDate);
  b.row(clockForm, Ctl::MonitorTime);
  QLabel* idCaption = b.captionText(Ctl::MonitorIdCaption, "Logger ID");
  idCaption->setWordWrap(false);
  QLabel* id = b.text(Ctl::MonitorId, nullptr, true);
  id->setText(QStringLiteral("ID="));
  clockForm->addRow(idCaption, id);
  side->addWidget(clock);

  QGroupBox* download = b.section(Ctl::MonitorDownloadSection, "Download");
  auto* downloadRow = new QHBoxLayout(download);
  downloadRow->addWidget(b.button(Ctl::MonitorStart, "Start"));
  downloadRow->addWidget(b.button(Ctl::MonitorStop, "Stop"));
  side->addWidget(download);

  QGroupBox* display = b.section(Ctl::MonitorDisplaySection, "Display");
  auto* displayForm = new QFormLayout(display);
  // Offset runs from 0 to 7500 in steps of 100, with no decimals.
  b.numeric(Ctl::MonitorOffset, "Offset", 0, 0, 7500, 0, 100);
  // Index 4 preselects the value 2000.
  b.list(Ctl::MonitorRange, "Range",
         {{"100", 100}, {"250", 250}, {"500", 500}, {"1000", 1000}, {"2000", 2000}, {"4000", 4000}},
         4);
  // No caption of its own (the two state texts say what it chooses): it spans the row.
  b.switchControl(Ctl::MonitorXLabel, nullptr, "Number", "Time");
  b.row(displayForm, Ctl::MonitorOffset);
  b.row(displayForm, Ctl::MonitorRange);
  b.row(displayForm, Ctl::MonitorXLabel);
  side->addWidget(display);
  side->addStretch(1);
  QLabel* version = b.text(Ctl::MonitorVersion, nullptr, false);
  version->setText(QStringLiteral("Quilm " QUILM_VERSION));
  version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The version text is grey through its palette, not by being disabled, so it stays enabled and
  // still raises clicks.
  version->setEnabled(true);
  QPalette grey = version->palette();
  grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  version->setPalette(grey);
  side->addWidget(version);
  auto* sideWidget = new QWidget(w);
  sideWidget->setLayout(side);
  sideWidget->setFixedWidth(275);
  side->setContentsMargins(0, 0, 0, 0);
  body->addWidget(sideWidget);

  // Message and status lines.
  QLabel* message = b.text(Ctl::MonitorMessage, nullptr, true);
  QFont strong = message->font();
  strong.setBold(true);
  message->setFont(strong);
  root->addWidget(message);
  root->addWidget(b.text(Ctl::MonitorStatus, nullptr, true));

  // The timer of the main window.
  Entry& timer = entryAt(Ctl::MonitorTimer);
  timer = Entry{};
  timer.kind = CtlKind::Timer;
  timer.panel = PanelId::Monitor;
  timer.timer = new QTimer(w);
  timer.timer->setObjectName(QStringLiteral("MonitorTimer"));
  // Each timeout raises TimerTick. dispatch drops a tick that falls due while a callback is
  // running.
  QObject::connect(timer.timer, &QTimer::timeout, w,
                   [this] { emitEvent(Ctl::MonitorTimer, Event::TimerTick); });
  // A period set before this window existed is applied here. A period of 0 leaves the timer
  // stopped.
  if (timerPeriod_ > 0) timer.timer->start(timerPeriod_);
}

// Lays out the statistics window: a channel list, then two identical sections, one for the whole
// recording and one between the cursors, each with a histogram and its readouts.
void QtUi::buildStatistic(Builder& b, QWidget* w) {
  w->resize(1080, 640);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 10);
  auto* top = new QHBoxLayout;
  // The channel list starts empty; its items are inserted later.
  b.list(Ctl::StatChannel, "Channel");
  top->addWidget(b.labelOf(Ctl::StatChannel));
  QWidget* channel = entryAt(Ctl::StatChannel).widget;
  channel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  top->addWidget(channel);
  top->addStretch(1);
  root->addLayout(top);

  struct Section {
    Ctl range, intervals, max, min, mean, stdDev, num, histogram, cursorX, cursorY;
    const char* title;
  };
  const std::array<Section, 2> sections{{
      {Ctl::StatRange1, Ctl::StatIntervals1, Ctl::StatMax1, Ctl::StatMin1, Ctl::StatMean1,
       Ctl::StatStdDev1, Ctl::StatNum1, Ctl::StatHistogram1, Ctl::StatCursorX1, Ctl::StatCursorY1,
       "Whole recording"},
      {Ctl::StatRange2, Ctl::StatIntervals2, Ctl::StatMax2, Ctl::StatMin2, Ctl::StatMean2,
       Ctl::StatStdDev2, Ctl::StatNum2, Ctl::StatHistogram2, Ctl::StatCursorX2, Ctl::StatCursorY2,
       "Between the cursors"},
  }};
  auto* both = new QHBoxLayout;
  both->setSpacing(10);
  for (const Section& s : sections) {
    // The group box is registered under the section's range Ctl, so setText or setLabel on that
    // Ctl changes the section's title.
    QGroupBox* box = b.section(s.range, s.title);
    auto* v = new QVBoxLayout(box);
    Chart::Options histogram;
    histogram.cursors = 1;
    histogram.rightAxis = false;
    v->addWidget(b.graph(s.histogram, "Histogram", histogram), 1);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    b.text(s.max, "Maximum", true);
    b.text(s.min, "Minimum", true);
    b.text(s.mean, "Mean", true);
    b.text(s.stdDev, "Std. deviation", true);
    b.text(s.num, "Values", true);
    // Intervals run from 1 to 131 and start at 20.
    b.numeric(s.intervals, "Intervals", 0, 1, 131, 20);
    b.text(s.cursorX, "Position", true);
    b.text(s.cursorY, "Records", true);
    // The readouts sit in two pairs of columns, captions in columns 0 and 2 and values in 1 and 3.
    // Only the value columns stretch.
    b.row(grid, 0, 0, s.max);
    b.row(grid, 0, 2, s.min);
    b.row(grid, 1, 0, s.mean);
    b.row(grid, 1, 2, s.stdDev);
    b.row(grid, 2, 0, s.num);
    b.row(grid, 2, 2, s.intervals);
    b.row(grid, 3, 0, s.cursorX);
    b.row(grid, 3, 2, s.cursorY);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    v->addLayout(grid);
    both->addWidget(box, 1);
  }
  root->addLayout(both, 1);
  root->addLayout(buttonRow({b.button(Ctl::StatPrint, "Print"), b.button(Ctl::StatExit, "Exit")}));
}

// Lays out the data table window: a six-column grid on the left, and on the right the data-marking
// form, the alarm counters and the buttons.
void QtUi::buildTable(Builder& b, QWidget* w) {
  w->resize(980, 680);
  auto* root = new QHBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 10);
  root->setSpacing(10);
  auto* left = new QVBoxLayout;
  QTableView* grid = b.table(Ctl::TableGrid, "Data", 6);
  Entry& g = entryAt(Ctl::TableGrid);
  const std::array<const char*, 6> captions{"Record",  "Date",    "Time",
                                            "Value 1", "Value 2", "Value 3"};
  // Sets the initial captions; setColumnCaption can replace them later.
  for (int k = 0; k < 6; ++k)
    g.model->setCaption(k, QString::fromUtf8(captions[static_cast<std::size_t>(k)]));
  // The table's caption is placed above the grid, not beside it.
  left->addWidget(g.caption);
  left->addWidget(grid, 1);
  root->addLayout(left, 1);

  auto* side = new QVBoxLayout;
  QGroupBox* marking = b.section(Ctl::TableManipFrame, "Data marking");
  auto* form = new QGridLayout(marking);
  b.list(Ctl::TableChannel, "Channel", {{"Temperature", 0}});
  b.list(Ctl::TableCondition, "Condition", {{"AND", 0}, {"OR", 1}});
  // High and Low take values from -3276.8 to 3276.7, shown with two decimals and stepping by 0.1.
  b.numeric(Ctl::TableHigh, "High", 2, -3276.8, 3276.7, 0, 0.1);
  b.numeric(Ctl::TableLow, "Low", 2, -3276.8, 3276.7, 0, 0.1);
  b.color(Ctl::TableColor, "Colour", 0x990000);
  // These two checks have empty texts; each one sits beside its own field.
  b.check(Ctl::TableHighEnable, "");
  b.check(Ctl::TableLowEnable, "");
  b.check(Ctl::TableErrEnable, "Err");
  b.row(form, 0, 0, Ctl::TableChannel);
  b.row(form, 1, 0, Ctl::TableCondition);
  b.row(form, 2, 0, Ctl::TableHigh);
  // The checks go in the third column of the grid. The Err check spans columns 1 and 2 on a row of
  // its own.
  form->addWidget(entryAt(Ctl::TableHighEnable).widget, 2, 2);
  b.row(form, 3, 0, Ctl::TableLow);
  form->addWidget(entryAt(Ctl::TableLowEnable).widget, 3, 2);
  form->addWidget(entryAt(Ctl::TableErrEnable).widget, 4, 1, 1, 2);
  b.row(form, 5, 0, Ctl::TableColor);
  form->addWidget(b.button(Ctl::TableGo, "Go"), 6, 1, 1, 2);
  form->setColumnStretch(1, 1);
  side->addWidget(marking);

  QGroupBox* counters = b.section(Ctl::TableCounterFrame, "Alarm counter");
  auto* counterForm = new QFormLayout(counters);
  b.text(Ctl::TableCounter, "Counter", true);
  b.text(Ctl::TableUsage, "Usage", true);
  b.row(counterForm, Ctl::TableCounter);
  b.row(counterForm, Ctl::TableUsage);
  side->addWidget(counters);
  side->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(b.button(Ctl::TablePrint, "Print"));
  buttons->addWidget(b.button(Ctl::TableExit, "Exit"));
  side->addLayout(buttons);
  auto* sideWidget = new QWidget(w);
  side->setContentsMargins(0, 0, 0, 0);
  sideWidget->setLayout(side);
  sideWidget->setFixedWidth(270);
  root->addWidget(sideWidget);
}

// Lays out the group window: a chart with a side column, and below it a grid of eight file slots
// lettered A to H.
void QtUi::buildGroup(Builder& b, QWidget* w) {
  w->resize(1200, 800);
  w->setMinimumSize(900, 600);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 8);
  auto* top = new QHBoxLayout;
  Chart::Options options;
  options.cursors = 1;
  options.rightAxis = true;
  options.recordAxis = true;
  top->addWidget(b.graph(Ctl::GroupChart, "", options), 1);
  auto* side = new QVBoxLayout;
  QGroupBox* display = b.section(Ctl::GroupDisplaySection, "Display");
  auto* displayForm = new QFormLayout(display);
  // Offset runs from 0 to 15999. The Range list preselects index 4, the value 2000.
  b.numeric(Ctl::GroupOffset, "Offset", 0, 0, 15999, 0, 100);
  b.list(Ctl::GroupRange, "Range",
         {{"100", 100},
          {"250", 250},
          {"500", 500},
          {"1000", 1000},
          {"2000", 2000},
          {"4000", 4000},
          {"8000", 8000},
          {"16000", 16000}},
         4);
  b.row(displayForm, Ctl::GroupOffset);
  b.row(displayForm, Ctl::GroupRange);
  side->addWidget(display);
  side->addStretch(1);
  side->addWidget(b.button(Ctl::GroupPrint, "Print"));
  auto* sideWidget = new QWidget(w);
  side->setContentsMargins(0, 0, 0, 0);
  sideWidget->setLayout(side);
  sideWidget->setFixedWidth(220);
  top->addWidget(sideWidget);
  root->addLayout(top, 1);

  auto* slotGrid = new QGridLayout;
  slotGrid->setHorizontalSpacing(8);
  slotGrid->setVerticalSpacing(4);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Slots fill four rows, first down column group 0 and then down column group 3. Each slot takes
  // three cells: colour, file button and readout. For example, slot 5 is letter F in row 1,
  // columns 3 to 5.
  for (int s = 0; s < 8; ++s) {
    const int r = s % 4;
    const int c = (s / 4) * 3;
    const std::string letter(1, static_cast<char>('A' + s));
    ColorButton* color = b.color(groupColor(s), nullptr, 0);
    QPushButton* file = b.button(groupFileButton(s), (letter + "  (no file)").c_str());
    file->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
    file->setMinimumWidth(220);
    file->setMaximumWidth(320);
    QLabel* readout = b.text(groupReadout(s), nullptr, true);
    readout->setFont(fixed);
    readout->setMinimumWidth(200);
    slotGrid->addWidget(color, r, c);
    slotGrid->addWidget(file, r, c + 1);
    slotGrid->addWidget(readout, r, c + 2);
  }
  // Only the readout columns stretch.
  slotGrid->setColumnStretch(2, 1);
  slotGrid->setColumnStretch(5, 1);
  root->addLayout(slotGrid);
  root->addWidget(b.text(Ctl::GroupStatus, nullptr, true));
}

// Lays out the logger setup window in two columns. The left column holds recording and alarm
// settings; the right column holds the clock, sleep mode, identifier and calibration.
void QtUi::buildSetLogger(Builder& b, QWidget* w) {
  w->resize(820, 470);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 10);
  auto* columns = new QHBoxLayout;
  columns->setSpacing(10);
  root->addLayout(columns, 1);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  QGroupBox* record = b.section(Ctl::SetLoggerRecordSection, "Recording");
  auto* recordForm = new QFormLayout(record);
  b.list(Ctl::SetLoggerSamplePoints, "Sample points");
  b.row(recordForm, Ctl::SetLoggerSamplePoints);
  auto* rate = new QHBoxLayout;
  rate->setSpacing(4);
  // The hours field carries the row's caption. The minute and second fields have none and share
  // the row, and the seconds start at 2.
  QDoubleSpinBox* hours = b.numeric(Ctl::SetLoggerRateHour, "Sample rate", 0, 0, 99, 0);
  QDoubleSpinBox* minutes = b.numeric(Ctl::SetLoggerRateMin, nullptr, 0, 0, 59, 0);
  QDoubleSpinBox* seconds = b.numeric(Ctl::SetLoggerRateSec, nullptr, 0, 0, 59, 2);
  for (QDoubleSpinBox* field : {hours, minutes, seconds})
    rate->addWidget(field, 1);
  hours->setSuffix(QStringLiteral(" h"));
  minutes->setSuffix(QStringLiteral(" min"));
  seconds->setSuffix(QStringLiteral(" s"));
  recordForm->addRow(b.labelOf(Ctl::SetLoggerRateHour), rate);
  b.list(Ctl::SetLoggerStartMode, "Start mode");
  // Date and time fields take at most 11 characters each.
  b.string(Ctl::SetLoggerStartDate, "Start date", 11);
  b.string(Ctl::SetLoggerStartTime, "Start time", 11);
  b.list(Ctl::SetLoggerUnit, "Unit");
  b.row(recordForm, Ctl::SetLoggerStartMode);
  b.row(recordForm, Ctl::SetLoggerStartDate);
  b.row(recordForm, Ctl::SetLoggerStartTime);
  b.row(recordForm, Ctl::SetLoggerUnit);
  left->addWidget(record);

  QGroupBox* alarm = b.section(Ctl::SetLoggerAlarmSection, "Alarm limits");
  auto* alarmForm = new QFormLayout(alarm);
  b.list(Ctl::SetLoggerAlarmChannel, "Channel");
  b.numeric(Ctl::SetLoggerHighAlarm, "High alarm", 1, -3276.8, 3276.7, 0, 0.1);
  b.numeric(Ctl::SetLoggerLowAlarm, "Low alarm", 1, -3276.8, 3276.7, 0, 0.1);
  b.row(alarmForm, Ctl::SetLoggerAlarmChannel);
  b.row(alarmForm, Ctl::SetLoggerHighAlarm);
  b.row(alarmForm, Ctl::SetLoggerLowAlarm);
  left->addWidget(alarm);
  left->addLayout(
      buttonRow({b.button(Ctl::SetLoggerOk, "OK"), b.button(Ctl::SetLoggerCancel, "Cancel")}));
  left->addStretch(1);

  QGroupBox* clock = b.section(Ctl::SetLoggerClockSection, "Logger clock");
  auto* clockForm = new QFormLayout(clock);
  b.string(Ctl::SetLoggerClockDate, "Date", 11);
  b.string(Ctl::SetLoggerClockTime, "Time", 11);
  b.row(clockForm, Ctl::SetLoggerClockDate);
  b.row(clockForm, Ctl::SetLoggerClockTime);
  clockForm->addRow(buttonRow(
      {b.button(Ctl::SetLoggerClockOk, "OK"), b.button(Ctl::SetLoggerClockCancel, "Cancel")}));
  right->addWidget(clock);

  QGroupBox* sleep = b.section(Ctl::SetLoggerSleepSection, "Sleep mode");
  auto* sleepRow = new QHBoxLayout(sleep);
  SwitchWidget* sleepSwitch = b.switchControl(Ctl::SetLoggerSleep, nullptr, "Off", "On");
  sleepRow->addWidget(sleepSwitch, 1);
  sleepRow->addWidget(b.button(Ctl::SetLoggerSleepOk, "OK"));
  right->addWidget(sleep);

  QGroupBox* id = b.section(Ctl::SetLoggerIdSection, "Identifier");
  auto* idForm = new QFormLayout(id);
  b.string(Ctl::SetLoggerId, "Identifier", 11);
  b.row(idForm, Ctl::SetLoggerId);
  idForm->addRow(
      buttonRow({b.button(Ctl::SetLoggerIdOk, "OK"), b.button(Ctl::SetLoggerIdCancel, "Cancel")}));
  right->addWidget(id);

  QGroupBox* cali = b.section(Ctl::SetLoggerCaliSection, "Calibration");
  auto* caliRow = new QHBoxLayout(cali);
  caliRow->addWidget(b.captionText(Ctl::SetLoggerCaliTitle, "Sensor calibration"), 1);
  caliRow->addWidget(b.button(Ctl::SetLoggerCali, "Calibrate..."));
  right->addWidget(cali);
  right->addStretch(1);

  root->addLayout(buttonRow({b.button(Ctl::SetLoggerExit, "Exit")}));
}

// Lays out the temperature calibration window: three numbered steps, each with a whole-number
// field, and a note below them.
void QtUi::buildTempCali(Builder& b, QWidget* w) {
  w->resize(460, 270);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 10);
  QGroupBox* box = b.section(Ctl::TempCaliSection, "Temperature calibration");
  auto* grid = new QGridLayout(box);
  const std::array<std::pair<Ctl, Ctl>, 3> steps{{{Ctl::TempCaliStep1, Ctl::TempCaliValue1},
                                                  {Ctl::TempCaliStep2, Ctl::TempCaliValue2},
                                                  {Ctl::TempCaliStep3, Ctl::TempCaliValue3}}};
  int r = 0;
  for (const auto& [step, value] : steps) {
    const std::string caption = "Step " + std::to_string(r + 1);
    grid->addWidget(b.captionText(step, caption.c_str()), r, 0);
    // The field accepts any value in the 32-bit signed range, without decimals.
    grid->addWidget(b.numeric(value, nullptr, 0, -2147483648.0, 2147483647.0, 0), r, 1);
    ++r;
  }
  grid->setColumnStretch(0, 1);
  // The note starts empty and is greyed through its palette.
  QLabel* note = b.captionText(Ctl::TempCaliNote, "");
  QPalette grey = note->palette();
  grey.setColor(QPalette::WindowText, QColor(0x55, 0x55, 0x55));
  note->setPalette(grey);
  grid->addWidget(note, r, 0, 1, 2);
  root->addWidget(box);
  root->addStretch(1);
  root->addLayout(
      buttonRow({b.button(Ctl::TempCaliSet, "Set"), b.button(Ctl::TempCaliRefresh, "Recall"),
                 b.button(Ctl::TempCaliExit, "Exit")}));
}

// Lays out the humidity calibration window: two text fields of up to 11 characters.
void QtUi::buildRhCali(Builder& b, QWidget* w) {
  w->resize(400, 170);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 10);
  QGroupBox* box = b.section(Ctl::RhCaliSection, "Humidity calibration");
  auto* form = new QFormLayout(box);
  b.string(Ctl::RhCaliZero, "Zero", 11);
  b.string(Ctl::RhCaliSpan, "Span", 11);
  b.row(form, Ctl::RhCaliZero);
  b.row(form, Ctl::RhCaliSpan);
  root->addWidget(box);
  root->addStretch(1);
  root->addLayout(
      buttonRow({b.button(Ctl::RhCaliSet, "Set"), b.button(Ctl::RhCaliRefresh, "Recall"),
                 b.button(Ctl::RhCaliExit, "Exit")}));
}

// Lays out the port settings window. Each list stores the setting's value as item data, so
// listValue returns the port number, baud rate, bits or parity code directly.
void QtUi::buildSetting(Builder& b, QWidget* w) {
  w->resize(340, 270);
  auto* root = new QVBoxLayout(w);
  root->setContentsMargins(10, 10, 10, 10);
  QGroupBox* box = b.section(Ctl::SettingSection, "Serial port");
  auto* form = new QFormLayout(box);
  b.list(Ctl::SettingPortNo, "Port",
         {{"COM1", 1},
          {"COM2", 2},
          {"COM3", 3},
          {"COM4", 4},
          {"COM5", 5},
          {"COM6", 6},
          {"COM7", 7},
          {"COM8", 8},
          {"COM9", 9},
          {"COM10", 10},
          {"COM11", 11},
          {"COM12", 12},
          {"COM13", 13},
          {"COM14", 14},
          {"COM15", 15},
          {"COM16", 16}});
  // Index 3 preselects 9600 baud.
  b.list(Ctl::SettingBaudRate, "Baud rate",
         {{"1200", 1200},
          {"2400", 2400},
          {"4800", 4800},
          {"9600", 9600},
          {"19200", 19200},
          {"38400", 38400},
          {"57600", 57600},
          {"115200", 115200}},
         3);
  // Index 1 preselects 8 data bits. Parity and stop bits keep their first item, None and 1.
  b.list(Ctl::SettingDataBits, "Data bits", {{"7", 7}, {"8", 8}}, 1);
  b.list(Ctl::SettingParity, "Parity",
         {{"None", 0}, {"Odd", 1}, {"Even", 2}, {"Mark", 3}, {"Space", 4}});
  b.list(Ctl::SettingStopBits, "Stop bits", {{"1", 1}, {"2", 2}});
  for (Ctl c : {Ctl::SettingPortNo, Ctl::SettingBaudRate, Ctl::SettingDataBits, Ctl::SettingParity,
                Ctl::SettingStopBits}) {
    b.row(form, c);
  }
  root->addWidget(box);
  root->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(b.button(Ctl::SettingAuto, "Auto"));
  buttons->addStretch(1);
  buttons->addWidget(b.button(Ctl::SettingOk, "OK"));
  buttons->addWidget(b.button(Ctl::SettingCancel, "Cancel"));
  root->addLayout(buttons);
}

// A window holding only one centred, wrapping text.
void QtUi::buildMsg(Builder& b, QWidget* w) {
  w->resize(420, 160);
  auto* root = new QVBoxLayout(w);
  QLabel* text = b.text(Ctl::MsgText, nullptr, false);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  root->addWidget(text, 1);
}

// Sets the window's title and builds its controls. The menu bar has no window, so nothing is built
// for it.
void QtUi::build(PanelId panel, PanelWindow* window) {
  Builder b(*this, panel, window);
  switch (panel) {
    case PanelId::Monitor:
      window->setWindowTitle(QStringLiteral("Quilm"));
      buildMonitor(b, window);
      break;
    case PanelId::Statistic:
      window->setWindowTitle(QStringLiteral("Statistics"));
      buildStatistic(b, window);
      break;
    case PanelId::Table:
      window->setWindowTitle(QStringLiteral("Data Table"));
      buildTable(b, window);
      break;
    case PanelId::Monitors:
      window->setWindowTitle(QStringLiteral("Group Files"));
      buildGroup(b, window);
      break;
    case PanelId::SetLogger:
      window->setWindowTitle(QStringLiteral("Logger Setup"));
      buildSetLogger(b, window);
      break;
    case PanelId::TempCali:
      window->setWindowTitle(QStringLiteral("Temperature Calibration"));
      buildTempCali(b, window);
      break;
    case PanelId::RhCali:
      window->setWindowTitle(QStringLiteral("Humidity Calibration"));
      buildRhCali(b, window);
      break;
    case PanelId::Msg:
      window->setWindowTitle(QStringLiteral("Message"));
      buildMsg(b, window);
      break;
    case PanelId::Setting:
      window->setWindowTitle(QStringLiteral("Port Settings"));
      buildSetting(b, window);
      break;
    case PanelId::MenuBar:
      break;
  }
}

// Builds the popup menu once. It holds three checkable items, each registered as a menu-item entry
// of the MenuBar panel.
void QtUi::buildMenu() {
  menu_ = std::make_unique<QMenu>();
  menu_->setObjectName(QStringLiteral("MenuBar"));
  const std::array<std::pair<Ctl, const char*>, 3> items{{{Ctl::MenuScaleTemp, "Scale: T1"},
                                                          {Ctl::MenuScaleTemp2, "Scale: T2"},
                                                          {Ctl::MenuScaleAll, "Autoscale"}}};
  for (const auto& [ctl, text] : items) {
    QAction* action = menu_->addAction(QString::fromUtf8(text));
    action->setCheckable(true);
    action->setObjectName(qs(ctlInfo(ctl)->name));
    Entry& e = entryAt(ctl);
    e = Entry{};
    e.kind = CtlKind::MenuItem;
    e.panel = PanelId::MenuBar;
    e.action = action;
    const Ctl item = ctl;
    // Qt toggles the check mark before triggered fires. The handler flips it back under Quiet and
    // then raises Commit, so only setMenuChecked changes what the menu shows.
    QObject::connect(action, &QAction::triggered, menu_.get(), [this, action, item](bool on) {
      if (quiet()) return;
      // Check marks are the program's to set: undo the toggle Qt made.
      {
        Quiet q(*this);
        action->setChecked(!on);
      }
      emitEvent(item, Event::Commit);
    });
  }
  // The menu counts as a loaded window from the start, so find resolves its items at any time.
  panels_[static_cast<std::size_t>(PanelId::MenuBar)].loaded = true;
}

// ---------------------------------------------------------------------------------------
// QtUi

QtUi::QtUi() : relay_([this](QObject* watched, QEvent* event) { onControlEvent(watched, event); }) {
  // Closing every window does not end run(); only quit() does. A window's close request reaches
  // the program as a Close event.
  QApplication::setQuitOnLastWindowClosed(false);
  buildMenu();
}

// The windows are deleted here, in the destructor body, so that their widgets go before members
// such as the relay filter and the menu are destroyed.
QtUi::~QtUi() {
  for (PanelSlot& p : panels_) {
    if (p.window) p.window->hide();
    p.window.reset();
  }
}

// Returns the menu for MenuBar, or the window of a loaded panel. Otherwise it returns null.
QWidget* QtUi::panelWidget(PanelId panel) {
  if (panel == PanelId::MenuBar) return menu_.get();
  const auto i = static_cast<std::size_t>(panel);
  return i < panels_.size() && panels_[i].loaded ? panels_[i].window.get() : nullptr;
}

const Entry* QtUi::find(Ctl ctl) const {
  const auto info = ctlInfo(ctl);
  if (!info) return nullptr;
  // Whether a control counts as loaded depends on the window that ctlInfo assigns it to, not on
  // the panel stored in the entry.
  if (!panels_[static_cast<std::size_t>(info->panel)].loaded) return nullptr;
  const Entry& e = entries_[static_cast<std::size_t>(ctl)];
  // A control of a loaded window that its layout never built still has an empty entry and resolves
  // to null.
  if (e.widget == nullptr && e.timer == nullptr && e.action == nullptr) return nullptr;
  return &e;
}

Chart* QtUi::chart(Ctl ctl) const {
  const Entry* e = find(ctl);
  return e && e->kind == CtlKind::Graph ? static_cast<Chart*>(e->widget) : nullptr;
}

QTableView* QtUi::tableView(Ctl ctl) const {
  const Entry* e = find(ctl);
  return e && e->kind == CtlKind::Table ? static_cast<QTableView*>(e->widget) : nullptr;
}

QComboBox* QtUi::combo(Ctl ctl) const {
  const Entry* e = find(ctl);
  return e && e->kind == CtlKind::List ? static_cast<QComboBox*>(e->widget) : nullptr;
}

// A handle is the PanelId value, so only values from 0 to kPanelCount-1 whose slot is loaded
// return a window.
PanelWindow* QtUi::window(int handle) const {
  if (handle < 0 || handle >= kPanelCount) return nullptr;
  const PanelSlot& p = panels_[static_cast<std::size_t>(handle)];
  return p.loaded ? p.window.get() : nullptr;
}

// Dialogs sit over the active window, or else over the main window if it is visible. With neither,
// the dialog has no parent.
QWidget* QtUi::dialogParent() const {
  if (QWidget* active = QApplication::activeWindow()) return active;
  PanelWindow* main = window(static_cast<int>(PanelId::Monitor));
  return main && main->isVisible() ? main : nullptr;
}

void QtUi::emitEvent(Ctl ctl, Event event, int data1, int data2) {
  const auto info = ctlInfo(ctl);
  if (!info) return;
  dispatch(UiEvent{info->panel, ctl, event, data1, data2});
}

// With no handler installed, events are dropped.
void QtUi::dispatch(const UiEvent& event) {
  if (!handler_) return;
  // A tick that falls due while a callback runs is dropped; the next one comes soon.
  if (event.event == Event::TimerTick && gate::busy()) return;
  // The handler and event are copied into the deferred call, so it still runs with the handler
  // that was current when the event arose, even if setEventHandler replaces it before then.
  EventHandler handler = handler_;
  gate::runWhenIdle([handler, event] { handler(event); });
}

// Turns the raw events of tagged widgets into UI events. Only focus changes, presses and
// double-clicks are passed on.
void QtUi::onControlEvent(QObject* watched, QEvent* event) {
  const QVariant tag = watched->property(kCtlProperty);
  if (!tag.isValid()) return;
  const auto ctl = static_cast<Ctl>(tag.toInt());
  const Entry* e = find(ctl);
  if (e == nullptr) return;
  switch (event->type()) {
    case QEvent::FocusIn: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Focus that changes because another window is activated or a popup opens raises nothing.
      // Only moves inside a window count.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        emitEvent(ctl, Event::GotFocus);
      }
      break;
    }
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        emitEvent(ctl, Event::LostFocus);
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(event);
      const QPoint global = m->globalPosition().toPoint();
      // A right press carries the global y in data1 and x in data2, the top-then-left order that
      // runPopupMenu takes.
      if (m->button() == Qt::LeftButton) emitEvent(ctl, Event::LeftClick);
      if (m->button() == Qt::RightButton) {
        emitEvent(ctl, Event::RightClick, global.y(), global.x());
      }
      break;
    }
    case QEvent::MouseButtonDblClick: {
      auto* m = static_cast<QMouseEvent*>(event);
      const QPoint global = m->globalPosition().toPoint();
      // A left double-click raises a second LeftClick after the one from its first press.
      if (m->button() == Qt::LeftButton) emitEvent(ctl, Event::LeftClick);
      if (m->button() == Qt::RightButton) {
        emitEvent(ctl, Event::RightDoubleClick, global.y(), global.x());
      }
      break;
    }
    default:
      break;
  }
}

// Builds a window afresh and returns its handle, the PanelId value. An out-of-range panel returns
// -1, and the menu bar returns its handle without building anything.
int QtUi::loadPanel(PanelId panel) {
  const auto i = static_cast<std::size_t>(panel);
  if (i >= panels_.size()) return -1;
  if (panel == PanelId::MenuBar) return static_cast<int>(panel);
  // Loading a window that is already loaded discards the old one first, so the controls, texts and
  // colours all start anew.
  if (panels_[i].loaded) discardPanel(static_cast<int>(i));
  const PanelId id = panel;
  // The window's close request becomes a Close event with Ctl::None, which is routed to the
  // window's own callback.
  panels_[i].window = std::make_unique<PanelWindow>([this, id] {
    dispatch(UiEvent{id, Ctl::None, Event::Close, 0, 0});
  });
  PanelWindow* w = panels_[i].window.get();
  w->setObjectName(qs(panelName(panel)));
  // The slot is marked loaded before the controls are built.
  panels_[i].loaded = true;
  build(panel, w);
  return static_cast<int>(panel);
}

// Hides the window and forgets its controls. Handles out of range, the menu bar and windows that
// are not loaded are ignored.
void QtUi::discardPanel(int handle) {
  if (handle < 0 || handle >= kPanelCount || handle == static_cast<int>(PanelId::MenuBar)) return;
  PanelSlot& p = panels_[static_cast<std::size_t>(handle)];
  if (!p.loaded) return;
  for (Entry& e : entries_) {
    // Entries are matched by the panel stored at build time. Menu items are always kept.
    if (static_cast<int>(e.panel) == handle && e.kind != CtlKind::MenuItem) e = Entry{};
  }
  p.loaded = false;
  if (p.window) {
    p.window->hide();
    // Later: the request may come from a button of this very window.
    p.window.release()->deleteLater();
  }
}

// Shows the window and brings it to the front.
void QtUi::showPanel(int handle) {
  if (PanelWindow* w = window(handle)) {
    w->show();
    w->raise();
    w->activateWindow();
  }
}

void QtUi::hidePanel(int handle) {
  if (PanelWindow* w = window(handle)) w->hide();
}

bool QtUi::isPanelVisible(int handle) const {
  const PanelWindow* w = window(handle);
  return w && w->isVisible();
}

void QtUi::setPanelTitle(int handle, std::string_view title) {
  if (PanelWindow* w = window(handle)) w->setWindowTitle(qs(title));
}

std::string QtUi::panelTitle(int handle) const {
  const PanelWindow* w = window(handle);
  return w ? str(w->windowTitle()) : std::string{};
}

// Sets the visible text of a control under Quiet. Kinds without a text, such as lists, switches
// and graphs, are left unchanged.
void QtUi::setText(Ctl ctl, std::string_view text) {
  Entry* e = find(ctl);
  if (!e) return;
  Quiet q(*this);
  const QString t = qs(text);
  switch (e->kind) {
    case CtlKind::Text:
      if (auto* line = dynamic_cast<qt::MessageLine*>(e->widget)) {
        line->showText(t);
        break;
      }
      static_cast<QLabel*>(e->widget)->setText(t);
      break;
    case CtlKind::Caption:
      if (auto* box = qobject_cast<QGroupBox*>(e->widget)) {
        box->setTitle(t);
      } else {
        static_cast<QLabel*>(e->widget)->setText(t);
      }
      break;
    case CtlKind::String:
      static_cast<QLineEdit*>(e->widget)->setText(t);
      // Clearing the modified flag keeps a value set by the program from being committed when
      // editing next finishes.
      static_cast<QLineEdit*>(e->widget)->setModified(false);
      break;
    case CtlKind::Button:
      static_cast<QPushButton*>(e->widget)->setText(t);
      break;
    case CtlKind::Check:
      static_cast<QCheckBox*>(e->widget)->setText(t);
      break;
    case CtlKind::Numeric: {
      bool ok = false;
      // A numeric field takes the text only when it reads as a number. For example, " 12.5 " sets
      // 12.5, while "abc" leaves the value unchanged.
      const double v = t.trimmed().toDouble(&ok);
      if (ok) static_cast<QDoubleSpinBox*>(e->widget)->setValue(v);
      break;
    }
    default:
      break;
  }
}

// Reads a control's text. An unknown or unloaded control, and kinds without a text, give an empty
// string.
std::string QtUi::text(Ctl ctl) const {
  const Entry* e = find(ctl);
  if (!e) return {};
  switch (e->kind) {
    case CtlKind::Text:
      if (auto* line = dynamic_cast<const qt::MessageLine*>(e->widget))
        return str(line->latestText());
      return str(static_cast<QLabel*>(e->widget)->text());
    case CtlKind::Caption:
      if (auto* box = qobject_cast<QGroupBox*>(e->widget)) return str(box->title());
      return str(static_cast<QLabel*>(e->widget)->text());
    case CtlKind::String: {
      auto* edit = static_cast<QLineEdit*>(e->widget);
      std::string s = str(edit->text());
      // Never more bytes than the field allows characters.
      const auto limit = static_cast<std::size_t>(edit->maxLength());
      // For example, with a limit of 11 and a 14-byte text, the first 11 bytes are returned.
      if (s.size() > limit) s.resize(limit);
      return s;
    }
    case CtlKind::Button:
      return str(static_cast<QPushButton*>(e->widget)->text());
    case CtlKind::Check:
      return str(static_cast<QCheckBox*>(e->widget)->text());
    case CtlKind::Numeric:
      // Formatted with the field's decimals, so 7 in a field with 0 decimals reads as "7".
      return str(
          QString::number(static_cast<QDoubleSpinBox*>(e->widget)->value(), 'f', e->decimals));
    case CtlKind::List:
      return str(static_cast<QComboBox*>(e->widget)->currentText());
    case CtlKind::Switch: {
      auto* s = static_cast<SwitchWidget*>(e->widget);
      // A switch reads as the text of its current state.
      return str(s->value() ? s->onText() : s->offText());
    }
    default:
      return {};
  }
}

// Sets a control from a number under Quiet. Values that are NaN or infinite are ignored.
void QtUi::setNumber(Ctl ctl, double value) {
  Entry* e = find(ctl);
  if (!e || !std::isfinite(value)) return;
  Quiet q(*this);
  switch (e->kind) {
    case CtlKind::Numeric:
      static_cast<QDoubleSpinBox*>(e->widget)->setValue(value);
      break;
    case CtlKind::List:
      // A list selects the item whose data equals the value, clamped to the int range first. If no
      // item has that data, the selection stays.
      setListValue(ctl, static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0)));
      break;
    case CtlKind::Switch:
      static_cast<SwitchWidget*>(e->widget)->setValue(value != 0.0 ? 1 : 0);
      break;
    case CtlKind::Check:
      static_cast<QCheckBox*>(e->widget)->setChecked(value != 0.0);
      break;
    case CtlKind::Color:
      // A colour is clamped to 0..0xFFFFFF, so -5 gives 0.
      static_cast<ColorButton*>(e->widget)->setRgb(
          static_cast<int>(std::clamp(value, 0.0, 16777215.0)));
      break;
    case CtlKind::Text:
    case CtlKind::String:
      // Texts get up to 10 significant digits, so 1234.5 becomes "1234.5" and 1e12 becomes
      // "1e+12".
      setText(ctl, str(QString::number(value, 'g', 10)));
      break;
    default:
      break;
  }
}

// Reads a control as a number. Unknown kinds give 0.
double QtUi::number(Ctl ctl) const {
  const Entry* e = find(ctl);
  if (!e) return 0.0;
  switch (e->kind) {
    case CtlKind::Numeric:
      return static_cast<QDoubleSpinBox*>(e->widget)->value();
    case CtlKind::List:
      return listValue(ctl);
    case CtlKind::Switch:
      return static_cast<SwitchWidget*>(e->widget)->value();
    case CtlKind::Check:
      return static_cast<QCheckBox*>(e->widget)->isChecked() ? 1.0 : 0.0;
    case CtlKind::Color:
      return static_cast<ColorButton*>(e->widget)->rgb();
    case CtlKind::Text:
    case CtlKind::String: {
      bool ok = false;
      // A text that does not parse reads as 0.
      const double v = qs(text(ctl)).trimmed().toDouble(&ok);
      return ok ? v : 0.0;
    }
    default:
      return 0.0;
  }
}

// A menu item's label is its action text. Otherwise the caption is used, then a graph's title,
// then the text of a button, check or caption. Any other control keeps the label as a tool tip.
void QtUi::setLabel(Ctl ctl, std::string_view label) {
  Entry* e = find(ctl);
  if (!e) return;
  const QString t = qs(label);
  if (e->action) {
    e->action->setText(t);
  } else if (e->caption) {
    e->caption->setText(t);
  } else if (e->kind == CtlKind::Graph) {
    static_cast<Chart*>(e->widget)->setTitle(t);
  } else if (e->kind == CtlKind::Button || e->kind == CtlKind::Check ||
             e->kind == CtlKind::Caption) {
    setText(ctl, label);
  } else if (e->widget) {
    // Controls laid out without a label of their own keep the text as a tool tip.
    e->widget->setToolTip(t);
  }
}

// Reads the label from the same places, in the same order, that setLabel writes it.
std::string QtUi::label(Ctl ctl) const {
  const Entry* e = find(ctl);
  if (!e) return {};
  if (e->action) return str(e->action->text());
  if (e->caption) return str(e->caption->text());
  switch (e->kind) {
    case CtlKind::Graph:
      return str(static_cast<Chart*>(e->widget)->title());
    case CtlKind::Button:
    case CtlKind::Check:
    case CtlKind::Caption:
      return text(ctl);
    default:
      return e->widget ? str(e->widget->toolTip()) : std::string{};
  }
}

// The caption is greyed along with its control.
void QtUi::setDimmed(Ctl ctl, bool dimmed) {
  Entry* e = find(ctl);
  if (!e) return;
  if (e->action) e->action->setEnabled(!dimmed);
  if (e->widget) e->widget->setEnabled(!dimmed);
  if (e->caption) e->caption->setEnabled(!dimmed);
}

bool QtUi::dimmed(Ctl ctl) const {
  const Entry* e = find(ctl);
  if (!e) return false;
  if (e->action) return !e->action->isEnabled();
  // WA_ForceDisabled is set only when the widget itself was disabled, not when only a parent was.
  // The answer therefore reflects setDimmed on this control.
  return e->widget && e->widget->testAttribute(Qt::WA_ForceDisabled);
}

// Applies the stored text colour to a control's palette. It changes the background too when back
// is given; nullopt keeps the background.
void QtUi::applyColors(Entry& e, std::optional<int> back) {
  QWidget* w = e.widget;
  if (!w) return;
  QPalette p = w->palette();
  const QColor fg = rgbColor(e.textColor);
  // Only the enabled look changes; a dimmed control keeps the greyed text of the style.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::WindowText, fg);
    p.setColor(group, QPalette::Text, fg);
    p.setColor(group, QPalette::ButtonText, fg);
  }
  if (back) {
    // For example, kTransparent or any larger value clears the background; 0xFFFFFF paints it
    // white.
    const bool transparent = *back >= kTransparent;
    const QColor bg = transparent ? QColor(Qt::transparent) : rgbColor(*back);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      p.setColor(group, QPalette::Base, bg);
      // Labels and group boxes paint their Window role, so it is changed only for those kinds.
      if (e.kind == CtlKind::Text || e.kind == CtlKind::Caption) {
        p.setColor(group, QPalette::Window, bg);
      }
    }
    // An opaque label has to fill its own background for the colour to show.
    if (auto* l = qobject_cast<QLabel*>(w)) {
      l->setAutoFillBackground(!transparent);
      if (!transparent) l->setBackgroundRole(QPalette::Window);
    }
  }
  w->setPalette(p);
}

void QtUi::setTextColor(Ctl ctl, int rgb) {
  Entry* e = find(ctl);
  if (!e) return;
  // Bits above the 24-bit colour are dropped, so 0x1FF0000 is stored as 0xFF0000.
  e->textColor = rgb & 0xFFFFFF;
  applyColors(*e, std::nullopt);
}

int QtUi::textColor(Ctl ctl) const {
  const Entry* e = find(ctl);
  return e ? e->textColor : 0;
}

void QtUi::setBackColor(Ctl ctl, int rgb) {
  Entry* e = find(ctl);
  if (!e) return;
  applyColors(*e, rgb);
}

// Applies only to numeric fields and finite bounds. A maximum below the minimum collapses the
// range, so (5, 3) becomes 5..5.
void QtUi::setRange(Ctl ctl, double minimum, double maximum) {
  Entry* e = find(ctl);
  if (!e || e->kind != CtlKind::Numeric || !std::isfinite(minimum) || !std::isfinite(maximum)) {
    return;
  }
  Quiet q(*this);
  static_cast<QDoubleSpinBox*>(e->widget)->setRange(minimum, std::max(minimum, maximum));
}

void QtUi::setMaxLength(Ctl ctl, int characters) {
  Entry* e = find(ctl);
  if (!e || e->kind != CtlKind::String) return;
  Quiet q(*this);
  // A negative length restores 32767, Qt's default.
  static_cast<QLineEdit*>(e->widget)->setMaxLength(characters < 0 ? 32767 : characters);
}

void QtUi::setSwitchTexts(Ctl ctl, std::string_view off, std::string_view on) {
  Entry* e = find(ctl);
  if (e && e->kind == CtlKind::Switch) {
    static_cast<SwitchWidget*>(e->widget)->setTexts(qs(off), qs(on));
  }
}

void QtUi::clearList(Ctl ctl) {
  if (QComboBox* c = combo(ctl)) {
    Quiet q(*this);
    c->clear();
  }
}

void QtUi::insertListItem(Ctl ctl, int position, std::string_view label, int value) {
  QComboBox* c = combo(ctl);
  if (!c) return;
  Quiet q(*this);
  // Any position outside 0..count, such as -1, appends the item.
  if (position < 0 || position > c->count()) position = c->count();  // -1 appends
  c->insertItem(position, qs(label), value);
  // The first item put into an empty list becomes current.
  if (c->currentIndex() < 0) c->setCurrentIndex(0);
}

// Removes up to count items starting at position. The end is clipped to the list, so position 2
// with count 10 in a five-item list removes items 4, 3 and 2.
void QtUi::deleteListItems(Ctl ctl, int position, int count) {
  QComboBox* c = combo(ctl);
  if (!c || position < 0 || position >= c->count() || count <= 0) return;
  Quiet q(*this);
  const int end = std::min(position + count, c->count());
  // Removing from the end keeps the indices of the remaining items valid.
  for (int i = end - 1; i >= position; --i)
    c->removeItem(i);
}

int QtUi::listCount(Ctl ctl) const {
  const QComboBox* c = combo(ctl);
  return c ? c->count() : 0;
}

int QtUi::listIndex(Ctl ctl) const {
  const QComboBox* c = combo(ctl);
  return c ? c->currentIndex() : -1;
}

void QtUi::setListIndex(Ctl ctl, int index) {
  QComboBox* c = combo(ctl);
  if (!c || index < 0 || index >= c->count()) return;
  Quiet q(*this);
  c->setCurrentIndex(index);
}

// The value is the current item's data. An empty list, or a list with nothing selected, gives 0.
int QtUi::listValue(Ctl ctl) const {
  const QComboBox* c = combo(ctl);
  if (!c || c->currentIndex() < 0) return 0;
  return c->currentData().toInt();
}

// Selects the first item whose data equals value, under Quiet.
void QtUi::setListValue(Ctl ctl, int value) {
  QComboBox* c = combo(ctl);
  if (!c) return;
  const int index = c->findData(value);
  if (index < 0) return;
  Quiet q(*this);
  c->setCurrentIndex(index);
}

// The plotting calls pass through to the chart. They return -1, or do nothing, when the Ctl is not
// a loaded graph.
int QtUi::plotY(Ctl graph, std::span<const double> y, const PlotStyle& style) {
  Chart* c = chart(graph);
  return c ? c->plotY(y, style) : -1;
}

int QtUi::plotXY(Ctl graph, std::span<const double> x, std::span<const double> y,
                 const PlotStyle& style) {
  Chart* c = chart(graph);
  return c ? c->plotXY(x, y, style) : -1;
}

int QtUi::plotBars(Ctl graph, std::span<const double> x, std::span<const int> heights, int color) {
  Chart* c = chart(graph);
  return c ? c->plotBars(x, heights, color) : -1;
}

void QtUi::plotPoint(Ctl graph, double x, double y, Marker marker, int color, Axis yAxis) {
  if (Chart* c = chart(graph)) c->plotPoint(x, y, marker, color, yAxis);
}

void QtUi::plotText(Ctl graph, double x, double y, std::string_view text, int color, Axis yAxis) {
  if (Chart* c = chart(graph)) c->plotText(x, y, text, color, yAxis);
}

void QtUi::deletePlots(Ctl graph) {
  if (Chart* c = chart(graph)) c->deletePlots();
}

void QtUi::setAxisName(Ctl graph, Axis axis, std::string_view name) {
  if (Chart* c = chart(graph)) c->setAxisName(axis, name);
}

void QtUi::setAxisLabelsVisible(Ctl graph, Axis axis, bool visible) {
  if (Chart* c = chart(graph)) c->setAxisLabelsVisible(axis, visible);
}

void QtUi::setAxisAuto(Ctl graph, Axis axis) {
  if (Chart* c = chart(graph)) c->setAxisAuto(axis);
}

void QtUi::setAxisRange(Ctl graph, Axis axis, double minimum, double maximum) {
  if (Chart* c = chart(graph)) c->setAxisRange(axis, minimum, maximum);
}

void QtUi::setXOffset(Ctl graph, double offset) {
  if (Chart* c = chart(graph)) c->setXOffset(offset);
}

void QtUi::clearXLabels(Ctl graph) {
  if (Chart* c = chart(graph)) c->clearXLabels();
}

void QtUi::addXLabel(Ctl graph, double x, std::string_view text) {
  if (Chart* c = chart(graph)) c->addXLabel(x, text);
}

void QtUi::setXShowsLabels(Ctl graph, bool labels) {
  if (Chart* c = chart(graph)) c->setXShowsLabels(labels);
}

// Cursor reads give 0 when the Ctl is not a loaded graph.
double QtUi::cursorX(Ctl graph, int cursor) const {
  const Chart* c = chart(graph);
  return c ? c->cursorX(cursor) : 0.0;
}

double QtUi::cursorY(Ctl graph, int cursor) const {
  const Chart* c = chart(graph);
  return c ? c->cursorY(cursor) : 0.0;
}

void QtUi::setCursorX(Ctl graph, int cursor, double x) {
  if (Chart* c = chart(graph)) c->setCursorX(cursor, x);
}

void QtUi::setCursorSnap(Ctl graph, bool snapToPoints) {
  if (Chart* c = chart(graph)) c->setCursorSnap(snapToPoints);
}

// When the model accepts the new size, all columns are shown again, undoing any setVisibleColumns.
void QtUi::setTableSize(Ctl table, int rows, int columns) {
  QTableView* view = tableView(table);
  if (!view) return;
  GridModel* model = find(table)->model;
  if (!model->resize(rows, columns)) return;
  for (int k = 0; k < columns; ++k)
    view->setColumnHidden(k, false);
}

// Hides every column from the given count on. For example, 4 on a six-column table hides columns 4
// and 5.
void QtUi::setVisibleColumns(Ctl table, int columns) {
  QTableView* view = tableView(table);
  if (!view) return;
  const int total = find(table)->model->columnCount();
  for (int k = 0; k < total; ++k)
    view->setColumnHidden(k, k >= columns);
}

void QtUi::setColumnCaption(Ctl table, int column, std::string_view caption) {
  if (tableView(table)) find(table)->model->setCaption(column, qs(caption));
}

void QtUi::setColumnTexts(Ctl table, int column, std::span<const std::string> texts) {
  if (tableView(table)) find(table)->model->setColumn(column, texts);
}

// A Ctl that is not a loaded table reads as an empty text and colour 0.
std::string QtUi::cellText(Ctl table, int row, int column) const {
  return tableView(table) ? str(find(table)->model->cell(row, column)) : std::string{};
}

// The colour is stored masked to 24 bits.
void QtUi::setCellColor(Ctl table, int row, int column, int rgb) {
  if (tableView(table)) find(table)->model->setColor(row, column, rgb & 0xFFFFFF);
}

int QtUi::cellColor(Ctl table, int row, int column) const {
  return tableView(table) ? find(table)->model->color(row, column) : 0;
}

// Moves the current cell and scrolls to it. A cell outside the table is ignored.
void QtUi::selectCell(Ctl table, int row, int column) {
  QTableView* view = tableView(table);
  if (!view) return;
  const QModelIndex at = view->model()->index(row, column);
  if (!at.isValid()) return;
  view->setCurrentIndex(at);
  view->scrollTo(at);
}

// Sets the check mark under Quiet, so the menu raises no event.
void QtUi::setMenuChecked(Ctl item, bool checked) {
  Entry* e = find(item);
  if (!e || !e->action) return;
  Quiet q(*this);
  e->action->setChecked(checked);
}

bool QtUi::menuChecked(Ctl item) const {
  const Entry* e = find(item);
  return e && e->action && e->action->isChecked();
}

void QtUi::runPopupMenu(int top, int left) {
  // The choice arrives through the item's triggered signal, as an event of its own.
  menu_->exec(QPoint(left, top));
}

// The text is shown as plain text, so markup characters in it appear as typed.
void QtUi::messagePopup(std::string_view title, std::string_view text) {
  QMessageBox box(QMessageBox::Information, qs(title), qs(text), QMessageBox::Ok, dialogParent());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// Yes is the default button. No, Escape and closing the box all return false.
bool QtUi::confirmPopup(std::string_view title, std::string_view text) {
  QMessageBox box(QMessageBox::Question, qs(title), qs(text), QMessageBox::Yes | QMessageBox::No,
                  dialogParent());
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

// Returns nullopt when cancelled. A negative maxLength means no limit.
std::optional<std::string> QtUi::promptPopup(std::string_view title, std::string_view message,
                                             int maxLength) {
  QInputDialog dialog(dialogParent());
  dialog.setWindowTitle(qs(title));
  dialog.setLabelText(qs(message));
  dialog.setInputMode(QInputDialog::TextInput);
  if (auto* edit = dialog.findChild<QLineEdit*>(); edit && maxLength >= 0) {
    edit->setMaxLength(maxLength);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::string answer = str(dialog.textValue());
  // The answer is cut to maxLength bytes, as its UTF-8 can be longer than its count of characters.
  if (maxLength >= 0 && answer.size() > static_cast<std::size_t>(maxLength)) {
    answer.resize(static_cast<std::size_t>(maxLength));
  }
  return answer;
}

// In save mode a new file name is accepted; in open mode the file must exist. A name without a
// suffix gets ".txt".
std::optional<std::string> QtUi::fileSelectPopup(std::string_view directory, std::string_view title,
                                                 bool save) {
  QFileDialog dialog(dialogParent(), qs(title), qs(directory),
                     QStringLiteral("Text files (*.txt);;All files (*)"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  const QString path = dialog.selectedFiles().constFirst();
  if (path.isEmpty()) return std::nullopt;
  return str(path);
}

// Negative periods count as 0, which stops the timer. The period is kept for a main window built
// later.
void QtUi::setTimerPeriod(int milliseconds) {
  timerPeriod_ = std::max(0, milliseconds);
  Entry* e = find(Ctl::MonitorTimer);
  if (!e || !e->timer) return;
  if (timerPeriod_ > 0) {
    e->timer->start(timerPeriod_);
  } else {
    e->timer->stop();
  }
}

// Prints a picture of the window. It returns 0 on success, kPrintCancelled when the dialog is
// cancelled, and 1 for an unknown window or a painter failure.
int QtUi::printPanel(int handle) {
  PanelWindow* w = window(handle);
  if (!w) return 1;
  QPrinter printer(QPrinter::HighResolution);
  // A window wider than tall prints in landscape.
  printer.setPageOrientation(w->width() > w->height() ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
  QPrintDialog dialog(&printer, dialogParent());
  if (dialog.exec() != QDialog::Accepted) return kPrintCancelled;
  const QPixmap picture = w->grab();
  QPainter painter;
  if (!painter.begin(&printer)) return 1;
  const QRect page = painter.viewport();
  QSize size = picture.size();
  // The picture is scaled to fit the page, keeping its proportions, then centred across the page
  // and placed at its top. For example, 1200x760 on a 9000x6000 page becomes 9000x5700.
  size.scale(page.size(), Qt::KeepAspectRatio);
  painter.drawPixmap(QRect(QPoint(page.x() + (page.width() - size.width()) / 2, page.y()), size),
                     picture);
  return painter.end() ? 0 : 1;
}

// Prints report texts in a 10-point fixed font. It returns 0, kPrintCancelled or 1, as printPanel
// does.
int QtUi::printText(std::span<const std::string> lines) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, dialogParent());
  if (dialog.exec() != QDialog::Accepted) return kPrintCancelled;
  QPainter painter;
  if (!painter.begin(&printer)) return 1;
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  painter.setFont(font);
  const QFontMetrics metrics(font, &printer);
  const int lineHeight = metrics.lineSpacing();
  const QRect page = painter.viewport();
  int y = page.top() + metrics.ascent();
  // The report's texts carry their own line ends and tabs (stops every eight columns).
  QString pending;
  const auto emitLine = [&](const QString& line) {
    // A line that would start below the page bottom goes onto a new page.
    if (y > page.bottom()) {
      if (!printer.newPage()) return false;
      y = page.top() + metrics.ascent();
    }
    painter.drawText(page.left(), y, line);
    y += lineHeight;
    return true;
  };
  for (const std::string& piece : lines) {
    for (const QChar ch : qs(piece)) {
      if (ch == QLatin1Char('\n')) {
        if (!emitLine(pending)) return 1;
        pending.clear();
      } else if (ch == QLatin1Char('\t')) {
        // Pads to the next multiple of eight, so 3 pending characters get 5 spaces and 8 get
        // another 8.
        pending.append(QString(8 - pending.size() % 8, QLatin1Char(' ')));
      } else if (ch != QLatin1Char('\r')) {
        pending.append(ch);
      }
    }
  }
  // A last line without a closing line end is still printed.
  if (!pending.isEmpty() && !emitLine(pending)) return 1;
  return painter.end() ? 0 : 1;
}

// Opens the file with the desktop's default application for its type.
bool QtUi::openDocument(std::string_view path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(qs(path)));
}

int QtUi::run() {
  if (quitRequested_) return 0;
  return QApplication::exec();
}

void QtUi::quit() {
  quitRequested_ = true;
  QCoreApplication::exit(0);
}

void QtUi::processEvents(int milliseconds) {
  // Windows repaint meanwhile; callbacks that fall due wait until the caller is done.
  gate::Hold hold;
  // Zero or less runs one pass over the pending events. A positive value runs a local loop for
  // that many milliseconds.
  if (milliseconds <= 0) {
    QCoreApplication::processEvents();
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

// Constructing a QtUi builds the popup menu and turns off quitting on the last window closed.
std::unique_ptr<Ui> makeQtUi() {
  return std::make_unique<QtUi>();
}

// Returns null when ui is not the Qt implementation.
QWidget* qtPanelWidget(Ui& ui, PanelId panel) {
  auto* qt = dynamic_cast<QtUi*>(&ui);
  return qt ? qt->panelWidget(panel) : nullptr;
}

}  // namespace quilm
