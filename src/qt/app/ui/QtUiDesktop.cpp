// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt run-time's part in the desktop's conventions: windows that come back where they
// were left, a button's drop-down menu, and files dropped on a window.
#include <QAction>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "core/base/Ui.h"
#include "model/local/WindowPlaces.h"
#include "qt/app/ui/QtUiAdapter.h"
#include "qt/base/CallbackGate.h"

namespace quilm::qt {

namespace {

WindowPlace placeOf(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

std::vector<WindowPlace> screenAreas() {
  std::vector<WindowPlace> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    areas.push_back(placeOf(screen->availableGeometry()));
  }
  return areas;
}

// The dropped files, or nothing when anything dropped is not a file on this machine: a
// web address or a file inside an archive cannot be opened as a path.
std::vector<std::string> localFiles(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls()) return {};
  std::vector<std::string> paths;
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) return {};
    paths.push_back(str(url.toLocalFile()));
  }
  return paths;
}

// Takes the drags of files onto one window and turns a drop into one event.
class FileDrops final : public QObject {
 public:
  FileDrops(QtUi& ui, PanelId panel, QWidget* window, std::vector<Ctl> targets)
      : QObject(window), ui_(ui), panel_(panel), window_(window), targets_(std::move(targets)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (localFiles(drag->mimeData()).empty()) {
          drag->ignore();
        } else {
          drag->setDropAction(Qt::CopyAction);
          drag->accept();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::string> paths = localFiles(drop->mimeData());
        if (paths.empty()) {
          drop->ignore();
          return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        ui_.emitDrop(panel_, targetAt(drop->position().toPoint()), std::move(paths));
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // The target control under `position` (window coordinates), or Ctl::None.
  Ctl targetAt(QPoint position) const {
    for (QWidget* w = window_->childAt(position); w != nullptr && w != window_;
         w = w->parentWidget()) {
      const QVariant tag = w->property(kCtlProperty);
      if (!tag.isValid()) continue;
      const auto ctl = static_cast<Ctl>(tag.toInt());
      if (std::find(targets_.begin(), targets_.end(), ctl) != targets_.end()) return ctl;
    }
    return Ctl::None;
  }

  QtUi& ui_;
  PanelId panel_;
  QWidget* window_;
  std::vector<Ctl> targets_;
};

QString menuText(std::string_view text) {
  // An '&' in a path is no shortcut mark.
  return qs(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

void QtUi::keepPlace(int handle) {
  const PanelWindow* w = builtWindow(handle);
  if (w == nullptr || !w->isVisible()) return;
  places_[static_cast<std::size_t>(handle)] = placeOf(w->geometry());
  placePending_[static_cast<std::size_t>(handle)] = false;
}

void QtUi::fitOnScreen(QWidget& window) {
  const QScreen* screen =
      window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // A window's frame is known once it has been shown; before, a title bar's worth is kept.
  QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                 window.geometry().top() - window.frameGeometry().top(),
                 window.frameGeometry().right() - window.geometry().right(),
                 window.frameGeometry().bottom() - window.geometry().bottom());
  if (frame.isNull()) frame = QMargins(4, 32, 4, 4);
  // A window designed larger than the free area (a laptop's 1366 x 768 less its panel)
  // opens as large as the area allows, its buttons on the screen, not under the panel.
  const QSize room = area.size().shrunkBy(frame).expandedTo(QSize(1, 1));
  window.setMinimumSize(window.minimumSize().boundedTo(room));
  const QSize size = window.size().boundedTo(room);
  if (size != window.size()) window.resize(size);
  // A window placed before (or by the program) stays where it is, moved the least that
  // keeps it whole on the area; the desktop places the others.
  if (!window.testAttribute(Qt::WA_Moved)) return;
  // pos() is the frame's corner.
  const QSize whole = size.grownBy(frame);
  const int x =
      std::clamp(window.x(), area.left(), std::max(area.left(), area.right() + 1 - whole.width()));
  const int y =
      std::clamp(window.y(), area.top(), std::max(area.top(), area.bottom() + 1 - whole.height()));
  if (x != window.x() || y != window.y()) window.move(x, y);
}

void QtUi::applyPlace(int handle) {
  PanelWindow* w = window(handle);
  const auto i = static_cast<std::size_t>(handle);
  if (w == nullptr || !placePending_[i] || !places_[i]) return;
  placePending_[i] = false;
  const WindowPlace& p = *places_[i];
  w->setGeometry(p.x, p.y, p.width, p.height);
}

std::optional<WindowPlace> QtUi::panelPlace(PanelId panel) const {
  const auto i = static_cast<std::size_t>(panel);
  if (i >= places_.size()) return std::nullopt;
  const PanelWindow* w = builtWindow(static_cast<int>(panel));
  if (w != nullptr && w->isVisible()) return placeOf(w->geometry());
  return places_[i];
}

void QtUi::setPanelPlace(PanelId panel, const WindowPlace& place) {
  const auto i = static_cast<std::size_t>(panel);
  if (i >= places_.size() || panel == PanelId::MenuBar) return;
  places_[i] = placeOnScreens(place, screenAreas());
  placePending_[i] = places_[i].has_value();
  // A window already on the screen moves now.
  const PanelWindow* w = builtWindow(static_cast<int>(panel));
  if (w != nullptr && w->isVisible()) applyPlace(static_cast<int>(panel));
}

void QtUi::setButtonMenu(Ctl button, std::string_view title, std::span<const std::string> items,
                         std::string_view emptyText) {
  Entry* e = find(button);
  if (e == nullptr || e->dropDown == nullptr) return;
  QToolButton* arrow = e->dropDown;
  arrow->setToolTip(qs(title));
  arrow->setAccessibleName(qs(title));
  QMenu* menu = arrow->menu();
  if (menu == nullptr) return;
  menu->clear();
  menu->setTitle(qs(title));
  if (items.empty()) {
    menu->addAction(menuText(emptyText))->setEnabled(false);
    return;
  }
  for (std::size_t k = 0; k < items.size(); ++k) {
    QAction* item = menu->addAction(menuText(items[k]));
    const int index = static_cast<int>(k);
    QObject::connect(item, &QAction::triggered, menu,
                     [this, button, index] { emitEvent(button, Event::ItemChosen, index); });
  }
}

void QtUi::acceptFileDrops(PanelId panel, QWidget* window, std::vector<Ctl> targets) {
  window->setAcceptDrops(true);
  window->installEventFilter(new FileDrops(*this, panel, window, std::move(targets)));
}

void QtUi::emitDrop(PanelId panel, Ctl ctl, std::vector<std::string> paths) {
  if (!handler_) return;
  // Like every event, it waits for a running callback; the files go with it.
  EventHandler handler = handler_;
  gate::runWhenIdle([this, handler, panel, ctl, paths = std::move(paths)] {
    dropped_ = paths;
    handler(UiEvent{panel, ctl, Event::FilesDropped, 0, 0});
    dropped_.clear();
  });
}

QToolButton* WindowBuilder::dropDown(Ctl button) {
  auto* arrow = new QToolButton(window_);
  arrow->setArrowType(Qt::DownArrow);
  arrow->setPopupMode(QToolButton::InstantPopup);
  // The arrow's own menu indicator would draw a second arrow.
  arrow->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
  arrow->setMenu(new QMenu(arrow));
  if (const auto info = ctlInfo(button)) arrow->setObjectName(qs(info->name) + "DropDown");
  ui_.entryAt(button).dropDown = arrow;
  return arrow;
}

void WindowBuilder::acceptFileDrops(std::initializer_list<Ctl> targets) {
  ui_.acceptFileDrops(panel_, window_, std::vector<Ctl>(targets));
}

}  // namespace quilm::qt
