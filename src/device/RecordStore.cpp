#include "device/RecordStore.h"

#include "app/App.h"

namespace quilm {

RecordStore::RecordStore() : rtc(kStoreRecords), values(kStoreRecords) {}
std::span<double> channelColumn(RecordStore&, int) { return {}; }
std::span<const double> channelColumn(const RecordStore&, int) { return {}; }
void ValPtrInit(App&, int) {}
void clearLoggedData(App&) {}
void updatePoint(App&) {}
void updateAllPoint(App&) {}
int cStartCallBack(App&, const UiEvent&) { return 0; }
int cEndCallBack(App&, const UiEvent&) { return 0; }

}  // namespace quilm
