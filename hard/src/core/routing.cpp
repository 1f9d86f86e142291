#include "core/routing.h"

#include "core/device_table.h"
#include "transport/usb_transport.h"

namespace qv::hard {

std::int32_t SendRequest(std::uint16_t dev, std::uint8_t* bytes, std::uint32_t length) {
    if (!ValidDevice(dev)) {
        return 0;
    }
    if (Slot(dev).connectionType != kConnectionUsb) {
        return Link(dev).Send(bytes, length);
    }
    return UsbWrite(dev, bytes, length);
}

std::int32_t ReadReply(std::uint16_t dev, std::uint8_t* buffer, std::uint32_t capacity) {
    if (!ValidDevice(dev)) {
        return 0;
    }
    if (Slot(dev).connectionType != kConnectionUsb) {
        return Link(dev).Receive(buffer, capacity);
    }
    return UsbRead(dev, buffer, capacity);
}

}  // namespace qv::hard
