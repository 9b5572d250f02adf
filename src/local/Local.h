// Preferences (local.ini), the language file, and the words every window shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quilm {

struct App;
struct UiEvent;

// Capacities of the texts, terminator excluded.
inline constexpr int kMessageMax = 99;
inline constexpr int kWordMax = 31;
inline constexpr int kButtonWordMax = 15;
inline constexpr int kDegreeMax = 29;
inline constexpr int kLanguageNameMax = 19;
inline constexpr int kPathMax = 259;

struct LocalPrefs {
  std::string retrievePath;
  std::string savePath;
  std::uint8_t dateOrder = 0;    // 2 Y-M-D, 1 D-M-Y, 0 M-D-Y
  std::uint8_t defaultUnit = 0;  // 1 Fahrenheit, 0 Celsius
  double defaultHigh = 0.0;
  double defaultLow = 0.0;
  std::string iniPath;        // full path of local.ini: the title of every error box
  std::string languageName;   // as named in local.ini
  std::string languagePath;   // project directory joined with languageName
};

// Every text variable filled from the language file. msg[n] and warn[n] use the
// message numbers of the file (msg[1]..msg[16], warn[1]..warn[23]); index 0 is unused.
struct Texts {
  std::array<std::string, 17> msg;
  std::array<std::string, 24> warn;
  std::string cmdExit, cmdOk, cmdCancel, cmdGo, cmdSet, cmdRecall;
  std::string wFile, wNotes, wRecords, wPoints, wIndex, wVersion;
  std::array<std::string, 2> wDegree;  // Celsius, Fahrenheit
  std::string wRhUnit, wStatistic, wUnit, wRate;
  std::string wRetrieveFile, wSaveFile, wDate, wTime;
  std::string wTemperature, wTemperature2, wHumidity;
  std::string wTemperature_KBX22, wTemperature2_KBX22;
  std::string wTempC, wTempF, wRh;
  std::string wTemp1C, wTemp1F, wTemp2C, wTemp2F;
  std::string wTemp1C_KBX22, wTemp1F_KBX22, wTemp2C_KBX22, wTemp2F_KBX22;
  std::string wCursor1, wCursor2;
  std::string wStartMode0, wStartMode1, wStartMode2, wStartMode3, wStartMode4, wStartMode20;
  std::string wUnit1, wUnit2, wUnit3, wUnit4;
  std::string wHistogramT, wHistogramT2, wHistogramR;
};

void localInit(App& app);
void localized(App& app);
void localMainWindow(App& app);
void localCommSetWindow(App& app);
void localLoggerSetWindow(App& app);
void localTempCaliWindow(App& app);
void localRhCaliWindow(App& app);
void localTableWindow(App& app);
void localStatisticWindow(App& app);
void localGroupFilesWindow(App& app);
int cHelpCallBack(App& app, const UiEvent& event);

}  // namespace quilm
