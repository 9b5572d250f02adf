// SPDX-License-Identifier: GPL-3.0-or-later
// How the archive's SQL files read and write the kept values, shared by keeping whole
// downloads, running downloads and verify.
#pragma once

#include <QSqlQuery>
#include <QString>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "model/archive/KeptRecords.h"

namespace quilm::archive {

// The six value columns, in the order valuesAt() reads them.
inline const QString kValueNames = QStringLiteral("v1, v2, v3, e1, e2, e3");

// The values from the query's columns `first` … `first + 5`.
std::array<KeptValue, 3> valuesAt(const QSqlQuery& query, int first);
// The query's error for the user; never empty.
std::string whyNot(const QSqlQuery& query);
inline QString text(const std::string& s) {
  return QString::fromStdString(s);
}
// Reply lines keep their bytes: each byte is one character, each line ends with the
// carriage return that ended it on the line.
QString replyText(const std::vector<std::string>& lines);
// The SHA-256 of the reply lines as replyText() stores them.
std::string replyHash(const QString& replies);
// The download's records in time order, each time once (the first of a repeat): what its
// records hash is taken over and what verify rebuilds from the tables.
std::vector<KeptRecord> distinctInTimeOrder(std::vector<KeptRecord> records);
std::string recordsHash(std::span<const KeptRecord> records);

// A kept download's records as the tables hold them now: its own where it brought them,
// the values it conflicted with, and the history's where it agreed, every `interval`
// seconds from `first` to `last`. False when a query failed (`own` or `kept` says why).
bool rebuildRecords(QSqlQuery& own, QSqlQuery& kept, qint64 download, qint64 logger,
                    qint64 interval, qint64 first, qint64 last, std::vector<KeptRecord>& out);

}  // namespace quilm::archive
