// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/archive/ArchiveChain.h"

#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "model/archive/ChainText.h"
#include "qt/archive/Sha256.h"

namespace quilm::archive {

namespace {

// The order and the number flag of these columns go into every link, so changing either changes
// every hash and existing chains no longer match.
constexpr std::array<ChainedColumn, 19> kDownloadColumns{{
    {"kept_at", true},          {"workstation", false}, {"user_name", false},
    {"model_code", false},      {"firmware", false},    {"unit", false},
    {"sample_interval", true},  {"start_time", true},   {"values_held", true},
    {"expected_records", true}, {"complete", true},     {"record_count", true},
    {"first_time", true},       {"last_time", true},    {"reply_sha256", false},
    {"records_sha256", false},  {"source_file", false}, {"source_sha256", false},
    {"origin", false},
}};

// The same rule holds here: order and number flags are part of each audit link.
constexpr std::array<ChainedColumn, 8> kAuditColumns{{
    {"at", true},
    {"workstation", false},
    {"user_name", false},
    {"catalogue_index", true},
    {"identifier", false},
    {"command", false},
    {"sent", false},
    {"confirmed", true},
}};

// A row kept before the chain, waiting for its link.
struct Unchained {
  qint64 logger = 0;
  qint64 time = 0;
  // This field is part of the sort key in chainExistingRows; tableName maps any value but 0 to
  // "audit".
  int table = 0;  // 0 downloads, 1 audit: a download comes first in the same second
  qint64 id = 0;
  QVariantList values;
};

const char* tableName(int table) {
  return table == 0 ? "downloads" : "audit";
}

// Selects logger, time and id first, then the chained columns in their order, so the value at
// index 3+k lines up with columns[k]. On failure the error stays in q for the caller to read.
// finish() frees the result so q can run the next statement.
bool readUnchained(QSqlQuery& q, int table, std::vector<Unchained>& out) {
  const std::span<const ChainedColumn> columns =
      table == 0 ? downloadChainColumns() : auditChainColumns();
  const QString timeColumn = table == 0 ? QStringLiteral("kept_at") : QStringLiteral("at");
  if (!q.exec(QStringLiteral("SELECT logger, %1, id, %2 FROM %3")
                  .arg(timeColumn, chainColumnList(columns), QLatin1String(tableName(table))))) {
    return false;
  }
  while (q.next()) {
    Unchained row;
    row.logger = q.value(0).toLongLong();
    row.time = q.value(1).toLongLong();
    row.table = table;
    row.id = q.value(2).toLongLong();
    for (int k = 0; k < static_cast<int>(columns.size()); ++k)
      row.values << q.value(3 + k);
    out.push_back(std::move(row));
  }
  q.finish();
  return true;
}

}  // namespace

std::span<const ChainedColumn> downloadChainColumns() {
  return kDownloadColumns;
}

std::span<const ChainedColumn> auditChainColumns() {
  return kAuditColumns;
}

QString chainColumnList(std::span<const ChainedColumn> columns) {
  QStringList names;
  for (const ChainedColumn& c : columns)
    names << QLatin1String(c.name);
  return names.join(QStringLiteral(", "));
}

// A null number column adds a field with no value set. A text column becomes its UTF-8 string, and
// a null one becomes empty. values needs at least columns.size() entries.
std::string chainLink(const std::string& previous, const char* table, qint64 seq,
                      std::span<const ChainedColumn> columns, const QVariantList& values) {
  std::vector<ChainField> fields;
  fields.reserve(columns.size());
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const QVariant& value = values.at(static_cast<qsizetype>(k));
    ChainField f;
    f.name = columns[k].name;
    f.number = columns[k].number;
    if (f.number) {
      if (!value.isNull()) f.value = value.toLongLong();
    } else {
      f.text = value.toString().toStdString();  // UTF-8
    }
    fields.push_back(std::move(f));
  }
  return sha256Hex(chainText(previous, table, seq, fields));
}

// The audit rows get their logger before any row is read, because readUnchained selects the logger
// column. A catalogue_index and identifier pair seen only in audit first gets a loggers row with
// an empty model_code, so the UPDATE finds an id for every entry.
bool chainExistingRows(QSqlDatabase& db, QSqlError& error) {
  QSqlQuery q(db);
  const auto failed = [&] {
    error = q.lastError();
    return false;
  };
  if (!q.exec(QStringLiteral(
          "INSERT INTO loggers (catalogue_index, identifier, model_code) "
          "SELECT DISTINCT a.catalogue_index, a.identifier, '' FROM audit a WHERE NOT EXISTS "
          "(SELECT 1 FROM loggers l WHERE l.catalogue_index = a.catalogue_index AND "
          "l.identifier = a.identifier)")) ||
      !q.exec(QStringLiteral(
          "UPDATE audit SET logger = (SELECT l.id FROM loggers l WHERE l.catalogue_index = "
          "audit.catalogue_index AND l.identifier = audit.identifier)"))) {
    return failed();
  }
  std::vector<Unchained> rows;
  if (!readUnchained(q, 0, rows) || !readUnchained(q, 1, rows)) return failed();
  // Rows are ordered by logger, then time, then table, then id. For example, a download and an
  // audit entry of logger 7, both at time 100, put the download first; equal keys fall back to id.
  std::sort(rows.begin(), rows.end(), [](const Unchained& a, const Unchained& b) {
    return std::tie(a.logger, a.time, a.table, a.id) < std::tie(b.logger, b.time, b.table, b.id);
  });

  struct Head {
    qint64 length = 0;
    std::string link;
  };
  // heads holds one entry per logger. The length is raised before linking, so the first entry gets
  // seq 1 and chains from the empty link.
  std::map<qint64, Head> heads;
  for (const Unchained& row : rows) {
    Head& head = heads[row.logger];
    ++head.length;
    head.link =
        chainLink(head.link, tableName(row.table), head.length,
                  row.table == 0 ? downloadChainColumns() : auditChainColumns(), row.values);
    // The statement is prepared again for every row because the table name can change from row to
    // row.
    q.prepare(QStringLiteral("UPDATE %1 SET chain_seq = ?, chain_sha256 = ? WHERE id = ?")
                  .arg(QLatin1String(tableName(row.table))));
    q.addBindValue(head.length);
    q.addBindValue(QString::fromStdString(head.link));
    q.addBindValue(row.id);
    if (!q.exec()) return failed();
  }
  // Only loggers that own at least one chained row get their chain_length and chain_sha256 written
  // here.
  for (const auto& [logger, head] : heads) {
    q.prepare(QStringLiteral("UPDATE loggers SET chain_length = ?, chain_sha256 = ? WHERE id = ?"));
    q.addBindValue(head.length);
    q.addBindValue(QString::fromStdString(head.link));
    q.addBindValue(logger);
    if (!q.exec()) return failed();
  }
  return true;
}

}  // namespace quilm::archive
