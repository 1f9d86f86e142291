// The one place where the USB backend is chosen.
#include <atomic>

#include "qv/platform/usb_backends.h"
#include "qv/platform/usb_bus.h"

namespace qv::platform {
namespace {

std::atomic<UsbBus*> g_override{nullptr};

}  // namespace

UsbBus& ActiveUsbBus() {
    if (UsbBus* bus = g_override.load(std::memory_order_acquire)) {
        return *bus;
    }
    // Backends chosen from the environment are tried here, before the default.
    return LibusbBus();
}

void OverrideUsbBus(UsbBus* bus) { g_override.store(bus, std::memory_order_release); }

}  // namespace qv::platform
