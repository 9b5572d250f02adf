// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/archive/SqlValues.h"

#include <QSqlError>
#include <QVariant>
#include <algorithm>
#include <unordered_map>

#include "qt/archive/Sha256.h"
#include "qt/archive/SqlArchive.h"

namespace quilm::archive {

// Columns first, first+1 and first+2 hold the three measurements and first+3 to first+5 their
// errors, in kValueNames order. A measurement wins over its error, and a value whose two columns
// are both NULL stays default-constructed. For example, with first = 1, value 0 reads column 1 and
// then column 4.
std::array<KeptValue, 3> valuesAt(const QSqlQuery& query, int first) {
  std::array<KeptValue, 3> values{};
  for (int k = 0; k < 3; ++k) {
    const QVariant measured = query.value(first + k);
    const QVariant error = query.value(first + 3 + k);
    KeptValue& v = values[static_cast<std::size_t>(k)];
    if (!measured.isNull()) {
      v = {KeptValue::Kind::Measurement, measured.toInt()};
    } else if (!error.isNull()) {
      v = {KeptValue::Kind::Error, error.toInt()};
    }
  }
  return values;
}

// Falls back to a fixed sentence when the driver gives no error text, so the user always gets some
// reason.
std::string whyNot(const QSqlQuery& query) {
  const std::string why = query.lastError().text().toStdString();
  return why.empty() ? std::string("the archive did not answer") : why;
}

// Each line gets a '\r' appended, and Latin-1 maps every byte to one character, so any byte
// survives. An empty vector gives an empty string.
QString replyText(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines)
    joined += line + '\r';
  return QString::fromLatin1(joined.data(), static_cast<qsizetype>(joined.size()));
}

// toLatin1 turns each character back into the byte replyText made it from, so the hash is taken
// over the original bytes with their '\r' endings.
std::string replyHash(const QString& replies) {
  const QByteArray bytes = replies.toLatin1();
  return sha256Hex(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
}

std::vector<KeptRecord> distinctInTimeOrder(std::vector<KeptRecord> records) {
  // Stable sort keeps records of equal time in their incoming order, so std::unique below keeps
  // the first of each repeat. For example, times 5a, 3, 5b become 3, 5a, 5b and then 3, 5a.
  std::stable_sort(records.begin(), records.end(),
                   [](const KeptRecord& a, const KeptRecord& b) { return a.time < b.time; });
  records.erase(
      std::unique(records.begin(), records.end(),
                  [](const KeptRecord& a, const KeptRecord& b) { return a.time == b.time; }),
      records.end());
  return records;
}

// Hashes the text canonicalRecordsText makes of the records, in the order given.
std::string recordsHash(std::span<const KeptRecord> records) {
  return sha256Hex(canonicalRecordsText(records));
}

// Runs two queries in order: first this download's conflicts, keyed by time, then the logger's
// history rows from first to last, in time order. Rows are appended to out, which is not cleared,
// and a failed query stops the work with false.
bool rebuildRecords(QSqlQuery& own, QSqlQuery& kept, qint64 download, qint64 logger,
                    qint64 interval, qint64 first, qint64 last, std::vector<KeptRecord>& out) {
  own.prepare(QStringLiteral("SELECT t, %1 FROM conflicts WHERE download = ?").arg(kValueNames));
  own.addBindValue(download);
  if (!own.exec()) return false;
  // If a time repeats in conflicts, emplace keeps the first row read for it.
  std::unordered_map<qint64, std::array<KeptValue, 3>> conflicting;
  while (own.next())
    conflicting.emplace(own.value(0).toLongLong(), valuesAt(own, 1));
  own.finish();
  kept.prepare(QStringLiteral("SELECT t, download, %1 FROM records WHERE logger = ? AND "
                              "t >= ? AND t <= ? ORDER BY t")
                   .arg(kValueNames));
  kept.addBindValue(logger);
  kept.addBindValue(first);
  kept.addBindValue(last);
  if (!kept.exec()) return false;
  while (kept.next()) {
    const qint64 t = kept.value(0).toLongLong();
    // Keeps only times on the download's grid. For example, with first = 100 and interval = 60, t
    // = 160 is kept and t = 130 is skipped. An interval of 0 or less keeps every row.
    if (interval > 0 && (t - first) % interval != 0) continue;
    KeptRecord r{static_cast<std::uint32_t>(t), valuesAt(kept, 2)};
    const auto conflict = conflicting.find(t);
    // Where a row was written by another download but this download brought different values for
    // that time, the rebuilt record takes this download's values. Rows it wrote itself keep their
    // own values.
    if (kept.value(1).toLongLong() != download && conflict != conflicting.end()) {
      r.values = conflict->second;
    }
    out.push_back(r);
  }
  kept.finish();
  return true;
}

}  // namespace quilm::archive
