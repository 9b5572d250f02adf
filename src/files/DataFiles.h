// Logged-data text files and the shortened display form of a path.
#pragma once

#include <string>
#include <string_view>

namespace quilm {

struct App;

struct FileState {
  std::string fileName;  // path of the last data file chosen in a file dialog
};

// A path shortened to at most 36 characters for display.
std::string FileNamePrintOut(std::string_view path);

}  // namespace quilm
