// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/app/ui/SignalEnding.h"

#include <QCoreApplication>
#include <QTimer>

#include "core/app/Startup.h"
#include "core/base/App.h"
#include "core/base/state/LinkState.h"
#include "core/device/Download.h"
#include "qt/base/CallbackGate.h"
#include "qt/base/SignalStop.h"

namespace quilm {

int runQuilmEndingOnSignals(App& app) {
  QTimer ending;
  // Polled after a signal: the program exits with status 0 only once fDownloadNow reads 0.
  QObject::connect(&ending, &QTimer::timeout, [&app] {
    // Once the download has ended and been kept.
    if (app.link.fDownloadNow == 0) QCoreApplication::exit(0);
  });
  // The signal handler only queues the stop with runWhenIdle and starts polling at
  // kTickMilliseconds.
  const SignalStop stop([&app, &ending](int) {
    gate::runWhenIdle([&app] { stopForSignal(app); });
    ending.start(kTickMilliseconds);
  });
  const int status = runQuilm(app);
  const int signal = SignalStop::caught();
  // A caught signal's status replaces runQuilm's.
  return signal != 0 ? SignalStop::exitStatus(signal) : status;
}

}  // namespace quilm
