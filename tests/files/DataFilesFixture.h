// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the data-file tests: records in memory, a folder of their own, the main
// window's two buttons on the in-memory run-time.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "SimLogger.h"
#include "core/app/Callbacks.h"
#include "core/app/ui/MemoryUi.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "core/base/state/LinkState.h"
#include "core/files/DataFiles.h"
#include "core/local/Local.h"
#include "core/views/DisplayControls.h"
#include "model/clock/Clock.h"
#include "model/clock/PcClock.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"
#include "model/files/SpreadsheetFormat.h"
#include "support/DownloadAndFileSteps.h"

namespace quilm::testing {

namespace fs = std::filesystem;

// 2024-06-15 12:30:00: the simulated logger's recordings end here.
inline const FixedClock kJune2024({2024, 6, 15, 12, 30, 0});

class DataFiles : public testing::DownloadAndFileSteps {
 protected:
  DataFiles() {
    dir_ = fs::path(::testing::TempDir()) /
           ("quilm-files-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    app.tx.wSaveFile = "Save";
    app.tx.wRetrieveFile = "Open";
    app.tx.wPoints = "points";
    app.tx.wDegree = {"C", "F"};
    app.tx.wRhUnit = "%";
    for (int range : {100, 250, 500, 1000, 2000, 4000}) {
      ui.insertListItem(Ctl::MonitorRange, -1, std::to_string(range), range);
    }
    ui.setListValue(Ctl::MonitorRange, 4000);
    installCallbacks(app);
  }
  ~DataFiles() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // `count` one-channel records in memory, as after a download.
  void someRecords(int count) {
    app.download.index = 5;
    ValPtrInit(app.store, 5);
    clearLoggedData(app.store);
    for (int i = 0; i < count; ++i) {
      app.store.vTemPtr[static_cast<std::size_t>(i)] = 20.0 + i / 10.0 + kValueBias;
      app.store.rtcPtr[static_cast<std::size_t>(i)] =
          770000000U + static_cast<std::uint32_t>(i) * 60;
    }
    app.store.loggedLength = count;
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  static void write(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  // A record as the store holds it: time and the three values.
  struct Row {
    std::uint32_t rtc;
    std::array<double, 3> values;
  };
  std::vector<Row> rows() const {
    std::vector<Row> out;
    for (int i = 0; i < app.store.loggedLength; ++i) {
      const auto at = static_cast<std::size_t>(i);
      Row row{app.store.rtcPtr[at], {kAbsentValue, kAbsentValue, kAbsentValue}};
      for (int c = 0; c < 3; ++c) {
        const auto column = channelColumn(app.store, c);
        if (!column.empty()) row.values[static_cast<std::size_t>(c)] = column[at];
      }
      out.push_back(row);
    }
    return out;
  }

  std::vector<MemoryUi::Popup> boxes() const {
    std::vector<MemoryUi::Popup> out;
    for (const auto& p : ui.popups()) {
      if (p.kind == MemoryUi::Popup::Kind::Message) out.push_back(p);
    }
    return out;
  }

  fs::path dir_;
};

// What a value looks like after a save and an open: a measurement to one decimal, an
// error code without the download's bias (so E00 becomes exactly 10000.0).
inline double readBack(double stored) {
  if (stored > kAbsentValue) return kAbsentValue + std::trunc(stored - kAbsentValue);
  return std::round(stored * 10.0) / 10.0;
}

}  // namespace quilm::testing
