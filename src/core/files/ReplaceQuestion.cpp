// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/ReplaceQuestion.h"

#include <filesystem>
#include <system_error>

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "model/base/FileIo.h"

namespace quilm {

std::optional<WriteProtected> askBeforeReplacing(App& app, const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return WriteProtected::Refuse;
  const Texts& tx = app.tx;
  // Somebody protected it on purpose: the question says so, as a file manager's would.
  if (isWriteProtected(path)) {
    const std::string second =
        orDefault(tx.wFileProtected, "is write-protected. Replace it anyway?");
    if (!app.ui.confirmPopup(tx.warn[9], tx.warn[21] + " " + path + " " + second)) {
      return std::nullopt;
    }
    return WriteProtected::Replace;
  }
  if (!app.ui.confirmPopup(tx.warn[9], tx.warn[21] + " " + path + " " + tx.warn[22])) {
    return std::nullopt;
  }
  return WriteProtected::Refuse;
}

}  // namespace quilm
