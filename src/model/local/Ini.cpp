#include "model/local/Ini.h"

#include "model/local/Numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace quilm {

namespace {

// Our INI files are a few kilobytes; anything far larger is not one of them.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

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
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(lower(a[i]));
    const auto cb = static_cast<unsigned char>(lower(b[i]));
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

// A written line must stay one line, or the file would read back differently.
std::string oneLine(std::string_view s) {
  std::string out(s);
  std::replace(out.begin(), out.end(), '\n', ' ');
  std::replace(out.begin(), out.end(), '\r', ' ');
  return out;
}

}  // namespace

bool IniDocument::readFile(const std::string& path) {
  sections_.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  parse(text);
  return true;
}

bool IniDocument::readForUpdate(const std::string& path) {
  if (readFile(path)) return true;
  std::error_code ec;
  const bool there = std::filesystem::exists(path, ec);
  return !there && !ec;
}

void IniDocument::parse(std::string_view text) {
  // Editors on some systems put a byte-order mark before the first header.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

  // An index, not a pointer: a new section may move the others.
  std::optional<std::size_t> current;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == ';') continue;

    if (line.front() == '[') {
      const std::size_t close = line.rfind(']');
      // Anything after the closing bracket makes it no header; trim() already took blanks.
      if (close == std::string_view::npos || close + 1 != line.size()) continue;
      // Only LF ends a line, so a stray CR stays part of the name, as the file says.
      current = sectionIndex(trim(line.substr(1, close - 1)));
      continue;
    }

    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || !current) continue;
    const std::string_view name = trim(line.substr(0, eq));
    const std::string_view value = trim(line.substr(eq + 1));
    if (name.empty() || value.empty()) continue;
    setItem(sections_.at(*current), name, value);
  }
}

bool IniDocument::writeFile(const std::string& path) const {
  // Written beside the target and moved over it, so a full disk or a crash midway leaves
  // the old file whole rather than a truncated one.
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::string t = text();
    out.write(t.data(), static_cast<std::streamsize>(t.size()));
    out.close();
    std::error_code ec;
    if (out.fail()) {
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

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
  for (const Item& i : s->items) {
    if (sameName(i.name, name)) return i.value;
  }
  return std::nullopt;
}

std::optional<IniDocument::Number> IniDocument::getDouble(std::string_view section,
                                                          std::string_view name) const {
  const auto raw = getRaw(section, name);
  if (!raw) return std::nullopt;
  const LeadingNumber n = parseNumber(*raw);
  return Number{n.value, n.trailing};
}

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

void IniDocument::putRaw(std::string_view section, std::string_view name, std::string_view value) {
  const std::size_t index = sectionIndex(oneLine(section));
  setItem(sections_.at(index), oneLine(name), oneLine(value));
}

std::size_t IniDocument::sectionIndex(std::string_view section) {
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (sameName(sections_[i].name, section)) return i;
  }
  const auto at =
      std::lower_bound(sections_.begin(), sections_.end(), section,
                       [](const Section& a, std::string_view n) { return nameLess(a.name, n); });
  const auto inserted = sections_.insert(at, Section{std::string(section), {}});
  return static_cast<std::size_t>(inserted - sections_.begin());
}

void IniDocument::setItem(Section& section, std::string_view name, std::string_view value) {
  for (Item& i : section.items) {
    if (sameName(i.name, name)) {
      i.value = std::string(value);
      return;
    }
  }
  const auto at =
      std::lower_bound(section.items.begin(), section.items.end(), name,
                       [](const Item& a, std::string_view n) { return nameLess(a.name, n); });
  section.items.insert(at, Item{std::string(name), std::string(value)});
}

void IniDocument::putInt(std::string_view section, std::string_view name, long value) {
  std::array<char, 32> buf{};
  const auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  putRaw(section, name, std::string_view(buf.data(), static_cast<std::size_t>(ptr - buf.data())));
  (void)ec;
}

void IniDocument::putDouble(std::string_view section, std::string_view name, double value) {
  // "%.16g" without the locale's decimal comma.
  std::array<char, 64> buf{};
  const auto [ptr, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 16);
  putRaw(section, name, std::string_view(buf.data(), static_cast<std::size_t>(ptr - buf.data())));
  (void)ec;
}

const IniDocument::Section* IniDocument::findSection(std::string_view section) const {
  for (const Section& s : sections_) {
    if (sameName(s.name, section)) return &s;
  }
  return nullptr;
}

}  // namespace quilm
