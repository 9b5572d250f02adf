// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/device/RecordStore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "model/device/Catalogue.h"
#include "model/device/Recording.h"
#include "model/sensor/Sensor.h"

namespace quilm {

namespace {

constexpr int kThermistorLow = 74;     // counts at or below: open or shorted divider
constexpr int kThermistorHigh = 5110;  // at or above: beyond the full divider

std::span<double> slice(std::vector<double>& values, int begin, int end) {
  if (begin >= end) return {};
  return std::span<double>(values).subspan(static_cast<std::size_t>(begin),
                                           static_cast<std::size_t>(end - begin));
}

double plain(std::int32_t raw) {
  return raw / 10.0 + kValueBias;
}

bool isFahrenheit(char unit) {
  return unit == 'F' || unit == 'f';
}

double thermistor(RecordStore& s, char unit, std::int32_t raw) {
  if (raw <= kThermistorLow || raw >= kThermistorHigh) raw = s.lastThermistorRaw;
  s.lastThermistorRaw = raw;
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(unit)));
  const float t = res2Temp(countToOhms(raw), upper);
  return std::trunc(static_cast<double>(t * 10.0F) + 0.5) / 10.0;
}

template <typename Store>
auto column(Store& store, int channel) -> decltype(store.vTemPtr) {
  switch (channel) {
    case kChannelTemp:
      return store.vTemPtr;
    case kChannelTemp2:
      return store.vTem2Ptr;
    case kChannelRh:
      return store.vRhPtr;
    default:
      return {};
  }
}

}  // namespace

RecordStore::RecordStore() : rtc(kStoreRecords), values(kStoreRecords) {
  rtcPtr = std::span<std::uint32_t>(rtc);
  vTemPtr = std::span<double>(values);
}

std::span<double> channelColumn(RecordStore& store, int channel) {
  return column(store, channel);
}

std::span<const double> channelColumn(const RecordStore& store, int channel) {
  return column(store, channel);
}

void ValPtrInit(RecordStore& s, int index) {
  // The channels present follow one another in channel order, each with the layout's
  // capacity; the last takes the rest. So the second temperature of three-channel models
  // starts at byte 64000 + 8 × 5333 = 106664 of the one block, their humidity at 149328
  // (5334 entries, one spare).
  s.rtcPtr = std::span<std::uint32_t>(s.rtc);
  const int capacity = recordCapacity(index);
  std::array<std::span<double>*, 3> columns{&s.vTemPtr, &s.vTem2Ptr, &s.vRhPtr};
  std::array<int, 3> present{};
  int count = 0;
  for (const int channel : {kChannelTemp, kChannelTemp2, kChannelRh}) {
    *columns[static_cast<std::size_t>(channel)] = {};
    if (hasChannel(index, channel)) present[static_cast<std::size_t>(count++)] = channel;
  }
  for (int k = 0; k < count; ++k) {
    const int begin = k * capacity;
    const int end = k == count - 1 ? kStoreRecords : begin + capacity;
    *columns[static_cast<std::size_t>(present[static_cast<std::size_t>(k)])] =
        slice(s.values, begin, end);
  }
}

void clearLoggedData(RecordStore& s) {
  std::fill(s.rtc.begin(), s.rtc.end(), 0U);
  std::fill(s.values.begin(), s.values.end(), kClearedValue);
  s.droppedRecords = 0;
  s.damagedRecords = 0;
}

void beginRecording(Recording& rec, const DeviceState& logger) {
  rec.index = logger.currDeviceId;
  rec.unit = logger.eUnit;
  rec.interval = logger.eSampleRate;
  rec.startTime = logger.eSampleTime;
  rec.id = logger.eId;
  rec.loggerValues = logger.eLength;
  rec.file.clear();
  rec.modelCode = logger.eDeviceName;
  char firmware[32];
  std::snprintf(firmware, sizeof firmware, "%g", static_cast<double>(logger.eVersion));
  rec.firmware = firmware;
  ValPtrInit(rec.store, rec.index);
  clearLoggedData(rec.store);
  rec.store.loggedLength = 0;
}

Appended appendRecord(Recording& rec, const RawRecord& raw) {
  RecordStore& s = rec.store;
  const int index = rec.index;
  const bool hasT2 = hasChannel(index, kChannelTemp2);
  const bool hasRh = hasChannel(index, kChannelRh);
  // Record order: the temperature, then the second temperature, then the humidity.
  const std::size_t rhAt = hasT2 ? 2 : 1;

  Appended out;
  const auto value = [&](std::size_t at, auto convert) {
    if (!raw.whole[at]) {
      out.damaged = true;
      return kDamagedValue;
    }
    return convert(raw.values[at]);
  };
  out.values[0] = value(0, [&](std::int32_t r) {
    if (hasAbility(index, kThermistor)) return thermistor(s, rec.unit, r);
    const double t = plain(r);
    return hasAbility(index, kCelsiusRecords) && isFahrenheit(rec.unit) ? t * 1.8 + 32 : t;
  });
  if (hasT2) out.values[1] = value(1, plain);
  if (hasRh) out.values[2] = value(rhAt, plain);

  // A logger may send more records than its layout's share of the store holds; the
  // extra ones are dropped rather than written into the next column.
  const int i = s.loggedLength;
  const auto fits = [i](auto col) { return i >= 0 && static_cast<std::size_t>(i) < col.size(); };
  const bool room = i < recordCapacity(index) && fits(s.rtcPtr) && fits(s.vTemPtr) &&
                    (!hasT2 || fits(s.vTem2Ptr)) && (!hasRh || fits(s.vRhPtr));
  if (!room) {
    ++s.droppedRecords;
    return out;
  }

  const auto row = static_cast<std::size_t>(i);
  s.vTemPtr[row] = out.values[0];
  if (hasT2) s.vTem2Ptr[row] = out.values[1];
  if (hasRh) s.vRhPtr[row] = out.values[2];
  // Unsigned arithmetic: the logger's counter wraps, it never overflows into garbage.
  s.rtcPtr[row] =
      rec.startTime + static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(rec.interval);
  s.loggedLength = i + 1;
  if (out.damaged) ++s.damagedRecords;
  out.stored = true;
  return out;
}

}  // namespace quilm
