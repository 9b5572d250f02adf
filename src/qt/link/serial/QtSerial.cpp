// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/link/serial/QtSerial.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "core/base/Serial.h"
#include "qt/base/CallbackGate.h"
#include "qt/link/serial/PortMap.h"

namespace quilm {
namespace {

// Received bytes kept at most: far more than a whole download, so nothing is lost while
// the program is busy, yet a device that floods the line cannot exhaust memory.
constexpr std::size_t kMaxBuffered = 4u << 20;
constexpr int kFirstPort = 1;
constexpr int kLastPort = 16;
// How often a write tries to open a vanished device again.
constexpr qint64 kReopenIntervalMs = 1000;
// Bytes trickle in one or two at a time (9600 baud is about one per millisecond), and
// waking up for each costs far more than handling them. Once bytes come, the port stops
// listening for this long and then reads what collected in one go: about one record's
// worth, a fraction of a scheduler tick, so no time rule of the link notices.
constexpr int kGatherMs = 20;

QSerialPort::Parity parityOf(int code) {
  switch (static_cast<Parity>(code)) {
    case Parity::Odd:
      return QSerialPort::OddParity;
    case Parity::Even:
      return QSerialPort::EvenParity;
    case Parity::Mark:
      return QSerialPort::MarkParity;
    case Parity::Space:
      return QSerialPort::SpaceParity;
    case Parity::None:
      break;
  }
  return QSerialPort::NoParity;
}

// QSerialPort watches its device through a read notifier of its own, a child object; pausing
// it is the one way to let bytes collect in the system's buffer without a wake-up for each.
// Where it is not found, bytes are handled one wake-up at a time, as they come.
QSocketNotifier* readNotifierOf(QSerialPort& device) {
  const auto fd = static_cast<qintptr>(device.handle());
  for (QSocketNotifier* n : device.findChildren<QSocketNotifier*>()) {
    if (n->type() == QSocketNotifier::Read && n->socket() == fd) return n;
  }
  return nullptr;
}

bool validSettings(const LineSettings& s) {
  return s.baudRate > 0 && s.baudRate <= 4000000 && s.dataBits >= 5 && s.dataBits <= 8 &&
         s.parity >= 0 && s.parity <= 4 && (s.stopBits == 1 || s.stopBits == 2);
}

}  // namespace

struct QtSerial::Impl {
  struct Port {
    std::unique_ptr<QSerialPort> device;
    std::string rx;
    LineCallback callback;
    int timeoutMs = 1000;
    std::uint64_t epoch = 0;  // changes on open, close and flush: older line calls lapse
    bool reading = false;
    bool hungUp = false;
    int errors = 0;
    // A device that vanished while open: reported once, reopened by a later write.
    bool lost = false;
    bool hangUpReported = true;
    LineSettings settings;
    QElapsedTimer sinceReopen;
    // While set, the port does not listen and the timer reads what collected.
    bool gathering = false;
    QPointer<QSocketNotifier> readNotifier;
    std::unique_ptr<QTimer> gatherTimer;
  };

  std::string configDir;
  std::array<Port, kLastPort + 1> ports;
  QObject context;  // receiver of queued calls; they lapse with it

  Port* at(int port) {
    return port >= kFirstPort && port <= kLastPort ? &ports[static_cast<std::size_t>(port)]
                                                   : nullptr;
  }
  const Port* at(int port) const {
    return port >= kFirstPort && port <= kLastPort ? &ports[static_cast<std::size_t>(port)]
                                                   : nullptr;
  }

  int numberOf(const Port& p) const { return static_cast<int>(&p - ports.data()); }

  // Bytes have arrived: more are likely on their way, so let them collect for a moment.
  void startGathering(Port& p) {
    if (p.gathering || !p.device || p.reading || !p.readNotifier) return;
    if (!p.readNotifier->isEnabled()) return;
    p.readNotifier->setEnabled(false);
    p.gathering = true;
    if (!p.gatherTimer) {
      p.gatherTimer = std::make_unique<QTimer>();
      p.gatherTimer->setSingleShot(true);
      const int port = numberOf(p);
      QObject::connect(p.gatherTimer.get(), &QTimer::timeout, &context, [this, port] {
        stopGathering(ports[static_cast<std::size_t>(port)]);
        pump(port);  // whatever the device object itself took meanwhile
      });
    }
    p.gatherTimer->start(kGatherMs);
  }

  // Listening again: what collected is read at once, the usual way.
  void stopGathering(Port& p) {
    if (p.gatherTimer) p.gatherTimer->stop();
    if (!p.gathering) return;
    p.gathering = false;
    if (p.device && p.readNotifier) p.readNotifier->setEnabled(true);
  }

  // The device is gone: stop listening to it at once. Bytes already received stay readable.
  void dropDevice(Port& p) {
    if (!p.device) return;
    // Keep what the device had already received: it is the end of a download.
    const int port = numberOf(p);
    pump(port);
    stopGathering(p);
    p.readNotifier = nullptr;
    QSerialPort* device = p.device.release();
    QObject::disconnect(device, nullptr, &context, nullptr);
    device->close();
    device->deleteLater();  // we may be inside one of its signals
    p.hungUp = false;
  }

  void deliver(int port, std::uint64_t epoch) {
    Port& p = ports[static_cast<std::size_t>(port)];
    if (p.epoch != epoch || !p.callback) return;
    // The line may already have been read by an earlier call; don't wait for one that
    // is not there.
    if (p.rx.find('\r') == std::string::npos) return;
    LineCallback callback = p.callback;  // the callback may replace itself
    callback(port);
  }

  void pump(int port) {
    Port& p = ports[static_cast<std::size_t>(port)];
    // While the port gathers, nothing new can have reached the device's own buffer, and
    // reading that buffer would make it listen again.
    if (!p.device || p.gathering) return;
    const QByteArray data = p.device->readAll();
    if (data.isEmpty()) return;
    startGathering(p);
    const std::size_t room = kMaxBuffered - std::min(kMaxBuffered, p.rx.size());
    const std::size_t taken = std::min(room, static_cast<std::size_t>(data.size()));
    const auto lines = std::count(data.begin(), data.begin() + static_cast<qsizetype>(taken), '\r');
    p.rx.append(data.constData(), taken);
    const std::uint64_t epoch = p.epoch;
    QPointer<QObject> alive(&context);
    for (long i = 0; i < lines; ++i) {
      QMetaObject::invokeMethod(
          &context,
          [this, alive, port, epoch] {
            gate::runWhenIdle([this, alive, port, epoch] {
              if (alive) deliver(port, epoch);
            });
          },
          Qt::QueuedConnection);
    }
  }

  void onError(int port, QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError) return;
    Port& p = ports[static_cast<std::size_t>(port)];
    ++p.errors;
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError) return;
    // A vanished device reports read errors in a tight loop: close it now.
    p.lost = true;
    p.hangUpReported = false;
    p.sinceReopen.start();
    if (p.reading) {
      p.hungUp = true;  // readTerm closes it once its wait returns
    } else {
      dropDevice(p);
    }
  }

  std::unique_ptr<QSerialPort> openDevice(int port, const LineSettings& settings, int& result);
};

QtSerial::QtSerial(std::string configDir) : d_(std::make_unique<Impl>()) {
  d_->configDir = std::move(configDir);
}

QtSerial::~QtSerial() {
  for (int port = kFirstPort; port <= kLastPort; ++port)
    close(port);
}

std::unique_ptr<QSerialPort> QtSerial::Impl::openDevice(int port, const LineSettings& settings,
                                                        int& result) {
  result = 0;
  if (!validSettings(settings)) {
    result = kSerialBadSettings;
    return nullptr;
  }
  const std::string path = portDevice(port, configDir);
  if (path.empty()) {
    result = kSerialNoSuchPort;
    return nullptr;
  }
  // Opening a folder or a plain file fails in ways that read like a port in use.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_character_file(status)) {
    result = kSerialNotADevice;
    return nullptr;
  }
  auto device = std::make_unique<QSerialPort>();
  device->setPortName(QString::fromStdString(path));
  device->setBaudRate(settings.baudRate);
  device->setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits));
  device->setParity(parityOf(settings.parity));
  device->setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  device->setFlowControl(QSerialPort::NoFlowControl);
  if (!device->open(QIODevice::ReadWrite)) {
    switch (device->error()) {
      case QSerialPort::DeviceNotFoundError:
        result = kSerialNoSuchPort;
        break;
      case QSerialPort::PermissionError:
        result = kSerialNoPermission;
        break;
      case QSerialPort::UnsupportedOperationError:
        result = kSerialBadSettings;
        break;
      default:
        result = kSerialOpenFailed;
        break;
    }
    return nullptr;
  }
  QObject::connect(device.get(), &QSerialPort::readyRead, &context, [this, port] { pump(port); });
  QObject::connect(device.get(), &QSerialPort::errorOccurred, &context,
                   [this, port](QSerialPort::SerialPortError e) { onError(port, e); });
  return device;
}

int QtSerial::open(int port, const LineSettings& settings, int, int) {
  Impl::Port* p = d_->at(port);
  if (!p) return kSerialNoSuchPort;
  close(port);
  int result = 0;
  auto device = d_->openDevice(port, settings, result);
  if (!device) return result;
  p->device = std::move(device);
  p->readNotifier = readNotifierOf(*p->device);
  p->rx.clear();
  ++p->epoch;
  p->errors = 0;
  p->hungUp = false;
  p->lost = false;
  p->hangUpReported = true;
  p->settings = settings;
  return 0;
}

void QtSerial::close(int port) {
  Impl::Port* p = d_->at(port);
  if (!p) return;
  d_->dropDevice(*p);
  p->rx.clear();
  p->callback = nullptr;
  p->lost = false;
  ++p->epoch;
}

bool QtSerial::isOpen(int port) const {
  const Impl::Port* p = d_->at(port);
  return p && p->device;
}

void QtSerial::setTimeout(int port, double seconds) {
  Impl::Port* p = d_->at(port);
  if (!p || !(seconds >= 0.0)) return;
  p->timeoutMs = static_cast<int>(std::min(seconds, 3600.0) * 1000.0);
}

void QtSerial::flushIn(int port) {
  Impl::Port* p = d_->at(port);
  if (!p) return;
  if (p->device) p->device->clear(QSerialPort::Input);
  p->rx.clear();
  ++p->epoch;
}

void QtSerial::flushOut(int port) {
  Impl::Port* p = d_->at(port);
  if (p && p->device) p->device->clear(QSerialPort::Output);
}

void QtSerial::installLineCallback(int port, LineCallback callback) {
  Impl::Port* p = d_->at(port);
  if (p && p->device) p->callback = std::move(callback);
}

int QtSerial::inQueueLength(int port) const {
  const Impl::Port* p = d_->at(port);
  if (!p) return 0;
  const qint64 waiting = p->device ? p->device->bytesAvailable() : 0;
  return static_cast<int>(std::min<qint64>(static_cast<qint64>(p->rx.size()) + waiting, INT32_MAX));
}

int QtSerial::readTerm(int port, std::span<char> buffer, char terminator) {
  Impl::Port* p = d_->at(port);
  if (!p || (!p->device && p->rx.empty())) return -1;
  if (buffer.empty()) return 0;
  d_->pump(port);
  const auto take = [&](std::size_t count, std::size_t consumed) {
    std::copy_n(p->rx.begin(), count, buffer.begin());
    p->rx.erase(0, consumed);
    return static_cast<int>(count);
  };
  const QDeadlineTimer deadline(p->timeoutMs);
  for (;;) {
    const std::size_t end = p->rx.find(terminator);
    // A line that fills the buffer exactly leaves its terminator for the next read.
    if (end != std::string::npos && end < buffer.size()) return take(end, end + 1);
    if (p->rx.size() >= buffer.size()) return take(buffer.size(), buffer.size());
    if (!p->device || deadline.hasExpired()) break;
    d_->stopGathering(*p);  // the reader waits for the rest itself, and must get it
    p->reading = true;
    const bool more = p->device->waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    p->reading = false;
    if (p->hungUp) d_->dropDevice(*p);
    if (!more) {
      d_->pump(port);
      if (p->rx.find(terminator) == std::string::npos) break;
    }
  }
  // Time-out (or the device went away): hand over what came.
  return take(std::min(p->rx.size(), buffer.size()), std::min(p->rx.size(), buffer.size()));
}

int QtSerial::write(int port, std::string_view bytes) {
  Impl::Port* p = d_->at(port);
  if (!p) return -1;
  if (!p->device && p->lost && p->sinceReopen.elapsed() >= kReopenIntervalMs) {
    // The device vanished earlier; it may be back (cable plugged in again).
    p->sinceReopen.start();
    int result = 0;
    if (auto device = d_->openDevice(port, p->settings, result)) {
      p->device = std::move(device);
      p->readNotifier = readNotifierOf(*p->device);
      p->lost = false;
      p->rx.clear();
      ++p->epoch;  // lines of the old connection lapse; the callback stays registered
    }
  }
  if (!p->device) return -1;  // a closed port takes nothing
  const qint64 n = p->device->write(bytes.data(), static_cast<qint64>(bytes.size()));
  p->device->flush();
  return n < 0 ? -1 : static_cast<int>(n);
}

std::string QtSerial::errorString(int code) const {
  return serialErrorText(code);
}

bool QtSerial::takeHangUp(int port) {
  Impl::Port* p = d_->at(port);
  if (!p || p->hangUpReported) return false;
  p->hangUpReported = true;
  return true;
}

PortInfo QtSerial::describePort(int port) const {
  const PortChoice choice = choosePortDevice(port, d_->configDir);
  PortInfo info;
  info.device = choice.device;
  info.namedByUser = choice.namedByUser;
  if (info.device.empty()) return info;
  // A stable name (/dev/serial/by-id/...) is a link; the system lists the device it names.
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(info.device, ec);
  info.present = !ec;
  if (!info.present) return info;
  const QString location = QString::fromStdString(real.string());
  for (const QSerialPortInfo& candidate : QSerialPortInfo::availablePorts()) {
    if (candidate.systemLocation() != location) continue;
    info.manufacturer = candidate.manufacturer().trimmed().toStdString();
    info.product = candidate.description().trimmed().toStdString();
    if (candidate.hasVendorIdentifier() && candidate.hasProductIdentifier()) {
      info.kind = PortKind::Usb;
      info.usbIds = QStringLiteral("%1:%2")
                        .arg(candidate.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                        .arg(candidate.productIdentifier(), 4, 16, QLatin1Char('0'))
                        .toStdString();
    } else {
      info.kind = PortKind::BuiltIn;
    }
    return info;
  }
  if (location.startsWith(QLatin1String("/dev/pts/"))) info.kind = PortKind::PseudoTerminal;
  return info;
}

int QtSerial::errorSignals(int port) const {
  const Impl::Port* p = d_->at(port);
  return p ? p->errors : 0;
}

std::unique_ptr<Serial> makeQtSerial() {
  return makeQtSerial(QCoreApplication::instance() != nullptr
                          ? QCoreApplication::applicationDirPath().toStdString()
                          : std::string{});
}

std::unique_ptr<Serial> makeQtSerial(std::string configDir) {
  return std::make_unique<QtSerial>(std::move(configDir));
}

}  // namespace quilm
