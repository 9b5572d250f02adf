// SPDX-License-Identifier: GPL-3.0-or-later
// A recording as a data file and back: the one writer of data files (the window's Save and
// the command line's download write the same bytes) and the one way a file read becomes a
// recording (Open and the group slots).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/device/Recording.h"
#include "model/files/DataFileFormat.h"

namespace quilm::datafile {

// The header a data file of `rec` carries.
DataFileHeader headerOf(const Recording& rec);

// `rec` as a data file, dated `today` in the header. `valuesInFile`, when given, replaces
// the count of values the logger held (a file of part of a download says what it holds).
std::string writeRecording(const Recording& rec, int dateOrder, std::string_view today,
                           std::optional<std::int32_t> valuesInFile = std::nullopt);

// `rec` takes the file's description and records: the header's model, unit, interval,
// identifier and count, `path` as where the records came from, the store divided for the
// file's layout and filled with as many records as it holds. Nothing of the recording's
// previous records shows through.
void takeFileRecording(Recording& rec, const DataFileRead& read, std::string path);

}  // namespace quilm::datafile
