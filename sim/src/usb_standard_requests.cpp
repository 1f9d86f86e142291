// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/usb_standard_requests.h"

#include <algorithm>

namespace qv::sim {
namespace {

// bRequest of the standard requests (USB 2.0 table 9-4).
enum class StandardRequest : std::uint8_t {
    GetStatus = 0,
    ClearFeature = 1,
    SetFeature = 3,
    SetAddress = 5,
    GetDescriptor = 6,
    SetDescriptor = 7,
    GetConfiguration = 8,
    SetConfiguration = 9,
    GetInterface = 10,
    SetInterface = 11,
    SynchFrame = 12,
};

// The recipient in bmRequestType bits 4..0.
enum class Recipient : std::uint8_t { Device = 0, Interface = 1, Endpoint = 2 };

// Bit 7 of bmRequestType: set when the data stage runs from device to host.
constexpr std::uint8_t kDeviceToHost = 0x80;
constexpr std::uint8_t kDeviceType = 1;
constexpr std::uint8_t kConfigurationType = 2;
constexpr std::uint8_t kStringType = 3;
constexpr std::uint8_t kInterfaceType = 4;
constexpr std::uint8_t kEndpointType = 5;
constexpr std::uint16_t kEnglishUs = 0x0409;
constexpr std::uint16_t kEndpointHalt = 0;
// Bit 6 of bmAttributes in the configuration descriptor.
constexpr std::uint8_t kSelfPowered = 0x40;

// The five bits can hold values without an enumerator, so a switch over the result needs its
// default case.
Recipient RecipientOf(const ControlSetup& setup) { return static_cast<Recipient>(setup.requestType & 0x1F); }

bool IsIn(const ControlSetup& setup) { return (setup.requestType & kDeviceToHost) != 0; }

// Builds a string descriptor by widening each byte to a UTF-16LE unit with a zero high byte, which
// is right for ASCII and Latin-1 only. "QV" becomes 06 03 51 00 56 00.
std::vector<std::uint8_t> StringBytes(const std::string& text) {
    // The length field is one byte: 126 units give 2 + 252 = 254, while 127 would give 256 and
    // wrap to 0.
    const std::size_t units = std::min<std::size_t>(text.size(), 126);
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(2 + 2 * units), kStringType};
    for (std::size_t i = 0; i < units; ++i) {
        out.push_back(static_cast<std::uint8_t>(text[i]));
        out.push_back(0);
    }
    return out;
}

}  // namespace

// Learns the interfaces, alternates and endpoints from the configuration descriptor itself, so the
// requests accepted later match what the host was told.
UsbStandardRequests::UsbStandardRequests(std::vector<std::uint8_t> device, std::vector<std::uint8_t> configuration)
    : device_(std::move(device)), configuration_(std::move(configuration)) {
    std::uint8_t interface = 0;
    // Each descriptor begins with its length and type, and the length leads to the next one. A
    // length below 2 ends the walk; 0 would otherwise repeat the same position forever.
    for (std::size_t at = 0; at + 2 <= configuration_.size() && configuration_[at] >= 2; at += configuration_[at]) {
        const std::uint8_t type = configuration_[at + 1];
        // The size check covers the two bytes read below, in case the block is cut short.
        if (type == kInterfaceType && at + 4 <= configuration_.size()) {
            interface = configuration_[at + 2];
            alternates_.insert({interface, configuration_[at + 3]});
            // current_ is indexed by interface number, so interface 2 needs three entries. This
            // growth is what makes the unchecked indexing in Interface() valid.
            if (current_.size() <= interface) current_.resize(interface + 1u, 0);
        } else if (type == kEndpointType && at + 3 <= configuration_.size()) {
            // The address is kept with its direction bit, so 0x81 and 0x01 are different
            // endpoints.
            endpoints_.insert(configuration_[at + 2]);
        }
    }
    Enumerated();
}

// The state after a bus reset: address 0 and not configured. What was learned from the descriptors
// stays.
void UsbStandardRequests::Reset() {
    address_ = 0;
    configured_ = 0;
    std::fill(current_.begin(), current_.end(), 0);
    halted_.clear();
}

// Puts the device in the state a host leaves it in after enumeration, so a client can use it
// without sending SetAddress and SetConfiguration first.
void UsbStandardRequests::Enumerated() {
    Reset();
    address_ = 1;
    configured_ = configurationValue();
}

// An interface the device does not have reads as alternate 0.
std::uint8_t UsbStandardRequests::Alternate(std::uint8_t interface) const {
    return interface < current_.size() ? current_[interface] : 0;
}

// The status starts as Stall, so a request that fails a check only has to break. There is no
// locking here; the caller has to serialise calls.
BusStatus UsbStandardRequests::Answer(const ControlSetup& setup, const UsbStringSource& strings,
                                      std::vector<std::uint8_t>* data) {
    BusStatus status = BusStatus::Stall;
    std::vector<std::uint8_t> in;
    switch (static_cast<StandardRequest>(setup.request)) {
        case StandardRequest::GetStatus: status = GetStatus(setup, &in); break;
        case StandardRequest::ClearFeature: status = Feature(setup, false); break;
        case StandardRequest::SetFeature: status = Feature(setup, true); break;
        case StandardRequest::SetAddress:
            // Request type 0 is host to device, standard, addressed to the device. USB addresses
            // have seven bits, hence 127.
            if (setup.requestType != 0 || setup.value > 127) break;
            address_ = static_cast<std::uint8_t>(setup.value);
            status = BusStatus::Ok;
            break;
        case StandardRequest::GetDescriptor: status = GetDescriptor(setup, strings, &in); break;
        case StandardRequest::GetConfiguration:
            if (setup.requestType != kDeviceToHost) break;
            in = {configured_};
            status = BusStatus::Ok;
            break;
        case StandardRequest::SetConfiguration:
            if (setup.requestType == 0) status = SetConfiguration(setup.value);
            break;
        case StandardRequest::GetInterface:
        case StandardRequest::SetInterface: status = Interface(setup, &in); break;
        // No descriptor is writable and no endpoint isochronous.
        case StandardRequest::SetDescriptor:
        case StandardRequest::SynchFrame:
        default: break;
    }
    // Hosts often ask for the first bytes only, such as 9 of a configuration descriptor to learn
    // its total length, so a longer answer is cut and not refused. On a stall or an OUT request
    // the caller's buffer is emptied.
    if (status == BusStatus::Ok && IsIn(setup) && in.size() > setup.length) in.resize(setup.length);
    *data = status == BusStatus::Ok && IsIn(setup) ? std::move(in) : std::vector<std::uint8_t>{};
    return status;
}

BusStatus UsbStandardRequests::GetStatus(const ControlSetup& setup, std::vector<std::uint8_t>* data) const {
    if (!IsIn(setup) || setup.value != 0 || setup.length != 2) return BusStatus::Stall;
    std::uint8_t bits = 0;
    switch (RecipientOf(setup)) {
        case Recipient::Device:
            if (setup.index != 0) return BusStatus::Stall;
            // Byte 7 is bmAttributes. Its self-powered bit is reported as bit 0 of the status.
            bits = configuration_.size() > 7 && (configuration_[7] & kSelfPowered) != 0 ? 1 : 0;
            break;
        case Recipient::Interface:
            // Interfaces exist only once a configuration is selected. They have no status bits, so
            // the answer stays zero.
            if (configured_ == 0 || !HasInterface(static_cast<std::uint8_t>(setup.index))) return BusStatus::Stall;
            break;
        case Recipient::Endpoint: {
            const auto endpoint = static_cast<std::uint8_t>(setup.index);
            if (!HasEndpoint(endpoint)) return BusStatus::Stall;
            bits = Halted(endpoint) ? 1 : 0;
            break;
        }
        default: return BusStatus::Stall;
    }
    *data = {bits, 0};
    return BusStatus::Ok;
}

// Handles both SetFeature and ClearFeature; endpoint halt is the one feature it accepts.
BusStatus UsbStandardRequests::Feature(const ControlSetup& setup, bool set) {
    if (IsIn(setup) || setup.length != 0) return BusStatus::Stall;
    // Neither remote wake-up nor test mode is offered; interfaces have no features.
    if (RecipientOf(setup) != Recipient::Endpoint || setup.value != kEndpointHalt) return BusStatus::Stall;
    const auto endpoint = static_cast<std::uint8_t>(setup.index);
    if (!HasEndpoint(endpoint)) return BusStatus::Stall;
    // Endpoint 0 takes the request but never stays halted.
    if (set && (endpoint & 0x7F) != 0) halted_.insert(endpoint);
    // Clearing a halt that was not set succeeds as well.
    if (!set) halted_.erase(endpoint);
    return BusStatus::Ok;
}

BusStatus UsbStandardRequests::GetDescriptor(const ControlSetup& setup, const UsbStringSource& strings,
                                             std::vector<std::uint8_t>* data) const {
    if (setup.requestType != kDeviceToHost) return BusStatus::Stall;
    // The high byte is the type and the low byte the index: 0x0302 asks for string 2.
    const auto type = static_cast<std::uint8_t>(setup.value >> 8);
    const auto index = static_cast<std::uint8_t>(setup.value);
    if (type == kDeviceType && index == 0) {
        *data = device_;
    } else if (type == kConfigurationType && index == 0) {
        *data = configuration_;
    } else if (type == kStringType && index == 0) {
        *data = {4, kStringType, kEnglishUs & 0xFF, kEnglishUs >> 8};
    } else if (type == kStringType && strings) {
        // An empty text means there is no such string, and the request stalls.
        const std::string text = strings(index);
        if (!text.empty()) *data = StringBytes(text);
    }
    // data arrives empty from Answer, so an unknown type or index ends here as a stall.
    return data->empty() ? BusStatus::Stall : BusStatus::Ok;
}

BusStatus UsbStandardRequests::SetConfiguration(std::uint16_t value) {
    // 0 returns the device to the unconfigured state; otherwise only its single configuration is
    // accepted.
    if (value != 0 && value != configurationValue()) return BusStatus::Stall;
    configured_ = static_cast<std::uint8_t>(value);
    // Done even when the same value is selected again, so a host can use that to clear alternates
    // and halts.
    std::fill(current_.begin(), current_.end(), 0);
    halted_.clear();
    return BusStatus::Ok;
}

BusStatus UsbStandardRequests::Interface(const ControlSetup& setup, std::vector<std::uint8_t>* data) {
    const bool get = setup.request == static_cast<std::uint8_t>(StandardRequest::GetInterface);
    // The recipient must be an interface, which makes the full byte 0x81 for reading and 0x01 for
    // setting.
    const std::uint8_t expectedType = get ? kDeviceToHost | 0x01 : 0x01;
    const auto interface = static_cast<std::uint8_t>(setup.index);
    if (setup.requestType != expectedType || configured_ == 0 || !HasInterface(interface)) return BusStatus::Stall;
    if (get) {
        if (setup.value != 0 || setup.length != 1) return BusStatus::Stall;
        *data = {current_[interface]};
        return BusStatus::Ok;
    }
    // The range check comes before the cast, since 0x0100 would otherwise pass as alternate 0.
    if (setup.value > 0xFF || alternates_.count({interface, static_cast<std::uint8_t>(setup.value)}) == 0) {
        return BusStatus::Stall;
    }
    current_[interface] = static_cast<std::uint8_t>(setup.value);
    // A new alternate starts its endpoints afresh.
    halted_.clear();
    return BusStatus::Ok;
}

bool UsbStandardRequests::HasInterface(std::uint8_t interface) const {
    // An interface counts as present when the descriptor lists its alternate 0.
    return alternates_.count({interface, 0}) != 0;
}

bool UsbStandardRequests::HasEndpoint(std::uint8_t endpoint) const {
    // Endpoint 0 exists in both directions and in every state, so 0x00 and 0x80 pass even before
    // configuration.
    if ((endpoint & 0x7F) == 0) return true;
    return configured_ != 0 && endpoints_.count(endpoint) != 0;
}

}  // namespace qv::sim
