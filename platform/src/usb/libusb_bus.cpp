// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The libusb backend of the USB seam.
//
// Interface paths are built by UsbInterfacePath (usb_path.h). Transfers use libusb's synchronous calls with a time limit: on time-out
// libusb cancels the transfer and waits for its cancellation to complete before
// returning, so an abandoned transfer never writes into the caller's buffer.
//
// Every transfer of the libraries opens its device anew; walking the bus for
// each would cost a device-list walk and a configuration read per device, so
// the referenced libusb_device of each known path is kept, and the bus is
// walked again only when a kept device is gone (or unknown).
#include <libusb.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "libusb_interface_match.h"
#include "qv/platform/usb_backends.h"

namespace qv::platform {
namespace {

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
        case LIBUSB_ERROR_OVERFLOW: return Status::Overflow;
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

template <typename Visit>
void ForEachInterface(libusb_context* ctx, UsbInterfaceClass cls, Visit&& visit) {
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(ctx, &list);
    for (ssize_t d = 0; d < count; ++d) {
        ForEachMatchingInterface(list[d], cls, visit);
    }
    if (list != nullptr) {
        libusb_free_device_list(list, 1);
    }
}

class LibusbDevice final : public UsbDevice {
public:
    LibusbDevice(libusb_device_handle* handle, const LibusbCandidate& c)
        : handle_(handle),
          interface_(c.interfaceNumber),
          bulkOut_(c.bulkOut),
          bulkIn_(c.bulkIn),
          bulkInMaxPacket_(c.bulkInMaxPacket) {}

    ~LibusbDevice() override {
        libusb_release_interface(handle_, interface_);
        libusb_close(handle_);
    }

    UsbTransferResult BulkWrite(const std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        // libusb takes a non-const buffer for both directions; an OUT transfer only reads it.
        return Bulk(bulkOut_, const_cast<std::uint8_t*>(data), length, timeoutMs);
    }

    UsbTransferResult BulkRead(std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        const std::size_t whole = (length + bulkInMaxPacket_ - 1) / bulkInMaxPacket_ * bulkInMaxPacket_;
        if (whole == length) {
            return Bulk(bulkIn_, data, length, timeoutMs);
        }
        // A device may send a whole packet where fewer bytes were asked (the
        // last piece of a frame); asked for directly, libusb would report an
        // overflow. Whole packets go into a bounce buffer and what was asked
        // is kept.
        bounce_.resize(whole);
        UsbTransferResult r = Bulk(bulkIn_, bounce_.data(), whole, timeoutMs);
        if (r.ok()) {
            r.bytes = r.bytes < length ? r.bytes : length;
            std::copy_n(bounce_.data(), r.bytes, data);
        }
        return r;
    }

    UsbTransferResult Control(const UsbControlSetup& setup, std::uint8_t* data, std::uint16_t length,
                              unsigned timeoutMs) override {
        if (setup.requestType == kStandardToInterface && setup.request == kSetInterface && length == 0) {
            const int r = libusb_set_interface_alt_setting(handle_, setup.index, setup.value);
            return {r == 0 ? Status::Ok : StatusOf(r), 0};
        }
        // A stalled control request clears itself with the next setup packet.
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
        if (r == LIBUSB_ERROR_PIPE) {
            // A halted endpoint stays halted through close, reopen and claim:
            // cleared here, or every later transfer to the instrument fails.
            libusb_clear_halt(handle_, endpoint);
        }
        if (r != 0) {
            return {StatusOf(r), 0};
        }
        return {Status::Ok, static_cast<std::size_t>(transferred)};
    }

    libusb_device_handle* handle_;
    int interface_;
    std::uint8_t bulkOut_;
    std::uint8_t bulkIn_;
    std::uint16_t bulkInMaxPacket_;
    std::vector<std::uint8_t> bounce_;
};

// A device of a known path, referenced so that it can be opened without a walk.
struct KnownDevice {
    libusb_device* device = nullptr;
    LibusbCandidate candidate;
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
        ForgetAll();
        if (ctx_ != nullptr) {
            libusb_exit(ctx_);
        }
    }

    std::vector<UsbInterfaceInfo> ListInterfaces(UsbInterfaceClass cls) override {
        std::vector<UsbInterfaceInfo> found;
        if (ctx_ == nullptr) {
            return found;
        }
        ForEachInterface(ctx_, cls, [&](libusb_device* device, const LibusbCandidate& c) {
            found.push_back({c.path, c.description});
            Remember(device, c);
        });
        return found;
    }

    using UsbBus::Open;
    std::unique_ptr<UsbDevice> Open(const std::string& path, UsbOpenFailure* why) override {
        if (ctx_ == nullptr) {
            return RefuseOpen(why, Status::Unreachable, startError_);
        }
        UsbOpenFailure failure{Status::NoDevice, "no such interface present"};
        if (KnownDevice known; Take(path, known)) {
            std::unique_ptr<UsbDevice> opened = OpenCandidate(known.device, known.candidate, failure);
            libusb_unref_device(known.device);
            if (opened || failure.status != Status::NoDevice) {
                return opened ? std::move(opened) : RefuseOpen(why, failure.status, std::move(failure.detail));
            }
            Forget(path);  // gone: walk the bus for whatever is at that path now
        }
        std::unique_ptr<UsbDevice> opened;
        for (UsbInterfaceClass cls : {UsbInterfaceClass::Instrument, UsbInterfaceClass::Dfu}) {
            ForEachInterface(ctx_, cls, [&](libusb_device* device, const LibusbCandidate& c) {
                if (opened || c.path != path) {
                    return;
                }
                Remember(device, c);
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
    static std::unique_ptr<UsbDevice> OpenCandidate(libusb_device* device, const LibusbCandidate& c,
                                                    UsbOpenFailure& failure) {
        libusb_device_handle* handle = nullptr;
        if (const int r = libusb_open(device, &handle); r != 0) {
            failure = {OpenStatusOf(r), OpenErrorText("libusb_open", r)};
            return nullptr;
        }
        // Only a driver that holds the interface is detached (and left
        // detached: re-attaching it on every close would make each transfer
        // a driver unbind and rebind).
        if (libusb_kernel_driver_active(handle, c.interfaceNumber) == 1) {
            libusb_detach_kernel_driver(handle, c.interfaceNumber);
        }
        if (const int r = libusb_claim_interface(handle, c.interfaceNumber); r != 0) {
            libusb_close(handle);
            failure = {OpenStatusOf(r), OpenErrorText("libusb_claim_interface", r)};
            return nullptr;
        }
        return std::make_unique<LibusbDevice>(handle, c);
    }

    void Remember(libusb_device* device, const LibusbCandidate& c) {
        std::lock_guard<std::mutex> lock(mutex_);
        KnownDevice& known = known_[c.path];
        if (known.device == device) {
            return;
        }
        if (known.device != nullptr) {
            libusb_unref_device(known.device);
        }
        known.device = libusb_ref_device(device);
        known.candidate = c;
    }

    // A new reference to the kept device of `path`, if any.
    bool Take(const std::string& path, KnownDevice& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = known_.find(path);
        if (it == known_.end()) {
            return false;
        }
        out.device = libusb_ref_device(it->second.device);
        out.candidate = it->second.candidate;
        return true;
    }

    void Forget(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = known_.find(path);
        if (it != known_.end()) {
            libusb_unref_device(it->second.device);
            known_.erase(it);
        }
    }

    void ForgetAll() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [path, known] : known_) {
            libusb_unref_device(known.device);
        }
        known_.clear();
    }

    libusb_context* ctx_ = nullptr;
    std::string startError_;
    std::mutex mutex_;
    std::map<std::string, KnownDevice> known_;
};

}  // namespace

UsbBus& LibusbBus() {
    // Never destroyed: a device still open in some slot at process exit must
    // not outlive the libusb context it belongs to.
    static LibusbBusImpl* const bus = new LibusbBusImpl;
    return *bus;
}

}  // namespace qv::platform
