// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/archive/SqlRowInsert.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>

namespace quilm::archive {

namespace {

// Rows per INSERT statement on SQLite: one statement per row costs more than the row.
constexpr int kRowsPerInsert = 100;
// Must match the six names in kValueNames and the size of the array cellsOf returns.
constexpr int kValueColumns = 6;

const QString kValueNames = QStringLiteral("v1, v2, v3, e1, e2, e3");

// An empty driver message is replaced because callers read "" as success.
std::string whyNot(const QSqlQuery& query) {
  const std::string why = query.lastError().text().toStdString();
  return why.empty() ? std::string("the archive did not answer") : why;
}

// A null typed as qint64, so the bound NULL has an integer type.
QVariant nullNumber() {
  return QVariant(QMetaType::fromType<qint64>());
}

// The six value columns: per channel hundredths or nothing, then error code or nothing.
std::array<QVariant, kValueColumns> cellsOf(const KeptRecord& record) {
  std::array<QVariant, kValueColumns> cells;
  // For each of the three channels, a measurement fills column k and an error fills column k + 3;
  // any other kind leaves both null. For example, an error 7 on channel 2 gives cells[1] null and
  // cells[4] 7.
  for (std::size_t k = 0; k < 3; ++k) {
    const KeptValue& value = record.values[k];
    cells[k] = value.kind == KeptValue::Kind::Measurement
                   ? QVariant(static_cast<qint64>(value.number))
                   : nullNumber();
    cells[k + 3] = value.kind == KeptValue::Kind::Error
                       ? QVariant(static_cast<qint64>(value.number))
                       : nullNumber();
  }
  return cells;
}

int columnCount(const QString& prefixColumns) {
  // Counts commas plus one, so "logger, t" gives 2.
  return static_cast<int>(prefixColumns.count(',')) + 1;
}

std::string insertValues(QSqlDatabase& db, const QString& table, const QString& prefixColumns,
                         const std::vector<QVariantList>& prefixes,
                         const std::vector<KeptRecord>& rows) {
  // One "(?, ...)" group per row; with two prefix columns it holds eight marks.
  QString rowMarks = QStringLiteral("(");
  for (int k = 0; k < columnCount(prefixColumns) + kValueColumns; ++k)
    rowMarks += k == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
  rowMarks += ')';
  QSqlQuery query(db);
  // The statement is prepared again only when the batch size changes. For example, 250 rows run
  // batches of 100, 100 and 50 but are prepared twice.
  int prepared = 0;  // rows of the statement prepared in `query`
  for (std::size_t start = 0; start < rows.size(); start += kRowsPerInsert) {
    const int count = static_cast<int>(std::min<std::size_t>(kRowsPerInsert, rows.size() - start));
    if (count != prepared) {
      QStringList marks;
      for (int k = 0; k < count; ++k)
        marks << rowMarks;
      if (!query.prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES %4 ON CONFLICT DO NOTHING")
                             .arg(table, prefixColumns, kValueNames, marks.join(", ")))) {
        return whyNot(query);
      }
      prepared = count;
    }
    // The binding order is row by row, its prefixes then its six cells, matching the marks.
    // `prefixes` needs a list for each row, each as long as the prefix columns.
    for (int k = 0; k < count; ++k) {
      const std::size_t at = start + static_cast<std::size_t>(k);
      for (const QVariant& cell : prefixes[at])
        query.addBindValue(cell);
      for (const QVariant& cell : cellsOf(rows[at]))
        query.addBindValue(cell);
    }
    // Batches run before a failing one are not undone here.
    if (!query.exec()) return whyNot(query);
  }
  return {};
}

// Each column as an array literal ("{1,NULL,-3}"), all rows in one statement.
std::string insertArrays(QSqlDatabase& db, const QString& table, const QString& prefixColumns,
                         const std::vector<QVariantList>& prefixes,
                         const std::vector<KeptRecord>& rows) {
  // One text per column, each starting "{".
  const int prefixCount = columnCount(prefixColumns);
  std::vector<QString> arrays(static_cast<std::size_t>(prefixCount + kValueColumns),
                              QStringLiteral("{"));
  const auto add = [](QString& array, const QVariant& cell) {
    // A size above 1 means the array already holds an element, so a comma goes first.
    if (array.size() > 1) array += ',';
    // Non-null cells are written through toLongLong(), so prefix values must be numbers.
    array += cell.isNull() ? QStringLiteral("NULL") : QString::number(cell.toLongLong());
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int k = 0; k < prefixCount; ++k)
      add(arrays[static_cast<std::size_t>(k)], prefixes[r].at(k));
    const auto cells = cellsOf(rows[r]);
    for (std::size_t k = 0; k < cells.size(); ++k)
      add(arrays[static_cast<std::size_t>(prefixCount) + k], cells[k]);
  }
  QStringList marks;
  for (QString& array : arrays) {
    array += '}';
    // Each array is bound as text and cast to bigint[]. unnest over several arrays then yields one
    // row per index: three rows with prefix "logger, t" give eight arrays of three elements each.
    marks << QStringLiteral("?::bigint[]");
  }
  QSqlQuery query(db);
  if (!query.prepare(
          QStringLiteral("INSERT INTO %1 (%2, %3) SELECT * FROM unnest(%4) ON CONFLICT DO NOTHING")
              .arg(table, prefixColumns, kValueNames, marks.join(", ")))) {
    return whyNot(query);
  }
  for (const QString& array : arrays)
    query.addBindValue(array);
  if (!query.exec()) return whyNot(query);
  return {};
}

}  // namespace

std::string insertRows(QSqlDatabase& db, SqlDialect dialect, const QString& table,
                       const QString& prefixColumns, const std::vector<QVariantList>& prefixes,
                       const std::vector<KeptRecord>& rows) {
  // No rows means no statement at all, and success.
  if (rows.empty()) return {};
  // Sqlite takes multi-row VALUES statements; every other dialect takes the single unnest
  // statement with its ::bigint[] casts.
  return dialect == SqlDialect::Sqlite ? insertValues(db, table, prefixColumns, prefixes, rows)
                                       : insertArrays(db, table, prefixColumns, prefixes, rows);
}

}  // namespace quilm::archive
