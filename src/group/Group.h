// The group window: up to eight saved data files overlaid in one chart.
#pragma once

namespace quilm {

struct App;

void getDefaultMSetting(App& app);

}  // namespace quilm
