// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A host's port reset (libusb_reset_device, USBDEVFS_RESET) as the kernel
// carries it out: the device model is reset and configured again; a device
// that shows the same descriptors afterwards keeps its address and its open
// handle, one that comes back as another device (an application that
// resets into its boot loader) is enumerated again under a new address and
// the old handle finds no device.
#include <gtest/gtest.h>
#include <libusb.h>

#include <chrono>
#include <memory>
#include <thread>

#include "qv/sim/dfu_bootloader_device.h"
#include "qv/sim/instrument_host.h"
#include "qv/usbfs_testbed/forwarding_usb_device.h"
#include "qv/usbfs_testbed/usbfs_testbed.h"

namespace qv::usbfs {
namespace {

constexpr unsigned kReEnumerationWaitMs = 5000;

// An instrument until its first bus reset, its boot loader from then on.
class ResetsIntoItsBootLoader final : public ForwardingUsbDevice {
public:
    ResetsIntoItsBootLoader()
        : application_(std::make_shared<sim::InstrumentHost>()), current_(&application_) {}

    void BusReset() override {
        current_ = &bootLoader_;
        current_->BusReset();
    }

private:
    sim::VirtualUsbDevice& Target() const override { return *current_; }

    sim::InstrumentUsbDevice application_;
    sim::DfuBootloaderDevice bootLoader_;
    sim::VirtualUsbDevice* current_;
};

class UsbfsReset : public ::testing::Test {
protected:
    void SetUp() override {
        if (!UsbfsTestbed::Available()) GTEST_SKIP() << "needs umockdev-wrapper";
        testbed_ = std::make_unique<UsbfsTestbed>();
        ASSERT_EQ(libusb_init(&context_), 0);
    }
    void TearDown() override {
        if (handle_ != nullptr) libusb_close(handle_);
        if (context_ != nullptr) libusb_exit(context_);
    }

    // The address libusb lists `vendor:product` at; 0 when it lists none.
    int AddressOf(std::uint16_t vendor, std::uint16_t product) {
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(context_, &list);
        int address = 0;
        for (ssize_t i = 0; i < count; ++i) {
            libusb_device_descriptor d{};
            if (libusb_get_device_descriptor(list[i], &d) == 0 && d.idVendor == vendor && d.idProduct == product) {
                address = libusb_get_device_address(list[i]);
            }
        }
        libusb_free_device_list(list, 1);
        return address;
    }

    std::unique_ptr<UsbfsTestbed> testbed_;
    libusb_context* context_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
};

TEST_F(UsbfsReset, ADeviceThatStaysTheSameKeepsItsAddressAndItsHandle) {
    const int number = testbed_->AddDevice(std::make_shared<sim::DfuBootloaderDevice>(),
                                          DescriptorsOf(*std::make_shared<sim::DfuBootloaderDevice>()));
    const int address = AddressOf(0x0483, 0xdf11);
    ASSERT_NE(address, 0);
    handle_ = libusb_open_device_with_vid_pid(context_, 0x0483, 0xdf11);
    ASSERT_NE(handle_, nullptr);
    EXPECT_EQ(libusb_reset_device(handle_), 0);
    EXPECT_EQ(testbed_->Device(number).Counts().byName["RESET"], 1u);
    EXPECT_EQ(AddressOf(0x0483, 0xdf11), address);
    // Configured again: its interface answers.
    std::uint8_t alternate = 0xFF;
    EXPECT_EQ(libusb_control_transfer(handle_, 0x81, 10, 0, 0, &alternate, 1, 1000), 1);
    EXPECT_EQ(alternate, 0);
}

TEST_F(UsbfsReset, ADeviceThatComesBackAsAnotherIsEnumeratedAgainUnderANewAddress) {
    const int number = testbed_->AddDevice(std::make_shared<ResetsIntoItsBootLoader>(),
                                          DescriptorsOf(*std::make_shared<ResetsIntoItsBootLoader>()));
    const int before = AddressOf(0x0483, 0x7a10);
    ASSERT_NE(before, 0);
    handle_ = libusb_open_device_with_vid_pid(context_, 0x0483, 0x7a10);
    ASSERT_NE(handle_, nullptr);
    EXPECT_EQ(libusb_reset_device(handle_), LIBUSB_ERROR_NOT_FOUND);
    ASSERT_TRUE(testbed_->WaitPlugged(number, true, kReEnumerationWaitMs));
    for (unsigned waited = 0; AddressOf(0x0483, 0xdf11) == 0 && waited < kReEnumerationWaitMs; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int after = AddressOf(0x0483, 0xdf11);
    EXPECT_NE(after, 0);
    EXPECT_NE(after, before);
    EXPECT_EQ(AddressOf(0x0483, 0x7a10), 0);
}

}  // namespace
}  // namespace qv::usbfs
