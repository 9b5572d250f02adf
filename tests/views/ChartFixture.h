// SPDX-License-Identifier: GPL-3.0-or-later
// A main window in memory with a recording of chosen values, for the chart tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/app/ui/MemoryUi.h"
#include "core/base/Ui.h"
#include "model/clock/Clock.h"
#include "model/device/RecordStore.h"
#include "support/AppFixture.h"

namespace quilm {

// A stored error code n, as a download stores the token "E"n.
inline double errorValue(int n) {
  return 10000.0 + n + kValueBias;
}

class ChartFixture : public testing::AppFixture {
 protected:
  static constexpr std::uint32_t kStart = 700000000;
  static constexpr std::uint32_t kRate = 60;

  ChartFixture() {
    loadWindows({PanelId::Monitor});
    app.tx.wTemperature = "Air";
    app.tx.wTemperature2 = "Ext";
    app.tx.wHumidity = "Hum";
    app.tx.wTemperature_KBX22 = "T1";
    app.tx.wTemperature2_KBX22 = "T2";
    app.tx.wDegree = {"C", "F"};
    app.tx.wRhUnit = "%";
    // The panel layout's six ranges.
    for (int range : {100, 250, 500, 1000, 2000, 4000}) {
      ui.insertListItem(Ctl::MonitorRange, -1, std::to_string(range), range);
    }
  }

  // A recording of `rows` (one value per channel of the layout; unused ones ignored),
  // one record a minute from kStart.
  void load(int index, const std::vector<std::array<double, 3>>& rows) {
    app.download.index = index;
    ValPtrInit(app.store, index);
    clearLoggedData(app.store);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (int c = 0; c < 3; ++c) {
        auto column = channelColumn(app.store, c);
        if (!column.empty()) column[i] = rows[i][static_cast<std::size_t>(c)];
      }
      app.store.rtcPtr[i] = kStart + static_cast<std::uint32_t>(i) * kRate;
    }
    app.store.loggedLength = static_cast<int>(rows.size());
  }

  // `count` records whose channels read 20 + i/10, 10 + i/10 and 50.
  void loadRamp(int index, int count) {
    std::vector<std::array<double, 3>> rows;
    for (int i = 0; i < count; ++i)
      rows.push_back({20.0 + i / 10.0, 10.0 + i / 10.0, 50.0});
    load(index, rows);
  }

  // Offset control and the range list's selection, as the user sets them; the control
  // shows the first record counted from 1.
  void setWindow(int offset, int range) {
    ui.setNumber(Ctl::MonitorOffset, offset + 1);
    if (ui.listValue(Ctl::MonitorRange) != range) {
      ui.setListValue(Ctl::MonitorRange, range);
      if (ui.listValue(Ctl::MonitorRange) != range) {
        ui.insertListItem(Ctl::MonitorRange, -1, std::to_string(range), range);
        ui.setListValue(Ctl::MonitorRange, range);
      }
    }
  }

  const MemoryUi::Control& chart() const { return ui.control(Ctl::MonitorChart); }

  std::vector<MemoryUi::Plot> plots(MemoryUi::Plot::Kind kind) const {
    std::vector<MemoryUi::Plot> out;
    for (const auto& p : chart().plots) {
      if (p.kind == kind) out.push_back(p);
    }
    return out;
  }

  // "date time" of record `index`, as the clock part writes it.
  std::string when(int index) const {
    const DateTimeText dt =
        cRtc2Rtc(kStart + static_cast<std::uint32_t>(index) * kRate, app.local.dateOrder);
    return dt.date + " " + dt.time;
  }
  std::string timeOf(int index) const {
    return cRtc2Rtc(kStart + static_cast<std::uint32_t>(index) * kRate, app.local.dateOrder).time;
  }
};

}  // namespace quilm
