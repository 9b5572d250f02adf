// SPDX-License-Identifier: GPL-3.0-or-later
// Preferences (local.ini), the language file, and the words every window shows.
#pragma once

#include <cstddef>
#include <span>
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

// The language file of the desktop's language, for a local.ini that names none: the first
// locale variable set of LC_ALL, LC_MESSAGES and LANG (as the C library reads them) chooses
// German for "de…", English otherwise.
std::string_view desktopLanguageFile(std::string_view lcAll, std::string_view lcMessages,
                                     std::string_view lang);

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

// `text` with the decimal point of every number in it (a point between two digits) written
// as the language writes it: a comma in German, a point in English. Dates and times, which
// hold none, are left as they are.
void localizeDecimals(const Texts& tx, std::span<char> text);
std::string localizedDecimals(const Texts& tx, std::string text);

// The word naming `channel` (0 temperature, 1 second temperature, 2 humidity) for the model
// of catalogue index `index`: the T1/T2 words where the model names its channels so.
const std::string& channelWord(const Texts& tx, int index, int channel);

}  // namespace quilm
