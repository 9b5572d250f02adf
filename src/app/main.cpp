/*
 * Starts the Qt program. It builds the Qt window set and the serial port, wraps the port in a
 * transcript when asked to, and runs Quilm on an App whose files lie in the executable's folder.
 * The process exit code is runQuilm's result.
 */
#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/App.h"
#include "app/Startup.h"
#include "app/ui/qt/QtUi.h"
#include "link/serial/TranscriptSerial.h"
#include "link/serial/qt/QtSerial.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quilm"));
  QApplication::setApplicationVersion(QStringLiteral(QUILM_VERSION));
  // Fusion is applied only when this Qt build can create it; otherwise the platform's default
  // style stays.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
  const std::string programDir = QCoreApplication::applicationDirPath().toStdString();

  auto ui = quilm::makeQtUi();
  auto port = quilm::makeQtSerial(programDir);
  quilm::Serial* serial = port.get();

  // QUILM_TRANSCRIPT=<file> records everything sent to and read from the logger.
  std::unique_ptr<quilm::TranscriptSerial> transcript;
  if (const char* path = std::getenv("QUILM_TRANSCRIPT"); path != nullptr && *path != '\0') {
    // The transcript writes through *port, which is declared earlier and so is destroyed after it.
    // When the file cannot be written, the plain port stays in use.
    transcript = std::make_unique<quilm::TranscriptSerial>(*port, path);
    if (transcript->ok()) {
      serial = transcript.get();
    } else {
      std::fprintf(stderr, "Quilm: cannot write the transcript file %s\n", path);
    }
  }

  quilm::SystemClock clock;
  // The App's files are looked up beside the executable.
  quilm::App app(*ui, *serial, clock, programDir);
  return quilm::runQuilm(app);
}
