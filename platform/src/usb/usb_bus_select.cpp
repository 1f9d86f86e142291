// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The one place where the USB backend is chosen.
#include <atomic>
#include <cstdlib>

#include "qv/platform/usb_backends.h"
#include "qv/platform/usb_bus.h"
#include "qv/platform/usb_sim_bus.h"
#include "qv/platform/usb_sim_protocol.h"

namespace qv::platform {
namespace {

std::atomic<UsbBus*> g_override{nullptr};

UsbBus& ChooseBackend() {
    // The simulator bus when QV_USB_SIM names its socket.
    if (const char* socket = std::getenv(usbsim::kSocketEnvVar); socket != nullptr && socket[0] != '\0') {
        return SimUsbBus(socket);
    }
#ifdef _WIN32
    return WindowsUsbBus();
#else
    return LibusbBus();
#endif
}

}  // namespace

UsbBus& ActiveUsbBus() {
    if (UsbBus* bus = g_override.load(std::memory_order_acquire)) {
        return *bus;
    }
    static UsbBus& chosen = ChooseBackend();
    return chosen;
}

void OverrideUsbBus(UsbBus* bus) { g_override.store(bus, std::memory_order_release); }

}  // namespace qv::platform
