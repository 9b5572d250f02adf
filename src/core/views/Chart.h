// The main chart: one line per channel, error marks, channel names, two cursors with
// their read-outs, the window labels and the running extremes for manual scaling.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/views/CursorReadout.h"

namespace quilm {

struct App;
struct UiEvent;

inline constexpr int kChannelColors[3] = {0x000000, 0x800080, 0x0000FF};
inline constexpr int kErrorMarkColor = 0xFF0000;

struct ChartState {
  std::int32_t chartOffset = 0;
  std::int32_t chartGain = 1000;
  std::int32_t cursor1X = 0;
  std::int32_t cursor2X = 0;
  // The left axis's scale menu: offered for models with a second temperature, and which
  // channel it scales to (kScaleAll: every channel). Set when a recording begins.
  std::uint8_t fLeftYScalEnable = 0;
  std::int32_t leftYScalMode = 255;
  std::array<float, 3> lpMaxVal{-10000.0F, -10000.0F, -10000.0F};
  std::array<float, 3> lpMinVal{10000.0F, 10000.0F, 10000.0F};
  std::vector<double> tmpValArray = std::vector<double>(16000);
  std::vector<std::uint8_t> chartFlag = std::vector<std::uint8_t>(16000);
  std::string rtcDate;
  std::string rtcTime;
  // Set when the chart is cleared for a new recording: its first drawing places the cursors
  // inside its records.
  bool cursorsToPlace = false;
};

void updateTemperatureChart(App& app);
void updateChannelChart(App& app, int channel);
int disLength(const App& app);
// Draws the time labels under the chart (the name says "string"; it paints).
void xLabelString(App& app);
void updateCursorLocation(App& app);
std::string BuildCursorValstr(App& app, int layout, int index);
// Names the left axis and the statistics read-outs after the temperature unit.
void updateUnit(App& app, char unit);
void ClearTemperatureChart(App& app);
// Updates the running extremes with one record (it gets nothing back).
void GetLogMaxMinVal(App& app, float t1, float t2, float rh);
int mDataChartCallBack(App& app, const UiEvent& event);

}  // namespace quilm
