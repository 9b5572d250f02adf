// The last logger setting per model, kept in QuilmSetting.ini.
#pragma once

namespace quilm {

struct App;

void SaveLogSetting2File(App& app);
void RecallLogSetting(App& app);

}  // namespace quilm
