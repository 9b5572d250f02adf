// SPDX-License-Identifier: GPL-3.0-or-later
// The hash chain that shows a change to the kept rows.
//
// Every logger has one chain through its kept downloads and audit entries, in the order
// they were kept: entry n (from 1) holds its position `chain_seq` and `chain_sha256`, the
// SHA-256 (lowercase hexadecimal) of archive::chainText() over the previous entry's
// chain_sha256, its table, n and the columns listed below, in their order.
//
// The logger's row holds the length of its chain and the last entry's hash. Both are
// read and written in the transaction that adds the entry, after the row's upsert: on the
// server that upsert locks the row until the transaction ends, so two workstations adding
// to one logger take turns and the chain never forks (a unique index on the position
// would refuse a fork besides).
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <span>
#include <string>
#include <vector>

namespace quilm::archive {

struct ChainedColumn {
  const char* name;
  bool number;
};

// What a download's link covers: everything it was kept with but its own key and the
// logger's (the chain is the logger's). The reply lines are covered by their hash, which
// verify checks against them.
std::span<const ChainedColumn> downloadChainColumns();
// What an audit entry's link covers: all it says.
std::span<const ChainedColumn> auditChainColumns();

// The link of entry `seq` with these column values (in the order of `columns`) after the
// link `previous` ("" for the first).
std::string chainLink(const std::string& previous, const char* table, qint64 seq,
                      std::span<const ChainedColumn> columns, const QVariantList& values);

// The columns as a select list: "name1, name2, …".
QString chainColumnList(std::span<const ChainedColumn> columns);

// Links the rows of an archive kept before the chain, in the transaction that upgrades
// it: the audit entries are given their logger (a logger known only from its audit
// entries gets a row of its own), then each logger's downloads and entries are chained
// in the order they were kept (by time; a download before an entry of the same second).
// False, with `error`, when it could not.
bool chainExistingRows(QSqlDatabase& db, QSqlError& error);

}  // namespace quilm::archive
