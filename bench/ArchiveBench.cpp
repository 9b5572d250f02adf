// The archive at its budgets: keeping a full 16000-record download, and an archive of
// many loggers over years (by default 100 loggers × 5 years at a 10-minute interval, 26
// million records): listing the loggers, opening a 16000-record span, exporting one
// logger-year to a spreadsheet file, and the size on disk per record.
//
// The large archive is generated once (it takes minutes) and kept in the temporary folder
// under a name that says its size; QUILM_BENCH_ARCHIVE_LOGGERS and
// QUILM_BENCH_ARCHIVE_YEARS choose a smaller one for a quick run.
//
// The site archive cases run the same questions on PostgreSQL: a server of the
// benchmark's own (the tests' server, in a temporary folder, on a Unix socket) holding an
// archive generated on the server itself with generate_series, which is set-up, not what
// is measured; QUILM_BENCH_SITE_LOGGERS and QUILM_BENCH_SITE_YEARS choose its size
// (100 × 5 by default).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PostgresServer.h"
#include "core/archive/Archive.h"
#include "core/files/DataFiles.h"
#include "model/archive/KeptRecords.h"
#include "model/archive/ServerUrl.h"
#include "model/device/RecordStore.h"
#include "model/files/DataFileFormat.h"
#include "model/files/FileIo.h"
#include "model/files/SpreadsheetFormat.h"
#include "model/link/Reply.h"
#include "qt/archive/ServerOpen.h"
#include "qt/archive/SqlArchive.h"

namespace quilm {
namespace {

constexpr int kOneChannel = 3;  // a model with 16000 records of one temperature
constexpr int kDownloadRecords = 16000;
constexpr std::int32_t kInterval = 600;
constexpr std::int64_t kRecordsPerYear = 365LL * 24 * 3600 / kInterval;

int environmentNumber(const char* name, int fallback) {
  const QString text = qEnvironmentVariable(name);
  bool ok = false;
  const int n = text.toInt(&ok);
  return ok && n > 0 ? n : fallback;
}

// A download of logger `logger`: a daily wave with some noise, now and then an error code.
DownloadToKeep generatedDownload(int logger, std::uint32_t start, int records) {
  DownloadToKeep d;
  d.index = kOneChannel;
  d.id = "BENCH" + std::to_string(logger);
  d.modelCode = "KB03";
  d.firmware = "2.4";
  d.interval = kInterval;
  d.startTime = start;
  d.valuesHeld = records;
  d.expectedRecords = records;
  d.records.resize(static_cast<std::size_t>(records));
  d.replyLines.reserve(static_cast<std::size_t>(records));
  for (int i = 0; i < records; ++i) {
    auto& r = d.records[static_cast<std::size_t>(i)];
    r.rtc = start + static_cast<std::uint32_t>(i) * kInterval;
    const int tenths = static_cast<int>(std::lround(
        50.0 + 40.0 * std::sin((r.rtc % 86400) / 86400.0 * 6.2832) + (i * 7 + logger) % 11));
    r.values[0] = i % 997 == 5 ? 10003.00001 : tenths / 10.0 + kValueBias;
    d.replyLines.push_back("d " + std::to_string(tenths));
  }
  return d;
}

std::string benchPath(const std::string& name) {
  return QDir::tempPath().toStdString() + "/quilm-bench-" + name;
}

// The large archive, generated when it is not there yet.
struct LargeArchive {
  std::unique_ptr<SqlArchive> archive;
  std::int64_t records = 0;
  std::string path;
};

LargeArchive& largeArchive() {
  static LargeArchive large = [] {
    const int loggers = environmentNumber("QUILM_BENCH_ARCHIVE_LOGGERS", 100);
    const int years = environmentNumber("QUILM_BENCH_ARCHIVE_YEARS", 5);
    LargeArchive made;
    made.path = benchPath(std::to_string(loggers) + "x" + std::to_string(years) + ".sqlite");
    made.records = static_cast<std::int64_t>(loggers) * years * kRecordsPerYear;
    const bool fresh = !QFileInfo::exists(QString::fromStdString(made.path));
    ArchiveOpening opening = openSqliteArchive(made.path);
    if (!opening.archive) {
      std::fprintf(stderr, "cannot open %s: %s\n", made.path.c_str(), opening.error.c_str());
      std::exit(1);
    }
    made.archive = std::move(opening.archive);
    if (fresh) {
      std::fprintf(stderr, "generating %s (%lld records)…\n", made.path.c_str(),
                   static_cast<long long>(made.records));
      const std::uint32_t begin = 700000000U;
      for (int logger = 0; logger < loggers; ++logger) {
        std::int64_t left = years * kRecordsPerYear;
        std::uint32_t start = begin;
        while (left > 0) {
          const int n = static_cast<int>(std::min<std::int64_t>(left, kDownloadRecords));
          made.archive->keep(generatedDownload(logger, start, n));
          start += static_cast<std::uint32_t>(n) * kInterval;
          left -= n;
        }
      }
    }
    return made;
  }();
  return large;
}

void BM_ArchiveADownload16000(benchmark::State& state) {
  const std::string path = benchPath(std::to_string(::getpid()) + "-keep.sqlite");
  QFile::remove(QString::fromStdString(path));
  ArchiveOpening opening = openSqliteArchive(path);
  int logger = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const DownloadToKeep d = generatedDownload(logger++, 700000000U, kDownloadRecords);
    state.ResumeTiming();
    const KeepOutcome out = opening.archive->keep(d);
    if (out.status != KeepOutcome::Status::Kept) state.SkipWithError(out.error.c_str());
  }
  opening.archive.reset();
  QFile::remove(QString::fromStdString(path));
}

void BM_ArchiveListLoggers(benchmark::State& state) {
  Archive& archive = *largeArchive().archive;
  for (auto _ : state)
    benchmark::DoNotOptimize(archive.loggers());
}

void BM_ArchiveOpenSpan16000(benchmark::State& state) {
  Archive& archive = *largeArchive().archive;
  const LoggerSummary logger = archive.loggers().back();
  const std::uint32_t middle = *logger.first + (*logger.last - *logger.first) / 2;
  for (auto _ : state) {
    const auto records = archive.records(logger.key, middle, UINT32_MAX, kDownloadRecords);
    std::vector<datafile::DataFileRecord> rows;
    rows.reserve(records.size());
    for (const auto& r : records)
      rows.push_back(archive::dataFileRecordOf(r));
    benchmark::DoNotOptimize(rows);
  }
}

void BM_ArchiveExportLoggerYear(benchmark::State& state) {
  Archive& archive = *largeArchive().archive;
  const LoggerSummary logger = archive.loggers().front();
  const std::uint32_t from = *logger.first;
  const std::uint32_t to = from + static_cast<std::uint32_t>(kRecordsPerYear * kInterval) - 1;
  const std::string out = benchPath(std::to_string(::getpid()) + "-year.csv");
  for (auto _ : state) {
    const auto records = archive.records(logger.key, from, to, SIZE_MAX);
    std::vector<datafile::DataFileRecord> rows;
    rows.reserve(records.size());
    for (const auto& r : records)
      rows.push_back(archive::dataFileRecordOf(r));
    const std::string text = spreadsheet::writeSpreadsheet(
        spreadsheet::SheetHeads{}, rows, logger.index, spreadsheet::Dialect::CommaPoint);
    if (!writeFileAtomically(out, text).empty()) state.SkipWithError("not written");
  }
  QFile::remove(QString::fromStdString(out));
}

// Not a time: the size of the large archive per record, as a counter.
void BM_ArchiveBytesPerRecord(benchmark::State& state) {
  LargeArchive& large = largeArchive();
  for (auto _ : state)
    benchmark::DoNotOptimize(large.records);
  state.counters["bytes_per_record"] =
      static_cast<double>(QFileInfo(QString::fromStdString(large.path)).size()) /
      static_cast<double>(large.records);
}

// The site archive on a server of our own, generated there.
struct SiteLargeArchive {
  std::unique_ptr<SqlArchive> archive;
  std::int64_t perLogger = 0;  // records of each logger
  std::string problem;         // why there is none
};

constexpr std::uint32_t kSiteBegin = 700000000U;

SiteLargeArchive& siteArchive() {
  static SiteLargeArchive large = [] {
    SiteLargeArchive made;
    testing::PostgresServer* server = testing::PostgresServer::shared(made.problem);
    if (server == nullptr) return made;
    const int loggers = environmentNumber("QUILM_BENCH_SITE_LOGGERS", 100);
    const int years = environmentNumber("QUILM_BENCH_SITE_YEARS", 5);
    made.perLogger = years * kRecordsPerYear;
    const QString database = server->newDatabase();
    ArchiveOpening opening =
        openServerArchive(archive::readServerUrl(server->url(database).toStdString()).url);
    if (!opening.archive) {
      made.problem = opening.error;
      return made;
    }
    std::fprintf(stderr, "generating the site archive: %d loggers × %lld records…\n", loggers,
                 static_cast<long long>(made.perLogger));
    const QString n = QString::number(made.perLogger);
    const QString chunks =
        QString::number((made.perLogger + kDownloadRecords - 1) / kDownloadRecords);
    const QString last = QString::number(made.perLogger - 1);
    QStringList setup{
        QStringLiteral("INSERT INTO loggers (id, catalogue_index, identifier, model_code, "
                       "record_count, first_time, last_time, download_count) "
                       "SELECT l + 1, %1, 'BENCH' || l, 'KB03', %2, %3, %3 + %4 * %5, %6 "
                       "FROM generate_series(0, %7) l")
            .arg(QString::number(kOneChannel), n, QString::number(kSiteBegin), last,
                 QString::number(kInterval), chunks, QString::number(loggers - 1)),
        // A download of up to 16000 records for each part of each history, numbered
        // logger × 1000 + part so that the records can name theirs.
        QStringLiteral(
            "INSERT INTO downloads (id, logger, kept_at, workstation, user_name, model_code, "
            "firmware, unit, sample_interval, start_time, values_held, expected_records, "
            "complete, record_count, first_time, last_time, reply_lines, reply_sha256, "
            "records_sha256, source_file, source_sha256) "
            "SELECT l * 1000 + c + 1, l + 1, 1700000000, 'bench', 'bench', 'KB03', '2.4', 'C', "
            "%1, %2 + c * %3 * %1, k, k, 1, k, %2 + c * %3 * %1, %2 + (c * %3 + k - 1) * %1, "
            "'', '', '', '', '' FROM generate_series(0, %4) l, generate_series(0, %5 - 1) c, "
            "LATERAL (SELECT least(%3, %6 - c * %3) AS k) part")
            .arg(QString::number(kInterval), QString::number(kSiteBegin),
                 QString::number(kDownloadRecords), QString::number(loggers - 1), chunks, n),
        QStringLiteral("SELECT setval(pg_get_serial_sequence('loggers', 'id'), %1)").arg(loggers),
        QStringLiteral("SELECT setval(pg_get_serial_sequence('downloads', 'id'), %1)")
            .arg(loggers * 1000),
    };
    // The records logger by logger, in time order as downloads bring them: a daily wave.
    for (int l = 0; l < loggers; ++l) {
      setup << QStringLiteral(
                   "INSERT INTO records (logger, t, download, v1) "
                   "SELECT %1 + 1, %2 + i * %3, %1 * 1000 + i / %4 + 1, "
                   "(5000 + 4000 * sin(i / 144.0 * 2 * pi()))::int + (i * 7 + %1) % 11 * 10 "
                   "FROM generate_series(0, %5) i")
                   .arg(QString::number(l), QString::number(kSiteBegin), QString::number(kInterval),
                        QString::number(kDownloadRecords), last);
    }
    setup << QStringLiteral("VACUUM ANALYZE");
    for (const QString& statement : setup) {
      if (std::string why = server->run(database, statement); !why.empty()) {
        made.problem = why;
        return made;
      }
    }
    made.archive = std::move(opening.archive);
    return made;
  }();
  return large;
}

// The site archive, or nullptr after skipping the benchmark with the reason.
SqlArchive* siteOrSkip(benchmark::State& state) {
  SiteLargeArchive& site = siteArchive();
  if (!site.archive) state.SkipWithError(("no site archive: " + site.problem).c_str());
  return site.archive.get();
}

void BM_SiteListLoggers(benchmark::State& state) {
  SqlArchive* site = siteOrSkip(state);
  if (site == nullptr) return;
  for (auto _ : state)
    benchmark::DoNotOptimize(site->loggers());
}

void BM_SiteOpenSpan16000(benchmark::State& state) {
  SqlArchive* site = siteOrSkip(state);
  if (site == nullptr) return;
  const LoggerSummary logger = site->loggers().back();
  const std::uint32_t middle = *logger.first + (*logger.last - *logger.first) / 2;
  for (auto _ : state) {
    const auto records = site->records(logger.key, middle, UINT32_MAX, kDownloadRecords);
    if (records.size() != kDownloadRecords) state.SkipWithError("span short");
    std::vector<datafile::DataFileRecord> rows;
    rows.reserve(records.size());
    for (const auto& r : records)
      rows.push_back(archive::dataFileRecordOf(r));
    benchmark::DoNotOptimize(rows);
  }
}

// A new download of a logger with years of history: it goes on where the history ends
// (and where the one before ended, in every repetition).
void BM_SiteArchiveADownload16000(benchmark::State& state) {
  SqlArchive* site = siteOrSkip(state);
  if (site == nullptr) return;
  static std::uint32_t start =
      kSiteBegin + static_cast<std::uint32_t>(siteArchive().perLogger) * kInterval;
  for (auto _ : state) {
    state.PauseTiming();
    const DownloadToKeep d = generatedDownload(0, start, kDownloadRecords);
    start += kDownloadRecords * kInterval;
    state.ResumeTiming();
    const KeepOutcome out = site->keep(d);
    if (out.status != KeepOutcome::Status::Kept || out.fresh != kDownloadRecords) {
      state.SkipWithError(("not kept whole: " + out.error).c_str());
      break;
    }
  }
}

// The server's work is not this process's CPU time: the site cases are timed by the clock.
BENCHMARK(BM_SiteListLoggers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SiteOpenSpan16000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SiteArchiveADownload16000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

BENCHMARK(BM_ArchiveADownload16000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ArchiveListLoggers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveOpenSpan16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveExportLoggerYear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArchiveBytesPerRecord)->Iterations(1);

}  // namespace
}  // namespace quilm
