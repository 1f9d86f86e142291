// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Test support: one scripted USB instrument at a chosen slot.
//
//   qv::hard::test::UsbInstrumentSetup usb(3);   // slot 3
//   usb.instrument().QueueReply({0, 0, 0, 10, 0x42});
//   ... call exports with device index 3 ...
//   usb.instrument().WrittenChunks();
//
// While it lives, every slot holds its load values, the active USB bus is a
// FakeUsbBus with one instrument (path kInstrumentPath unless given) and that
// path is already assigned to the slot, with the slot's USB wait limit as
// given (default 1000 ms; lower it to keep time-out tests short). On
// destruction the bus override is removed and every slot reset again, so tests
// do not leak state into each other. More instruments can be added through
// bus(). One at a time per process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qv/platform/fake_usb_bus.h"

namespace qv::hard::test {

inline constexpr char kInstrumentPath[] = "usb#vid_0483&pid_7a10#bus1-port1#if0";

class UsbInstrumentSetup {
public:
    explicit UsbInstrumentSetup(std::uint16_t dev = 0, std::string path = kInstrumentPath,
                                std::uint16_t usbTimeoutMs = 1000);
    ~UsbInstrumentSetup();
    UsbInstrumentSetup(const UsbInstrumentSetup&) = delete;
    UsbInstrumentSetup& operator=(const UsbInstrumentSetup&) = delete;

    std::uint16_t dev() const { return dev_; }
    platform::FakeUsbBus& bus() { return bus_; }
    platform::FakeInstrument& instrument() { return *instrument_; }
    const std::shared_ptr<platform::FakeInstrument>& instrumentPtr() const { return instrument_; }

private:
    std::uint16_t dev_;
    platform::FakeUsbBus bus_;
    std::shared_ptr<platform::FakeInstrument> instrument_;
};

// Every slot gets its load values at construction and again at destruction.
class SlotReset {
public:
    SlotReset();
    ~SlotReset();
    SlotReset(const SlotReset&) = delete;
    SlotReset& operator=(const SlotReset&) = delete;
};

}  // namespace qv::hard::test
