// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/usbfs_testbed/libusb_enumeration_counter.h"

#include <dlfcn.h>
#include <libusb.h>

#include <atomic>

namespace qv::usbfs {
namespace {

// Counts calls to libusb_get_device_list by defining a function of that name, which bumps one
// atomic counter shared by all contexts and then forwards to the next definition in the library
// search order.
std::atomic<unsigned> g_deviceListCalls{0};

using DeviceListFunction = ssize_t (*)(libusb_context*, libusb_device***);

DeviceListFunction LibusbDeviceList() {
    // RTLD_NEXT skips the definition in this object, which would otherwise call itself; the static
    // keeps the result, null included, for later calls.
    static const auto next = reinterpret_cast<DeviceListFunction>(::dlsym(RTLD_NEXT, "libusb_get_device_list"));
    return next;
}

}  // namespace

unsigned DeviceListCalls() { return g_deviceListCalls.load(); }
void ResetDeviceListCalls() { g_deviceListCalls = 0; }

}  // namespace qv::usbfs

extern "C" ssize_t libusb_get_device_list(libusb_context* ctx, libusb_device*** list) {
    ++qv::usbfs::g_deviceListCalls;
    const auto next = qv::usbfs::LibusbDeviceList();
    if (next == nullptr) {
        *list = nullptr;
        return LIBUSB_ERROR_NOT_SUPPORTED;
    }
    return next(ctx, list);
}
