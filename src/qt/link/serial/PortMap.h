// SPDX-License-Identifier: GPL-3.0-or-later
// Which device a port number 1..16 opens.
//
// In this order, the first that names a device wins:
//  1. the environment variable QUILM_PORT<n>, e.g. QUILM_PORT3=/dev/pts/5;
//  2. the item "COM<n>" of the section [Ports] in Quilm.ini in the settings folder,
//     e.g. "COM3 = /dev/ttyUSB0" or a stable name such as
//     "COM3 = /dev/serial/by-id/usb-...-port0", which follows the cable to any socket;
//  3. the default: COM1 is /dev/ttyS0, the PC's own first serial port; COM2, COM3, ... are
//     the existing /dev/ttyUSB*, then /dev/ttyACM* devices in numeric order, then the other
//     existing /dev/ttyS* ports. A freshly plugged USB cable thus becomes COM2, the port
//     the auto-detection picks first.
// Plain C++, so the rules can be tested without a port.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quilm {

class IniDocument;

// The device of "COM<port>" in the [Ports] section of INI text, or "" when absent.
std::string portFromIni(std::string_view iniText, int port);
std::string portFromIni(const IniDocument& doc, int port);

// The default devices found in `devDir` (normally "/dev"), COM1 first.
std::vector<std::string> defaultPortDevices(const std::string& devDir);

struct PortChoice {
  std::string device;        // "" when none is known
  bool namedByUser = false;  // by rule 1 or 2
};

// The device for port 1..16 by the three rules.
PortChoice choosePortDevice(int port, const std::string& configDir,
                            const std::string& devDir = "/dev");
// The same, device only.
std::string portDevice(int port, const std::string& configDir, const std::string& devDir = "/dev");

}  // namespace quilm
