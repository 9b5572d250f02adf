#include "link/serial/qt/QtSerial.h"

#include "link/serial/FakeSerial.h"

namespace quilm {

// Placeholder until the QSerialPort implementation lands.
std::unique_ptr<Serial> makeQtSerial() { return std::make_unique<FakeSerial>(); }

}  // namespace quilm
