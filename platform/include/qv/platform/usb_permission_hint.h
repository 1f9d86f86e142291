// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What a user does when the system refuses a USB device for lack of
// permission: one text for every line that says so.
#pragma once

namespace qv::platform {

inline constexpr const char* kInstallUdevRulesHint =
    "install the udev rules (Driver/linux/install-udev-rules.sh beside LyraAutoUpdate, or see docs/updater.md)";

}  // namespace qv::platform
