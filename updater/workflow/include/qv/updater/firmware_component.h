// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// One of the instrument's two firmware parts as the workflow tracks it.
#pragma once

#include <cstdint>
#include <string>

namespace qv::updater {

struct FirmwareComponent {
    std::int32_t deviceVersion = 0;     // what the instrument runs
    std::int32_t availableVersion = 0;  // what the service or the local file offers
    std::string downloadUrl;            // service mode only
};

// Index into the workflow's two components.
enum ComponentIndex : int { kArm = 0, kFpga = 1 };

}  // namespace qv::updater
