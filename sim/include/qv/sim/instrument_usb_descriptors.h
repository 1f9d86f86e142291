// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The descriptors the simulated instrument shows a host: a full-speed vendor
// device (VID 0483, PID 7a10) whose interface has one bulk OUT and one bulk
// IN endpoint of 64 bytes. Test beds also give it other interface shapes,
// the ones a host's interface matching has to cope with.
#pragma once

#include <cstdint>
#include <vector>

namespace qv::sim {

inline constexpr std::uint16_t kInstrumentVendorId = 0x0483;
inline constexpr std::uint16_t kInstrumentProductId = 0x7a10;
inline constexpr std::uint16_t kFullSpeedMaxPacket = 64;

// How the instrument presents its interfaces.
struct InstrumentInterfaceShape {
    std::uint8_t interfaceClass = 0xFF;
    // A second interface with its own bulk IN and OUT endpoints after the first.
    bool secondBulkInterface = false;
    // An interface without bulk endpoints before the bulk one.
    bool leadingControlOnlyInterface = false;
};

std::vector<std::uint8_t> InstrumentDeviceDescriptor();
std::vector<std::uint8_t> InstrumentConfigurationDescriptor(const InstrumentInterfaceShape& shape = {});

}  // namespace qv::sim
