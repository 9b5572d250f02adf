// SPDX-License-Identifier: GPL-3.0-or-later
// What the link keeps between a command and its reply: the last command text and the
// reply line being read.
#pragma once

#include <string>

#include "model/link/Tokenizer.h"

namespace quilm {

struct LinkIo {
  std::string txBuf;  // text of the last command built
  RxBuffer rx;
};

}  // namespace quilm
