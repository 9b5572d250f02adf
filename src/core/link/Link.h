// SPDX-License-Identifier: GPL-3.0-or-later
// The logger link: commands out (encoder) and replies in (tokenizer and parser).
#pragma once

#include <string>
#include <string_view>

namespace quilm {

struct App;

// Encoder.
void linkInit(App& app);
// Builds the command text for `letter` in txBuf and writes it. Letters with no form for
// the current model ('A', 'R') send nothing and leave txBuf as it was. Returns whether a
// command went out (a write to a closed port counts as sent: only a reply tells).
bool sendCommand(App& app, char letter);
void txCommand(App& app, std::string_view text);
// The text sendCommand would build, without side effects on the port.
std::string buildCommand(App& app, char letter);

// Parser.
// Reads one reply line from `port` into io.rx (at most 1024 bytes, up to the carriage
// return, which is consumed). The rest of a longer line is read and dropped up to its
// carriage return, so it cannot pass for a reply of its own. Returns rxLen; 0 for an
// empty line, a time-out or a read error.
int readReplyLine(App& app, int port);
void comPortCharDetCallBack(App& app, int port);
// Parses the line just read (the name says "analysis"; it hands the line to eiPaser).
void analysisComPortData(App& app);
void eiPaser(App& app);

}  // namespace quilm
