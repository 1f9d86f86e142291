// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A device model that passes every call on to another one, `Target()`: the
// base of wrappers that count what reaches a model, or change which model
// answers (a device that comes back from a reset as another).
#pragma once

#include <string>
#include <vector>

#include "qv/sim/virtual_usb_device.h"

namespace qv::usbfs {

class ForwardingUsbDevice : public sim::VirtualUsbDevice {
public:
    platform::usbsim::WireClass Class() const override { return Target().Class(); }
    std::string PathStem() const override { return Target().PathStem(); }
    std::string Description() const override { return Target().Description(); }
    std::string StringDescriptor(std::uint8_t index) override { return Target().StringDescriptor(index); }
    sim::BusStatus BulkWrite(sim::BusClient client, const std::uint8_t* data, std::size_t length,
                             std::size_t* written) override {
        return Target().BulkWrite(client, data, length, written);
    }
    sim::BusStatus BulkRead(sim::BusClient client, std::size_t length, unsigned timeoutMs,
                            std::vector<std::uint8_t>* data) override {
        return Target().BulkRead(client, length, timeoutMs, data);
    }
    sim::BusStatus Control(const sim::ControlSetup& setup, unsigned timeoutMs,
                           std::vector<std::uint8_t>* data) override {
        return Target().Control(setup, timeoutMs, data);
    }
    void Unplugged() override { Target().Unplugged(); }
    void Plugged() override { Target().Plugged(); }
    void BusReset() override { Target().BusReset(); }

protected:
    virtual sim::VirtualUsbDevice& Target() const = 0;
};

}  // namespace qv::usbfs
