// SPDX-License-Identifier: GPL-3.0-or-later
// The five serial parameters of the link, the communication-settings window, and the port
// auto-detection that finds a freshly plugged cable.
#pragma once

#include <string>

#include "core/base/Serial.h"
#include "core/base/state/LinkState.h"

namespace quilm {

struct App;
struct UiEvent;
class IniDocument;
struct Texts;

// The detection report, e.g. "The PC Have  COM1 and COM3 and ... , PC Select COM3 ", is
// kept within this many bytes; ports that do not fit are left out of the list.
inline constexpr std::size_t kReportMax = 127;

// The link timer's period, read from Quilm.ini ([Link] TickMilliseconds). The default
// gives a logger half a second (five ticks) to answer a setting command; a slow adapter may
// need more. Values outside the bounds are taken as the nearest bound.
inline constexpr int kTickDefaultMs = kTickMilliseconds;
inline constexpr int kTickMinMs = 50;
inline constexpr int kTickMaxMs = 1000;
int tickPeriodFrom(const IniDocument& settings);
int linkTickMilliseconds(const App& app);

// Opens `app.port.portNo` with the current settings; on success sets the time-out, empties
// both queues and registers the receive callback for carriage return. Returns the open result.
int openLinkPort(App& app);

// What the port list's items say: the device each number stands for (looked up in the
// system, which takes a while), or only the number, for lists nobody is shown.
enum class PortItems { Described, NumberOnly };

// Fills the five value lists of the communication-settings window (items carry the value
// the link uses, e.g. 9600 or parity code 0; each port item names its device unless
// `items` says otherwise) and selects the values of `app.port`.
void fillPortSettingLists(App& app, PortItems items = PortItems::Described);

// One item of the port list: "COM3 — /dev/ttyUSB0 (USB serial, FTDI FT232R, 0403:6001)".
std::string portLabel(int port, const PortInfo& info, const Texts& words);

// Appends one found port to the detection report unless the report would then exceed
// kReportMax with its ending; returns whether it was appended.
// The report's words come from `words`, English where the language file lacks them.
std::string startReport(const Texts& words);
bool appendFoundPort(std::string& report, int port, const Texts& words);
std::string finishReport(std::string report, int chosenPort, const Texts& words);

// At start-up, after the saved settings are recalled: COM1 as a mere default means no port
// was ever chosen, so the detection runs. A COM1 that the user named (environment or
// [Ports]) counts as chosen.
void choosePortAtStart(App& app);

int Get_ComPort(App& app);

int cSettingCallBack(App& app, const UiEvent& event);
int cOkCallBack(App& app, const UiEvent& event);
int cCancelCallBack(App& app, const UiEvent& event);
int cAutoCallBack(App& app, const UiEvent& event);
int pSettingCallBack(App& app, const UiEvent& event);

}  // namespace quilm
