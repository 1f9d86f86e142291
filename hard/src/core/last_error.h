// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// How the latest export on a device ended, as QVGetLastError hands it out.
//
// Only the export shim writes it, once per export; the device's own thread
// reads it (calls for one device never overlap, see core/device.h).
#pragma once

#include <cstdint>

#include "QVHardDll.h"
#include "qv/platform/status.h"

namespace qv::hard {

struct LastError {
    platform::Status status = platform::Status::Ok;
    char reason[QV_ERROR_TEXT_SIZE] = {};  // NUL-terminated; empty after a success
};

// Ok and no reason after a success; otherwise `reason`, or when the call met
// no reason line, words built from the status alone.
void RecordLastError(LastError& record, platform::Status status, const char* reason) noexcept;

// QVGetLastError's copy: the status code, and the reason into `text` (cut to
// `size` - 1 bytes and NUL-terminated) when there is room for it.
std::int32_t CopyLastError(const LastError& record, char* text, std::uint32_t size) noexcept;

}  // namespace qv::hard
