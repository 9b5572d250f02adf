// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base/FileIo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace quilm {

namespace fs = std::filesystem;

namespace {

// Every temporary file of the writer begins with this, after a dot that hides it. The
// name is short and independent of the target's, so that a target whose name is as long
// as the file system allows can still be written.
constexpr std::string_view kTemporaryMark = "quilm-";

unsigned long writeCount = 0;

bool writeAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ::ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

fs::path folderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// A name in `folder` that no other file has, created empty; -1 and `error` if none.
int createTemporary(const fs::path& folder, fs::path& created, int& error) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    created = folder / ("." + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
                        std::to_string(serial++));
    const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  error = errno;
  return -1;
}

bool processRuns(long pid) {
  return ::kill(static_cast<::pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// A kill or a power cut between creating a temporary file and moving it over its target
// leaves it behind; nobody else would ever remove it.
void removeStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const long owner = temporaryFileOwner(it->path().filename().string());
    if (owner <= 0 || owner == ::getpid() || processRuns(owner)) continue;
    std::error_code ignored;
    if (it->symlink_status(ignored).type() == fs::file_type::regular) {
      fs::remove(it->path(), ignored);
    }
  }
}

// The file a path finally names when it is a link (also a link to a file not yet there),
// so that writing replaces that file and the link stays.
fs::path followLinks(fs::path target) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) break;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : folderOf(target) / next;
  }
  return target;
}

}  // namespace

std::string systemReason(int error) {
  return std::generic_category().message(error);
}

int readWholeFile(const std::string& path, std::string& bytes, std::size_t limit) {
  bytes.clear();
  // Checked before opening: opening a pipe waits for a writer, and opening a device may
  // act on it.
  struct ::stat before {};
  if (::stat(path.c_str(), &before) != 0) return errno;
  if (S_ISDIR(before.st_mode)) return EISDIR;
  if (!S_ISREG(before.st_mode)) return kReadNotRegular;
  // Without blocking all the same, in case the name was given to a pipe in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  int why = 0;
  struct ::stat opened {};
  if (::fstat(fd, &opened) != 0) {
    why = errno;
  } else if (!S_ISREG(opened.st_mode)) {
    why = S_ISDIR(opened.st_mode) ? EISDIR : kReadNotRegular;
  } else if (static_cast<std::uintmax_t>(opened.st_size) > limit) {
    why = kReadTooLarge;
  }
  char buffer[1 << 16];
  while (why == 0) {
    const ::ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = errno;
      break;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read.
    if (bytes.size() > limit) why = kReadTooLarge;
  }
  ::close(fd);
  if (why != 0) bytes.clear();
  return why;
}

bool isWriteProtected(const std::string& path) {
  struct ::stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

unsigned long filesWritten() {
  return writeCount;
}

long temporaryFileOwner(std::string_view name) {
  // ".quilm-<pid>-<n>", and ".<target>.quilm-<pid>-<n>" of earlier versions.
  if (name.size() < 2 || name.front() != '.') return 0;
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || name[mark - 1] != '.') return 0;
  const std::string_view rest = name.substr(mark + kTemporaryMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
  const auto digits = [](std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const std::string_view pid = rest.substr(0, dash);
  if (!digits(pid) || !digits(rest.substr(dash + 1)) || pid.size() > 9) return 0;
  return std::stol(std::string(pid));
}

std::string writeFileAtomically(const std::string& path, std::string_view bytes,
                                WriteProtected protectedFile) {
  std::error_code ec;
  const fs::path target = followLinks(fs::path(path));
  const fs::file_status status = fs::status(target, ec);
  if (fs::exists(status)) {
    // Moving a file over a folder or a device would replace it instead of writing to it.
    if (fs::is_directory(status)) return systemReason(EISDIR);
    if (!fs::is_regular_file(status)) return systemReason(EINVAL);
    if (protectedFile == WriteProtected::Refuse && isWriteProtected(target.string())) {
      return systemReason(EACCES);
    }
  }

  const fs::path folder = folderOf(target);
  removeStaleTemporaries(folder);
  fs::path temporary;
  int error = 0;
  const int fd = createTemporary(folder, temporary, error);
  if (fd < 0) return systemReason(error);
  // The replaced file's permissions stay; a new one gets the user's usual ones.
  if (fs::exists(status)) ::fchmod(fd, static_cast<::mode_t>(status.permissions()));
  bool written = writeAll(fd, bytes, error);
  if (written && ::fsync(fd) != 0) {
    error = errno;
    written = false;
  }
  if (::close(fd) != 0 && written) {
    error = errno;
    written = false;
  }
  if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
    written = false;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return systemReason(error);
  }
  ++writeCount;
  // The move itself reaches the disk with the folder.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

std::string readFailureReason(int why) {
  switch (why) {
    case kReadNotRegular:
      return "not a regular file (a device, a pipe or a socket)";
    case kReadTooLarge:
      return "larger than " + std::to_string(kFileReadLimit >> 20) +
             " MiB, too large for a data file";
    default:
      return systemReason(why);
  }
}

}  // namespace quilm
