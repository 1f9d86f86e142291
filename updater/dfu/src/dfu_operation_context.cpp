// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_operation_context.h"

namespace qv::dfu {

std::string_view DfuOperationName(DfuOperation operation) {
    switch (operation) {
        case DfuOperation::Detach: return "DETACH";
        case DfuOperation::Return: return "RETURN";
        case DfuOperation::Upload: return "UPLOAD";
        case DfuOperation::Erase: return "ERASE";
        case DfuOperation::Upgrade: return "UPGRADE";
    }
    // A value without a case yields an empty view whose data pointer is null, so test empty() or
    // copy it into a string before using it as C text.
    return {};
}

std::string_view DfuOperationRequestText(DfuOperationRequest request) {
    using R = DfuOperationRequest;
    // There is no default label, so a compiler with switch warnings on can point here when the
    // enum gains a value that has no text yet.
    switch (request) {
        case R::GetDeviceDescriptor: return "Getting Device Descriptor.";
        case R::GetDfuDescriptor: return "Getting DFU Descriptor.";
        case R::GetStringDescriptor: return "Getting String Descriptor.";
        case R::GetConfigurationCount: return "Getting amount of configurations.";
        case R::GetConfigurationDescriptor: return "Getting Configuration Descriptor.";
        case R::GetInterfaceCount: return "Getting amount of interfaces.";
        case R::GetAlternateCount: return "Getting amount of alternates.";
        case R::GetInterfaceDescriptor: return "Getting interface Descriptor.";
        case R::OpenDevice: return "Opening device.";
        case R::CloseDevice: return "Closing device.";
        case R::Detach: return "Detach Request.";
        case R::Download: return "Download Request.";
        case R::Upload: return "Upload Request.";
        case R::GetStatus: return "Get Status Request.";
        case R::ClearStatus: return "Clear Status Request.";
        case R::GetState: return "Get State Request.";
        case R::Abort: return "Abort Request.";
        case R::SelectTarget: return "Selecting target.";
        case R::AwaitUnplug: return "Awaiting UNPLUG EVENT.";
        case R::AwaitPlug: return "Awaiting PLUG EVENT.";
        case R::IdentifyAfterReenumeration: return "Identifying device after reenumeration.";
    }
    return {};
}

}  // namespace qv::dfu
