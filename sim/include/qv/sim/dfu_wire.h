// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The boot loader's own reading of the USB DFU 1.1 tables and of the DfuSe
// command set: requests, states, statuses, descriptor types and command bytes.
// The simulator decodes with these names only, never with the host's, so a
// mistake shared by both sides cannot pass every test.
#pragma once

#include <cstdint>

namespace qv::sim::dfu {

// bmRequestType of the class requests (interface recipient).
inline constexpr std::uint8_t kClassOut = 0x21;
inline constexpr std::uint8_t kClassIn = 0xA1;
// bmRequestType of the standard requests the boot loader answers.
inline constexpr std::uint8_t kStandardDeviceIn = 0x80;
inline constexpr std::uint8_t kStandardInterfaceIn = 0x81;
inline constexpr std::uint8_t kStandardInterfaceOut = 0x01;
inline constexpr std::uint8_t kGetDescriptor = 6;
inline constexpr std::uint8_t kSetInterface = 11;

enum class Request : std::uint8_t {
    Detach = 0,
    Dnload = 1,
    Upload = 2,
    GetStatus = 3,
    ClrStatus = 4,
    GetState = 5,
    Abort = 6,
};

enum class State : std::uint8_t {
    AppIdle = 0,
    AppDetach = 1,
    DfuIdle = 2,
    DnloadSync = 3,
    DnBusy = 4,
    DnloadIdle = 5,
    ManifestSync = 6,
    Manifest = 7,
    ManifestWaitReset = 8,
    UploadIdle = 9,
    DfuError = 10,
};

enum class Status : std::uint8_t {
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

// Descriptor types.
inline constexpr std::uint8_t kDeviceDescriptor = 1;
inline constexpr std::uint8_t kConfigurationDescriptor = 2;
inline constexpr std::uint8_t kStringDescriptor = 3;
inline constexpr std::uint8_t kInterfaceDescriptor = 4;
inline constexpr std::uint8_t kFunctionalDescriptor = 0x21;

inline constexpr std::uint8_t kInterfaceClassApplicationSpecific = 0xFE;
inline constexpr std::uint8_t kInterfaceSubclassDfu = 1;
inline constexpr std::uint8_t kInterfaceProtocolDfuMode = 2;

// bmAttributes of the functional descriptor.
inline constexpr std::uint8_t kCanDownload = 0x01;
inline constexpr std::uint8_t kCanUpload = 0x02;
inline constexpr std::uint8_t kManifestationTolerant = 0x04;
inline constexpr std::uint8_t kWillDetach = 0x08;

inline constexpr std::uint16_t kDfuSeVersion = 0x011A;

// DfuSe: block 0 of a download carries a command, data blocks start at 2.
inline constexpr std::uint16_t kCommandBlock = 0;
inline constexpr std::uint16_t kFirstDataBlock = 2;
inline constexpr std::uint8_t kCmdGetCommands = 0x00;
inline constexpr std::uint8_t kCmdSetAddress = 0x21;
inline constexpr std::uint8_t kCmdErase = 0x41;
inline constexpr std::uint8_t kCmdReadUnprotect = 0x92;

// Length of the GETSTATUS answer.
inline constexpr std::uint16_t kStatusLength = 6;

}  // namespace qv::sim::dfu
