// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What a user does when the system refuses a USB device for lack of
// permission: one wording for every line that says so. Where the rules are
// to be found depends on the package the caller ships in, so the caller
// names it.
#pragma once

#include <string>
#include <string_view>

namespace qv::platform {

// "install the udev rules (<rulesLocation>)", e.g. with rulesLocation
// "the installer beside this program".
std::string UsbPermissionHint(std::string_view rulesLocation);

}  // namespace qv::platform
