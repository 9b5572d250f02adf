// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers read from text the way strtod and atof read them, but independent of the
// process locale: the windows' run-time may switch LC_NUMERIC to a decimal comma, while
// loggers and our files always write a point.
#pragma once

#include <string_view>

namespace quilm {

struct LeadingNumber {
  double value = 0.0;
  bool trailing = false;  // text followed the number, or there was no number (value 0.0)
};

// The longest decimal number at the start of `s` (no leading blanks), the value strtod gives
// in the C locale, "Inf", "NaN" and hexadecimal ("0x10" is 16) included; too large becomes
// infinity, too small zero.
LeadingNumber parseNumber(std::string_view s);
// atof: leading blanks skipped, 0.0 when no number starts the text.
double leadingNumber(std::string_view text);

}  // namespace quilm
