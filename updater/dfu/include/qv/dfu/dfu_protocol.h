// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The USB DFU 1.1 vocabulary and the DfuSe commands: class requests, device
// states and statuses, each defined once here with its name, so that the
// engine, the simulator's boot loader and the status report speak of the same
// values.
//
// The enums have fixed underlying types because a device may report any byte:
// a value outside the named ones is still carried (and shown as unknown),
// never replaced.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qv::dfu {

// bRequest of the DFU class requests (interface recipient).
enum class DfuRequest : std::uint8_t {
    Detach = 0,
    Download = 1,
    Upload = 2,
    GetStatus = 3,
    ClearStatus = 4,
    GetState = 5,
    Abort = 6,
};

// bState, in the standard numbering.
enum class DfuState : std::uint8_t {
    AppIdle = 0,
    AppDetach = 1,
    DfuIdle = 2,
    DownloadSync = 3,
    DownloadBusy = 4,
    DownloadIdle = 5,
    ManifestSync = 6,
    Manifest = 7,
    ManifestWaitReset = 8,
    UploadIdle = 9,
    Error = 10,
};

// bStatus, in the standard numbering.
enum class DfuStatus : std::uint8_t {
    Ok = 0x00,
    ErrTarget = 0x01,
    ErrFile = 0x02,
    ErrWrite = 0x03,
    ErrErase = 0x04,
    ErrCheckErased = 0x05,
    ErrProg = 0x06,
    ErrVerify = 0x07,
    ErrAddress = 0x08,
    ErrNotDone = 0x09,
    ErrFirmware = 0x0A,
    ErrVendor = 0x0B,
    ErrUsbReset = 0x0C,
    ErrPowerOnReset = 0x0D,
    ErrUnknown = 0x0E,
    ErrStalledPacket = 0x0F,
};

// First byte of a DfuSe command. All but GetCommands travel as a download of
// block 0; GetCommands is the upload of block 0, whose reply lists them.
enum class DfuseCommand : std::uint8_t {
    GetCommands = 0x00,
    SetAddressPointer = 0x21,
    Erase = 0x41,
    ReadUnprotect = 0x92,
};

// DfuSe block numbering: block 0 carries commands, block 1 is unused, data
// block n lands at address pointer + (n - 2) * transfer size.
inline constexpr std::uint16_t kDfuseCommandBlock = 0;
inline constexpr std::uint16_t kDfuseFirstDataBlock = 2;

// The names; an empty view for a value outside the enum.
// Requests: "DFU_DETACH" ... "DFU_ABORT".
std::string_view DfuRequestName(DfuRequest request);
// States as the status report names them: "STATE_IDLE" ... "STATE_DFU_ERROR".
std::string_view DfuStateName(DfuState state);
// Statuses as the status report names them: "STATUS_OK" ... "STATUS_errSTALLEDPKT".
std::string_view DfuStatusName(DfuStatus status);
// "GET_COMMANDS", "SET_ADDRESS_POINTER", "ERASE", "READ_UNPROTECT".
std::string_view DfuseCommandName(DfuseCommand command);

// The download payloads of the DfuSe commands (addresses little-endian).
std::array<std::uint8_t, 5> SetAddressPointerCommand(std::uint32_t address);
std::array<std::uint8_t, 5> EraseSectorCommand(std::uint32_t sectorAddress);
std::array<std::uint8_t, 1> MassEraseCommand();
std::array<std::uint8_t, 1> ReadUnprotectCommand();

}  // namespace qv::dfu
