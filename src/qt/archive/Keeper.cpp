// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/archive/Keeper.h"

#include <pwd.h>
#include <unistd.h>

#include <QString>
#include <QSysInfo>
#include <vector>

namespace quilm {

std::string accountName() {
  const uid_t uid = geteuid();
  // sysconf may return -1 when it has no limit, and then the buffer starts at 1024 bytes.
  const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  int error = 0;
  // The buffer doubles for as long as getpwuid_r reports ERANGE, until it reaches 1 MiB.
  while ((error = getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (1U << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (error == 0 && found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0')
    return found->pw_name;
  // This is the fallback for a failed lookup, a missing entry or an empty name.
  return "uid " + std::to_string(uid);
}

std::string workstationName() {
  return QSysInfo::machineHostName().toStdString();
}

}  // namespace quilm
