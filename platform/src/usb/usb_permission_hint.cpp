// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/platform/usb_permission_hint.h"

namespace qv::platform {

std::string UsbPermissionHint(std::string_view rulesLocation) {
    return "install the udev rules (" + std::string(rulesLocation) + ")";
}

}  // namespace qv::platform
