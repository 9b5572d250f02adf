// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/files/RecentFiles.h"

#include <algorithm>
#include <filesystem>

#include "model/local/Ini.h"

namespace quilm {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// What the INI dialect keeps of a value is the trimmed line, so only such paths survive a
// restart; a relative one would name another file when the program starts elsewhere.
bool storable(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  if (isBlank(path.back())) return false;
  return std::none_of(path.begin(), path.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// "/a/./b" and "/a//b" name the same file as "/a/b": one entry for all of them.
std::string sameFileKey(std::string_view path) {
  return std::filesystem::path(path).lexically_normal().string();
}

std::string itemName(std::size_t number) {
  return "File" + std::to_string(number);
}

}  // namespace

std::vector<std::string> withRecentFile(std::vector<std::string> list, std::string_view path) {
  if (!storable(path)) return list;
  const std::string key = sameFileKey(path);
  std::erase_if(list, [&key](const std::string& entry) { return sameFileKey(entry) == key; });
  list.insert(list.begin(), std::string(path));
  if (list.size() > kRecentFileCount) list.resize(kRecentFileCount);
  return list;
}

std::vector<std::string> readRecentFiles(const IniDocument& doc) {
  std::vector<std::string> list;
  std::vector<std::string> keys;
  for (std::size_t number = 1; number <= kRecentFileCount; ++number) {
    const auto path = doc.getRaw(kRecentFilesSection, itemName(number));
    if (!path || !storable(*path)) continue;
    std::string key = sameFileKey(*path);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.push_back(std::move(key));
    list.push_back(*path);
  }
  return list;
}

void putRecentFiles(IniDocument& doc, std::span<const std::string> list) {
  const std::size_t count = std::min(list.size(), kRecentFileCount);
  for (std::size_t i = 0; i < kRecentFileCount; ++i) {
    const std::string name = itemName(i + 1);
    if (i < count) {
      doc.putRaw(kRecentFilesSection, name, list[i]);
    } else if (doc.getRaw(kRecentFilesSection, name)) {
      // An empty value reads as no item: the entry of a longer list is gone.
      doc.putRaw(kRecentFilesSection, name, "");
    }
  }
}

}  // namespace quilm
