// SPDX-License-Identifier: GPL-3.0-or-later
// The memory run-time's part in the desktop's conventions: drops, window places and a
// button's drop-down menu.
#include "core/app/ui/MemoryUi.h"
#include "core/base/Ui.h"
#include "model/local/WindowPlaces.h"

namespace quilm {

namespace {

// Panel ids are used as indexes into panels_ and places_, so each caller checks the result against
// 0 and kPanelCount.
int panelIndex(PanelId panel) {
  return static_cast<int>(panel);
}

}  // namespace

void MemoryUi::fireDrop(PanelId panel, Ctl ctl, std::vector<std::string> paths) {
  // Without a handler the drop is lost and dropped_ stays empty. Otherwise droppedFiles() returns
  // the paths only while the handler runs, and they are cleared after it.
  if (!handler_) return;
  dropped_ = std::move(paths);
  handler_(UiEvent{panel, ctl, Event::FilesDropped, 0, 0});
  dropped_.clear();
}

void MemoryUi::movePanel(PanelId panel, const WindowPlace& place) {
  const int i = panelIndex(panel);
  // Only a visible window records the user's move, and it is stored as given. setPanelPlace
  // instead fits the place to screens_ with placeOnScreens.
  if (i >= 0 && i < kPanelCount && panels_[i].visible) places_[i] = place;
}

std::optional<WindowPlace> MemoryUi::panelPlace(PanelId panel) const {
  const int i = panelIndex(panel);
  return i >= 0 && i < kPanelCount ? places_[i] : std::nullopt;
}

void MemoryUi::setPanelPlace(PanelId panel, const WindowPlace& place) {
  const int i = panelIndex(panel);
  if (i >= 0 && i < kPanelCount) places_[i] = placeOnScreens(place, screens_);
}

void MemoryUi::setButtonMenu(Ctl button, std::string_view title, std::span<const std::string> items,
                             std::string_view emptyText) {
  if (Control* c = find(button)) {
    c->menuTitle = title;
    c->menuItems.assign(items.begin(), items.end());
    c->menuEmptyText = emptyText;
  }
}

}  // namespace quilm
