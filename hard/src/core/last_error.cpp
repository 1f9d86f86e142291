// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "core/last_error.h"

#include <cstdio>

namespace qv::hard {
namespace {

using platform::Status;

// The ABI's numbers are the vocabulary's order; a new status needs its code.
static_assert(static_cast<int>(Status::Ok) == QV_STATUS_OK);
static_assert(static_cast<int>(Status::NoDevice) == QV_STATUS_NO_DEVICE);
static_assert(static_cast<int>(Status::Permission) == QV_STATUS_PERMISSION);
static_assert(static_cast<int>(Status::Busy) == QV_STATUS_BUSY);
static_assert(static_cast<int>(Status::Unreachable) == QV_STATUS_UNREACHABLE);
static_assert(static_cast<int>(Status::OpenFailed) == QV_STATUS_OPEN_FAILED);
static_assert(static_cast<int>(Status::Timeout) == QV_STATUS_TIMEOUT);
static_assert(static_cast<int>(Status::Stall) == QV_STATUS_STALL);
static_assert(static_cast<int>(Status::Overflow) == QV_STATUS_OVERFLOW);
static_assert(static_cast<int>(Status::Disconnected) == QV_STATUS_DISCONNECTED);
static_assert(static_cast<int>(Status::TransferFailed) == QV_STATUS_TRANSFER_FAILED);
static_assert(static_cast<int>(Status::NotConnected) == QV_STATUS_NOT_CONNECTED);
static_assert(static_cast<int>(Status::ShortReply) == QV_STATUS_SHORT_REPLY);
static_assert(static_cast<int>(Status::WrongReply) == QV_STATUS_WRONG_REPLY);
static_assert(static_cast<int>(Status::BadArgument) == QV_STATUS_BAD_ARGUMENT);

}  // namespace

void RecordLastError(LastError& record, Status status, const char* reason) noexcept {
    record.status = status;
    if (status == Status::Ok) {
        record.reason[0] = '\0';
    } else if (reason != nullptr && reason[0] != '\0') {
        std::snprintf(record.reason, sizeof record.reason, "%s", reason);
    } else if (status == Status::BadArgument) {
        std::snprintf(record.reason, sizeof record.reason,
                      "refused before any traffic: a buffer is missing, or a guard, channel or value is wrong");
    } else {
        std::snprintf(record.reason, sizeof record.reason, "the exchange %s", platform::StatusText(status));
    }
}

std::int32_t CopyLastError(const LastError& record, char* text, std::uint32_t size) noexcept {
    if (text != nullptr && size > 0) std::snprintf(text, size, "%s", record.reason);
    return static_cast<std::int32_t>(record.status);
}

}  // namespace qv::hard
