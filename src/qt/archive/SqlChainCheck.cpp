// SPDX-License-Identifier: GPL-3.0-or-later
// Checking each logger's chain through its downloads and audit entries (ArchiveChain.h).
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>
#include <tuple>

#include "qt/archive/ArchiveChain.h"
#include "qt/archive/SqlArchive.h"

namespace quilm {

namespace {

// One row of downloads or audit as checkChain needs it: `seq` 0 stands for a null chain_seq,
// `link` is the stored chain_sha256, and `values` holds the chained columns in the order of
// downloadChainColumns() or auditChainColumns().
struct ChainEntry {
  int table = 0;  // 0 downloads, 1 audit
  qint64 id = 0;
  qint64 seq = 0;  // 0: none
  std::string link;
  QVariantList values;
};

// Gathers what the loggers row says of a chain (`length`, `head`) with every entry carrying that
// logger number in either table; with no loggers row, `length` stays 0 and `head` empty.
struct LoggerChain {
  std::string name;  // how the findings name the logger
  qint64 length = 0;
  std::string head;
  std::vector<ChainEntry> entries;
};

// Any table other than 0 is named "audit". The name is used both in SQL and as an argument of
// chainLink, so it must stay the same on both sides.
const char* tableName(int table) {
  return table == 0 ? "downloads" : "audit";
}

// For example, (3, 3) gives "entry 3" and (3, 5) gives "entries 3 to 5".
std::string positions(qint64 from, qint64 to) {
  return from == to ? "entry " + std::to_string(from)
                    : "entries " + std::to_string(from) + " to " + std::to_string(to);
}

// The findings on one logger's chain. A changed entry is named alone: the entry after it
// is checked against the link it was made with, whether that is the one stored (the
// entry's columns changed) or the one the entry's columns give (its hash changed).
void checkChain(const LoggerChain& chain, std::vector<std::string>& findings) {
  // Both links start empty, so entry 1 is checked against an empty previous link; `previousStored`
  // is the hash kept with the last entry, and `previousComputed` is the one its columns give over
  // the link before it.
  std::string previousStored;
  std::string previousComputed;
  // Positions count from 1; this is the position the next entry should have.
  qint64 expected = 1;
  for (const ChainEntry& e : chain.entries) {
    const std::string name =
        (e.table == 0 ? "download " : "audit entry ") + std::to_string(e.id) + " of " + chain.name;
    // Unchained entries sort first (seq 0) and are reported without moving `expected` or either
    // previous link.
    if (e.seq == 0) {
      findings.push_back(name + ": it is not in the chain (added or changed by hand)");
      continue;
    }
    // After the sort, a seq below `expected` means an earlier entry already took that position.
    // The later one is skipped, so the first stays the base for the next link.
    if (e.seq < expected) {
      findings.push_back(name + ": a second entry at position " + std::to_string(e.seq) +
                         " of the chain");
      continue;
    }
    const std::span<const archive::ChainedColumn> columns =
        e.table == 0 ? archive::downloadChainColumns() : archive::auditChainColumns();
    // The link this entry should have if the stored link before it is right.
    const std::string fromStored =
        archive::chainLink(previousStored, tableName(e.table), e.seq, columns, e.values);
    // For example, `expected` 3 and seq 6 reports "entries 3 to 5". The entry's own link is not
    // compared, since its predecessor is gone.
    if (e.seq > expected) {
      // What followed the missing entries cannot be checked against them.
      findings.push_back(chain.name + ": " + positions(expected, e.seq - 1) +
                         " of its chain missing (deleted)");
    } else if (e.link != fromStored &&
               e.link != archive::chainLink(previousComputed, tableName(e.table), e.seq, columns,
                                            e.values)) {
      // The link is accepted over either base. If entry 4's columns changed, entry 5 still matches
      // over entry 4's stored link. If entry 4's hash changed, entry 5 matches over the link
      // recomputed from entry 4's columns. Either way, only entry 4 is named.
      findings.push_back(name + ": changed since it was kept (its chain hash differs)");
    }
    previousStored = e.link;
    previousComputed = fromStored;
    expected = e.seq + 1;
  }
  // The highest position checked, or 0 when no entry had a seq.
  const qint64 last = expected - 1;
  // For example, length 7 with entries up to 5 reports "entries 6 to 7".
  if (chain.length > last) {
    findings.push_back(chain.name + ": " + positions(last + 1, chain.length) +
                       " of its chain missing (deleted)");
  } else if (chain.length < last) {
    // More positions than the loggers row counts, for example length 4 with entries up to 6.
    findings.push_back(chain.name + ": its chain was " + std::to_string(chain.length) +
                       " entries long, " + std::to_string(last) + " are there");
  } else if (last > 0 && chain.head != previousStored && chain.head != previousComputed) {
    findings.push_back(chain.name + ": the last hash of its chain was changed");
  }
}

}  // namespace

// Reads every logger, then every chained row of both tables, groups them by logger number, sorts
// each group and appends its findings. Returns false only when a query fails, leaving the rest to
// fail(q).
bool SqlArchive::verifyChains(std::vector<std::string>& findings) {
  QSqlQuery q(database());
  q.setForwardOnly(true);
  std::map<qint64, LoggerChain> chains;
  if (!q.exec(QStringLiteral("SELECT id, identifier, chain_length, chain_sha256 FROM loggers"))) {
    return fail(q);
  }
  while (q.next()) {
    // Keyed by the loggers id, so chains are checked in id order.
    LoggerChain& c = chains[q.value(0).toLongLong()];
    c.name = "logger \"" + q.value(1).toString().toStdString() + "\"";
    c.length = q.value(2).toLongLong();
    c.head = q.value(3).toString().toStdString();
  }
  // Table 0 is downloads and 1 is audit, the same values as ChainEntry::table and tableName().
  for (int table = 0; table < 2; ++table) {
    const std::span<const archive::ChainedColumn> columns =
        table == 0 ? archive::downloadChainColumns() : archive::auditChainColumns();
    // A download still being kept joins its chain when it ends.
    const QString settled =
        table == 0 ? QStringLiteral(" WHERE complete <> -1 OR chain_seq IS NOT NULL") : QString();
    // Rows are selected as the logger, id, chain_seq and chain_sha256, followed by the chained
    // columns at index 4 onward. In downloads, a row with complete -1 and no chain_seq is left
    // out.
    if (!q.exec(QStringLiteral("SELECT logger, id, chain_seq, chain_sha256, %1 FROM %2%3")
                    .arg(archive::chainColumnList(columns), QLatin1String(tableName(table)),
                         settled))) {
      return fail(q);
    }
    while (q.next()) {
      const qint64 logger = q.value(0).toLongLong();
      // A null logger reads as 0 through toLongLong(), so all such rows share the chain under key
      // 0.
      LoggerChain& c = chains[logger];
      // An empty name means no loggers row was read for this number. Its length stays 0, so any
      // chained entries here give the "was 0 entries long" finding.
      if (c.name.empty()) {
        c.name = q.value(0).isNull()
                     ? std::string("no logger")
                     : "logger number " + std::to_string(logger) + " (its row is gone)";
      }
      ChainEntry e;
      e.table = table;
      e.id = q.value(1).toLongLong();
      e.seq = q.value(2).isNull() ? 0 : q.value(2).toLongLong();
      e.link = q.value(3).toString().toStdString();
      // The values follow the four fixed columns in the order of `columns`, which chainLink needs
      // to rebuild the hash.
      for (int k = 0; k < static_cast<int>(columns.size()); ++k)
        e.values << q.value(4 + k);
      c.entries.push_back(std::move(e));
    }
  }
  for (auto& [logger, chain] : chains) {
    std::sort(chain.entries.begin(), chain.entries.end(),
              [](const ChainEntry& a, const ChainEntry& b) {
                // Sorting by seq puts unchained entries first. Ties go downloads before audit and
                // then by lower id, so the entry kept at a shared position is always the same one.
                return std::tie(a.seq, a.table, a.id) < std::tie(b.seq, b.table, b.id);
              });
    checkChain(chain, findings);
  }
  return true;
}

}  // namespace quilm
