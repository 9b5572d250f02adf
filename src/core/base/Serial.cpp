// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Serial.h"

namespace quilm {

// Turns an open() error code into a message for the user: the named codes get fixed sentences, and
// other negative codes get a generic one with the number.
std::string serialErrorText(int code) {
  switch (code) {
    case kSerialNoSuchPort:
      return "No such port: it is not configured or the device is missing.";
    case kSerialOpenFailed:
      return "The port could not be opened (it may be in use by another program).";
    case kSerialNoPermission:
      return "You have no permission to use this port's device. It belongs to a group, on "
             "Debian \"dialout\": add yourself to it (sudo adduser $USER dialout), then log "
             "out and in again.";
    case kSerialNotADevice:
      return "This is not a serial device: it is a folder or a plain file.";
    case kSerialBadSettings:
      return "The port refused the line settings.";
    default:
      // Zero and positive codes are no error and give an empty string.
      return code < 0 ? "Serial port error " + std::to_string(code) + "." : std::string{};
  }
}

}  // namespace quilm
