// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The window's language: the user's choice from the menu, or the system's.
// It can change while the window is open: the catalogue is swapped, and
// every window gets QEvent::LanguageChange.
#pragma once

#include <QString>

class QCoreApplication;

namespace qvscope {

// "system", "en" or "zh_CN"; loads the Chinese catalogue when that is what
// the choice comes to, in place of the one loaded before, and takes it away
// for English. Returns the language used.
QString InstallTranslation(QCoreApplication& application, const QString& choice);

}  // namespace qvscope
