// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/local/Local.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <span>
#include <system_error>

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/local/LanguageRules.h"
#include "model/device/Catalogue.h"
#include "model/local/Ini.h"

namespace quilm {

namespace {

// The rule tables' types, used throughout the reader below.
using namespace language;

// Gives the byte limit a stored item is cut to; Msg, Warn, Line and None all fall through to
// kMessageMax, so only Word, Button and Degree have limits of their own.
std::size_t capacity(VarKind kind) {
  switch (kind) {
    case VarKind::Word:
      return kWordMax;
    case VarKind::Button:
      return kButtonWordMax;
    case VarKind::Degree:
      return kDegreeMax;
    case VarKind::Msg:
    case VarKind::Warn:
    case VarKind::Line:
    case VarKind::None:
      break;
  }
  return kMessageMax;
}

// Resolves a rule's Var to the string in Texts it fills, or nullptr when there is none; a nullptr
// still lets the item's text reach the window, it just is not kept. Msg and Warn accept indices
// from 1 up to size minus one, while wDegree also accepts 0; a missing field pointer or an index
// out of range also gives nullptr.
std::string* variable(Texts& tx, const Var& v) {
  switch (v.kind) {
    case VarKind::None:
      return nullptr;
    case VarKind::Word:
    case VarKind::Button:
    case VarKind::Line:
      return v.field ? &(tx.*v.field) : nullptr;
    case VarKind::Msg:
      return v.index > 0 && v.index < static_cast<int>(tx.msg.size()) ? &tx.msg[v.index] : nullptr;
    case VarKind::Warn:
      return v.index > 0 && v.index < static_cast<int>(tx.warn.size()) ? &tx.warn[v.index]
                                                                       : nullptr;
    case VarKind::Degree:
      return v.index >= 0 && v.index < static_cast<int>(tx.wDegree.size()) ? &tx.wDegree[v.index]
                                                                           : nullptr;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------

std::string fileErrorText(int n) {
  return "ERROR " + std::to_string(n) + ": Error reading ini file !";
}
std::string itemsErrorText(int n, std::string_view section) {
  return "ERROR " + std::to_string(n) + ": Error reading [" + std::string(section) + "] items !";
}
std::string sectionsErrorText(int n) {
  return "ERROR " + std::to_string(n) + ": Error reading ini sections !";
}

// The popup is titled with the local ini path, also when the failure concerns a language file.
void showError(App& app, const std::string& text) {
  app.ui.messagePopup(app.local.iniPath, text);
}

// ASCII-only comparison: the preference words are English and must not depend on the
// user's locale.
bool sameText(std::string_view a, std::string_view b) {
  // Only A to Z are shifted by 32 to lower case; every other byte, including UTF-8 bytes, is
  // compared as it is.
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// switchTexts is a list of (control key, two texts) pairs searched linearly; a control seen for
// the first time gets a new pair with both texts empty. `which` is 0 for the off text and 1 for
// the on text.
void setSwitchText(App& app, Ctl ctl, int which, const std::string& text) {
  auto& all = app.local.switchTexts;
  const int key = static_cast<int>(ctl);
  auto it = std::find_if(all.begin(), all.end(), [key](const auto& e) { return e.first == key; });
  if (it == all.end()) {
    all.push_back({key, {}});
    it = std::prev(all.end());
  }
  it->second[static_cast<std::size_t>(which)] = text;
  // Until both texts are known the layout's own texts stay.
  if (!it->second[0].empty() && !it->second[1].empty()) {
    // Example: SwitchOff arrives first and only fills slot 0; when SwitchOn fills slot 1, both
    // texts are sent together.
    app.ui.setSwitchTexts(ctl, it->second[0], it->second[1]);
  }
}

// The text applied comes from one of three sources: the item, cut to its variable's capacity and
// stored; the item in full when no variable resolves; or, for a rule with no item, the variable's
// current value, which earlier rules may have filled. A rule with neither item nor variable
// applies an empty text.
void applyRule(App& app, const WindowTexts& window, const IniDocument& doc,
               std::string_view section, const Rule& rule) {
  std::string text;
  std::string* var = variable(app.tx, rule.var);
  if (!rule.item.empty()) {
    auto raw = doc.getRaw(section, rule.item);
    // Returning here leaves the UI untouched, not just the variable.
    if (!raw) return;  // a missing item keeps whatever text was there
    if (var != nullptr) {
      *var = truncateUtf8(*raw, capacity(rule.var.kind));
      // The window shows the truncated text, so it always matches what was stored.
      text = *var;
    } else {
      text = std::move(*raw);
    }
  } else if (var != nullptr) {
    text = *var;
    // A fixed label whose word never loaded keeps the layout's text.
    if (text.empty() && rule.apply == Apply::Label) return;
  }

  Ui& ui = app.ui;
  switch (rule.apply) {
    case Apply::None:
      break;
    case Apply::Title:
      // The member pointer picks this window's panel handle out of app.win.
      ui.setPanelTitle(app.win.*window.handle, text);
      if (rule.ctl != Ctl::None) ui.setText(rule.ctl, text);  // the main chart's title line
      break;
    case Apply::Label:
      ui.setLabel(rule.ctl, text);
      if (rule.ctl2 != Ctl::None) ui.setLabel(rule.ctl2, text);
      break;
    case Apply::Text:
      ui.setText(rule.ctl, text);
      break;
    case Apply::SwitchOff:
      setSwitchText(app, rule.ctl, 0, text);
      break;
    case Apply::SwitchOn:
      setSwitchText(app, rule.ctl, 1, text);
      break;
    case Apply::AxisName:
      // `arg` is taken as an Axis value as it stands.
      ui.setAxisName(rule.ctl, static_cast<Axis>(rule.arg), text);
      break;
    case Apply::Column:
      // Table columns are 0-based in the UI; a rule with arg 1 sets column 0.
      ui.setColumnCaption(rule.ctl, rule.arg - 1, text);
      break;
    case Apply::ListLabel:
      ui.setLabel(rule.ctl, text);
      ui.clearList(rule.ctl);
      break;
    case Apply::ListEntry:
      ui.insertListItem(rule.ctl, -1, text, rule.arg);
      break;
    case Apply::ToolTip:
      ui.setToolTip(rule.ctl, text);
      if (rule.ctl2 != Ctl::None) ui.setToolTip(rule.ctl2, text);
      break;
    case Apply::ChartWindowLabels:
      // Built from wDate and wTime as they stand, so rules that load those words have to come
      // earlier in the tables.
      ui.setText(Ctl::MonitorWindowStart, "[" + app.tx.wDate + " & " + app.tx.wTime);
      ui.setText(Ctl::MonitorWindowEnd, app.tx.wDate + " & " + app.tx.wTime + "]");
      break;
    case Apply::StartModeEntries:
      ui.clearList(rule.ctl);
      // The list is rebuilt in this display order, each entry carrying its start-mode value as its
      // list value.
      ui.insertListItem(rule.ctl, -1, app.tx.wStartMode20, 20);
      ui.insertListItem(rule.ctl, -1, app.tx.wStartMode0, 0);
      ui.insertListItem(rule.ctl, -1, app.tx.wStartMode1, 1);
      break;
    case Apply::VersionLine:
      // Whatever word is loaded gets " 3.0" appended, e.g. "Version" becomes "Version 3.0".
      ui.setText(rule.ctl, text + " 3.0");
      break;
  }
}

// Reads the language file afresh for each window. A missing path or unreadable file, or a file
// with no sections, ends the load with that window's error number; an empty section only reports
// the items error, always quoting window.itemsName, and the other sections are still applied.
// Rules run in table order, which later rules that read variables rely on.
void loadWindowTexts(App& app, const WindowTexts& window) {
  IniDocument doc;
  if (app.local.languagePath.empty() || !doc.readFile(app.local.languagePath)) {
    showError(app, fileErrorText(window.fileError));
    return;
  }
  if (doc.sectionCount() == 0) {
    showError(app, sectionsErrorText(window.sectionsError));
    return;
  }
  for (const SectionRules& s : window.sections) {
    if (doc.itemCount(s.section) == 0) {
      showError(app, itemsErrorText(window.itemsError, window.itemsName));
      continue;
    }
    for (const Rule& rule : s.rules)
      applyRule(app, window, doc, s.section, rule);
  }
}

}  // namespace

// Lists every rule that reads an item, across all windows, with capacity 0 for items that are not
// stored; there is one entry per rule, so an item read by two rules is listed twice.
std::vector<LanguageItem> languageItems() {
  std::vector<LanguageItem> items;
  for (const WindowTexts* w : kAllWindows) {
    for (const SectionRules& s : w->sections) {
      for (const Rule& r : s.rules) {
        if (r.item.empty()) continue;
        const bool stored = r.var.kind != VarKind::None;
        items.push_back({s.section, r.item, stored ? capacity(r.var.kind) : 0});
      }
    }
  }
  return items;
}

// Never returns more than maxBytes bytes or a partial UTF-8 sequence. Example: "aé" is 61 C3 A9;
// with maxBytes 2, text[2] is A9, a continuation byte, so cut drops to 1 and "a" is returned.
std::string truncateUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t cut = maxBytes;
  // Step back over continuation bytes (10xxxxxx) so the cut falls before a lead byte.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
    --cut;
  return std::string(text.substr(0, cut));
}

// Only for a locale beginning with "de": a '.' with a digit on both sides becomes ','. "3.5 V."
// gives "3,5 V."; the final dot and a dot after a letter stay. The loop skips the first and last
// character so both neighbours exist, so texts shorter than three characters are left alone.
void localizeDecimals(const Texts& tx, std::span<char> text) {
  const bool comma = tx.wLocale.starts_with("de");
  if (!comma) return;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == '.' && digit(text[i - 1]) && digit(text[i + 1])) text[i] = ',';
  }
}

std::string localizedDecimals(const Texts& tx, std::string text) {
  localizeDecimals(tx, text);
  return text;
}

// The first non-empty of LC_ALL, LC_MESSAGES and LANG decides: "de_DE.UTF-8" gives the German
// file, while "C" or all three empty give the English one.
std::string_view desktopLanguageFile(std::string_view lcAll, std::string_view lcMessages,
                                     std::string_view lang) {
  std::string_view locale = lcAll;
  if (locale.empty()) locale = lcMessages;
  if (locale.empty()) locale = lang;
  return locale.starts_with("de") ? "lang/Deutsch.ini" : "lang/English.ini";
}

void localInit(App& app) {
  app.local.dateOrder = 0;
  app.local.defaultUnit = 0;
}

// Reads the preferences from app.paths.localIni; items that are absent keep whatever values the
// preferences already held. A missing file (601) or a file without sections (603) stops here,
// while an empty section reports 602 and the rest still goes on.
void localized(App& app) {
  LocalPrefs& p = app.local;
  p.iniPath = app.paths.localIni;
  IniDocument doc;
  if (!doc.readFile(p.iniPath)) {
    showError(app, fileErrorText(601));
    return;
  }
  if (doc.sectionCount() == 0) {
    showError(app, sectionsErrorText(603));
    return;
  }

  if (doc.itemCount("General") == 0) {
    showError(app, itemsErrorText(602, "General"));
  } else {
    if (auto v = doc.getRaw("General", "File Retrieve Path"))
      p.retrievePath = truncateUtf8(*v, kPathMax);
    if (auto v = doc.getRaw("General", "File Save Path")) p.savePath = truncateUtf8(*v, kPathMax);
    if (auto v = doc.getRaw("General", "Date Format")) {
      // Case is ignored: "y-m-d" gives 2, "D-M-Y" gives 1, and anything else gives 0.
      p.dateOrder = sameText(*v, "Y-M-D") ? 2 : sameText(*v, "D-M-Y") ? 1 : 0;
    }
    if (auto v = doc.getRaw("General", "Default Unit"))
      p.defaultUnit = sameText(*v, "ENGLISH") ? 1 : 0;
    if (auto v = doc.getRaw("General", "Language File")) {
      p.languageName = truncateUtf8(*v, kLanguageNameMax);
    }
  }

  // The message names [General] for this section too; users have always seen it so.
  if (doc.itemCount("TableProcess") == 0) {
    showError(app, itemsErrorText(602, "General"));
  } else {
    // Text after a number is tolerated: the number it starts with counts.
    if (auto n = doc.getDouble("TableProcess", "defaultHigh")) p.defaultHigh = n->value;
    if (auto n = doc.getDouble("TableProcess", "defaultLow")) p.defaultLow = n->value;
  }
}

// Sets languagePath, which every other window's load reads; until it has run, that path is empty
// and each of those loads only shows its file error. The name comes from the preferences filled by
// localized, or from the environment when none is set.
void localMainWindow(App& app) {
  std::string_view name = app.local.languageName;
  if (name.empty()) {
    const auto variable = [](const char* n) {
      const char* v = std::getenv(n);
      // std::getenv gives null for an unset variable; that becomes an empty view so the fallback
      // order can go on.
      return std::string_view(v != nullptr ? v : "");
    };
    name = desktopLanguageFile(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"));
  }
  app.local.languagePath = app.paths.languageFile(name);
  loadWindowTexts(app, kMainTexts);
  // The run-time's own dialogs speak the language of the file's words.
  RuntimeWords words;
  // Each run-time word goes through orDefault together with the word RuntimeWords already holds.
  words.locale = app.tx.wLocale;
  words.dataFiles = orDefault(app.tx.wDataFiles, words.dataFiles);
  words.allFiles = orDefault(app.tx.wAllFiles, words.allFiles);
  words.pdfNotWritten = orDefault(app.tx.wPdfNotWritten, words.pdfNotWritten);
  words.printerUnusable = orDefault(app.tx.wPrinterUnusable, words.printerUnusable);
  words.printWindowClosed = orDefault(app.tx.wPrintWindowClosed, words.printWindowClosed);
  words.noPrintJob = orDefault(app.tx.wNoPrintJob, words.noPrintJob);
  app.ui.setRuntimeWords(words);
}

void localCommSetWindow(App& app) {
  loadWindowTexts(app, kCommSetTexts);
}
void localLoggerSetWindow(App& app) {
  loadWindowTexts(app, kLoggerSetTexts);
}
void localTempCaliWindow(App& app) {
  loadWindowTexts(app, kTempCaliTexts);
}
void localRhCaliWindow(App& app) {
  loadWindowTexts(app, kRhCaliTexts);
}
void localTableWindow(App& app) {
  loadWindowTexts(app, kTableTexts);
}
void localStatisticWindow(App& app) {
  loadWindowTexts(app, kStatisticTexts);
}
void localGroupFilesWindow(App& app) {
  loadWindowTexts(app, kGroupTexts);
}
void localArchiveWindow(App& app) {
  loadWindowTexts(app, kArchiveTexts);
}

// Reacts to Commit events only and always returns 0. The error_code overload keeps a failing file
// check from throwing; when the document is not a regular file or cannot be opened, a popup names
// the path.
int cHelpCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  const std::string path = app.paths.helpDocument();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) || !app.ui.openDocument(path)) {
    const std::string& why = app.tx.wHelpMissing;
    // An empty warn[9] or wHelpMissing falls back to the English text given here.
    app.ui.messagePopup(app.tx.warn[9].empty() ? "Help" : app.tx.warn[9],
                        (why.empty() ? "The help document cannot be opened." : why) + "\n" + path);
  }
  return 0;
}

// Models with the kT1T2Names ability use the _KBX22 temperature words; any channel other than the
// two temperature ones gets the humidity word.
const std::string& channelWord(const Texts& tx, int index, int channel) {
  const bool t1t2 = hasAbility(index, kT1T2Names);
  switch (channel) {
    case kChannelTemp:
      return t1t2 ? tx.wTemperature_KBX22 : tx.wTemperature;
    case kChannelTemp2:
      return t1t2 ? tx.wTemperature2_KBX22 : tx.wTemperature2;
    default:
      return tx.wHumidity;
  }
}

}  // namespace quilm
