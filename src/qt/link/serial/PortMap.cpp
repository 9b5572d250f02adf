// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/link/serial/PortMap.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/base/Paths.h"
#include "core/local/Local.h"
#include "model/local/Ini.h"

namespace quilm {
namespace {

// Devices "<prefix><number>" in dir, by number.
std::vector<std::pair<long, std::string>> numbered(const std::string& dir,
                                                   std::string_view prefix) {
  std::vector<std::pair<long, std::string>> found;
  std::error_code ec;
  // A directory error stops the scan and keeps whatever was found up to then.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // Skips names with a non-digit suffix or more than six digits, which also keeps std::stol
    // within range.
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c));
        })) {
      continue;
    }
    found.emplace_back(std::stol(digits), (std::filesystem::path(dir) / name).string());
  }
  // Sorts by number, so ttyUSB2 comes before ttyUSB10.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::string portFromIni(std::string_view iniText, int port) {
  IniDocument doc;
  doc.parse(iniText);
  return portFromIni(doc, port);
}

std::string portFromIni(const IniDocument& doc, int port) {
  // An absent item gives "".
  std::string value = doc.getRaw("Ports", "COM" + std::to_string(port)).value_or("");
  // A quoted path keeps blanks at its ends.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

std::vector<std::string> defaultPortDevices(const std::string& devDir) {
  std::vector<std::string> ports;
  // ttyS0 is always COM1, even where it does not exist.
  ports.push_back((std::filesystem::path(devDir) / "ttyS0").string());
  for (const char* prefix : {"ttyUSB", "ttyACM"}) {
    for (auto& [number, path] : numbered(devDir, prefix))
      ports.push_back(path);
  }
  for (auto& [number, path] : numbered(devDir, "ttyS")) {
    // ttyS0 is left out here because it was already listed as COM1.
    if (number != 0) ports.push_back(path);
  }
  return ports;
}

PortChoice choosePortDevice(int port, const std::string& configDir, const std::string& devDir) {
  // A port out of range gives an empty device with namedByUser false.
  if (port < 1 || port > 16) return {};
  const std::string variable = "QUILM_PORT" + std::to_string(port);
  // An empty variable counts as unset and falls through to the settings file.
  if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') {
    return {value, true};
  }
  if (!configDir.empty()) {
    IniDocument doc;
    // An unreadable file or an empty entry falls through to the defaults.
    if (doc.readFile(quilmIniIn(configDir))) {
      if (std::string device = portFromIni(doc, port); !device.empty()) return {device, true};
    }
  }
  const std::vector<std::string> ports = defaultPortDevices(devDir);
  // For example, with ttyS0, ttyUSB0 and ttyS1 present, port 3 gives ttyS1 and port 4 gives "".
  if (static_cast<std::size_t>(port) > ports.size()) return {};
  return {ports[static_cast<std::size_t>(port - 1)], false};
}

std::string portDevice(int port, const std::string& configDir, const std::string& devDir) {
  return choosePortDevice(port, configDir, devDir).device;
}

}  // namespace quilm
