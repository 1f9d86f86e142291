#include "usb_instrument_setup.h"

#include <cstring>

#include "core/device_table.h"

namespace qv::hard::test {

UsbInstrumentSetup::UsbInstrumentSetup(std::uint16_t dev, std::string path, std::uint16_t usbTimeoutMs)
    : dev_(dev) {
    ResetAllSlots();
    instrument_ = bus_.Add(path);
    DeviceSlot& slot = Slot(dev_);
    std::strncpy(slot.devicePath, path.c_str(), sizeof slot.devicePath - 1);
    slot.usbTimeoutMs = usbTimeoutMs;
    platform::OverrideUsbBus(&bus_);
}

UsbInstrumentSetup::~UsbInstrumentSetup() {
    platform::OverrideUsbBus(nullptr);
    ResetAllSlots();
}

SlotReset::SlotReset() { ResetAllSlots(); }
SlotReset::~SlotReset() { ResetAllSlots(); }

}  // namespace qv::hard::test
