// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/PanelState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "model/local/Ini.h"

namespace quilm {

namespace {

// Saves and recalls one window's control values in an INI section named "State <n>". Both walk the
// control table and use only the controls of the given panel. keptValue decides for each control
// kind whether text, a number, a list's value or nothing is stored, so that save and recall agree
// on the form of each item. Recall sets only the controls whose item is present and valid and
// leaves the rest unchanged.
std::string sectionName(int stateNumber) {
  return "State " + std::to_string(stateNumber);
}

enum class Kept { Nothing, Text, Number, ListValue };

Kept keptValue(CtlKind kind) {
  switch (kind) {
    case CtlKind::Text:
    case CtlKind::String:
      return Kept::Text;
    case CtlKind::Numeric:
    case CtlKind::Switch:
    case CtlKind::Check:
    case CtlKind::Color:
      return Kept::Number;
    case CtlKind::List:
      return Kept::ListValue;
    default:  // buttons, captions, graphs, tables, timers and menu items hold no value
      return Kept::Nothing;
  }
}

// One INI line per item: line breaks inside a text would start a new item.
std::string oneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

}  // namespace

int savePanelState(App& app, PanelId panel, const std::string& path, int stateNumber) {
  IniDocument doc;
  // Reading the file first keeps its other states, because the whole document is written back; a
  // failed read gives -1 before anything is written.
  if (!doc.readForUpdate(path)) return -1;
  const std::string section = sectionName(stateNumber);
  for (const CtlInfo& info : allControls()) {
    if (info.panel != panel) continue;
    switch (keptValue(info.kind)) {
      case Kept::Text:
        doc.putRaw(section, info.name, oneLine(app.ui.text(info.ctl)));
        break;
      case Kept::Number:
        doc.putDouble(section, info.name, app.ui.number(info.ctl));
        break;
      case Kept::ListValue:
        // A list with no item chosen (index below 0) writes nothing, so a later recall leaves that
        // list as it is.
        if (app.ui.listIndex(info.ctl) >= 0) {
          doc.putInt(section, info.name, app.ui.listValue(info.ctl));
        }
        break;
      case Kept::Nothing:
        break;
    }
  }
  return doc.writeFile(path) ? 0 : -1;
}

int recallPanelState(App& app, PanelId panel, const std::string& path, int stateNumber) {
  IniDocument doc;
  const std::string section = sectionName(stateNumber);
  if (!doc.readFile(path) || !doc.hasSection(section)) return -1;
  for (const CtlInfo& info : allControls()) {
    if (info.panel != panel) continue;
    switch (keptValue(info.kind)) {
      case Kept::Text:
        if (auto text = doc.getRaw(section, info.name)) app.ui.setText(info.ctl, *text);
        break;
      case Kept::Number:
        if (auto number = doc.getDouble(section, info.name);
            number && std::isfinite(number->value)) {
          app.ui.setNumber(info.ctl, number->value);
        }
        break;
      case Kept::ListValue:
        // Values outside int's range are skipped instead of being narrowed by the cast.
        if (auto value = doc.getInt(section, info.name);
            value && *value >= std::numeric_limits<int>::min() &&
            *value <= std::numeric_limits<int>::max()) {
          app.ui.setListValue(info.ctl, static_cast<int>(*value));
        }
        break;
      case Kept::Nothing:
        break;
    }
  }
  return 0;
}

}  // namespace quilm
