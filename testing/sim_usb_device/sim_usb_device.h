// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Test support: the simulator's boot loader behind the platform USB seam,
// in the same process, so the engine talks to it as it would to any bus
// backend without a socket in between. Shared by the engine's tests and the
// programming benchmark.
//
//   sim::DfuBootloaderDevice device(options);
//   qv::dfu::test::SimUsbDevice usb(device);
//   qv::dfu::DfuDevice dfu(usb, 0);
#pragma once

#include <cstdint>
#include <string>

#include "qv/platform/usb_bus.h"
#include "qv/sim/dfu_bootloader_device.h"

namespace qv::dfu::test {

class SimUsbDevice final : public platform::UsbDevice {
public:
    // `device` is not owned and must outlive this object.
    explicit SimUsbDevice(sim::DfuBootloaderDevice& device) : device_(device) {}

    // The boot loader has no bulk endpoints.
    platform::UsbTransferResult BulkWrite(const std::uint8_t*, std::size_t, unsigned) override;
    platform::UsbTransferResult BulkRead(std::uint8_t*, std::size_t, unsigned) override;
    platform::UsbTransferResult Control(const platform::UsbControlSetup& setup, std::uint8_t* data,
                                        std::uint16_t length, unsigned timeoutMs) override;
    std::string StringDescriptor(std::uint8_t index) override { return device_.StringDescriptor(index); }

    // Control transfers made so far, whatever their outcome.
    int controlCount = 0;

private:
    sim::DfuBootloaderDevice& device_;
};

}  // namespace qv::dfu::test
