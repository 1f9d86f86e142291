// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_result.h"

namespace qv::dfu {

std::string_view DfuResultText(DfuResult result) {
    switch (result) {
        case DfuResult::Success: return "no error (!)";
        case DfuResult::UnableToLaunch: return "Unable to launch operation (Thread problem)";
        case DfuResult::AlreadyRunning: return "DFU already running";
        case DfuResult::BadParameter: return "Bad parameter";
        case DfuResult::BadStateMachine: return "Bad state machine in firmware";
        case DfuResult::Unexpected: return "Unexpected error";
        case DfuResult::DeviceError: return "DFU error";
        case DfuResult::RetryError: return "Retry error";
        // Neither code has a fixed text: the session explains a refused file through the context's
        // failure text and logs its own message for Unsupported.
        case DfuResult::Unsupported:
        case DfuResult::FileRefused: return {};
    }
    return {};
}

}  // namespace qv::dfu
