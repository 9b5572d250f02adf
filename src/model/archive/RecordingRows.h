// SPDX-License-Identifier: GPL-3.0-or-later
// The records of a recording as they are handed to the archive, read straight from its
// store: the download hands over each batch with it, the archive needs nothing else.
#pragma once

#include <cstddef>
#include <vector>

#include "model/device/Recording.h"
#include "model/files/DataFileFormat.h"

namespace quilm {

// The records at store positions `from` up to `to` (exclusive), clamped to what the store
// holds: time and the value of each channel (kAbsentValue for one the layout lacks).
std::vector<datafile::DataFileRecord> keptRecordRows(const Recording& recording, std::size_t from,
                                                     std::size_t to);

}  // namespace quilm
