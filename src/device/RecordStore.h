// The store of downloaded (or opened) records, and the download itself.
//
// One fixed block: a time column of 16000 counters and a value area of 16000 doubles,
// shared among the channels of the current layout (16000, 8000 or 5333 records).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quilm {

struct App;
struct UiEvent;

inline constexpr int kStoreBytes = 192000;
inline constexpr int kStoreRecords = 16000;
inline constexpr double kValueBias = 0.00001;
inline constexpr double kAbsentValue = 10000.0;
inline constexpr double kClearedValue = 0.0000001;

struct RecordStore {
  RecordStore();

  std::vector<std::uint32_t> rtc;  // 16000 time counters (64000 bytes)
  std::vector<double> values;      // 16000 doubles (128000 bytes), partitioned below
  // Columns into `values` for the current layout; empty for an absent channel.
  std::span<std::uint32_t> rtcPtr;
  std::span<double> vTemPtr;
  std::span<double> vTem2Ptr;
  std::span<double> vRhPtr;
  std::int32_t loggedLength = 0;
  std::int32_t lastThermistorRaw = 0;  // last plausible converter count
  std::int32_t droppedRecords = 0;     // records of this download that found no room
};

// Column `channel` (0 temperature, 1 second temperature, 2 humidity); empty if absent.
std::span<double> channelColumn(RecordStore& store, int channel);
std::span<const double> channelColumn(const RecordStore& store, int channel);

void ValPtrInit(App& app, int index);
void clearLoggedData(App& app);
void updatePoint(App& app);
void updateAllPoint(App& app);
int cStartCallBack(App& app, const UiEvent& event);
int cEndCallBack(App& app, const UiEvent& event);

}  // namespace quilm
