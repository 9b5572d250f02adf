// The logger link: commands out (encoder) and replies in (tokenizer and parser).
#pragma once

#include <string>
#include <string_view>

#include "link/Tokenizer.h"

namespace quilm {

struct App;

inline constexpr int kCommandMax = 127;

struct LinkIo {
  std::string txBuf;  // text of the last command built
  RxBuffer rx;
};

// Encoder.
void linkInit(App& app);
// Builds the command text for `letter` in txBuf and writes it. Letters with no form for
// the current model ('A', 'R') send nothing.
void sendCommand(App& app, char letter);
void txCommand(App& app, std::string_view text);
// The text sendCommand would build, without side effects on the port.
std::string buildCommand(App& app, char letter);

// Parser.
void comPortCharDetCallBack(App& app, int port);
void analysisComPortData(App& app);
void eiPaser(App& app);

}  // namespace quilm
