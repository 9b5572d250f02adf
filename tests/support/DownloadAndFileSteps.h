// SPDX-License-Identifier: GPL-3.0-or-later
// The user's steps with records on the in-memory run-times: a whole download from the
// simulated logger through the reply parser, and Save and Open through the main window's
// buttons with the file dialog answered.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "SimLogger.h"
#include "core/base/Ui.h"
#include "core/device/Download.h"
#include "link/LinkFixture.h"

namespace quilm::testing {

class DownloadAndFileSteps : public LinkFixture {
 protected:
  // Downloads the simulated logger's recording through the reply parser, as the link
  // would, and ends the download.
  void download(const sim::Options& options) {
    sim::Logger logger(options);
    for (const std::string& line : logger.command("I"))
      parse(line);
    for (const std::string& line : logger.command("M"))
      parse(line);
    app.link.fDownloadNow = 1;
    beginDownload(app);  // as the download request goes out
    logger.command("D");
    while (const auto line = logger.nextRecordLine())
      parse(*line);
    app.link.fDownloadNow = 0;
    updateAllPoint(app);
  }

  void save(const std::string& file) {
    ui.answerFile(file);
    ui.fire(Ctl::MonitorSave, Event::Commit);
  }
  void open(const std::string& file) {
    ui.answerFile(file);
    ui.fire(Ctl::MonitorRetrieve, Event::Commit);
  }

  static std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
};

}  // namespace quilm::testing
