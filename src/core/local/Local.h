// Preferences (local.ini), the language file, and the words every window shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/state/Texts.h"

namespace quilm {

struct App;
struct UiEvent;

// The section and item names of every text the program reads from a language file, in
// the order it reads them (a section may appear more than once).
struct LanguageItem {
  std::string_view section;
  std::string_view item;
  std::size_t capacity = 0;  // bytes kept of the text when it fills a variable, else 0
};
std::vector<LanguageItem> languageItems();

// Cuts `text` to at most `maxBytes` bytes, never inside a UTF-8 character.
std::string truncateUtf8(std::string_view text, std::size_t maxBytes);

void localInit(App& app);
void localized(App& app);
void localMainWindow(App& app);
void localCommSetWindow(App& app);
void localLoggerSetWindow(App& app);
void localTempCaliWindow(App& app);
void localRhCaliWindow(App& app);
void localTableWindow(App& app);
void localStatisticWindow(App& app);
void localGroupFilesWindow(App& app);
void localArchiveWindow(App& app);
int cHelpCallBack(App& app, const UiEvent& event);

// The word naming `channel` (0 temperature, 1 second temperature, 2 humidity) for the model
// of catalogue index `index`: the T1/T2 words where the model names its channels so.
const std::string& channelWord(const Texts& tx, int index, int channel);

}  // namespace quilm
