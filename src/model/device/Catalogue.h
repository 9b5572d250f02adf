// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of supported logger models, and recognising the connected one.
//
// Every model-dependent behaviour asks this table through the catalogue index
// (`DeviceState::currDeviceId`, 0..24) instead of repeating lists of indexes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quilm {

// Channel layouts.
enum class Layout : std::uint8_t {
  Temp = 0,        // one temperature
  TempRh = 1,      // temperature and relative humidity
  TempTemp = 2,    // two temperatures
  TempTempRh = 3,  // two temperatures and relative humidity
};

// Abilities that other parts key on the model.
enum Ability : std::uint32_t {
  kThermistor = 0x01,              // values are converter counts of a thermistor divider
  kCelsiusRecords = 0x02,          // records arrive in Celsius; converted when the unit is F
  kTempCalibration = 0x04,         // five temperature calibration values
  kRhCalibration = 0x08,           // two humidity calibration numbers
  kLockedWhenSilent = 0x10,        // no answer to the setup-lock query keeps writes disabled
  kNoSetupButton = 0x20,           // the main window's setup button is never re-enabled
  kT1T2Names = 0x40,               // channels are named T1/T2 instead of Air/Ext.
  kLimitsInCelsius = 0x80,         // F alarm limits are sent as tenths of a degree Celsius
  kUnitPicksAlarmChannel = 0x100,  // lower-case units edit the humidity alarm
  kFixedAlarmChannel = 0x200,      // the alarm-channel list of the setup window is disabled
  kNoModel = 0x400,  // no model carries this index: nothing to set, no records to convert
};

// How far the main chart's range list and offset reach for a model.
enum class ChartSpan : std::uint8_t {
  Unchanged,  // leave the list and the offset maximum as they are
  Short,      // six layout items, offset up to 3000
  Standard,   // plus "8k", offset up to 7500
  Long,       // plus "8k", "12k", "16k", offset up to 15000
};

struct CatalogueRow {
  int index;
  Layout layout;
  int valuesPerRecord;        // LOGGER_DATANUM
  std::string_view channels;  // column heads of the printed report, ", "-separated
  std::uint32_t abilities;
  bool scaleMenu;
  int maxSamplePoints;              // largest sample-points choice of the setup window; 0: none
  std::span<const int> startModes;  // start-mode codes of the setup window, in list order
  ChartSpan chartSpan;
};

inline constexpr int kCatalogueSize = 25;
inline constexpr int kModelCodeMax = 5;

std::span<const CatalogueRow> catalogue();
// The row of `index`; index 1's row for an index outside 0..24.
const CatalogueRow& catalogueRow(int index);
bool hasAbility(int index, Ability ability);

// LOGGER_TYPE and LOGGER_DATANUM; 0 for an index outside the table.
int LOGGER_TYPE(int index);
int LOGGER_DATANUM(int index);

// The 34 model-code strings in their table order, and the code-to-index matching order.
std::span<const std::string_view> modelCodes();
struct CodeIndex {
  std::string_view code;
  int index;
};
std::span<const CodeIndex> codeMatchOrder();
// The index of a model code (version suffix already removed); 1 when unknown.
int indexOfModel(std::string_view code);
// A model code whose identification gives `index` (the first in matching order), empty
// for indexes that identification never produces (0 and 2).
std::string_view modelOfIndex(int index);

// Capacity of the record store, in records, for `index`: 16000, 8000 or 5333.
int recordCapacity(int index);

// Channel numbers: 0 first temperature, 1 second temperature, 2 relative humidity.
inline constexpr int kChannelTemp = 0;
inline constexpr int kChannelTemp2 = 1;
inline constexpr int kChannelRh = 2;
// Whether the layout of `index` records `channel`.
bool hasChannel(int index, int channel);
bool layoutHasChannel(Layout layout, int channel);
// The report's head of value column `column` (0-based, in record order); empty when the
// model has no such column.
std::string_view channelHead(int index, int column);

struct DeviceState {
  int currDeviceId = 1;
  int prevDeviceId = 0;
  float eVersion = 2.4F;
  std::string eId;          // at most 10 characters (one token)
  std::string eDeviceName;  // at most 10 characters
  std::int32_t eLength = 0;
  std::int32_t eSampleRate = 0;
  char eUnit = 'C';
  std::uint32_t eSampleTime = 0;
  std::int32_t eValue1 = 0;
  std::int32_t eValue2 = 0;
  std::int32_t eValue3 = 0;
  // Which of eValue1..3 arrived whole; a missing or garbled one is stored as an error.
  std::array<bool, 3> eValueWhole{true, true, true};
};

inline constexpr int kScaleAll = 255;

// Recognises the model from its device name (the version suffix is cut off in place):
// sets the version and the catalogue index (the old one kept as the previous). Returns the
// index.
int recogniseModel(DeviceState& dev, std::string& name);

}  // namespace quilm
