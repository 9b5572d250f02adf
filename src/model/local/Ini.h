// SPDX-License-Identifier: GPL-3.0-or-later
// The INI dialect shared by local.ini, the language files, QuilmSetting.ini and the saved
// port settings Quilm.ini.
//
// Reading: lines end at LF (a CR before it counts as a blank; a CR anywhere else is text
// of the line, even inside a section name); ';' comment lines; "[name]" headers (nothing
// but blanks after the last ']'); items "name = value" with blanks trimmed; a line without
// '=' or with an empty value is ignored. Section and item names match without regard to
// case; values are kept raw.
// Writing: sections and items sorted without regard to case, "name = value", an empty line
// after each section.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quilm {

// While one of these lives, a file that readFile() read before and nobody has written
// since is not read again: start-up looks into Quilm.ini from several places, and a large
// one would cost its reading each time. One at a time, on the thread that reads.
class IniReadOnce {
 public:
  IniReadOnce();
  ~IniReadOnce();
  IniReadOnce(const IniReadOnce&) = delete;
  IniReadOnce& operator=(const IniReadOnce&) = delete;
};

class IniDocument {
 public:
  struct Item {
    std::string name;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Item> items;
  };

  // Reads a file; false when it cannot be read (the document is then empty).
  bool readFile(const std::string& path);
  // Reads a file about to be rewritten with changes: true when it was read or is not there
  // yet (the document is then empty); false when it is there but cannot be read, for
  // rewriting it would lose what it holds.
  bool readForUpdate(const std::string& path);
  void parse(std::string_view text);
  bool writeFile(const std::string& path) const;
  std::string text() const;  // the written form

  int sectionCount() const { return static_cast<int>(sections_.size()); }
  bool hasSection(std::string_view section) const;
  int itemCount(std::string_view section) const;  // 0 for an absent section
  std::optional<std::string> getRaw(std::string_view section, std::string_view name) const;

  // A number read with strtod syntax ("Inf" too). `trailing` tells whether text followed
  // the number (an error that still stores the number, 0.0 when there is none).
  struct Number {
    double value = 0.0;
    bool trailing = false;
  };
  std::optional<Number> getDouble(std::string_view section, std::string_view name) const;
  // A decimal integer; nullopt when missing or not an integer.
  std::optional<long> getInt(std::string_view section, std::string_view name) const;

  void putRaw(std::string_view section, std::string_view name, std::string_view value);
  void putInt(std::string_view section, std::string_view name, long value);       // "%ld"
  void putDouble(std::string_view section, std::string_view name, double value);  // "%.16g"

  const std::vector<Section>& sections() const { return sections_; }

 private:
  // The section's index, added in sorted place when absent.
  std::size_t sectionIndex(std::string_view section);
  static void setItem(Section& section, std::string_view name, std::string_view value);
  const Section* findSection(std::string_view section) const;
  std::vector<Section> sections_;
};

}  // namespace quilm
