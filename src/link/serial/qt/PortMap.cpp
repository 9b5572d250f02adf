/*
 * Maps a port number from 1 to 16 to a device path. An environment variable QUILM_PORT<n> is tried
 * first, then the COM<n> key of the [Ports] section in the settings file under configDir, and last
 * the n-th entry of a default list built by scanning devDir. An empty result means no device was
 * found.
 */
#include "link/serial/qt/PortMap.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/Paths.h"

namespace quilm {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

// Equal length, and equal bytes after std::tolower of each one, so the result follows the current
// C locale.
bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Devices "<prefix><number>" in dir, by number.
std::vector<std::pair<long, std::string>> numbered(const std::string& dir,
                                                   std::string_view prefix) {
  std::vector<std::pair<long, std::string>> found;
  std::error_code ec;
  // A directory error stops the scan and keeps what was found so far; a missing directory gives an
  // empty list.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The name must be longer than the prefix, so a bare "ttyUSB" is skipped.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // At most six digits keeps std::stol within range; "ttyUSB10" gives the number 10.
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c));
        })) {
      continue;
    }
    found.emplace_back(std::stol(digits), (std::filesystem::path(dir) / name).string());
  }
  // Pairs sort by their number first, so ttyUSB2 comes before ttyUSB10.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::string portFromIni(std::string_view iniText, int port) {
  const std::string key = "COM" + std::to_string(port);
  bool inPorts = false;
  std::istringstream in{std::string(iniText)};
  std::string raw;
  while (std::getline(in, raw)) {
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    // A header without ']' turns the section off, and so does any header other than Ports
    // (compared without case).
    if (line.front() == '[') {
      const auto close = line.find(']');
      inPorts =
          close != std::string_view::npos && sameText(trim(line.substr(1, close - 1)), "Ports");
      continue;
    }
    if (!inPorts) continue;
    const auto eq = line.find('=');
    // The first matching key in the section wins. For port 3, a line "com3 = \"/dev/ttyUSB0\""
    // gives /dev/ttyUSB0.
    if (eq == std::string_view::npos || !sameText(trim(line.substr(0, eq)), key)) continue;
    std::string_view value = trim(line.substr(eq + 1));
    // Quotes are removed only when they stand at both ends; a lone '"' stays as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return {};
}

std::vector<std::string> defaultPortDevices(const std::string& devDir) {
  std::vector<std::string> ports;
  // ttyS0 always comes first, whether or not it exists. Then come the USB and ACM devices by
  // number, then the other ttyS devices. With ttyS0, ttyS1 and ttyUSB0, COM2 maps to ttyUSB0 and
  // COM3 to ttyS1.
  ports.push_back((std::filesystem::path(devDir) / "ttyS0").string());
  for (const char* prefix : {"ttyUSB", "ttyACM"}) {
    for (auto& [number, path] : numbered(devDir, prefix))
      ports.push_back(path);
  }
  for (auto& [number, path] : numbered(devDir, "ttyS")) {
    if (number != 0) ports.push_back(path);
  }
  return ports;
}

std::string portDevice(int port, const std::string& configDir, const std::string& devDir) {
  if (port < 1 || port > 16) return {};
  const std::string variable = "QUILM_PORT" + std::to_string(port);
  // A variable that is set but empty counts as unset.
  if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') {
    return value;
  }
  if (!configDir.empty()) {
    std::ifstream file(quilmIniIn(configDir));
    if (file) {
      // The settings file is small; a runaway one is read no further than this.
      constexpr std::size_t kMaxIniBytes = 1 << 20;
      // At most 1 MiB is read; anything past that is ignored.
      std::string text(kMaxIniBytes, '\0');
      file.read(text.data(), static_cast<std::streamsize>(text.size()));
      text.resize(static_cast<std::size_t>(file.gcount()));
      std::string device = portFromIni(text, port);
      // An empty value in the file also falls through to the default list.
      if (!device.empty()) return device;
    }
  }
  const std::vector<std::string> ports = defaultPortDevices(devDir);
  // Port n takes ports[n-1] when the list is long enough, and empty text otherwise.
  return static_cast<std::size_t>(port) <= ports.size() ? ports[static_cast<std::size_t>(port - 1)]
                                                        : std::string{};
}

}  // namespace quilm
