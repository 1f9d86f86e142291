// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The 32-bit result codes of the DFU engine's calls and operations, as the
// updater knows them: one success value, and failure codes of which the named
// ones below have a text of their own in the status report. Any other value
// is a failure too and keeps its number.
#pragma once

#include <cstdint>
#include <string_view>

namespace qv::dfu {

enum class DfuResult : std::uint32_t {
    Success = 0x12340000,
    UnableToLaunch = 0x12345001,  // the operation's thread could not start
    AlreadyRunning = 0x12345007,
    BadParameter = 0x12345008,
    BadStateMachine = 0x12345009,  // the device's states did not follow the protocol
    Unexpected = 0x1234500A,
    DeviceError = 0x1234500B,  // the device reported an error status
    RetryError = 0x1234500C,
    // The firmware does not support the operation; the updater reports it
    // with a message of its own, not with the status report.
    Unsupported = 0x1234500D,
    // Our own: the .dfu file could not be read or is not a valid DfuSe file.
    // The report shows it as an unknown code; the reason follows in a line
    // of its own.
    FileRefused = 0x12346001,
};

inline bool Succeeded(DfuResult result) { return result == DfuResult::Success; }

// The text the status report gives the code ("no error (!)", "Bad parameter"
// ...); empty for a code without one (Unsupported and unnamed codes).
std::string_view DfuResultText(DfuResult result);

}  // namespace qv::dfu
