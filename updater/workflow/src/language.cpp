// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/updater/language.h"

namespace qv::updater {

std::atomic<Language> g_language{Language::English};

}  // namespace qv::updater
