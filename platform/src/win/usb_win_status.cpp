// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "usb_win_status.h"

namespace qv::platform {

// Sorts Win32 error codes into the seam's statuses, by one table for transfers and another for
// opens, and words a failed call for reason lines. The same code can differ between the tables:
// file not found is Disconnected during a transfer but NoDevice at an open.
Status WinTransferStatus(Win32Error error) {
    namespace e = win32_error;
    switch (error) {
        case e::kSemTimeout:
        case e::kOperationAborted: return Status::Timeout;
        case e::kGenFailure: return Status::Stall;
        case e::kMoreData: return Status::Overflow;
        case e::kBadCommand:
        case e::kDeviceNotConnected:
        case e::kNoSuchDevice:
        case e::kFileNotFound:
        case e::kInvalidHandle: return Status::Disconnected;
        default: return Status::TransferFailed;
    }
}

Status WinOpenStatus(Win32Error error) {
    namespace e = win32_error;
    switch (error) {
        case e::kFileNotFound:
        case e::kPathNotFound:
        case e::kNoSuchDevice:
        case e::kDeviceNotConnected: return Status::NoDevice;
        case e::kAccessDenied:
        case e::kSharingViolation: return Status::Busy;
        default: return Status::OpenFailed;
    }
}

// Error 5 from CreateFile gives "CreateFile: Access is denied (error 5)" on an English system;
// with no system words it is "CreateFile: (error 5)".
std::string WinCallFailureText(WindowsUsbCalls& calls, const char* call, Win32Error error) {
    std::string text = std::string(call) + ": ";
    const std::string words = calls.ErrorText(error);
    if (!words.empty()) {
        text += words + " ";
    }
    return text + "(error " + std::to_string(error) + ")";
}

}  // namespace qv::platform
