// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The filled log lines of device discovery and of the upgrade's progress
// polling. Pure text building; the caller logs them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "qv/dfu/dfu_operation_context.h"

namespace qv::dfu {

// " Duration: HH:MM:SS" of an elapsed time. The hours wrap at 24, so a day,
// an hour, a minute and a second show as 01:01:01. A negative elapsed time
// (the clock set back) shows as 00:00:00.
std::string DurationLine(std::int64_t elapsedSeconds);

// "\rTarget NN: Upgrading - Erase Phase (P%)..." or the download phase's line;
// empty for an operation that is not a phase of an upgrade.
std::string ProgressLine(DfuOperation operation, int target, int percent);

// "Device [count]: name, having [alternates] alternate targets \n".
std::string DeviceLine(int deviceCount, std::string_view name, std::uint32_t alternateCount);

// Beside "Unable to get descriptors... Bad Firmware" when the system refused
// the device for lack of permission: the path, the system's words, the mend.
std::string NoPermissionLine(std::string_view path, std::string_view detail);

// Why a wait on a busy device gave up after its status requests stalled:
// "DFU_GETSTATUS stalled by the device 4 times while it was busy (3 are
// tolerated)". The failure line carries it after what the engine was doing.
std::string BusyStallsText(unsigned stalls, unsigned tolerated);

// "0483:df11": a vendor and product id pair as lsusb shows it.
std::string IdPairText(std::uint16_t vendorId, std::uint16_t productId);

// "file does not exist PATH \n".
std::string FileMissingLine(std::string_view path);

}  // namespace qv::dfu
