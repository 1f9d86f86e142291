// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the updater sees of a running DFU operation: which operation, how far
// it has got, the device's last status and state, the step the engine was
// taking, and the result code. The engine fills it; the updater polls it and
// prints it in the status report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "qv/dfu/dfu_protocol.h"
#include "qv/dfu/dfu_result.h"

namespace qv::dfu {

// The operation numbers. The updater launches Return, Erase and Upgrade (the
// erase and the download phase of an upgrade); Detach and Upload are named in
// the status report only.
enum class DfuOperation : std::uint32_t {
    Detach = 0,
    Return = 1,  // back to the application
    Upload = 2,
    Erase = 3,
    Upgrade = 4,  // the download phase
};

// "DETACH", "RETURN", "UPLOAD", "ERASE", "UPGRADE"; empty for other numbers.
std::string_view DfuOperationName(DfuOperation operation);

// The step the engine is taking within an operation, as the status report
// names it.
enum class DfuOperationRequest : std::uint32_t {
    GetDeviceDescriptor = 0x02000000,
    GetDfuDescriptor = 0x03000000,
    GetStringDescriptor = 0x04000000,
    GetConfigurationCount = 0x05000000,
    GetConfigurationDescriptor = 0x06000000,
    GetInterfaceCount = 0x07000000,
    GetAlternateCount = 0x08000000,
    GetInterfaceDescriptor = 0x09000000,
    OpenDevice = 0x0A000000,
    CloseDevice = 0x0B000000,
    Detach = 0x0C000000,
    Download = 0x0D000000,
    Upload = 0x0E000000,
    GetStatus = 0x0F000000,
    ClearStatus = 0x10000000,
    GetState = 0x11000000,
    Abort = 0x12000000,
    SelectTarget = 0x13000000,
    AwaitUnplug = 0x14000000,
    AwaitPlug = 0x15000000,
    IdentifyAfterReenumeration = 0x16000000,
};

// "Getting Device Descriptor." ... "Identifying device after reenumeration.";
// empty for other codes.
std::string_view DfuOperationRequestText(DfuOperationRequest request);

struct DfuOperationContext {
    DfuOperation operation = DfuOperation::Detach;
    std::string devicePath;
    std::uint8_t percent = 0;  // 0..100, never going back within an operation
    std::uint16_t transferSize = 0;
    DfuStatus dfuStatus = DfuStatus::Ok;  // of the last GETSTATUS reply
    DfuState dfuState = DfuState::AppIdle;
    DfuOperationRequest currentRequest{};
    std::uint32_t currentBlock = 0;
    std::uint32_t currentLength = 0;
    DfuResult errorCode = DfuResult::Success;
    // What the engine was doing and what the device answered when the
    // operation failed, in words: the log line beside the status report.
    std::string failure;
};

}  // namespace qv::dfu
