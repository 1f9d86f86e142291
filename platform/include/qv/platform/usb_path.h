// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The interface path the USB backends give an interface:
//
//   usb#vid_0483&pid_7a10#bus1-port1.4#if0
//
// VID and PID in lower-case hexadecimal (so the instrument's paths contain the
// hardware-id text "vid_0483&pid_7a10"), then the bus number and the port
// chain from the root hub (unique per physical device while it stays on that
// port; "addrN" with the device address when there is no chain), then the
// interface number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::platform {

std::string UsbInterfacePath(std::uint16_t vendorId, std::uint16_t productId, std::uint8_t bus,
                             const std::vector<std::uint8_t>& ports, std::uint8_t deviceAddress,
                             std::uint8_t interfaceNumber);

}  // namespace qv::platform
