// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_protocol.h"

namespace qv::dfu {

namespace {

// The shifts pick out the address bytes low byte first, whatever the host's own byte order.
// Address 0x08004000, for example, gives the command code followed by 00 40 00 08.
std::array<std::uint8_t, 5> CommandWithAddress(DfuseCommand command, std::uint32_t address) {
    return {static_cast<std::uint8_t>(command), static_cast<std::uint8_t>(address),
            static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address >> 16),
            static_cast<std::uint8_t>(address >> 24)};
}

}  // namespace

std::string_view DfuRequestName(DfuRequest request) {
    switch (request) {
        case DfuRequest::Detach: return "DFU_DETACH";
        case DfuRequest::Download: return "DFU_DNLOAD";
        case DfuRequest::Upload: return "DFU_UPLOAD";
        case DfuRequest::GetStatus: return "DFU_GETSTATUS";
        case DfuRequest::ClearStatus: return "DFU_CLRSTATUS";
        case DfuRequest::GetState: return "DFU_GETSTATE";
        case DfuRequest::Abort: return "DFU_ABORT";
    }
    return {};
}

// DecodeStatusReply casts a raw byte from the device to DfuState without a range check, so a value
// outside the list can arrive here. It reaches the last return and StateLine then prints its
// number.
std::string_view DfuStateName(DfuState state) {
    switch (state) {
        case DfuState::AppIdle: return "STATE_IDLE";
        case DfuState::AppDetach: return "STATE_DETACH";
        case DfuState::DfuIdle: return "STATE_DFU_IDLE";
        case DfuState::DownloadSync: return "STATE_DFU_DOWNLOAD_SYNC";
        case DfuState::DownloadBusy: return "STATE_DFU_DOWNLOAD_BUSY";
        case DfuState::DownloadIdle: return "STATE_DFU_DOWNLOAD_IDLE";
        case DfuState::ManifestSync: return "STATE_DFU_MANIFEST_SYNC";
        case DfuState::Manifest: return "STATE_DFU_MANIFEST";
        case DfuState::ManifestWaitReset: return "STATE_DFU_MANIFEST_WAIT_RESET";
        case DfuState::UploadIdle: return "STATE_DFU_UPLOAD_IDLE";
        case DfuState::Error: return "STATE_DFU_ERROR";
    }
    return {};
}

// The same holds for the status byte: an unlisted value gives an empty view and StatusLine falls
// back to the number.
std::string_view DfuStatusName(DfuStatus status) {
    switch (status) {
        case DfuStatus::Ok: return "STATUS_OK";
        case DfuStatus::ErrTarget: return "STATUS_errTARGET";
        case DfuStatus::ErrFile: return "STATUS_errFILE";
        case DfuStatus::ErrWrite: return "STATUS_errWRITE";
        case DfuStatus::ErrErase: return "STATUS_errERASE";
        case DfuStatus::ErrCheckErased: return "STATUS_errCHECK_ERASE";
        case DfuStatus::ErrProg: return "STATUS_errPROG";
        case DfuStatus::ErrVerify: return "STATUS_errVERIFY";
        case DfuStatus::ErrAddress: return "STATUS_errADDRESS";
        case DfuStatus::ErrNotDone: return "STATUS_errNOTDONE";
        case DfuStatus::ErrFirmware: return "STATUS_errFIRMWARE";
        case DfuStatus::ErrVendor: return "STATUS_errVENDOR";
        case DfuStatus::ErrUsbReset: return "STATUS_errUSBR";
        case DfuStatus::ErrPowerOnReset: return "STATUS_errPOR";
        case DfuStatus::ErrUnknown: return "STATUS_errUNKNOWN";
        case DfuStatus::ErrStalledPacket: return "STATUS_errSTALLEDPKT";
    }
    return {};
}

std::string_view DfuseCommandName(DfuseCommand command) {
    switch (command) {
        case DfuseCommand::GetCommands: return "GET_COMMANDS";
        case DfuseCommand::SetAddressPointer: return "SET_ADDRESS_POINTER";
        case DfuseCommand::Erase: return "ERASE";
        case DfuseCommand::ReadUnprotect: return "READ_UNPROTECT";
    }
    return {};
}

std::array<std::uint8_t, 5> SetAddressPointerCommand(std::uint32_t address) {
    return CommandWithAddress(DfuseCommand::SetAddressPointer, address);
}

std::array<std::uint8_t, 5> EraseSectorCommand(std::uint32_t sectorAddress) {
    return CommandWithAddress(DfuseCommand::Erase, sectorAddress);
}

// Uses the same command code as EraseSectorCommand. In DfuSe the length alone tells the two apart:
// five bytes erase one sector, one byte erases everything, so the address must not be dropped from
// a sector erase.
std::array<std::uint8_t, 1> MassEraseCommand() { return {static_cast<std::uint8_t>(DfuseCommand::Erase)}; }

std::array<std::uint8_t, 1> ReadUnprotectCommand() {
    return {static_cast<std::uint8_t>(DfuseCommand::ReadUnprotect)};
}

}  // namespace qv::dfu
