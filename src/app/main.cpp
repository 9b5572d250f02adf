#include <QApplication>

#include "app/App.h"
#include "app/Startup.h"
#include "app/ui/qt/QtUi.h"
#include "link/serial/qt/QtSerial.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  auto ui = quilm::makeQtUi();
  auto serial = quilm::makeQtSerial();
  quilm::SystemClock clock;
  quilm::App app(*ui, *serial, clock, QCoreApplication::applicationDirPath().toStdString());
  return quilm::runQuilm(app);
}
