// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A picture of the main window as it opens, for the documentation and for
// checking the layout on machines without a display.
#pragma once

#include <string>

#include "window_context.h"

namespace qv::updater {

// Builds the main dialog (in the options' language, Start not pressed),
// renders it without showing it and writes it as PNG to `path`. Needs a
// QApplication. 0 on success, 1 when the file cannot be written.
int SaveWindowScreenshot(const WindowContext& context, const std::string& path);

}  // namespace qv::updater
