// The libusb backend of the USB seam.
//
// Interface paths are built by UsbInterfacePath (usb_path.h). Transfers use libusb's synchronous calls with a time limit: on time-out
// libusb cancels the transfer and waits for its cancellation to complete before
// returning, so an abandoned transfer never writes into the caller's buffer.
#include <libusb.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "qv/platform/usb_backends.h"
#include "qv/platform/usb_path.h"

namespace qv::platform {
namespace {

constexpr std::uint8_t kVendorSpecificClass = 0xFF;
constexpr std::uint8_t kApplicationSpecificClass = 0xFE;
constexpr std::uint8_t kDfuSubclass = 0x01;
// A DFU interface in DFU mode; protocol 1 is the run-time interface an
// application may carry beside its own.
constexpr std::uint8_t kDfuModeProtocol = 0x02;
// The standard SET_INTERFACE request, which the kernel must see through
// libusb_set_interface_alt_setting rather than as a raw control transfer.
constexpr std::uint8_t kStandardToInterface = 0x01;
constexpr std::uint8_t kSetInterface = 0x0B;

// libusb counts 0 as "no limit"; a zero wait limit here means "do not wait".
unsigned LibusbTimeout(unsigned timeoutMs) { return timeoutMs == 0 ? 1u : timeoutMs; }

Status StatusOf(int libusbError) {
    switch (libusbError) {
        case LIBUSB_SUCCESS: return Status::Ok;
        case LIBUSB_ERROR_TIMEOUT: return Status::Timeout;
        case LIBUSB_ERROR_PIPE: return Status::Stall;
        case LIBUSB_ERROR_NO_DEVICE: return Status::Disconnected;
        default: return Status::TransferFailed;
    }
}

Status OpenStatusOf(int libusbError) {
    switch (libusbError) {
        case LIBUSB_ERROR_ACCESS: return Status::Permission;
        case LIBUSB_ERROR_BUSY: return Status::Busy;
        case LIBUSB_ERROR_NO_DEVICE:
        case LIBUSB_ERROR_NOT_FOUND: return Status::NoDevice;
        default: return Status::OpenFailed;
    }
}

std::string OpenErrorText(const char* call, int libusbError) {
    return std::string(libusb_error_name(libusbError)) + " from " + call;
}

// What enumeration found about one interface, enough to open it again.
struct Candidate {
    std::string path;
    std::string description;
    int interfaceNumber = 0;
    std::uint8_t bulkOut = 0;
    std::uint8_t bulkIn = 0;
};

std::string BuildPath(libusb_device* device, const libusb_device_descriptor& desc, int interfaceNumber) {
    std::uint8_t ports[8];
    const int count = libusb_get_port_numbers(device, ports, sizeof ports);
    return UsbInterfacePath(desc.idVendor, desc.idProduct, libusb_get_bus_number(device),
                            std::vector<std::uint8_t>(ports, ports + (count > 0 ? count : 0)),
                            libusb_get_device_address(device), static_cast<std::uint8_t>(interfaceNumber));
}

// Fills `out` when the interface belongs to `cls`.
bool Classify(const libusb_interface_descriptor& alt, UsbInterfaceClass cls, Candidate& out) {
    if (cls == UsbInterfaceClass::Dfu) {
        return alt.bInterfaceClass == kApplicationSpecificClass && alt.bInterfaceSubClass == kDfuSubclass &&
               alt.bInterfaceProtocol == kDfuModeProtocol;
    }
    if (alt.bInterfaceClass != kVendorSpecificClass) {
        return false;
    }
    for (int e = 0; e < alt.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor& ep = alt.endpoint[e];
        if ((ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) {
            continue;
        }
        std::uint8_t& slot = (ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) ? out.bulkIn : out.bulkOut;
        if (slot == 0) {
            slot = ep.bEndpointAddress;
        }
    }
    return out.bulkIn != 0 && out.bulkOut != 0;
}

template <typename Visit>
void ForEachInterface(libusb_context* ctx, UsbInterfaceClass cls, Visit&& visit) {
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(ctx, &list);
    for (ssize_t d = 0; d < count; ++d) {
        libusb_device* device = list[d];
        libusb_device_descriptor desc{};
        if (libusb_get_device_descriptor(device, &desc) != 0) {
            continue;
        }
        libusb_config_descriptor* config = nullptr;
        if (libusb_get_active_config_descriptor(device, &config) != 0 || config == nullptr) {
            continue;
        }
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            const libusb_interface& iface = config->interface[i];
            if (iface.num_altsetting < 1) {
                continue;
            }
            const libusb_interface_descriptor& alt = iface.altsetting[0];
            Candidate candidate;
            if (!Classify(alt, cls, candidate)) {
                continue;
            }
            candidate.interfaceNumber = alt.bInterfaceNumber;
            candidate.path = BuildPath(device, desc, alt.bInterfaceNumber);
            char description[64];
            std::snprintf(description, sizeof description, "%s %04x:%04x",
                          cls == UsbInterfaceClass::Dfu ? "DFU interface" : "instrument interface",
                          desc.idVendor, desc.idProduct);
            candidate.description = description;
            visit(device, candidate);
        }
        libusb_free_config_descriptor(config);
    }
    if (list != nullptr) {
        libusb_free_device_list(list, 1);
    }
}

class LibusbDevice final : public UsbDevice {
public:
    LibusbDevice(libusb_device_handle* handle, const Candidate& c)
        : handle_(handle), interface_(c.interfaceNumber), bulkOut_(c.bulkOut), bulkIn_(c.bulkIn) {}

    ~LibusbDevice() override {
        libusb_release_interface(handle_, interface_);
        libusb_close(handle_);
    }

    UsbTransferResult BulkWrite(const std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        // libusb takes a non-const buffer for both directions; an OUT transfer only reads it.
        return Bulk(bulkOut_, const_cast<std::uint8_t*>(data), length, timeoutMs);
    }

    UsbTransferResult BulkRead(std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        return Bulk(bulkIn_, data, length, timeoutMs);
    }

    UsbTransferResult Control(const UsbControlSetup& setup, std::uint8_t* data, std::uint16_t length,
                              unsigned timeoutMs) override {
        if (setup.requestType == kStandardToInterface && setup.request == kSetInterface && length == 0) {
            const int r = libusb_set_interface_alt_setting(handle_, setup.index, setup.value);
            return {r == 0 ? Status::Ok : StatusOf(r), 0};
        }
        const int r = libusb_control_transfer(handle_, setup.requestType, setup.request, setup.value,
                                              setup.index, data, length, LibusbTimeout(timeoutMs));
        if (r < 0) {
            return {StatusOf(r), 0};
        }
        return {Status::Ok, static_cast<std::size_t>(r)};
    }

    std::string StringDescriptor(std::uint8_t index) override {
        if (index == 0) {
            return {};
        }
        unsigned char text[256];
        const int r = libusb_get_string_descriptor_ascii(handle_, index, text, sizeof text);
        if (r <= 0) {
            return {};
        }
        return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(r));
    }

private:
    UsbTransferResult Bulk(std::uint8_t endpoint, std::uint8_t* data, std::size_t length, unsigned timeoutMs) {
        if (endpoint == 0 || length > static_cast<std::size_t>(INT32_MAX)) {
            return {Status::TransferFailed, 0};
        }
        int transferred = 0;
        const int r = libusb_bulk_transfer(handle_, endpoint, data, static_cast<int>(length), &transferred,
                                           LibusbTimeout(timeoutMs));
        if (r != 0) {
            return {StatusOf(r), 0};
        }
        return {Status::Ok, static_cast<std::size_t>(transferred)};
    }

    libusb_device_handle* handle_;
    int interface_;
    std::uint8_t bulkOut_;
    std::uint8_t bulkIn_;
};

class LibusbBusImpl final : public UsbBus {
public:
    LibusbBusImpl() {
        if (const int r = libusb_init(&ctx_); r != 0) {
            ctx_ = nullptr;
            startError_ = std::string("libusb could not start: ") + libusb_error_name(r);
        }
    }
    ~LibusbBusImpl() override {
        if (ctx_ != nullptr) {
            libusb_exit(ctx_);
        }
    }

    std::vector<UsbInterfaceInfo> ListInterfaces(UsbInterfaceClass cls) override {
        std::vector<UsbInterfaceInfo> found;
        if (ctx_ == nullptr) {
            return found;
        }
        ForEachInterface(ctx_, cls, [&](libusb_device*, const Candidate& c) {
            found.push_back({c.path, c.description});
        });
        return found;
    }

    using UsbBus::Open;
    std::unique_ptr<UsbDevice> Open(const std::string& path, UsbOpenFailure* why) override {
        if (ctx_ == nullptr) {
            return RefuseOpen(why, Status::Unreachable, startError_);
        }
        std::unique_ptr<UsbDevice> opened;
        UsbOpenFailure failure{Status::NoDevice, "no such interface present"};
        for (UsbInterfaceClass cls : {UsbInterfaceClass::Instrument, UsbInterfaceClass::Dfu}) {
            ForEachInterface(ctx_, cls, [&](libusb_device* device, const Candidate& c) {
                if (opened || c.path != path) {
                    return;
                }
                opened = OpenCandidate(device, c, failure);
            });
            if (opened) {
                return opened;
            }
        }
        return RefuseOpen(why, failure.status, std::move(failure.detail));
    }

    std::string WhyUnreachable() const override { return startError_; }

private:
    static std::unique_ptr<UsbDevice> OpenCandidate(libusb_device* device, const Candidate& c,
                                                    UsbOpenFailure& failure) {
        libusb_device_handle* handle = nullptr;
        if (const int r = libusb_open(device, &handle); r != 0) {
            failure = {OpenStatusOf(r), OpenErrorText("libusb_open", r)};
            return nullptr;
        }
        libusb_set_auto_detach_kernel_driver(handle, 1);
        if (const int r = libusb_claim_interface(handle, c.interfaceNumber); r != 0) {
            libusb_close(handle);
            failure = {OpenStatusOf(r), OpenErrorText("libusb_claim_interface", r)};
            return nullptr;
        }
        return std::make_unique<LibusbDevice>(handle, c);
    }

    libusb_context* ctx_ = nullptr;
    std::string startError_;
};

}  // namespace

UsbBus& LibusbBus() {
    // Never destroyed: a device still open in some slot at process exit must
    // not outlive the libusb context it belongs to.
    static LibusbBusImpl* const bus = new LibusbBusImpl;
    return *bus;
}

}  // namespace qv::platform
