// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Endpoint 0's standard requests (USB 2.0 chapter 9) as a full-speed device
// with one configuration answers them, for every simulated device: GET_STATUS
// of the device, an interface or an endpoint; CLEAR_FEATURE and SET_FEATURE
// (endpoint halt; the device features it does not offer stall);
// SET_ADDRESS; GET_DESCRIPTOR of the device, the configuration and the
// strings (language ids at index 0); GET_CONFIGURATION and SET_CONFIGURATION;
// GET_INTERFACE and SET_INTERFACE over the alternates the configuration
// lists. What a full-speed-only device has not got (device qualifier, other
// speed configuration, BOS, debug descriptor) stalls, as does every request
// it does not know and every request its state does not allow (interfaces
// and endpoints other than 0 before the host has configured it).
//
// A device starts configured, as the kernel leaves a device it has
// enumerated; a bus reset takes it back to the default state.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qv/sim/usb_control_setup.h"

namespace qv::sim {

// The text of a string descriptor index; empty when the device has none there.
using UsbStringSource = std::function<std::string(std::uint8_t index)>;

class UsbStandardRequests {
public:
    // `device`: the 18-byte device descriptor; `configuration`: the whole
    // configuration (its interfaces, endpoints and class descriptors).
    UsbStandardRequests(std::vector<std::uint8_t> device, std::vector<std::uint8_t> configuration);

    // A request of the standard type (bmRequestType bits 6..5 are 0).
    static bool IsStandard(const ControlSetup& setup) { return (setup.requestType & 0x60) == 0; }

    // Answers a standard request: `data` holds the OUT data stage on entry
    // and the IN data stage (cut to wLength) on return.
    BusStatus Answer(const ControlSetup& setup, const UsbStringSource& strings, std::vector<std::uint8_t>* data);

    // A bus reset: address 0, not configured, every alternate 0, no halts.
    void Reset();
    // As a host leaves a device it has just enumerated: addressed and in its
    // configuration, every alternate 0, no halts.
    void Enumerated();

    const std::vector<std::uint8_t>& deviceDescriptor() const { return device_; }
    const std::vector<std::uint8_t>& configurationDescriptor() const { return configuration_; }
    std::uint8_t configuration() const { return configured_; }
    std::uint8_t address() const { return address_; }
    // The alternate setting `interface` is in (0 while not configured).
    std::uint8_t Alternate(std::uint8_t interface) const;
    bool Halted(std::uint8_t endpoint) const { return halted_.count(endpoint) != 0; }

private:
    BusStatus GetStatus(const ControlSetup& setup, std::vector<std::uint8_t>* data) const;
    BusStatus Feature(const ControlSetup& setup, bool set);
    BusStatus GetDescriptor(const ControlSetup& setup, const UsbStringSource& strings,
                            std::vector<std::uint8_t>* data) const;
    BusStatus SetConfiguration(std::uint16_t value);
    BusStatus Interface(const ControlSetup& setup, std::vector<std::uint8_t>* data);
    bool HasInterface(std::uint8_t interface) const;
    // Endpoint 0 always; the others only while configured.
    bool HasEndpoint(std::uint8_t endpoint) const;
    std::uint8_t configurationValue() const { return configuration_.size() > 5 ? configuration_[5] : 1; }

    std::vector<std::uint8_t> device_;
    std::vector<std::uint8_t> configuration_;
    std::set<std::pair<std::uint8_t, std::uint8_t>> alternates_;  // (interface, alternate) pairs listed
    std::set<std::uint8_t> endpoints_;                             // addresses with direction bit
    std::vector<std::uint8_t> current_;                            // per interface number
    std::set<std::uint8_t> halted_;
    std::uint8_t address_ = 1;
    std::uint8_t configured_ = 0;
};

}  // namespace qv::sim
