/*
 * Answers every catalogue query with a fixed value for any index: no rows, abilities or model
 * codes, one shared "Air" row, layout 0 with one value per record, index 1 for any model text and
 * room for 16000 records. Device-mode checks report 1, and the device updates change nothing.
 */
#include "device/Catalogue.h"

#include "app/App.h"

namespace quilm {

std::span<const CatalogueRow> catalogue() { return {}; }
const CatalogueRow& catalogueRow(int) { static const CatalogueRow row{1, Layout::Temp, 1, "Air", 0, false}; return row; }
bool hasAbility(int, Ability) { return false; }
int LOGGER_TYPE(int) { return 0; }
int LOGGER_DATANUM(int) { return 1; }
std::span<const std::string_view> modelCodes() { return {}; }
std::span<const CodeIndex> codeMatchOrder() { return {}; }
int indexOfModel(std::string_view) { return 1; }
std::string_view modelOfIndex(int) { return {}; }
int recordCapacity(int) { return 16000; }
int chkDeviceMode(App&, std::string&) { return 1; }
void updateDeviceName(App&) {}
void updateId(App&) {}
void updateSchedule(App&) {}
void updateUnit(App&, char) {}
std::string whoAreYou(App&) { return {}; }

}  // namespace quilm
