// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/archive/Sha256.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace quilm {

std::string sha256Hex(std::string_view bytes) {
  const QByteArray hash =
      QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                               QCryptographicHash::Sha256);
  // The 32-byte digest becomes 64 lowercase hexadecimal characters through QByteArray::toHex.
  return hash.toHex().toStdString();
}

}  // namespace quilm
