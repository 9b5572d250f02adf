// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file whole and writing one atomically: the one reader and the one writer of
// every file the program opens or saves (data files, spreadsheets, profiles, Quilm.ini).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quilm {

// No file the program reads comes near this (16000 records take under a megabyte).
inline constexpr std::size_t kFileReadLimit = std::size_t{64} << 20;

// Why a reading failed: 0 when it did not, an errno value, or one of these.
inline constexpr int kReadNotRegular = -1;  // a device, a pipe or a socket: never opened
inline constexpr int kReadTooLarge = -2;    // larger than the limit

// A file's bytes. Only regular files are read, and none is opened in a way that could
// wait for a writer; a reading that fails midway is a failure, never a shorter file.
// Returns 0 or why not (above).
int readWholeFile(const std::string& path, std::string& bytes, std::size_t limit = kFileReadLimit);

// The words of the C library for an errno value.
std::string systemReason(int error);
// Why readWholeFile() failed, in the command line's words (the windows use the language
// file's).
std::string readFailureReason(int why);

// Whether a file that is there may be replaced although it is write-protected.
enum class WriteProtected { Refuse, Replace };

// Whether `path` names a file that is there and write-protected (no write permission
// for anybody, or none for this user).
bool isWriteProtected(const std::string& path);

// Writes `bytes` to `path` so that the path holds either its old content or all of the
// new: written to a temporary file in the same folder, flushed to the disk and moved over
// it. A link keeps pointing at the file it names, which is what gets replaced. Temporary
// files that a killed run of the program left in that folder are removed first.
// Returns "" or why not.
std::string writeFileAtomically(const std::string& path, std::string_view bytes,
                                WriteProtected protectedFile = WriteProtected::Refuse);

// How many files this process has written so far; what was read of a file before a write
// may be out of date after it.
unsigned long filesWritten();

// Whether `name` (a file name without folder) is one of the program's temporary files,
// and the process that made it; 0 when it is none.
long temporaryFileOwner(std::string_view name);

}  // namespace quilm
