// The serial run-time on QSerialPort.
#pragma once

#include <memory>

#include "link/serial/Serial.h"

namespace quilm {

std::unique_ptr<Serial> makeQtSerial();

}  // namespace quilm
