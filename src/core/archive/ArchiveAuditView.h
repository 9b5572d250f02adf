// SPDX-License-Identifier: GPL-3.0-or-later
// The archive window's audit trail: the commands sent to the chosen logger, with who sent
// them and whether the logger confirmed them, and its export to a file.
#pragma once

namespace quilm {

struct App;
struct UiEvent;

// Reads the chosen logger's trail (by its identifier) and shows it; none chosen, empty.
void showChosenAudit(App& app);

int cArchiveAuditExportCallBack(App& app, const UiEvent& event);

}  // namespace quilm
