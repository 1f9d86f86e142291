// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Endpoint 0's standard requests as both simulated devices answer them, the
// instrument and its boot loader: what a host's enumeration and tools such
// as lsusb ask, what a full-speed-only device refuses, and the state a
// configuration, a halt and a bus reset leave.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qv/sim/dfu_bootloader_device.h"
#include "qv/sim/virtual_usb_device.h"

namespace qv::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The top bit gives the direction (0x80 is device to host) and the low bits the recipient: 0 the
// device, 1 an interface, 2 an endpoint. So 0x82 reads from an endpoint and 0x02 sends to one.
constexpr std::uint8_t kDeviceIn = 0x80;
constexpr std::uint8_t kInterfaceIn = 0x81;
constexpr std::uint8_t kEndpointIn = 0x82;
constexpr std::uint8_t kDeviceOut = 0x00;
constexpr std::uint8_t kEndpointOut = 0x02;
// Request codes of the USB standard. It leaves 2 undefined, and the table below uses that number
// as a request both devices have to refuse.
constexpr std::uint8_t kGetStatus = 0, kClearFeature = 1, kSetFeature = 3, kGetDescriptor = 6,
                       kGetConfiguration = 8, kSetConfiguration = 9, kGetInterface = 10, kSetInterface = 11,
                       kSynchFrame = 12;
constexpr std::uint16_t kEndpointHalt = 0;

// The answer to one request: the data stage when it went through, nothing when it stalled.
std::optional<Bytes> Ask(VirtualUsbDevice& device, ControlSetup setup, Bytes out = {}) {
    // One buffer serves both directions: it carries the host's bytes in and the device's reply
    // out. After a request towards the device, callers therefore test only whether there is an
    // answer, not what it holds.
    Bytes data = std::move(out);
    // Every status but Ok becomes nullopt, so a test expecting nullopt checks that the request
    // failed, not with which status.
    if (device.Control(setup, 100, &data) != BusStatus::Ok) return std::nullopt;
    return data;
}

// Builds a string descriptor: total length, type 3, then each character as two bytes, low byte
// first. "qvsim" gives 12, 3, 'q', 0, 'v', 0 and so on. This holds for ASCII text of up to 126
// characters, since the length has to fit one byte (2 + 2 * 126 = 254).
Bytes StringBytes(const std::string& text) {
    Bytes out{static_cast<std::uint8_t>(2 + 2 * text.size()), 3};
    for (char c : text) out.insert(out.end(), {static_cast<std::uint8_t>(c), 0});
    return out;
}

// A fresh pair of devices, so that no state passes from one test to another. Members are
// initialised in the order declared, so host has to stay ahead of instrument, whose initialiser
// uses it.
struct Devices {
    std::shared_ptr<InstrumentHost> host = std::make_shared<InstrumentHost>();
    InstrumentUsbDevice instrument{host};
    DfuBootloaderDevice bootLoader;
};

// One request and the answer expected from each device. The setup's fields are request type,
// request, value, index and length.
struct Case {
    const char* what;
    ControlSetup setup;
    std::optional<Bytes> instrument;   // nullopt: stalls
    std::optional<Bytes> bootLoader;
};

TEST(UsbStandardRequests, BothDevicesAnswerWhatAHostAsksAndStallWhatTheyHaveNot) {
    // The serial comes from a separate, temporary host, so the test relies on every default-built
    // host having the same one. The lambda returns a copy of the string, which outlives that host.
    const std::string serial = InstrumentHost().With([](Instrument& m) { return m.state().serial; });
    // For a descriptor request the value holds the type in its high byte and the index in its low
    // byte: 0x0303 is string 3. A length above the descriptor's size yields just the descriptor, a
    // smaller one cuts it short: the 8-byte read still begins with 18, the full length. No case
    // configures its device first, because a newly built one already reports configuration 1.
    const Case cases[] = {
        // Bus powered, self powered: bit 0 of the device's status.
        {"device status", {kDeviceIn, kGetStatus, 0, 0, 2}, Bytes{0, 0}, Bytes{1, 0}},
        {"interface status", {kInterfaceIn, kGetStatus, 0, 0, 2}, Bytes{0, 0}, Bytes{0, 0}},
        {"status of an interface it has not", {kInterfaceIn, kGetStatus, 0, 3, 2}, std::nullopt, std::nullopt},
        {"endpoint 0 status", {kEndpointIn, kGetStatus, 0, 0x80, 2}, Bytes{0, 0}, Bytes{0, 0}},
        {"bulk IN endpoint status", {kEndpointIn, kGetStatus, 0, 0x81, 2}, Bytes{0, 0}, std::nullopt},
        {"configuration", {kDeviceIn, kGetConfiguration, 0, 0, 1}, Bytes{1}, Bytes{1}},
        {"alternate of interface 0", {kInterfaceIn, kGetInterface, 0, 0, 1}, Bytes{0}, Bytes{0}},
        {"language ids", {kDeviceIn, kGetDescriptor, 0x0300, 0, 255}, Bytes{4, 3, 0x09, 0x04},
         Bytes{4, 3, 0x09, 0x04}},
        {"manufacturer", {kDeviceIn, kGetDescriptor, 0x0301, 0x0409, 255}, StringBytes("qvsim"),
         StringBytes("qvsim")},
        {"serial number", {kDeviceIn, kGetDescriptor, 0x0303, 0x0409, 255}, StringBytes(serial),
         StringBytes("QVSIM-000001")},
        {"a string it has not", {kDeviceIn, kGetDescriptor, 0x0309, 0x0409, 255}, std::nullopt, std::nullopt},
        {"the first 8 bytes of the device descriptor", {kDeviceIn, kGetDescriptor, 0x0100, 0, 8},
         Bytes{18, 1, 0x00, 0x02, 0, 0, 0, 64}, Bytes{18, 1, 0x00, 0x02, 0, 0, 0, 64}},
        // Full speed only: no device qualifier, no other-speed configuration.
        {"device qualifier", {kDeviceIn, kGetDescriptor, 0x0600, 0, 10}, std::nullopt, std::nullopt},
        {"other speed configuration", {kDeviceIn, kGetDescriptor, 0x0700, 0, 9}, std::nullopt, std::nullopt},
        {"BOS (a USB 2.0 device has none)", {kDeviceIn, kGetDescriptor, 0x0F00, 0, 5}, std::nullopt, std::nullopt},
        {"debug descriptor", {kDeviceIn, kGetDescriptor, 0x0A00, 0, 4}, std::nullopt, std::nullopt},
        {"configuration 1 (there is only 0)", {kDeviceIn, kGetDescriptor, 0x0201, 0, 9}, std::nullopt, std::nullopt},
        {"remote wake-up (not offered)", {kDeviceOut, kSetFeature, 1, 0, 0}, std::nullopt, std::nullopt},
        {"synch frame (no isochronous endpoint)", {kEndpointIn, kSynchFrame, 0, 0x81, 2}, std::nullopt,
         std::nullopt},
        {"a request the standard does not define", {kDeviceIn, 2, 0, 0, 2}, std::nullopt, std::nullopt},
        {"configuration 2 (there is only 1)", {kDeviceOut, kSetConfiguration, 2, 0, 0}, std::nullopt, std::nullopt},
        {"an alternate interface 0 has not", {0x01, kSetInterface, 7, 0, 0}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // New devices for each case keep the rows independent: a request that changes state cannot
        // alter what a later row sees, and rows can be added in any order.
        Devices devices;
        EXPECT_EQ(Ask(devices.instrument, c.setup), c.instrument) << "instrument: " << c.what;
        EXPECT_EQ(Ask(devices.bootLoader, c.setup), c.bootLoader) << "boot loader: " << c.what;
    }
}

// The length 0xFFFF asks for more than any descriptor here holds, so the reply has to end where
// the descriptor does.
TEST(UsbStandardRequests, TheDescriptorsReadOnEndpointZeroAreTheDevicesOwn) {
    Devices devices;
    EXPECT_EQ(Ask(devices.instrument, {kDeviceIn, kGetDescriptor, 0x0100, 0, 18}), InstrumentDeviceDescriptor());
    EXPECT_EQ(Ask(devices.instrument, {kDeviceIn, kGetDescriptor, 0x0200, 0, 0xFFFF}),
              InstrumentConfigurationDescriptor());
    // A host reads the configuration's first 9 bytes for its total length first.
    const auto head = Ask(devices.bootLoader, {kDeviceIn, kGetDescriptor, 0x0200, 0, 9});
    // Both checks are ASSERTs because the lines below dereference the answer and index its bytes 2
    // and 3.
    ASSERT_TRUE(head);
    ASSERT_EQ(head->size(), 9u);
    const auto whole = Ask(devices.bootLoader, {kDeviceIn, kGetDescriptor, 0x0200, 0, 0xFFFF});
    ASSERT_TRUE(whole);
    // Bytes 2 and 3 are the total length, low byte first. The shift binds tighter than the OR, so
    // 0x20 and 0x01 would give 0x0120, which is 288.
    EXPECT_EQ(whole->size(), static_cast<std::size_t>((*head)[2] | (*head)[3] << 8));
}

TEST(UsbStandardRequests, AHaltedEndpointShowsInItsStatusUntilCleared) {
    Devices devices;
    // The index names the endpoint by address, with bit 7 set for IN: 0x81 is endpoint 1 IN.
    ASSERT_TRUE(Ask(devices.instrument, {kEndpointOut, kSetFeature, kEndpointHalt, 0x81, 0}));
    EXPECT_EQ(Ask(devices.instrument, {kEndpointIn, kGetStatus, 0, 0x81, 2}), (Bytes{1, 0}));
    // Address 0x01 is the OUT endpoint with the same number. A halt belongs to one direction, so
    // this one has to stay clear.
    EXPECT_EQ(Ask(devices.instrument, {kEndpointIn, kGetStatus, 0, 0x01, 2}), (Bytes{0, 0}));
    ASSERT_TRUE(Ask(devices.instrument, {kEndpointOut, kClearFeature, kEndpointHalt, 0x81, 0}));
    EXPECT_EQ(Ask(devices.instrument, {kEndpointIn, kGetStatus, 0, 0x81, 2}), (Bytes{0, 0}));
    // An endpoint the configuration does not list cannot be halted.
    EXPECT_FALSE(Ask(devices.instrument, {kEndpointOut, kSetFeature, kEndpointHalt, 0x83, 0}));
}

TEST(UsbStandardRequests, UnconfiguredOnlyTheDeviceAndEndpointZeroAnswer) {
    Devices devices;
    // A braced list in a range-for needs elements of one type, and the two addresses have
    // different types until they are cast to the common base.
    for (VirtualUsbDevice* device : {static_cast<VirtualUsbDevice*>(&devices.instrument),
                                     static_cast<VirtualUsbDevice*>(&devices.bootLoader)}) {
        // Configuration 0 takes the device back to its unconfigured state, in which its interface
        // no longer answers but the device requests still do.
        ASSERT_TRUE(Ask(*device, {kDeviceOut, kSetConfiguration, 0, 0, 0}));
        EXPECT_EQ(Ask(*device, {kDeviceIn, kGetConfiguration, 0, 0, 1}), Bytes{0});
        EXPECT_FALSE(Ask(*device, {kInterfaceIn, kGetInterface, 0, 0, 1}));
        EXPECT_FALSE(Ask(*device, {kInterfaceIn, kGetStatus, 0, 0, 2}));
        EXPECT_TRUE(Ask(*device, {kDeviceIn, kGetStatus, 0, 0, 2}));
        EXPECT_TRUE(Ask(*device, {kDeviceIn, kGetDescriptor, 0x0100, 0, 18}));
        // Configuring again has to bring the interface back, with alternate 0 selected.
        ASSERT_TRUE(Ask(*device, {kDeviceOut, kSetConfiguration, 1, 0, 0}));
        EXPECT_EQ(Ask(*device, {kInterfaceIn, kGetInterface, 0, 0, 1}), Bytes{0});
    }
    // Asked of the instrument alone, since the boot loader stalls for endpoint 0x81 even when
    // configured.
    EXPECT_EQ(Ask(devices.instrument, {kEndpointIn, kGetStatus, 0, 0x81, 2}), (Bytes{0, 0}));
}

TEST(UsbStandardRequests, TheBootLoadersAlternateIsTheOneSetAndABusResetStartsItAgain) {
    Devices devices;
    DfuBootloaderDevice& device = devices.bootLoader;
    // Request type 0x01 goes from the host to an interface. The value 1 is the alternate wanted
    // and the index 0 the interface.
    ASSERT_TRUE(Ask(device, {0x01, kSetInterface, 1, 0, 0}));
    EXPECT_EQ(Ask(device, {kInterfaceIn, kGetInterface, 0, 0, 1}), Bytes{1});
    // An upload of block 2 reads the option bytes of alternate 1.
    const auto optionBytes = Ask(device, {dfu::kClassIn, static_cast<std::uint8_t>(dfu::Request::Upload), 2, 0, 16});
    ASSERT_TRUE(optionBytes);
    // The comparison covers the length too: the 16 bytes requested are the whole of alternate 1's
    // memory.
    EXPECT_EQ(*optionBytes, device.Flash(1).bytes());
    // An ABORT out of dfuUPLOAD-IDLE, then a download that is left pending.
    ASSERT_TRUE(Ask(device, {dfu::kClassOut, static_cast<std::uint8_t>(dfu::Request::Abort), 0, 0, 0}));
    // The length field matches the two bytes sent. No status request follows, so the device stays
    // in DnloadSync and the reset below has an unfinished transfer to drop.
    ASSERT_TRUE(Ask(device, {dfu::kClassOut, static_cast<std::uint8_t>(dfu::Request::Dnload), 2, 0, 2}, {1, 2}));
    ASSERT_EQ(device.state(), dfu::State::DnloadSync);

    device.BusReset();
    EXPECT_EQ(device.state(), dfu::State::DfuIdle);
    EXPECT_EQ(device.status(), dfu::Status::Ok);
    // A bus reset leaves the device unconfigured, unlike a newly built one, so it has to be
    // configured before the interface requests below can succeed.
    EXPECT_EQ(Ask(device, {kDeviceIn, kGetConfiguration, 0, 0, 1}), Bytes{0});
    ASSERT_TRUE(Ask(device, {kDeviceOut, kSetConfiguration, 1, 0, 0}));
    EXPECT_EQ(Ask(device, {kInterfaceIn, kGetInterface, 0, 0, 1}), Bytes{0});
    // Alternate 0 again: block 2 reads the internal flash.
    const auto flash = Ask(device, {dfu::kClassIn, static_cast<std::uint8_t>(dfu::Request::Upload), 2, 0, 16});
    ASSERT_TRUE(flash);
    // Parentheses matter here: they make sixteen erased bytes, where braces would make a list of
    // two values.
    EXPECT_EQ(*flash, Bytes(16, FlashModel::kErased));
}

}  // namespace
}  // namespace qv::sim
