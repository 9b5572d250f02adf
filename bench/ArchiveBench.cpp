// The archive at its budgets: keeping a full 16000-record download, and an archive of
// many loggers over years (by default 100 loggers × 5 years at a 10-minute interval, 26
// million records): listing the loggers, opening a 16000-record span, exporting one
// logger-year to a spreadsheet file, and the size on disk per record.
//
// The large archive is generated once (it takes minutes) and kept in the temporary folder
// under a name that says its size; QUILM_BENCH_ARCHIVE_LOGGERS and
// QUILM_BENCH_ARCHIVE_YEARS choose a smaller one for a quick run.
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

#include "core/archive/Archive.h"
#include "core/files/DataFiles.h"
#include "model/archive/KeptRecords.h"
#include "model/device/RecordStore.h"
#include "model/files/DataFileFormat.h"
#include "model/files/FileIo.h"
#include "model/files/SpreadsheetFormat.h"
#include "model/link/Reply.h"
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

BENCHMARK(BM_ArchiveADownload16000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ArchiveListLoggers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveOpenSpan16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveExportLoggerYear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArchiveBytesPerRecord)->Iterations(1);

}  // namespace
}  // namespace quilm
