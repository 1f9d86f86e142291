// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/platform/usb_path.h"

#include <cstdio>

namespace qv::platform {

// For example, ids 0483 and 7a10 on bus 1, ports 2 and 3, interface 0 give
// usb#vid_0483&pid_7a10#bus1-port2.3#if0. The ids are padded to four hex digits.
std::string UsbInterfacePath(std::uint16_t vendorId, std::uint16_t productId, std::uint8_t bus,
                             const std::vector<std::uint8_t>& ports, std::uint8_t deviceAddress,
                             std::uint8_t interfaceNumber) {
    char head[32];
    std::snprintf(head, sizeof head, "usb#vid_%04x&pid_%04x#", vendorId, productId);
    std::string path = head;
    path += "bus" + std::to_string(bus) + "-";
    // Without ports the address tells devices apart, but it usually changes when the device is
    // plugged in again, and the path with it.
    if (ports.empty()) {
        path += "addr" + std::to_string(deviceAddress);
    } else {
        path += "port";
        for (std::size_t i = 0; i < ports.size(); ++i) {
            if (i != 0) {
                path += '.';
            }
            path += std::to_string(ports[i]);
        }
    }
    return path + "#if" + std::to_string(interfaceNumber);
}

}  // namespace qv::platform
