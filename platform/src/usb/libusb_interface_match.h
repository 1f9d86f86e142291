// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Which interfaces of the devices libusb lists are ours, and what is needed
// to open one again.
//
// An instrument is matched by its hardware id (vendor and product) alone and
// gets one slot: its first interface with a bulk IN and a bulk OUT endpoint,
// whatever its class. A boot loader in DFU mode is matched by its DFU-mode
// interface (class 0xFE, subclass 1, protocol 2).
#pragma once

#include <libusb.h>

#include <cstdint>
#include <string>

#include "qv/platform/usb_bus.h"

namespace qv::platform {

inline constexpr std::uint16_t kInstrumentVendorId = 0x0483;
inline constexpr std::uint16_t kInstrumentProductId = 0x7a10;
// Full speed; what a bulk endpoint without a usable wMaxPacketSize is taken to have.
inline constexpr std::uint16_t kDefaultMaxPacket = 64;

// One interface of ours, enough to open it again.
struct LibusbCandidate {
    std::string path;
    std::string description;
    int interfaceNumber = 0;
    std::uint8_t bulkOut = 0;
    std::uint8_t bulkIn = 0;
    std::uint16_t bulkInMaxPacket = kDefaultMaxPacket;
};

// True when interface `index` of `config` is of `cls`; then `out` describes it.
bool MatchInterface(libusb_device* device, const libusb_device_descriptor& desc,
                    const libusb_config_descriptor& config, UsbInterfaceClass cls, int index,
                    LibusbCandidate& out);

// Calls visit(device, candidate) for each interface of `cls` on `device`.
template <typename Visit>
void ForEachMatchingInterface(libusb_device* device, UsbInterfaceClass cls, Visit&& visit) {
    libusb_device_descriptor desc{};
    if (libusb_get_device_descriptor(device, &desc) != 0) {
        return;
    }
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0 || config == nullptr) {
        return;
    }
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        LibusbCandidate candidate;
        if (!MatchInterface(device, desc, *config, cls, i, candidate)) {
            continue;
        }
        visit(device, candidate);
        if (cls == UsbInterfaceClass::Instrument) {
            break;  // one slot per instrument
        }
    }
    libusb_free_config_descriptor(config);
}

}  // namespace qv::platform
