// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/archive/ArchiveStartup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "core/base/App.h"
#include "core/base/Archive.h"
#include "core/files/DataFiles.h"
#include "model/base/FileIo.h"
#include "model/device/Catalogue.h"
#include "model/files/DataFileFormat.h"
#include "model/link/Reply.h"
#include "qt/archive/Sha256.h"
#include "qt/archive/SiteStartup.h"

namespace quilm {

// QUILM_ARCHIVE_DIR wins over the installed location. If neither applies, or the data location is
// empty, archiveDir keeps its current value.
void placeArchive(QuilmPaths& paths) {
  const QString chosen = qEnvironmentVariable("QUILM_ARCHIVE_DIR");
  if (!chosen.isEmpty()) {
    paths.archiveDir = chosen.toStdString();
  } else if (paths.installed) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!data.isEmpty()) paths.archiveDir = data.toStdString();
  }
}

// A file that cannot be read is reported as a file fault. The source is the absolute path, so one
// file named through different relative paths is recorded under the same source.
ImportOutcome importDataFile(Archive& archive, const std::string& path, int dateOrder) {
  std::string bytes;
  if (const int why = readWholeFile(path, bytes); why != 0) {
    ImportOutcome failed;
    failed.fileFault = true;
    failed.kept.error = readFailureReason(why);
    return failed;
  }
  return importDataBytes(archive, bytes,
                         QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString(),
                         dateOrder);
}

ImportOutcome importDataBytes(Archive& archive, const std::string& bytes, const std::string& source,
                              int dateOrder) {
  // Every early return below hands back this outcome, marked as a file fault.
  ImportOutcome failed;
  failed.fileFault = true;
  const datafile::DataFileRead read = datafile::readDataFile(bytes, dateOrder, {});
  // Any text reads as a file of model 1; one that names no model and holds no record is
  // no data file.
  if (read.status != datafile::DataFileStatus::Read ||
      (!read.indexWord.starts_with('#') && read.records.empty())) {
    failed.kept.error =
        "not a data file (line 1 names no logger model: \"" + read.indexWord + "\")";
    return failed;
  }
  // Every record or none: a file that holds more than its model's memory is refused.
  if (read.linesPastCapacity > 0) {
    // With 500 records read and 20 lines past capacity, the message reads "it holds 520 records,
    // more than the 500".
    failed.kept.error = "it holds " + std::to_string(read.records.size() + read.linesPastCapacity) +
                        " records, more than the " + std::to_string(read.records.size()) +
                        " a logger of its model holds; nothing was kept";
    return failed;
  }
  DownloadToKeep d;
  d.index = read.header.currDeviceId;
  d.id = read.header.eId;
  d.unit = read.header.eUnit;
  d.interval = read.header.eSampleRate;
  d.startTime = read.records.empty() ? 0 : read.records.front().rtc;
  d.valuesHeld = read.header.eLength;
  // eLength is divided by LOGGER_DATANUM of the model, taken as at least 1 so a zero never
  // divides. For example, 3000 with 2 gives 1500.
  d.expectedRecords = read.header.eLength / std::max(1, LOGGER_DATANUM(d.index));
  // A file with fewer records than expected is kept as Cut.
  d.state = static_cast<std::int64_t>(read.records.size()) >= d.expectedRecords
                ? DownloadState::Complete
                : DownloadState::Cut;
  d.records = read.records;
  d.sourceFile = source;
  d.sourceSha256 = sha256Hex(bytes);
  // The written id is returned only when idAsWritten is set; the fault flag is false here because
  // the file itself was read.
  return {archive.keep(d), false, read.undatedRecords, read.idAsWritten,
          read.idAsWritten.empty() ? std::string{} : d.id};
}

// Files are taken in name order. A file is counted only when the keep did not fail and the file
// was removed, so one that was kept but could not be removed stays in the folder and is tried
// again at the next start.
int keepSpooledDownloads(Archive& archive, const std::string& spoolDir, int dateOrder) {
  const QDir spool(QString::fromStdString(spoolDir));
  if (!spool.exists()) return 0;
  int kept = 0;
  const QStringList files = spool.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  for (const QString& name : files) {
    const QString path = spool.filePath(name);
    const KeepOutcome outcome = importDataFile(archive, path.toStdString(), dateOrder).kept;
    // A file that stays (the archive refused it) is tried again at the next start.
    if (outcome.status == KeepOutcome::Status::Failed) continue;
    if (QFile::remove(path)) ++kept;
  }
  return kept;
}

std::vector<std::string> setAsideArchives(const std::string& archiveFile) {
  const QFileInfo archive(QString::fromStdString(archiveFile));
  const QDir folder = archive.absoluteDir();
  std::vector<std::string> found;
  // The pattern follows the names setAside gives, the archive's file name plus ".damaged-" and a
  // stamp.
  for (const QString& name : folder.entryList({archive.fileName() + QStringLiteral(".damaged-*")},
                                              QDir::Files, QDir::Name)) {
    // The journal moved with a file is part of it, not a file of its own.
    if (name.endsWith(QStringLiteral("-journal")) || name.endsWith(QStringLiteral("-wal"))) {
      continue;
    }
    found.push_back(folder.filePath(name).toStdString());
  }
  return found;
}

std::unique_ptr<Archive> startArchive(App& app) {
  ArchiveLink& link = app.archive;
  link.spoolDir = app.paths.spoolDir();
  ArchiveOpening opening = openSqliteArchive(app.paths.archiveFile());
  // openProblem stays empty when the archive opened; otherwise it is prefixed with the archive's
  // path.
  link.openProblem =
      opening.error.empty() ? std::string{} : app.paths.archiveFile() + ": " + opening.error;
  link.setAside = opening.setAside;
  link.setAsideWhy = opening.setAsideWhy;
  // The site archive, when one is named, stands in front of this computer's.
  return linkSiteArchive(app, std::move(opening.archive));
}

}  // namespace quilm
