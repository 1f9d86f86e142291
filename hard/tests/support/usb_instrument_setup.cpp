// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "usb_instrument_setup.h"

#include <cstring>

#include "core/device_table.h"

namespace qv::hard::test {

UsbInstrumentSetup::UsbInstrumentSetup(std::uint16_t dev, std::string path, std::uint16_t usbTimeoutMs)
    : dev_(dev) {
    // Must come before the slot is filled in below, since a later reset would wipe the path and
    // timeout.
    ResetAllDevices();
    instrument_ = bus_.Add(path);
    Device& slot = DeviceAt(dev_);
    std::strncpy(slot.devicePath, path.c_str(), sizeof slot.devicePath - 1);
    slot.usbTimeoutMs = usbTimeoutMs;
    platform::OverrideUsbBus(&bus_);
}

UsbInstrumentSetup::~UsbInstrumentSetup() {
    // The override is a non-owning pointer to bus_, which is destroyed after this body, so it has
    // to be withdrawn here.
    platform::OverrideUsbBus(nullptr);
    ResetAllDevices();
}

SlotReset::SlotReset() { ResetAllDevices(); }
SlotReset::~SlotReset() { ResetAllDevices(); }

}  // namespace qv::hard::test
