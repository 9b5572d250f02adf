// SPDX-License-Identifier: GPL-3.0-or-later
// How a language file's items reach the program: which text variable each item fills and
// what it does to its window. One table of rules per window section; the reader and
// applier that walk them are in Local.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/base/Controls.h"
#include "core/base/WindowHandles.h"
#include "core/base/state/Texts.h"

namespace quilm::language {

// ---------------------------------------------------------------------------------------
// Text variables a language item can fill, with their capacities.

enum class VarKind : std::uint8_t { None, Word, Button, Degree, Msg, Warn, Line };

struct Var {
  VarKind kind = VarKind::None;
  std::string Texts::*field = nullptr;  // Word, Button, Line
  int index = 0;                        // Msg, Warn, Degree
};

// ---------------------------------------------------------------------------------------
// What one item does to its window.

enum class Apply : std::uint8_t {
  None,       // fills its variable only
  Title,      // the window's title
  Label,      // label of ctl (and ctl2)
  Text,       // the text a caption or text display shows
  SwitchOff,  // first state text of a switch
  SwitchOn,   // second state text
  AxisName,   // name of graph axis `arg`
  Column,     // caption of table column `arg` (1-based)
  ListLabel,  // label of a list, which is then emptied
  ListEntry,  // appends (text, arg) to a list
  ToolTip,    // tool tip of ctl (and ctl2)
  // Steps that read no item of their own.
  ChartWindowLabels,  // "[date & time" / "date & time]" until a chart is drawn
  StartModeEntries,   // the three start modes every model offers
  VersionLine,        // "<version> 3.0" in the group window's status line
};

struct Rule {
  std::string_view item;  // empty: nothing is read; `var` as it stands is applied
  Apply apply = Apply::None;
  Var var{};
  Ctl ctl = Ctl::None;
  Ctl ctl2 = Ctl::None;
  int arg = 0;
};

struct SectionRules {
  std::string_view section;
  std::span<const Rule> rules;
};

struct WindowTexts {
  int Windows::*handle;
  int fileError;
  int itemsError;
  int sectionsError;
  std::string_view itemsName;  // the section name the items error message quotes
  std::span<const SectionRules> sections;
};

// The texts of every window, in the order they are checked.
extern const WindowTexts kMainTexts;
extern const WindowTexts kCommSetTexts;
extern const WindowTexts kLoggerSetTexts;
extern const WindowTexts kTempCaliTexts;
extern const WindowTexts kRhCaliTexts;
extern const WindowTexts kTableTexts;
extern const WindowTexts kStatisticTexts;
extern const WindowTexts kGroupTexts;
extern const WindowTexts kArchiveTexts;
extern const std::span<const WindowTexts* const> kAllWindows;

}  // namespace quilm::language
