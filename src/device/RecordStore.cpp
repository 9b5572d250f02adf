#include "device/RecordStore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/App.h"

namespace quilm {

namespace {

// First value index of each column in the value area, by layout. The byte offsets of the
// one 192000-byte block are 64000 + 8 × index: the second temperature of three-channel
// models starts at byte 106664, their humidity at 149328 (5334 entries, one spare).
struct ColumnSplit {
  int tem, temEnd;
  int tem2, tem2End;  // tem2 == tem2End: absent
  int rh, rhEnd;
};
constexpr ColumnSplit kSplits[4] = {
    {0, 16000, 0, 0, 0, 0},               // T
    {0, 8000, 0, 0, 8000, 16000},         // T, RH
    {0, 8000, 8000, 16000, 0, 0},         // T, T2
    {0, 5333, 5333, 10666, 10666, 16000}  // T, T2, RH
};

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

double thermistor(App& app, std::int32_t raw) {
  RecordStore& s = app.store;
  if (raw <= kThermistorLow || raw >= kThermistorHigh) raw = s.lastThermistorRaw;
  s.lastThermistorRaw = raw;
  const char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(app.dev.eUnit)));
  const float t = res2Temp(countToOhms(raw), unit);
  return std::trunc(static_cast<double>(t * 10.0F) + 0.5) / 10.0;
}

std::string downloadCutText(const App& app) {
  if (!app.tx.wDownloadCut.empty()) return app.tx.wDownloadCut;
  return "Download cut: the store is full, later records were not stored.";
}

std::string progressText(const App& app) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4d ", app.store.loggedLength);
  return buf + app.tx.wPoints + ".";
}

}  // namespace

RecordStore::RecordStore() : rtc(kStoreRecords), values(kStoreRecords) {
  rtcPtr = std::span<std::uint32_t>(rtc);
  vTemPtr = std::span<double>(values);
}

namespace {

template <typename Store>
auto column(Store& store, int channel) -> decltype(store.vTemPtr) {
  switch (channel) {
    case 0:
      return store.vTemPtr;
    case 1:
      return store.vTem2Ptr;
    case 2:
      return store.vRhPtr;
    default:
      return {};
  }
}

}  // namespace

std::span<double> channelColumn(RecordStore& store, int channel) {
  return column(store, channel);
}

std::span<const double> channelColumn(const RecordStore& store, int channel) {
  return column(store, channel);
}

void ValPtrInit(App& app, int index) {
  RecordStore& s = app.store;
  s.rtcPtr = std::span<std::uint32_t>(s.rtc);
  const int type = LOGGER_TYPE(index);
  if (type < 0 || type > 3) return;
  const ColumnSplit& c = kSplits[type];
  s.vTemPtr = slice(s.values, c.tem, c.temEnd);
  s.vTem2Ptr = slice(s.values, c.tem2, c.tem2End);
  s.vRhPtr = slice(s.values, c.rh, c.rhEnd);
}

void clearLoggedData(App& app) {
  std::fill(app.store.rtc.begin(), app.store.rtc.end(), 0U);
  std::fill(app.store.values.begin(), app.store.values.end(), kClearedValue);
  app.store.droppedRecords = 0;
}

void updatePoint(App& app) {
  RecordStore& s = app.store;
  DeviceState& d = app.dev;
  const int index = d.currDeviceId;
  const int type = LOGGER_TYPE(index);
  const bool hasT2 = type == 2 || type == 3;
  const bool hasRh = type == 1 || type == 3;

  double t = kAbsentValue;
  double t2 = kAbsentValue;
  double rh = kAbsentValue;
  if (hasAbility(index, kThermistor)) {
    t = thermistor(app, d.eValue1);
  } else {
    t = plain(d.eValue1);
    if (hasAbility(index, kCelsiusRecords) && isFahrenheit(d.eUnit)) t = t * 1.8 + 32;
  }
  if (hasT2) t2 = plain(d.eValue2);
  if (hasRh) rh = plain(type == 3 ? d.eValue3 : d.eValue2);

  // A logger may send more records than its layout's share of the store holds; the
  // extra ones are dropped rather than written into the next column.
  const int i = s.loggedLength;
  const auto fits = [i](auto column) {
    return i >= 0 && static_cast<std::size_t>(i) < column.size();
  };
  const bool room = i < recordCapacity(index) && fits(s.rtcPtr) && fits(s.vTemPtr) &&
                    (!hasT2 || fits(s.vTem2Ptr)) && (!hasRh || fits(s.vRhPtr));
  if (!room) {
    ++s.droppedRecords;
    sendWarnMessage(app, progressText(app) + " " + downloadCutText(app));
    return;
  }

  const auto row = static_cast<std::size_t>(i);
  s.vTemPtr[row] = t;
  if (hasT2) s.vTem2Ptr[row] = t2;
  if (hasRh) s.vRhPtr[row] = rh;
  GetLogMaxMinVal(app, static_cast<float>(t), static_cast<float>(t2), static_cast<float>(rh));
  // Unsigned arithmetic: the logger's counter wraps, it never overflows into garbage.
  s.rtcPtr[row] =
      d.eSampleTime + static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(d.eSampleRate);
  s.loggedLength = i + 1;
  sendUserMessage(app, progressText(app));
}

void updateAllPoint(App& app) {
  // Index 0 has no values per record; count its records one by one instead of dividing
  // by zero.
  const int perRecord = std::max(1, LOGGER_DATANUM(app.dev.currDeviceId));
  const int expected = app.dev.eLength / perRecord;
  if (app.store.loggedLength >= expected || app.link.keyEnd != 0) {
    updateTemperatureChart(app);
    app.link.gFlag |= kFlagUnsaved;
    sendUserMessage(app, app.tx.msg[3]);
  } else {
    sendWarnMessage(app, app.tx.warn[8]);
    app.ui.messagePopup(app.tx.warn[11], app.tx.warn[8]);
  }
  if (app.store.droppedRecords > 0) sendWarnMessage(app, downloadCutText(app));
}

int cStartCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit) return 0;
  LinkState& l = app.link;
  if (l.keyEnd != 0) return 0;
  if (app.store.loggedLength != 0 && !app.ui.confirmPopup(app.tx.warn[9], app.tx.warn[10])) {
    return 0;
  }
  const int port = app.port.portNo;
  app.serial.flushIn(port);
  app.serial.installLineCallback(port, [&app](int p) { comPortCharDetCallBack(app, p); });

  l.gFlag &= static_cast<std::uint8_t>(
      ~(kFlagIdentified | kFlagStatus | kFlagUnsaved | kFlagLockQuerySent | kFlagControlsSet));
  SetLoggerDisable(app);
  l.keyStart = 1;
  l.keyEnd = 0;
  l.fDownloadNow = 1;
  l.fRecvD = kDownloadSilenceTicks;
  clearLoggedData(app);
  app.store.loggedLength = 0;
  ClearTemperatureChart(app);
  updateTable(app);
  sendWarnMessage(app, app.tx.warn[4]);
  return 0;
}

int cEndCallBack(App& app, const UiEvent& event) {
  if (event.event != Event::Commit || app.link.fRecvD == 0) return 0;
  app.link.keyEnd = 1;
  app.link.fEndCnt = kStopTicks;
  updateTemperatureChart(app);
  sendWarnMessage(app, app.tx.warn[5]);
  return 0;
}

}  // namespace quilm
