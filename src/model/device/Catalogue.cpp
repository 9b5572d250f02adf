// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/device/Catalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "model/device/RecordStore.h"
#include "model/local/Numbers.h"

namespace quilm {

namespace {

// Start-mode choices of the setup window, in list order.
constexpr int kModesDelayed1[] = {20, 0, 1};
// Every list starts with code 20. All but the one-entry list follow it with kStartAtDate (0).
constexpr int kModesDelayed3[] = {20, 0, 3};
constexpr int kModesFull[] = {20, 0, 2, 3, 4};
constexpr int kModesImmediate[] = {20};
constexpr int kModesRh[] = {20, 0, 2, 3};
constexpr int kModesDual[] = {20, 0, 1, 2, 4};

// Rows with no model carry this empty span, so startModes offers them nothing.
constexpr std::span<const int> kNoModes{};

using L = Layout;
using S = ChartSpan;

// channelHead splits these texts at ", ". kAirExtRh gives the three heads "Air", "Ext." and "RH%".
constexpr std::string_view kAir = "Air";
constexpr std::string_view kAirRh = "Air, RH%";
constexpr std::string_view kAirExt = "Air, Ext.";
constexpr std::string_view kAirExtRh = "Air, Ext., RH%";
constexpr std::string_view kT1T2 = "T1, T2";

// The index numbers are written into data files and name the profile sections: they are
// part of those formats and must not be renumbered.
constexpr std::array<CatalogueRow, kCatalogueSize> kRows{{
    {0, L::Temp, 0, "", kNoModel | kFixedAlarmChannel, false, 0, kNoModes, S::Standard},
    {1, L::Temp, 1, kAir, kThermistor | kFixedAlarmChannel, false, 8000, kModesDelayed1,
     S::Standard},
    {2, L::TempRh, 2, "", kNoModel | kFixedAlarmChannel, false, 0, kNoModes, S::Unchanged},
    {3, L::Temp, 1, kAir, kCelsiusRecords | kLimitsInCelsius | kFixedAlarmChannel, false, 16000,
     kModesDelayed1, S::Long},
    {4, L::TempRh, 2, kAirRh,
     kCelsiusRecords | kLimitsInCelsius | kUnitPicksAlarmChannel | kFixedAlarmChannel, false, 16000,
     kModesDelayed1, S::Standard},
    {5, L::Temp, 1, kAir, 0, false, 4000, kModesDelayed3, S::Short},
    {6, L::Temp, 1, kAir, 0, false, 8000, kModesDelayed3, S::Standard},
    {7, L::Temp, 1, kAir, 0, false, 4000, kModesDelayed3, S::Short},
    {8, L::Temp, 1, kAir, 0, false, 8000, kModesDelayed3, S::Standard},
    {9, L::TempTemp, 2, kAirExt, 0, true, 8000, kModesFull, S::Short},
    {10, L::TempTempRh, 3, kAirExtRh, 0, true, 16000, kModesFull, S::Standard},
    {11, L::TempTemp, 2, kT1T2, kT1T2Names, true, 16000, kModesFull, S::Standard},
    {12, L::TempTemp, 2, kAirExt, kTempCalibration, true, 8000, kModesFull, S::Short},
    {13, L::TempTempRh, 3, kAirExtRh, kTempCalibration, true, 16000, kModesFull, S::Standard},
    {14, L::TempTemp, 2, kT1T2, kT1T2Names, true, 16000, kModesFull, S::Standard},
    {15, L::Temp, 1, kAir, kLockedWhenSilent, false, 4000, kModesImmediate, S::Short},
    {16, L::TempTemp, 2, kAirExt, 0, true, 16000, kModesFull, S::Standard},
    {17, L::TempTempRh, 3, kAirExtRh, 0, true, 16000, kModesFull, S::Standard},
    {18, L::TempRh, 2, kAirRh, kRhCalibration, false, 16000, kModesFull, S::Standard},
    {19, L::TempRh, 2, kAirRh, 0, false, 16000, kModesRh, S::Standard},
    {20, L::TempRh, 2, kAirRh, 0, false, 16000, kModesRh, S::Standard},
    {21, L::TempTemp, 2, kAirExt, 0, true, 16000, kModesDual, S::Standard},
    {22, L::TempTempRh, 3, kAirExtRh, 0, true, 16000, kModesDual, S::Standard},
    {23, L::TempTempRh, 3, kAirExtRh, 0, true, 16000, kModesDual, S::Standard},
    {24, L::TempRh, 2, kAirRh, kCelsiusRecords | kNoSetupButton, false, 16000, kModesRh,
     S::Standard},
}};

// The model codes in their table order. KB18 is listed but matches no index.
constexpr std::array<std::string_view, 34> kModelCodes{
    "KBX01", "KB02",  "KB03",  "KB04",  "KB05", "KB06",  "KB07",  "KBX08", "KBX09",
    "KBX10", "KB11",  "KB12",  "KB13",  "KB14", "KB15",  "KB16",  "KB17",  "KB18",
    "KBX19", "KBX20", "KBX21", "KBX22", "KB23", "KBX24", "KBX25", "KBX26", "KBX27",
    "KBX28", "KBX29", "KB30",  "KBX31", "KB32", "KB33",  "KBX34"};

// The order in which a reported name is compared, with the index each code gives.
constexpr std::array<CodeIndex, 33> kMatchOrder{{
    {"KBX01", 1},  {"KB02", 1},   {"KB03", 3},   {"KB04", 4},   {"KB05", 5},   {"KB06", 5},
    {"KB07", 6},   {"KBX08", 7},  {"KBX09", 7},  {"KBX10", 8},  {"KB11", 9},   {"KB12", 9},
    {"KB13", 10},  {"KB14", 9},   {"KB15", 9},   {"KB16", 10},  {"KBX19", 12}, {"KBX20", 12},
    {"KBX21", 13}, {"KBX22", 14}, {"KB23", 11},  {"KB17", 15},  {"KBX24", 16}, {"KBX25", 16},
    {"KBX26", 17}, {"KBX27", 21}, {"KBX28", 21}, {"KBX29", 22}, {"KB30", 23},  {"KBX34", 24},
    {"KBX31", 18}, {"KB32", 19},  {"KB33", 20},
}};

// This is evaluated at compile time. Each row's index must equal its position, which lets kRows be
// indexed directly. scaleMenu must be set exactly for the two-temperature layouts. valuesPerRecord
// must be 1, 2, 2 or 3 by layout.
constexpr bool consistentRows() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const CatalogueRow& r = kRows[i];
    if (r.index != static_cast<int>(i)) return false;
    const bool twoTemps = r.layout == L::TempTemp || r.layout == L::TempTempRh;
    if (r.scaleMenu != twoTemps) return false;
    const int perRecord = r.layout == L::Temp ? 1 : r.layout == L::TempTempRh ? 3 : 2;
    // Row 0 is exempt because it carries 0 values per record.
    if (r.index != 0 && r.valuesPerRecord != perRecord) return false;
  }
  for (const CodeIndex& c : kMatchOrder) {
    if (c.code.size() > static_cast<std::size_t>(kModelCodeMax)) return false;
    // Each code must fit kModelCodeMax (5 characters). Each match must give an index in 1..24, so
    // identification never yields 0.
    if (c.index < 1 || c.index >= kCatalogueSize) return false;
  }
  return true;
}
// An edit that breaks these rules fails the build instead of misreading rows at run time.
static_assert(consistentRows(), "catalogue rows out of order or inconsistent");

constexpr bool validIndex(int index) {
  return index >= 0 && index < kCatalogueSize;
}

}  // namespace

std::span<const CatalogueRow> catalogue() {
  return kRows;
}

const CatalogueRow& catalogueRow(int index) {
  // An out-of-range index silently gets row 1, index 1's row. Callers that must tell the two apart
  // check validIndex themselves, as the functions below do.
  return validIndex(index) ? kRows[static_cast<std::size_t>(index)] : kRows[1];
}

bool hasAbility(int index, Ability ability) {
  // The validIndex test makes an out-of-range index have no abilities, rather than row 1's.
  return validIndex(index) && (catalogueRow(index).abilities & ability) != 0;
}

int LOGGER_TYPE(int index) {
  return validIndex(index) ? static_cast<int>(catalogueRow(index).layout) : 0;
}

int LOGGER_DATANUM(int index) {
  return validIndex(index) ? catalogueRow(index).valuesPerRecord : 0;
}

std::span<const std::string_view> modelCodes() {
  return kModelCodes;
}
std::span<const CodeIndex> codeMatchOrder() {
  return kMatchOrder;
}

// Codes are unique in kMatchOrder, so the search order does not change the result. An unknown or
// empty code, including "KB18", gives 1.
int indexOfModel(std::string_view code) {
  const auto* it = std::find_if(kMatchOrder.begin(), kMatchOrder.end(),
                                [code](const CodeIndex& c) { return c.code == code; });
  return it != kMatchOrder.end() ? it->index : 1;
}

std::string_view modelOfIndex(int index) {
  // The first entry in match order wins: index 9 gives "KB11", although "KB12", "KB14" and "KB15"
  // also map to 9.
  const auto* it = std::find_if(kMatchOrder.begin(), kMatchOrder.end(),
                                [index](const CodeIndex& c) { return c.index == index; });
  return it != kMatchOrder.end() ? it->code : std::string_view{};
}

// By layout rather than by values per record, so index 0 (no values) still gets the
// one-channel partition that the store gives its layout.
int recordCapacity(int index) {
  // The channels share the value area evenly; a three-channel layout leaves one spare.
  const Layout layout = catalogueRow(index).layout;
  // Every layout in the table includes the first temperature, so channels is at least 1 and the
  // division is safe. The counts are 1, 2, 2 and 3 by layout.
  int channels = 0;
  for (const int channel : {kChannelTemp, kChannelTemp2, kChannelRh}) {
    if (layoutHasChannel(layout, channel)) ++channels;
  }
  // Integer division rounds down. With three channels, the remainder of the store goes to the last
  // column, because ValPtrInit gives the last channel everything that is left.
  return kStoreRecords / channels;
}

bool hasChannel(int index, int channel) {
  return layoutHasChannel(catalogueRow(index).layout, channel);
}

bool layoutHasChannel(Layout layout, int channel) {
  // A layout value from outside the four (say, a corrupt file) records nothing.
  if (layout > L::TempTempRh) return false;
  switch (channel) {
    case kChannelTemp:
      return true;
    case kChannelTemp2:
      return layout == L::TempTemp || layout == L::TempTempRh;
    case kChannelRh:
      return layout == L::TempRh || layout == L::TempTempRh;
    default:
      return false;
  }
}

std::string_view channelHead(int index, int column) {
  if (!validIndex(index) || column < 0) return {};
  // Index 10 gives column 0 "Air", 1 "Ext.", 2 "RH%", and column 3 empty. A row with an empty text
  // returns empty for every column.
  std::string_view rest = catalogueRow(index).channels;
  for (int c = 0; !rest.empty(); ++c) {
    const std::size_t comma = rest.find(", ");
    const std::string_view head = rest.substr(0, comma);
    if (c == column) return head;
    // After the last piece, comma is npos. Breaking here avoids calling remove_prefix with npos +
    // 2.
    if (comma == std::string_view::npos) break;
    // This skips the comma and the space after it.
    rest.remove_prefix(comma + 2);
  }
  return {};
}

int recogniseModel(DeviceState& dev, std::string& name) {
  const std::size_t length = name.size();
  // A 'V' fourth from the end marks a version suffix. For "KB11V2.5", leadingNumber reads "2.5"
  // and the name is cut to "KB11", which maps to index 9.
  if (length >= 4 && name[length - 4] == 'V') {
    dev.eVersion = static_cast<float>(leadingNumber(std::string_view(name).substr(length - 3)));
    name.resize(length - 4);
  } else {
    // A name without a suffix is left as it is and gets version 2.4.
    dev.eVersion = 2.4F;
  }
  // The old index is kept before it is overwritten, so callers can compare the previous model with
  // the new one.
  dev.prevDeviceId = dev.currDeviceId;

  // An unknown code gives 1, so after this call currDeviceId always lies within 1..24.
  const int index = indexOfModel(name);
  dev.currDeviceId = index;
  return index;
}

}  // namespace quilm
