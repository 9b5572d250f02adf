// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QStandardPaths>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "core/app/Startup.h"
#include "core/app/cli/CommandLine.h"
#include "core/base/App.h"
#include "core/base/Paths.h"
#include "core/base/Serial.h"
#include "core/link/serial/TranscriptSerial.h"
#include "model/clock/PcClock.h"
#include "qt/app/cli/CommandRuns.h"
#include "qt/app/ui/QtUi.h"
#include "qt/app/ui/SignalEnding.h"
#include "qt/archive/ArchiveStartup.h"
#include "qt/link/serial/QtSerial.h"

int main(int argc, char** argv) {
  // Commands run without a display: decided before any window system is touched.
  {
    // The program name is left out, so only the arguments the user typed decide between the
    // command line and the window.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // The command line returns its own exit code before any QApplication exists, so no display is
    // needed for it.
    if (quilm::cli::wantsCommandLine(args)) return quilm::cli::commandLineMain(argc, argv);
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quilm"));
  QApplication::setApplicationVersion(QStringLiteral(QUILM_VERSION));
  // create returns null when the Fusion style cannot be made; the platform's default style then
  // stays.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
  // The paths are worked out from the executable's directory and the writable per-user
  // configuration location, with isRegularFile as the test for whether a file exists.
  quilm::QuilmPaths paths = quilm::findPaths(
      QCoreApplication::applicationDirPath().toStdString(),
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString(),
      quilm::isRegularFile);
  quilm::placeArchive(paths);
  // A non-empty result is the reason the settings directory could not be made; it is reported and
  // startup goes on.
  if (const std::string why = quilm::makeSettingsDir(paths); !why.empty()) {
    std::fprintf(stderr, "Quilm: %s\n", why.c_str());
  }

  auto ui = quilm::makeQtUi();
  auto port = quilm::makeQtSerial(paths.settingsDir);
  // The serial link is the plain port unless a transcript wrapper is opened below.
  quilm::Serial* serial = port.get();

  // QUILM_TRANSCRIPT=<file> records everything sent to and read from the logger.
  std::unique_ptr<quilm::TranscriptSerial> transcript;
  if (const char* path = std::getenv("QUILM_TRANSCRIPT"); path != nullptr && *path != '\0') {
    // The transcript wraps *port and is declared after it, so it is destroyed first and never
    // outlives the port it writes through.
    transcript = std::make_unique<quilm::TranscriptSerial>(*port, path);
    if (transcript->ok()) {
      serial = transcript.get();
    } else {
      std::fprintf(stderr, "Quilm: cannot write the transcript file %s\n", path);
    }
  }

  quilm::SystemClock clock;
  quilm::App app(*ui, *serial, clock, paths);
  // Kept in a local so that what startArchive returns lives until the event loop below has ended.
  const auto archive = quilm::startArchive(app);
  return quilm::runQuilmEndingOnSignals(app);
}
