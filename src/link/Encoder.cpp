/*
 * Builds the text commands sent to the logger and writes them to the serial port. buildCommand
 * turns a command letter and the logger parameters into text ending in a carriage return.
 * sendCommand keeps that text in txBuf and hands it to txCommand, which writes at most kCommandMax
 * characters. Building 'C' or 'S' also rewrites the stored clock or schedule counter into the
 * logger's form.
 */
#include <algorithm>
#include <array>
#include <cstdio>

#include "app/App.h"
#include "clock/Clock.h"
#include "link/Link.h"

namespace quilm {

namespace {

// The logger's text fields are 12-byte buffers: at most 11 characters travel.
constexpr std::size_t kTextFieldMax = 11;

// Longer texts are cut to 11 characters.
std::string field(const std::string& text) {
  return text.substr(0, kTextFieldMax);
}

template <typename... Args>
std::string format(const char* pattern, Args... args) {
  // snprintf returns the full length it wanted, so the copy is limited to kCommandMax. An error or
  // empty result gives an empty command.
  std::array<char, kCommandMax + 1> out{};
  const int n = std::snprintf(out.data(), out.size(), pattern, args...);
  if (n <= 0) return {};
  return std::string(out.data(), std::min<std::size_t>(static_cast<std::size_t>(n), kCommandMax));
}

std::string alarmCommand(const App& app) {
  const int index = app.dev.currDeviceId;
  // Indexes that no logger identifies as (0, 2, or outside the catalogue) have no form.
  if (index < 0 || index >= kCatalogueSize || hasAbility(index, kNoModel)) return {};
  const auto& h = app.lp.lpHighLimit;
  const auto& l = app.lp.lpLowLimit;
  switch (static_cast<Layout>(LOGGER_TYPE(index))) {
    case Layout::Temp:
      return format("A %d %d\r", h[0], l[0]);
    case Layout::TempRh:
      // One pair only: the unit letter says whose (upper case: the temperature's).
      if (hasAbility(index, kUnitPicksAlarmChannel)) {
        // Upper-case letters sort below 'a', so unit 'C' sends the temperature pair and 'c' the
        // humidity pair.
        return app.lp.lpUnit < 'a' ? format("A %d %d\r", h[0], l[0])
                                   : format("A %d %d\r", h[2], l[2]);
      }
      return format("A %d %d %d %d\r", h[0], l[0], h[2], l[2]);
    case Layout::TempTemp:
      return format("A %d %d %d %d\r", h[0], l[0], h[1], l[1]);
    case Layout::TempTempRh:
      return format("A %d %d %d %d %d %d\r", h[0], l[0], h[1], l[1], h[2], l[2]);
  }
  return {};
}

std::string calibrationCommand(const App& app) {
  const int index = app.dev.currDeviceId;
  // Temperature calibration is checked first, so a model with both abilities sends only that.
  if (hasAbility(index, kTempCalibration)) {
    const auto& c = app.cali.tempCaliData;
    return format("R %d %d %d %d %d\r", c[0], c[1], c[2], c[3], c[4]);
  }
  if (hasAbility(index, kRhCalibration)) {
    return format("R %s %s\r", field(app.cali.rhCaliZstr).c_str(),
                  field(app.cali.rhCaliSstr).c_str());
  }
  return {};
}

}  // namespace

void linkInit(App& app) {
  app.io.txBuf.clear();
  app.io.txBuf.reserve(kCommandMax);
}

std::string buildCommand(App& app, char letter) {
  switch (letter) {
    case 'I':
    case 'M':
    case 't':
    case 'D':
    case 'Q':
    case 'r':
      // These letters need no arguments: 'I' sends "I\r".
      return std::string{letter, '\r'};
    case 'J':
      // Only the low byte of lpSleep travels, so 300 sends 44.
      return format("J %s %d\r", field(app.lp.lpSetId).c_str(), app.lp.lpSleep & 0xFF);
    case 'C':
      // The logger's form of the clock replaces the PC form.
      app.lp.rtcValue = pc2Log(app.lp.rtcValue, app.dev.eVersion);
      return format("C %d\r", static_cast<std::int32_t>(app.lp.rtcValue));
    case 'S':
      app.lp.lpSchedule = pc2Log(app.lp.lpSchedule, app.dev.eVersion);
      return format("S %d %c %d %d\r", app.lp.lpSampleRate, app.lp.lpUnit,
                    static_cast<std::int32_t>(app.lp.lpSchedule), app.lp.lpSamplePoints & 0xFF);
    case 'A':
      return alarmCommand(app);
    case 'R':
      return calibrationCommand(app);
    default:
      return {};
  }
}

bool sendCommand(App& app, char letter) {
  std::string text = buildCommand(app, letter);
  // An unknown letter or a model with no form sends nothing and leaves txBuf unchanged.
  if (text.empty()) return false;
  app.io.txBuf = std::move(text);
  txCommand(app, app.io.txBuf);
  return true;
}

void txCommand(App& app, std::string_view text) {
  // Text longer than kCommandMax is cut before writing.
  app.serial.write(app.port.portNo, text.substr(0, kCommandMax));
}

}  // namespace quilm
