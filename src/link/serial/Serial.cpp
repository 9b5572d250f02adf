/*
 * Turns a serial result code into a message for the user. Negative codes without a case of their
 * own name the number, and zero or positive codes give empty text.
 */
#include "link/serial/Serial.h"

namespace quilm {

std::string serialErrorText(int code) {
  switch (code) {
    case kSerialNoSuchPort:
      return "No such port: it is not configured or the device is missing.";
    case kSerialOpenFailed:
      return "The port could not be opened (in use, or no permission).";
    case kSerialBadSettings:
      return "The port refused the line settings.";
    default:
      return code < 0 ? "Serial port error " + std::to_string(code) + "." : std::string{};
  }
}

}  // namespace quilm
