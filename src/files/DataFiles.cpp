/*
 * Shortens a path to its first 36 characters for display.
 */
#include "files/DataFiles.h"

#include "app/App.h"

namespace quilm {

std::string FileNamePrintOut(std::string_view path) { return std::string(path.substr(0, 36)); }

}  // namespace quilm
