// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/archive/WaitingDownload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/base/Archive.h"
#include "model/files/DataFileFormat.h"

namespace quilm {

namespace {

// fromStdString reads the bytes as UTF-8. It is meant for description text, not reply bytes.
QString text(const std::string& s) {
  return QString::fromStdString(s);
}

// Reply lines may hold any byte: one character per byte keeps them.
QString bytesText(const std::string& s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// Undoes bytesText: each character below 256 becomes the byte it stands for. A value that is not a
// string gives an empty line.
std::string textBytes(const QJsonValue& v) {
  return v.toString().toLatin1().toStdString();
}

}  // namespace

// Writes the download as one compact JSON object. Reply lines become Latin-1 strings and records
// become arrays of four numbers. Both "complete" and "state" are written, and downloadOfPayload
// reads "complete" only to choose the state when "state" is absent.
std::string waitingPayload(const DownloadToKeep& d) {
  QJsonArray lines;
  for (const std::string& line : d.replyLines)
    lines.append(bytesText(line));
  QJsonArray records;
  for (const datafile::DataFileRecord& r : d.records)
    records.append(QJsonArray{static_cast<qint64>(r.rtc), r.values[0], r.values[1], r.values[2]});
  const QJsonObject o{
      {QStringLiteral("index"), d.index},
      {QStringLiteral("id"), text(d.id)},
      {QStringLiteral("model"), text(d.modelCode)},
      {QStringLiteral("firmware"), text(d.firmware)},
      {QStringLiteral("unit"), QString(QChar::fromLatin1(d.unit))},
      {QStringLiteral("interval"), d.interval},
      {QStringLiteral("start"), static_cast<qint64>(d.startTime)},
      {QStringLiteral("held"), d.valuesHeld},
      {QStringLiteral("expected"), static_cast<qint64>(d.expectedRecords)},
      {QStringLiteral("complete"), d.state == DownloadState::Complete},
      {QStringLiteral("state"), static_cast<int>(d.state)},
      {QStringLiteral("replies"), lines},
      {QStringLiteral("records"), records},
      {QStringLiteral("file"), text(d.sourceFile)},
      {QStringLiteral("fileSha256"), text(d.sourceSha256)},
  };
  return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// Returns nullopt for text that does not parse or is not an object. Missing fields take defaults:
// index 1, unit 'C', complete true, other numbers 0, strings empty.
std::optional<DownloadToKeep> downloadOfPayload(const std::string& payload) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(payload), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  DownloadToKeep d;
  d.index = o.value(QStringLiteral("index")).toInt(1);
  d.id = o.value(QStringLiteral("id")).toString().toStdString();
  d.modelCode = o.value(QStringLiteral("model")).toString().toStdString();
  d.firmware = o.value(QStringLiteral("firmware")).toString().toStdString();
  const QString unit = o.value(QStringLiteral("unit")).toString();
  // Only the first character of "unit" is kept.
  d.unit = unit.isEmpty() ? 'C' : unit.at(0).toLatin1();
  d.interval = o.value(QStringLiteral("interval")).toInt();
  // "start" and each record's rtc are narrowed to 32 bits, matching the uint32 they were written
  // from.
  d.startTime = static_cast<std::uint32_t>(o.value(QStringLiteral("start")).toInteger());
  d.valuesHeld = o.value(QStringLiteral("held")).toInt();
  d.expectedRecords = o.value(QStringLiteral("expected")).toInteger();
  // Written before the states were told apart: complete or not.
  const bool complete = o.value(QStringLiteral("complete")).toBool(true);
  // With "state" absent, the state becomes Complete or NotComplete depending on "complete". That
  // field defaults to true, so a payload with neither field reads as Complete.
  d.state =
      downloadStateOf(o.value(QStringLiteral("state"))
                          .toInteger(complete ? static_cast<int>(DownloadState::Complete)
                                              : static_cast<int>(DownloadState::NotComplete)));
  for (const QJsonValue& line : o.value(QStringLiteral("replies")).toArray())
    d.replyLines.push_back(textBytes(line));
  for (const QJsonValue& value : o.value(QStringLiteral("records")).toArray()) {
    const QJsonArray cells = value.toArray();
    // One malformed record rejects the whole payload. A record that is not an array reads as
    // empty, so it is rejected too.
    if (cells.size() != 4) return std::nullopt;
    datafile::DataFileRecord r;
    r.rtc = static_cast<std::uint32_t>(cells.at(0).toInteger());
    for (qsizetype k = 0; k < 3; ++k)
      r.values[static_cast<std::size_t>(k)] = cells.at(k + 1).toDouble();
    d.records.push_back(r);
  }
  d.sourceFile = o.value(QStringLiteral("file")).toString().toStdString();
  d.sourceSha256 = o.value(QStringLiteral("fileSha256")).toString().toStdString();
  return d;
}

}  // namespace quilm
