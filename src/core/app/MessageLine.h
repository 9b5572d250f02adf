// The main window's message line: where every part reports progress and warnings.
#pragma once

#include <string_view>

namespace quilm {

struct App;
struct UiEvent;

inline constexpr int kColorMessage = 0x0000FF;
inline constexpr int kColorWarning = 0xFF0000;

// `text` in the message line: blue for progress, red for warnings.
void sendUserMessage(App& app, std::string_view text);
void sendWarnMessage(App& app, std::string_view text);
// A control's hint: `text` in the message line while the control has the focus.
void showFocusHint(App& app, const UiEvent& event, std::string_view text);

}  // namespace quilm
