// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/local/Ini.h"

#include "model/base/FileIo.h"
#include "model/local/Numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>

namespace quilm {

namespace {

// Our INI files are a few kilobytes; anything far larger is not one of them.
constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

// CR counts as a blank, which is how a CR just before LF is trimmed from the end of a line.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

// Only ASCII letters fold, so bytes of UTF-8 text pass unchanged and non-ASCII letters that differ
// in case do not match.
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Case-blind ordering of names; bytes compare unsigned so UTF-8 names sort after ASCII.
bool nameLess(std::string_view a, std::string_view b) {
  // When one name is a prefix of the other, the shorter sorts first: "Port" before "port2".
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(lower(a[i]));
    const auto cb = static_cast<unsigned char>(lower(b[i]));
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

// Lets the map of known sections match names case-blind, so "[COM]" and "[com]" find the same
// section.
struct NameLess {
  bool operator()(const std::string& a, const std::string& b) const { return nameLess(a, b); }
};

// A written line must stay one line, or the file would read back differently.
std::string oneLine(std::string_view s) {
  // Line breaks become spaces rather than being removed, so the text keeps its length.
  std::string out(s);
  std::replace(out.begin(), out.end(), '\n', ' ');
  std::replace(out.begin(), out.end(), '\r', ' ');
  return out;
}

}  // namespace

namespace {

// The documents read while an IniReadOnce lives, by path, with the write count they were
// read at.
struct ReadOnce {
  // `writes` is the count filesWritten() gave at the time of reading; once that count moves on,
  // the entry is no longer used.
  struct Entry {
    unsigned long writes = 0;
    IniDocument doc;
  };
  // Counts live IniReadOnce objects; the cache is consulted and filled only while this is above
  // zero.
  int holders = 0;
  std::map<std::string, Entry> read;
};
// One instance at namespace scope, shared by every IniReadOnce and IniDocument, with no lock.
ReadOnce readOnce;

}  // namespace

IniReadOnce::IniReadOnce() {
  ++readOnce.holders;
}

// When the last holder goes, the cache is emptied, so later reads go back to the file.
IniReadOnce::~IniReadOnce() {
  if (--readOnce.holders == 0) readOnce.read.clear();
}

// A cache hit copies the whole stored document. A miss clears this document first, so a failed
// read leaves it empty, and a failed read is never cached.
bool IniDocument::readFile(const std::string& path) {
  if (readOnce.holders > 0) {
    const auto it = readOnce.read.find(path);
    if (it != readOnce.read.end() && it->second.writes == filesWritten()) {
      *this = it->second.doc;
      return true;
    }
  }
  sections_.clear();
  std::string text;
  if (readWholeFile(path, text, kMaxFileBytes) != 0) return false;
  parse(text);
  if (readOnce.holders > 0) readOnce.read[path] = {filesWritten(), *this};
  return true;
}

// A missing file makes readFile fail, exists returns false with no error, and the result is true
// with an empty document. When exists itself reports an error, ec is set and the result is false.
bool IniDocument::readForUpdate(const std::string& path) {
  if (readFile(path)) return true;
  std::error_code ec;
  const bool there = std::filesystem::exists(path, ec);
  return !there && !ec;
}

// Sections already in the document are seeded into `known`, so text parsed into a non-empty
// document adds to them rather than replacing them.
void IniDocument::parse(std::string_view text) {
  // Editors on some systems put a byte-order mark before the first header.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

  // Items are gathered in file order and sorted once at the end: placing each one as it
  // comes would cost time with the square of the file's size.
  std::map<std::string, std::size_t, NameLess> known;
  for (std::size_t i = 0; i < sections_.size(); ++i)
    known.emplace(sections_[i].name, i);
  // An index, not a pointer: a new section may move the others.
  std::optional<std::size_t> current;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    const std::string_view line = trim(raw);
    // Only a ';' as the first non-blank character makes a comment; a ';' inside a value stays part
    // of the value.
    if (line.empty() || line.front() == ';') continue;

    if (line.front() == '[') {
      // The last ']' closes the header, so "[a]b]" names section "a]b". A rejected line such as
      // "[a] x" leaves the current section as it was, and items after it join the previous
      // section.
      const std::size_t close = line.rfind(']');
      // Anything after the closing bracket makes it no header; trim() already took blanks.
      if (close == std::string_view::npos || close + 1 != line.size()) continue;
      // Only LF ends a line, so a stray CR stays part of the name, as the file says.
      const std::string name(trim(line.substr(1, close - 1)));
      // A header repeated in another case joins the first section and keeps the first spelling.
      const auto [at, added] = known.emplace(name, sections_.size());
      if (added) sections_.push_back(Section{name, {}});
      current = at->second;
      continue;
    }

    const std::size_t eq = line.find('=');
    // Items before any header are dropped.
    if (eq == std::string_view::npos || !current) continue;
    const std::string_view name = trim(line.substr(0, eq));
    const std::string_view value = trim(line.substr(eq + 1));
    if (name.empty() || value.empty()) continue;
    sections_.at(*current).items.push_back(Item{std::string(name), std::string(value)});
  }

  std::sort(sections_.begin(), sections_.end(),
            [](const Section& a, const Section& b) { return nameLess(a.name, b.name); });
  for (Section& section : sections_) {
    // An item named twice keeps the name it was first given and the value it was last.
    std::stable_sort(section.items.begin(), section.items.end(),
                     [](const Item& a, const Item& b) { return nameLess(a.name, b.name); });
    // After the stable sort, items with the same name sit together in file order. "Baud = 9600"
    // followed by "baud = 19200" thus keeps one item, "Baud = 19200".
    std::vector<Item> kept;
    kept.reserve(section.items.size());
    for (Item& item : section.items) {
      if (!kept.empty() && sameName(kept.back().name, item.name)) {
        kept.back().value = std::move(item.value);
      } else {
        kept.push_back(std::move(item));
      }
    }
    section.items = std::move(kept);
  }
}

// True exactly when writeFileAtomically returns an empty string.
bool IniDocument::writeFile(const std::string& path) const {
  return writeFileAtomically(path, text()).empty();
}

// Sections and items come out in their sorted stored order. An item put with an empty value is
// written as "name = " and is dropped when the text is read back.
std::string IniDocument::text() const {
  std::string out;
  for (const Section& s : sections_) {
    out += '[';
    out += s.name;
    out += "]\n";
    for (const Item& i : s.items) {
      out += i.name;
      out += " = ";
      out += i.value;
      out += '\n';
    }
    out += '\n';
  }
  return out;
}

bool IniDocument::hasSection(std::string_view section) const {
  return findSection(section) != nullptr;
}

int IniDocument::itemCount(std::string_view section) const {
  const Section* s = findSection(section);
  return s ? static_cast<int>(s->items.size()) : 0;
}

std::optional<std::string> IniDocument::getRaw(std::string_view section,
                                               std::string_view name) const {
  const Section* s = findSection(section);
  if (s == nullptr) return std::nullopt;
  // The binary search relies on items staying sorted by nameLess, which parse and setItem both
  // keep.
  const auto at =
      std::lower_bound(s->items.begin(), s->items.end(), name,
                       [](const Item& a, std::string_view n) { return nameLess(a.name, n); });
  if (at == s->items.end() || !sameName(at->name, name)) return std::nullopt;
  return at->value;
}

std::optional<IniDocument::Number> IniDocument::getDouble(std::string_view section,
                                                          std::string_view name) const {
  const auto raw = getRaw(section, name);
  if (!raw) return std::nullopt;
  const LeadingNumber n = parseNumber(*raw);
  return Number{n.value, n.trailing};
}

// from_chars takes no '+', so a single leading '+' is removed here, and "++5" and "+-5" are
// refused. The whole text must be consumed: "12abc" and a value beyond the range of long give
// nullopt.
std::optional<long> IniDocument::getInt(std::string_view section, std::string_view name) const {
  const auto raw = getRaw(section, name);
  if (!raw) return std::nullopt;
  std::string_view s = *raw;
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  long value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

// Section, name and value all have line breaks turned into spaces before being stored.
void IniDocument::putRaw(std::string_view section, std::string_view name, std::string_view value) {
  const std::size_t index = sectionIndex(oneLine(section));
  setItem(sections_.at(index), oneLine(name), oneLine(value));
}

std::size_t IniDocument::sectionIndex(std::string_view section) {
  const auto at =
      std::lower_bound(sections_.begin(), sections_.end(), section,
                       [](const Section& a, std::string_view n) { return nameLess(a.name, n); });
  // A section not found is inserted at the lower_bound position, which keeps sections_ sorted for
  // the binary searches.
  if (at != sections_.end() && sameName(at->name, section)) {
    return static_cast<std::size_t>(at - sections_.begin());
  }
  const auto inserted = sections_.insert(at, Section{std::string(section), {}});
  return static_cast<std::size_t>(inserted - sections_.begin());
}

void IniDocument::setItem(Section& section, std::string_view name, std::string_view value) {
  const auto at =
      std::lower_bound(section.items.begin(), section.items.end(), name,
                       [](const Item& a, std::string_view n) { return nameLess(a.name, n); });
  // An existing item keeps its spelling of the name and takes only the new value.
  if (at != section.items.end() && sameName(at->name, name)) {
    at->value = std::string(value);
    return;
  }
  section.items.insert(at, Item{std::string(name), std::string(value)});
}

void IniDocument::putInt(std::string_view section, std::string_view name, long value) {
  std::array<char, 32> buf{};
  // Thirty-two bytes hold any long in decimal, so the conversion cannot run out of room.
  const auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  putRaw(section, name, std::string_view(buf.data(), static_cast<std::size_t>(ptr - buf.data())));
  (void)ec;
}

void IniDocument::putDouble(std::string_view section, std::string_view name, double value) {
  // "%.16g" without the locale's decimal comma.
  std::array<char, 64> buf{};
  // Sixty-four bytes hold any double in general form with 16 significant digits, sign and exponent
  // included.
  const auto [ptr, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 16);
  putRaw(section, name, std::string_view(buf.data(), static_cast<std::size_t>(ptr - buf.data())));
  (void)ec;
}

const IniDocument::Section* IniDocument::findSection(std::string_view section) const {
  const auto at =
      std::lower_bound(sections_.begin(), sections_.end(), section,
                       [](const Section& a, std::string_view n) { return nameLess(a.name, n); });
  if (at == sections_.end() || !sameName(at->name, section)) return nullptr;
  return &*at;
}

}  // namespace quilm
