// SPDX-License-Identifier: GPL-3.0-or-later
// The list of data files last opened or saved, offered again from the open command, and its
// form in the written settings: items File1..File8 of one section, most recent first.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quilm {

class IniDocument;

inline constexpr std::size_t kRecentFileCount = 8;
inline constexpr std::string_view kRecentFilesSection = "Recent Files";

// `list` with `path` in front: an earlier entry naming the same file goes, and the list
// keeps at most kRecentFileCount entries. A path the settings file could not hold (not
// absolute, a line break, blanks at either end) leaves the list as it was.
std::vector<std::string> withRecentFile(std::vector<std::string> list, std::string_view path);

// The list kept in `doc`, in the order of the item numbers. A missing number, a path
// withRecentFile() would refuse and a second entry for a file are skipped; items past
// File8 are not read.
std::vector<std::string> readRecentFiles(const IniDocument& doc);

// Replaces the list kept in `doc` by `list` (at most kRecentFileCount of it).
void putRecentFiles(IniDocument& doc, std::span<const std::string> list);

}  // namespace quilm
