// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The updater's window icon, drawn at start in the sizes window managers ask
// for, so that no image file has to ship with the program.
#pragma once

#include <QIcon>

namespace qv::updater {

QIcon MakeWindowIcon();

}  // namespace qv::updater
